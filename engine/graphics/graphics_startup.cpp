// The steps the library calls. The device and its state cache are built; images, soft
// images, models, render screens, present, restore and masks are not yet, and those
// steps do nothing.
#include "engine/graphics/graphics_startup.h"

#include "engine/graphics/device_state_cache.h"

namespace {
int g_renderScreen = kBackScreen;
int g_initialised = 0;
}  // namespace

int InitializeGraphics() {
  if (g_initialised) return 0;
  if (StartGraphicsSystem() != 0) {
    TerminateGraphics();
    return -1;
  }
  g_initialised = 1;
  if (IsHardwarePath()) InitDeviceStateCache();
  ReapplyDeviceState();
  return 0;
}

int TerminateGraphics() {
  if (!g_initialised) return 0;
  EndGraphicsSystem();
  g_initialised = 0;
  return 0;
}
int SetRestoreCallback(GraphicsRestoreCallback) { return 0; }

int RegisterSoftImageType() { return 0; }
int UnregisterSoftImageType() { return 0; }
int DeleteAllSoftImages() { return 0; }

int InitModelSystem() { return 0; }
int EndModelSystem() { return 0; }

int SetRenderScreen(int screen) {
  g_renderScreen = screen;
  return 0;
}
int GetRenderScreen() { return g_renderScreen; }
int PresentKeepingBackBuffer() { return 0; }
int IsScreenFlipInProgress() { return 0; }

int RestoreGraphics() { return 0; }
int ReleaseGraphicsSystem() { return 0; }

int IsMaskScreenEnabled() { return 0; }
int EnableMaskScreen(int) { return 0; }
int ApplyDialogBoxModeSetting(int) { return 0; }
int GetDialogBoxModeSetting() { return 0; }
int ApplyScreenMode(int, int, int, int, int) { return 0; }
