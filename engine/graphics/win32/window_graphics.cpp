#include <windows.h>

#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/window_graphics.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/system/system_information.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/graphics/graphics_startup.h"

int RestoreDeviceOnActivation(int windowed) {
  if (windowed && IsDeviceRetryPending()) {
    RestoreGraphics();
  } else if (windowed && HasD3DDevice()) {
    EndDeviceScene();
    if (DeviceTestCooperativeLevel() != 0) RestoreGraphics();
  }
  if (!windowed && IsEngineStarted()) RestoreGraphics();
  return 0;
}

int ReleaseDeviceOnDeactivation(int windowed) {
  if (windowed) return 0;
  ReleaseGraphicsSystem();
  if (GetOsVersionCode() >= kOsWindowsVista || IsSoftwareRendering()) {
    ChangeDisplaySettingsA(nullptr, 0);
    ShowWindow(GetMainWindow(), SW_MINIMIZE);
  }
  if (QueryDirectDrawObject() == nullptr) return 0;
  // Nothing changes unless composition was switched off.
  EnableDesktopComposition(1);
  return 1;
}

int IsBackScreenShown() { return GetRenderScreen() == kScreenBack ? 1 : 0; }

int RedrawFromBackScreen(int noVSyncWait) {
  if (!noVSyncWait) {
    PresentKeepingBackBuffer();
    return 0;
  }
  const int vsync = IsVSyncWaitEnabled();
  EnableVSyncWait(0);
  PresentKeepingBackBuffer();
  EnableVSyncWait(vsync);
  return 0;
}

int RefreshMaskAfterWindowMove() {
  if (GetRenderScreen() != kScreenFront) return 0;
  const int mask = IsMaskScreenEnabled();
  EnableMaskScreen(0);
  EnableMaskScreen(mask);
  return 0;
}

int ReapplyDialogBoxMode() { return ApplyDialogBoxModeSetting(GetDialogBoxModeSetting()); }

int ReapplyScreenMode() { return ApplyScreenMode(-1, -1, -1, 1, -1); }
