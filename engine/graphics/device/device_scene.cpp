#include "engine/graphics/device/device_scene.h"

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"

int BeginDeviceScene() {
  if (!HasD3DDevice()) return -1;
  if (g_Direct3D.sceneOpen) return 0;
  if (DeviceBeginScene() < 0) return -1;
  g_Direct3D.sceneOpen = 1;
  return 0;
}

int EndDeviceScene() {
  if (!HasD3DDevice() || !g_Direct3D.sceneOpen) return 0;
  DeviceEndScene();
  g_Direct3D.sceneOpen = 0;
  return 0;
}
