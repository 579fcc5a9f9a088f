// The engine's shader-constant cache bound to the device: one global cache whose sent
// ranges reach the device while shaders are usable; the engine's own constants live in
// its layer 0.
#pragma once

#include "engine/graphics/shaders/shader_constants.h"

ShaderConstantCache* GetShaderConstantCache();
// Clears the cache, binds it to the device and activates layer 0 alone.
void InitDeviceShaderConstants();
// count constants of a kind from slot start into layer 0 (a range of the layer).
void WriteEngineShaderConstants(int kind, int start, const void* values, int count);
// Every constant last sent goes to the device again, whole, whether or not shaders are
// usable (after a device reset). Nothing without a device.
void ResendShaderConstants();
