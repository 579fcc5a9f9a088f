#include "engine/graphics/shaders/shader_device_constants.h"

#include <cstdint>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device_hooks.h"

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
