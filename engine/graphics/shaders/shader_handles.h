// Shader handles (handle type 12): vertex and pixel shaders made from bytecode in memory or
// from the built-in filter archive by file name. Each keeps a copy of its bytecode, so that
// its Direct3D shader can be made again for a new device.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/handle_manager.h"

struct ShaderRecord {
  HandleHeader header;
  int isVertex;
  uint8_t* bytecode;  // the engine allocator's copy
  int size;
  void* object;  // the Direct3D shader; null while the device has none
  // The bytecode's constant table: the number of constants and their descriptions (in
  // the copy), when the program begins with one; else 0 and null.
  int constantCount;
  const uint8_t* constants;
};

const int kMaxShaderHandles = 4096;

// Registers type 12 ("シェーダー"). 0, or -1 when it cannot be.
int RegisterShaderHandleType();
// Deletes every shader handle and ends the type. 0.
int EndShaderHandleType();
int DeleteAllShaderHandles();

// A shader handle from size bytes of bytecode (isVertex 1 a vertex shader, else a pixel
// shader). With freeAfter the bytes (an engine allocation) are freed, also on failure.
// With async the Direct3D shader is made by a loading job (the handle reads as loading
// until then). The handle, or -1 without a device, with shaders unusable, before the
// graphics system has started, or when the shader cannot be made.
int CreateShaderHandle(int isVertex, const void* bytecode, int size, int freeAfter, int async);
// A pixel shader handle, loaded as the engine's asynchronous-loading setting says.
int CreateShaderFromMemory(const void* bytecode, int size);
// A pixel shader from the built-in filter archive, or -1 (archives closed, no such file,
// no device, shaders unusable, graphics not started, or the shader cannot be made).
int LoadArchivedPixelShader(const char* name);
// The common set-up of a shader record: the Direct3D shader made (on the main thread
// when loader is a loading thread's context) and the bytecode kept. The handle must be a
// live shader handle that is not loading. 0, or -1 (logged).
int CreateVertexShaderObject(int handle, const void* loader, int size, int isVertex, const void* bytecode,
                             int freeAfter);
// The record of a live shader handle that is not loading, or null.
ShaderRecord* LookupShaderRecord(int handle);
// The delete callback.
int ReleaseShaderRecord(HandleHeader* record);

// Around a device rebuild: every shader's Direct3D object released (the handles and their
// bytecode stay), and made again on the new device. The second returns the number of
// shaders that could not be made (logged).
void ReleaseShaderDeviceObjects();
int RecreateShaderDeviceObjects();
