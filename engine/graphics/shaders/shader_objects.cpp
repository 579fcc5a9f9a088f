#include "engine/graphics/shaders/shader_objects.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/shaders/shader_tokens.h"

int CreateDeviceShader(const uint8_t* bytes, size_t size, int isVertex, void** object, const void* loader) {
  *object = nullptr;
  if (!HasD3DDevice() || CheckShaderProgram(bytes, size, isVertex) != 0) return -1;
  // The device reads whole tokens; archive files need not start on a token boundary.
  uint32_t* code = static_cast<uint32_t*>(MemAlloc(size, "shader_objects", __LINE__));
  if (code == nullptr) return -1;
  std::memcpy(code, bytes, size);
  const int32_t result = isVertex ? DeviceCreateVertexShaderOnMainThread(code, object, loader)
                                  : DeviceCreatePixelShaderOnMainThread(code, object, loader);
  MemFree(code);
  if (result < 0 || *object == nullptr) {
    *object = nullptr;
    return -1;
  }
  return 0;
}
