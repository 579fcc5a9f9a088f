// The engine's shader-constant cache bound to the device: one global cache whose sent
// ranges reach the device while shaders are usable; the engine's own constants live in
// its layer 0.
#pragma once

#include "engine/graphics/render_state/shader_constants.h"

// The six kinds of shader constants, in the order of the constant store.
enum DeviceConstantKind : int {
  kConstantVertexFloat = 0,  // 4 floats a slot, 256 slots
  kConstantVertexInt = 1,    // 4 ints a slot, 16 slots
  kConstantVertexBool = 2,   // 1 int a slot, 16 slots
  kConstantPixelFloat = 3,   // 4 floats a slot, 224 slots
  kConstantPixelInt = 4,
  kConstantPixelBool = 5,
};

// Sends a range of constants of one kind to the device while shaders are usable: what
// the constant store calls to reach the device. -1 for a kind out of range.
int SendDeviceConstants(int kind, int start, const void* values, int count);

ShaderConstantCache* GetShaderConstantCache();
// Clears the cache, binds it to the device and activates layer 0 alone.
void InitDeviceShaderConstants();
// count constants of a kind from slot start into layer 0 (a range of the layer).
void WriteEngineShaderConstants(int kind, int start, const void* values, int count);
// Every constant last sent goes to the device again, whole, whether or not shaders are
// usable (after a device reset). Nothing without a device.
void ResendShaderConstants();
