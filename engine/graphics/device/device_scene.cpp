#include "engine/graphics/device/device_scene.h"

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"

int BeginDeviceScene() {
  if (!HasD3DDevice()) return -1;
  if (Graphics().direct3d.sceneOpen) return 0;
  if (DeviceBeginScene() < 0) return -1;
  Graphics().direct3d.sceneOpen = 1;
  return 0;
}

int EndDeviceScene() {
  if (!HasD3DDevice() || !Graphics().direct3d.sceneOpen) return 0;
  DeviceEndScene();
  Graphics().direct3d.sceneOpen = 0;
  return 0;
}
