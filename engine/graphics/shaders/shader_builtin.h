// The built-in shaders of a device: the base vertex and pixel shader of model drawing, the
// pixel shaders that stand in for the fixed-function stage programs (four untextured, 64
// blend variants) and the mask shader, all made from the program's built-in archives.
// Whether shaders are usable is decided here, once per device. Main thread only.
#pragma once

#include "engine/graphics/shaders/shader_blob_format.h"

// Releases what an earlier device had, then makes every built-in shader when the device
// has vertex and pixel shader 2.0: shaders are usable only when all were made. Logs
// "プログラマブルシェーダーを使用します" or "...使用しません" (a damaged blob logs its own line
// instead and leaves shaders unusable). Then the fixed constants vertex c0 and pixel c0
// go to the engine's constants. 0.
int CreateBuiltinShaders();
// Unsets the shaders on the device and releases every built-in shader object and the set-up's
// white texture. Nothing without a device.
void ReleaseBuiltinShaders();

// The pixel shader of MakeBuiltinPixelShaderName's index (0..3 untextured by type, 4..67
// blend variants, 68 the mask), or null when not made.
void* GetBuiltinPixelShader(int index);
void* GetBaseVertexShader();
void* GetBasePixelShader();

// A switch for tests: 1 makes the next CreateBuiltinShaders treat the device as one
// without shaders, so that the fixed-function stages draw. 0 by default.
void ForbidProgrammableShaders(int forbid);
// For tests: the blobs the archives are opened from (they must outlive their use); null
// gives the program's own again. Takes effect when the archives are next opened.
void SetBuiltinShaderBlobSource(const ShaderBlob* blobs);
