#include "engine/graphics/shaders/shader_selection.h"

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/shaders/shader_handles.h"

namespace {

ShaderSelection g_selection = {};

// A live shader handle of the kind, not loading.
ShaderRecord* ShaderOfKind(int handle, int isVertex) {
  ShaderRecord* record = LookupShaderRecord(handle);
  return record != nullptr && record->isVertex == isVertex ? record : nullptr;
}

int Select(int* slot, int handle, int isVertex) {
  if (handle < 1) {
    *slot = 0;
    return 0;
  }
  if (ShaderOfKind(handle, isVertex) == nullptr) return -1;
  *slot = handle;
  return 0;
}

int CountOf(int count) { return count < 0 ? 0 : count > kShaderTextureSlots ? kShaderTextureSlots : count; }

}  // namespace

const ShaderSelection& GetShaderSelection() { return g_selection; }

int SelectVertexShader(int handle) { return Select(&g_selection.vertexShader, handle, 1); }
int SelectPixelShader(int handle) { return Select(&g_selection.pixelShader, handle, 0); }

int SetShaderTexture(int slot, int image) {
  if (slot < 0 || slot >= kShaderTextureSlots) return -1;
  if (image == -1) {
    g_selection.textures[slot] = 0;
    return 0;
  }
  if (HandleTypeOf(image) != kHandleTypeImage || HandleIsLoading(image) != 0) return -1;
  g_selection.textures[slot] = image;
  return 0;
}

void SaveShaderSelection(SavedShaderSelection* copy, int count) {
  copy->vertexShader = g_selection.vertexShader;
  copy->pixelShader = g_selection.pixelShader;
  SelectShaderConstantLayers(GetShaderConstantCache(), 3);
  copy->count = CountOf(count);
  for (int i = 0; i < copy->count; ++i) copy->textures[i] = g_selection.textures[i];
}

void ApplyShaderSelection(const SavedShaderSelection* copy) {
  for (int i = 0; i < CountOf(copy->count); ++i) {
    SetShaderTexture(i, copy->textures[i] != 0 ? copy->textures[i] : -1);
  }
  SelectVertexShader(copy->vertexShader);
  SelectPixelShader(copy->pixelShader);
}

int BindVertexShaderHandle(int handle) {
  ShaderRecord* record = ShaderOfKind(handle, 1);
  if (record == nullptr) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  if (record->object != state.vertexShader && !state.reapplyAll) {
    SetDeviceVertexShader(record->object);
    state.stateChanged = 1;
  }
  return 0;
}

int BindPixelShaderHandle(int handle) {
  ShaderRecord* record = ShaderOfKind(handle, 0);
  if (record == nullptr) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  if (record->object != state.pixelShader && !state.reapplyAll) {
    SetDevicePixelShader(record->object);
    state.builtinPixelShaderSet = 0;
    state.stateChanged = 1;
  }
  return 0;
}

void ClearShaderSelection() {
  g_selection.vertexShader = 0;
  g_selection.pixelShader = 0;
}

void ForgetSelectedShader(int handle) {
  if (g_selection.vertexShader == handle) g_selection.vertexShader = 0;
  if (g_selection.pixelShader == handle) g_selection.pixelShader = 0;
}
