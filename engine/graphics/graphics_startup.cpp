// The steps the library calls whose parts are not built yet (present, restore, models)
// do nothing; render screens are the special screens alone.
#include "engine/graphics/graphics_startup.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/device_hooks.h"
#include "engine/graphics/software_screen.h"

namespace {

int g_renderScreen = kBackScreen;
// The size of the screen the draw area was last set for; 0 before any.
int g_screenWidth = 0;
int g_screenHeight = 0;

bool IsSpecialScreen(int screen) { return screen >= -5 && screen <= -2; }

}  // namespace

int SetRestoreCallback(GraphicsRestoreCallback callback) {
  g_DrawSettings.restoreCallback = callback;
  return 0;
}

int InitModelSystem() { return 0; }
int EndModelSystem() { return 0; }
int DeleteAllModels() { return HandleDeleteAll(kHandleTypeModel, nullptr); }
int DeleteAllModelBases() { return HandleDeleteAll(kHandleTypeModelBase, nullptr); }
int ReleaseAllModelBuffers() { return 0; }

int SetRenderScreen(int screen) {
  if (!IsGraphicsInitialised() || !IsSpecialScreen(screen)) return -1;
  g_renderScreen = screen;
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  if (IsSoftwareRendering()) DrawTargetMemImage = GetScreenMemImage();
  const int* area = g_DrawSettings.drawArea;
  if (width == g_screenWidth && height == g_screenHeight) {
    GetGraphicsSystemHooks().setClipRect(area[0], area[1], area[2], area[3]);
  } else {
    GetGraphicsSystemHooks().setClipRect(0, 0, width, height);
  }
  g_screenWidth = width;
  g_screenHeight = height;
  ResetCameraForScreen(width, height);
  return 0;
}
int GetRenderScreen() { return g_renderScreen; }
int PresentKeepingBackBuffer() { return 0; }
int IsScreenFlipInProgress() { return 0; }

int RestoreGraphics() { return 0; }
int ReleaseGraphicsSystem() { return 0; }
