#include "engine/graphics/shaders/shader_system.h"

#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/shader_variant_index.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_buffers.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/graphics/shaders/shader_selection.h"

void PrepareShaderSystem() { InitDeviceShaderConstants(); }

int RegisterShaderHandleTypes() {
  if (RegisterShaderHandleType() != 0) return -1;
  if (RegisterBufferHandleTypes() != 0) {
    EndShaderHandleType();
    return -1;
  }
  return 0;
}

void DeleteShaderSystemHandles() {
  DeleteAllBufferHandles();
  DeleteAllShaderHandles();
}

void EndShaderSystem() {
  CloseShaderArchives();
  EndBufferHandleTypes();
  EndShaderHandleType();
}
