#include "engine/graphics/render_state/shader_device_constants.h"

#include <cstdint>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"

namespace {

static_assert(static_cast<int>(kVertexFloatConstants) == static_cast<int>(kConstantVertexFloat) &&
                  static_cast<int>(kPixelBoolConstants) == static_cast<int>(kConstantPixelBool),
              "the cache and the device count the kinds alike");

ShaderConstantCache g_cache;

void SendToDevice(void*, int kind, int start, const void* values, int count) {
  SendDeviceConstants(kind, start, values, count);
}
const ShaderConstantSink kDeviceSink = {nullptr, SendToDevice};

}  // namespace

// Bound to the device from the program's start, so that engine constants written before
// the graphics start are kept and reach the device only while shaders are usable, as
// after it; the start (PrepareShaderSystem) clears and binds the cache again.
[[maybe_unused]] const bool g_deviceConstantsBound = (InitDeviceShaderConstants(), true);

int SendDeviceConstants(int kind, int start, const void* values, int count) {
  if (!AreShadersUsable()) return 0;
  const uint32_t first = static_cast<uint32_t>(start);
  const uint32_t n = static_cast<uint32_t>(count);
  switch (kind) {
    case kConstantVertexFloat:
      return DeviceSetVertexShaderConstantF(first, static_cast<const float*>(values), n);
    case kConstantVertexInt:
      return DeviceSetVertexShaderConstantI(first, static_cast<const int32_t*>(values), n);
    case kConstantVertexBool:
      return DeviceSetVertexShaderConstantB(first, static_cast<const int32_t*>(values), n);
    case kConstantPixelFloat:
      return DeviceSetPixelShaderConstantF(first, static_cast<const float*>(values), n);
    case kConstantPixelInt:
      return DeviceSetPixelShaderConstantI(first, static_cast<const int32_t*>(values), n);
    case kConstantPixelBool:
      return DeviceSetPixelShaderConstantB(first, static_cast<const int32_t*>(values), n);
    default:
      return -1;
  }
}

ShaderConstantCache* GetShaderConstantCache() { return &g_cache; }

void InitDeviceShaderConstants() {
  InitShaderConstantCache(&g_cache);
  SetShaderConstantSink(&g_cache, &kDeviceSink);
  SelectShaderConstantLayers(&g_cache, 1);
}

void WriteEngineShaderConstants(int kind, int start, const void* values, int count) {
  WriteShaderConstants(&g_cache, kind, 0, start, values, count, 1);
}

void ResendShaderConstants() {
  if (!HasD3DDevice()) return;
  DeviceSetVertexShaderConstantF(0, reinterpret_cast<const float*>(g_cache.mirror[kVertexFloatConstants]),
                                 static_cast<uint32_t>(kShaderConstantSlots[kVertexFloatConstants]));
  DeviceSetVertexShaderConstantI(0, reinterpret_cast<const int32_t*>(g_cache.mirror[kVertexIntConstants]),
                                 static_cast<uint32_t>(kShaderConstantSlots[kVertexIntConstants]));
  DeviceSetVertexShaderConstantB(0, reinterpret_cast<const int32_t*>(g_cache.mirror[kVertexBoolConstants]),
                                 static_cast<uint32_t>(kShaderConstantSlots[kVertexBoolConstants]));
  DeviceSetPixelShaderConstantF(0, reinterpret_cast<const float*>(g_cache.mirror[kPixelFloatConstants]),
                                static_cast<uint32_t>(kShaderConstantSlots[kPixelFloatConstants]));
  DeviceSetPixelShaderConstantI(0, reinterpret_cast<const int32_t*>(g_cache.mirror[kPixelIntConstants]),
                                static_cast<uint32_t>(kShaderConstantSlots[kPixelIntConstants]));
  DeviceSetPixelShaderConstantB(0, reinterpret_cast<const int32_t*>(g_cache.mirror[kPixelBoolConstants]),
                                static_cast<uint32_t>(kShaderConstantSlots[kPixelBoolConstants]));
}
