#include "engine/graphics/shaders/shader_system.h"

#include "engine/graphics/device_hooks.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_buffers.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_device_constants.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "engine/graphics/shaders/shader_variant_index.h"

namespace {

int SetupBlendStagesHook(int imageHandles, const void* setup, int texturesOnly) {
  return SetupBlendStages(imageHandles, static_cast<const StageSetup*>(setup), texturesOnly);
}

}  // namespace

void InstallShaderDeviceHooks() {
  DeviceHooks hooks = GetDeviceHooks();
  hooks.setupBlendStages = SetupBlendStagesHook;
  hooks.refreshShaderIndex = RefreshShaderIndex;
  hooks.writeEngineConstants = WriteEngineShaderConstants;
  hooks.resendConstants = ResendShaderConstants;
  hooks.clearShaderSelection = ClearShaderSelection;
  hooks.createBuiltinShaders = CreateBuiltinShaders;
  hooks.releaseBuiltinShaders = ReleaseBuiltinShaders;
  SetDeviceHooks(&hooks);
}

void PrepareShaderSystem() {
  InstallShaderDeviceHooks();
  InitDeviceShaderConstants();
}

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
