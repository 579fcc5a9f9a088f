// Not built yet: the graphics system. These are the steps the library calls; each does
// nothing until the graphics system lands.
#include "engine/graphics/graphics_startup.h"

namespace {
int g_renderScreen = kBackScreen;
}  // namespace

int InitializeGraphics() { return 0; }
int TerminateGraphics() { return 0; }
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

int HasD3DDevice() { return 0; }
int EndDeviceScene() { return 0; }
int DeviceTestCooperativeLevel() { return 0; }
int RestoreGraphics() { return 0; }
int ReleaseGraphicsSystem() { return 0; }
void* QueryDirectDrawObject() { return nullptr; }
int IsSoftwareRendering() { return 0; }

int IsVSyncWaitEnabled() { return 0; }
int EnableVSyncWait(int) { return 0; }
int IsMaskScreenEnabled() { return 0; }
int EnableMaskScreen(int) { return 0; }
int ApplyDialogBoxModeSetting(int) { return 0; }
int GetDialogBoxModeSetting() { return 0; }
int ApplyScreenMode(int, int, int, int, int) { return 0; }
