#include "engine/graphics/shaders/shader_model.h"

#include <cstdint>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"

int GetShaderModel() {
  if (HasD3DDevice() && !AreShadersUsable()) return 0;
  DeviceCaps caps = {};
  if (Direct3DGetDeviceCaps(&caps) < 0) return 0;
  const uint32_t vertex = caps.vertexShaderVersion & 0xFFFFu;
  const uint32_t pixel = caps.pixelShaderVersion & 0xFFFFu;
  if (vertex < 0x200 && pixel < 0x200) return 0;
  return vertex >= 0x300 && pixel >= 0x300 ? 300 : 200;
}
