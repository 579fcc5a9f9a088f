#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/screen_mode.h"

namespace {
int g_dialogBoxMode = 0;
}  // namespace

int ApplyDialogBoxModeSetting(int on) {
  g_dialogBoxMode = on;
  if (IsHardwarePath() && HasD3DDevice()) {
    DeviceSetDialogBoxMode(0);
    if (on == 1) DeviceSetDialogBoxMode(1);
  }
  return 0;
}

int GetDialogBoxModeSetting() { return g_dialogBoxMode; }

int SwitchDialogBoxMode(int on) {
  if (!HasD3DDevice()) return 0;
  EndDeviceScene();
  DeviceSetDialogBoxMode(on);
  return 0;
}
