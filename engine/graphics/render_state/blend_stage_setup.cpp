#include "engine/graphics/render_state/blend_stage_setup.h"

#include <cstring>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/blend_stage_choice.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/render_state/stage_white_texture.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

// The render states and constant the set-up last sent.
struct SentValues {
  int alphaFunction;
  int alphaReference;
  int alphaTest;
  int alphaBlend;
  uint32_t textureFactor;
  float constant5[4];
  int srcBlend;
  int destBlend;
  int blendOp;
};

// A new device has the defaults of Direct3D; the first set-up on it re-sends everything.
SentValues g_sent = {kCmpAlways, 0, 0, 0, 0xFFFFFFFFu, {1.0f, 1.0f, 1.0f, 1.0f}, kBlendOne, kBlendZero, kBlendOpAdd};

StageSetup g_installed;
int g_installedTexturesOnly = 0;
int g_hasInstalled = 0;

StageImageTextureFunction g_imageTexture = nullptr;
// The built-in pixel shaders (shaders/shader_builtin.h), as the shader side gave them.
void* const* g_builtinPixelShaders = nullptr;
int g_builtinPixelShaderCount = 0;

void* BuiltinPixelShader(int index) {
  if (index < 0 || index >= g_builtinPixelShaderCount) return nullptr;
  return g_builtinPixelShaders[index];
}

DeviceStateCache& State() { return Graphics().deviceState; }

void* TextureOfImage(intptr_t handle) {
  if (g_imageTexture == nullptr || handle <= 0 || handle > 0x7FFFFFFF) return nullptr;
  return g_imageTexture(static_cast<int>(handle));
}

void SendRenderState(int* last, int value, uint32_t state, bool reapply) {
  if (!reapply && *last == value) return;
  DeviceSetRenderState(state, static_cast<uint32_t>(value));
  *last = value;
}

// A blend factor or operation: -1 keeps the device's, which a re-send gives again.
void SendBlendState(int* last, int value, uint32_t state, bool reapply) {
  if (value == -1) {
    if (reapply && *last >= 1) DeviceSetRenderState(state, static_cast<uint32_t>(*last));
    return;
  }
  SendRenderState(last, value, state, reapply);
}

void SendHeader(const StageSetup& s, const float constant5[4], bool shaderPath, bool reapply) {
  SendRenderState(&g_sent.alphaFunction, s.alphaFunction, kRsAlphaFunc, reapply);
  SendRenderState(&g_sent.alphaReference, s.alphaReference, kRsAlphaRef, reapply);
  SendRenderState(&g_sent.alphaTest, s.alphaTestEnable ? 1 : 0, kRsAlphaTestEnable, reapply);
  SendRenderState(&g_sent.alphaBlend, s.alphaBlendEnable ? 1 : 0, kRsAlphaBlendEnable, reapply);
  // The shaders read the factor from a constant; the fixed stages from the render state.
  if (!shaderPath && (reapply || g_sent.textureFactor != s.textureFactor)) {
    DeviceSetRenderState(kRsTextureFactor, s.textureFactor);
  }
  g_sent.textureFactor = s.textureFactor;
  if (reapply || std::memcmp(g_sent.constant5, constant5, sizeof g_sent.constant5) != 0) {
    WriteEngineShaderConstants(kConstantPixelFloat, 5, constant5, 1);
    std::memcpy(g_sent.constant5, constant5, sizeof g_sent.constant5);
  }
  SendBlendState(&g_sent.srcBlend, s.srcBlend, kRsSrcBlend, reapply);
  SendBlendState(&g_sent.destBlend, s.destBlend, kRsDestBlend, reapply);
  SendBlendState(&g_sent.blendOp, s.blendOp, kRsBlendOp, reapply);
}

void SendStageValue(int* cached, int value, uint32_t stage, uint32_t type, bool reapply) {
  if (value == -1 || (!reapply && *cached == value)) return;
  DeviceSetTextureStageState(stage, type, static_cast<uint32_t>(value));
  *cached = value;
}

void SendStageTexture(int stage, void* texture, bool reapply) {
  StageStateCache& cached = State().stages[stage];
  if (!reapply && cached.texture == texture) return;
  DeviceSetTexture(static_cast<uint32_t>(stage), texture);
  cached.texture = texture;
}

// The state of a stage beyond those in use when everything is sent again.
StageRecord PlainStage() {
  StageRecord r = {};
  r.coordIndex = 0;
  r.result = 0;
  r.alphaOp = r.colorOp = static_cast<int16_t>(kTopDisable);
  return r;
}

void SendStages(const StageRecord* records, void* const* textures, int count, bool shaderPath, int texturesOnly,
                bool reapply) {
  const int stages = reapply ? kSetupStages : count;
  for (int i = 0; i < stages; ++i) {
    if (!reapply && i >= 2 && !texturesOnly && (shaderPath || records[i - 1].alphaOp == kTopDisable)) break;
    const StageRecord r = i < count ? records[i] : PlainStage();
    SendStageTexture(i, i < count ? textures[i] : nullptr, reapply);
    if (shaderPath) continue;
    const uint32_t stage = static_cast<uint32_t>(i);
    StageStateCache& cached = State().stages[i];
    SendStageValue(&cached.coordIndex, r.coordIndex, stage, kTssTexCoordIndex, reapply);
    if (texturesOnly) continue;
    if (Graphics().capabilities.stageTempRegister && r.result != -1 && (reapply || cached.result != r.result)) {
      DeviceSetTextureStageState(stage, kTssResultArg, r.result == 0 ? kTaCurrent : kTaTemp);
      cached.result = r.result;
    }
    SendStageValue(&cached.alphaOp, r.alphaOp, stage, kTssAlphaOp, reapply);
    SendStageValue(&cached.alphaArg1, r.alphaArg1, stage, kTssAlphaArg1, reapply);
    SendStageValue(&cached.alphaArg2, r.alphaArg2, stage, kTssAlphaArg2, reapply);
    SendStageValue(&cached.colorOp, r.colorOp, stage, kTssColorOp, reapply);
    SendStageValue(&cached.colorArg1, r.colorArg1, stage, kTssColorArg1, reapply);
    SendStageValue(&cached.colorArg2, r.colorArg2, stage, kTssColorArg2, reapply);
  }
}

// The pixel shader of the shader path: a built-in one, or none for a caller's set-up.
void SendPixelShader(int builtin) {
  DeviceStateCache& state = State();
  void* shader = builtin == kNoPixelShader ? nullptr : BuiltinPixelShader(builtin);
  SetDevicePixelShader(shader);
  state.builtinPixelShaderSet = shader != nullptr ? 1 : 0;
  state.stateChanged = 1;
}

// The fixed stages draw without a pixel shader; a built-in one left from the shader path
// (shaders made unusable since) would hide them.
void DropBuiltinPixelShader() {
  DeviceStateCache& state = State();
  if (state.pixelShader != nullptr && state.builtinPixelShaderSet) SetDevicePixelShader(nullptr);
}

void ApplyUserAlphaTest(StageSetup* s) {
  if (State().userAlphaTestMode == -1) return;
  s->alphaTestEnable = 1;
  s->alphaFunction = State().userAlphaTestMode;
  s->alphaReference = State().userAlphaTestReference;
}

StageInputs InputsFromCache(bool shaderPath) {
  const DeviceStateCache& state = State();
  StageInputs in = {};
  in.drawTexture = state.drawTexture;
  in.blendTexture = state.blendTexture;
  in.blendSourceKind = state.blendSourceKind;
  in.n = state.blendSourceValues[0];
  in.w = state.blendSourceValues[1];
  in.blendMode = state.blendIndex;
  in.textureAlphaUsed = state.textureAlphaUsed > 0 ? 1 : 0;
  in.textureAlphaTested = state.textureAlphaTested > 0 ? 1 : 0;
  in.useVertexColor = state.useVertexColor > 0 ? 1 : 0;
  in.useBlendAlpha = state.useBlendAlpha > 0 ? 1 : 0;
  in.zEnable = state.zEnable;
  in.shaderPath = shaderPath ? 1 : 0;
  in.nativeSubtract = Graphics().capabilities.nativeSubtract;
  in.lastTextureFactor = g_sent.textureFactor;
  in.lastAlphaReference = g_sent.alphaReference;
  in.lastAlphaFunction = g_sent.alphaFunction;
  return in;
}

// Only the textures changed: they go to the stages the full set-up would give them.
int BindTexturesAlone(bool shaderPath) {
  DeviceStateCache& state = State();
  FlushVertexBatch(0);
  void* textures[4];
  PlaceStageTextures(InputsFromCache(shaderPath), textures);
  const int stages = state.blendTexture != nullptr ? 4 : 1;
  for (int i = 0; i < stages; ++i) {
    if (textures[i] != nullptr) SendStageTexture(i, textures[i], false);
  }
  state.textureChanged = 0;
  state.stateChanged = 1;
  return 0;
}

int SendCallerSetup(int imageHandles, const StageSetup& given, int texturesOnly, bool shaderPath, bool reapply) {
  DeviceStateCache& state = State();
  StageSetup s = given;
  int count = s.stageCount < 0 ? 0 : s.stageCount > kSetupStages ? kSetupStages : s.stageCount;
  void* textures[kSetupStages];
  for (int i = 0; i < kSetupStages; ++i) {
    textures[i] = imageHandles ? TextureOfImage(s.stages[i].texture) : reinterpret_cast<void*>(s.stages[i].texture);
  }
  ApplyUserAlphaTest(&s);
  state.drawNothing = 0;
  float constant5[4];
  for (int i = 0; i < 4; ++i) constant5[i] = static_cast<float>((s.textureFactor >> (8 * i)) & 0xFF) / 255.0f;
  SendHeader(s, constant5, shaderPath, reapply);
  if (shaderPath) {
    SendPixelShader(kNoPixelShader);
  } else {
    DropBuiltinPixelShader();
  }
  SendStages(s.stages, textures, count, shaderPath, texturesOnly, reapply);
  // The device no longer holds the draw state's own set-up.
  state.blendStagesDirty = 1;
  state.stateChanged = 1;
  return 0;
}

int SendChosenSetup(bool shaderPath, bool reapply) {
  DeviceStateCache& state = State();
  StageInputs in = InputsFromCache(shaderPath);
  // Only the untextured colour-times-4 program reads a texture.
  const bool timesFour = DeviceBlendRowOf(in.blendMode, in.nativeSubtract).shaderType == 3;
  in.whiteTexture = in.drawTexture == nullptr && !shaderPath && timesFour ? GetStageWhiteTexture() : nullptr;
  StageChoice choice;
  ChooseStageSetup(in, &choice);
  state.blendStagesDirty = 0;
  state.textureChanged = 0;
  state.stateChanged = 1;
  state.drawNothing = choice.drawNothing;

  StageSetup& s = choice.setup;
  if (s.stageCount != state.stageCount) {
    // The samplers in use take the filter and anisotropy.
    state.stageCount = s.stageCount;
    const int wasReapplying = state.reapplyAll;
    state.reapplyAll = 1;
    SetDeviceTextureFilter(state.textureFilter);
    SetDeviceMaxAnisotropy(state.maxAnisotropy);
    state.reapplyAll = wasReapplying;
  }
  // The terminator after the last stage is sent too.
  const int count = s.stageCount + 1 < kSetupStages ? s.stageCount + 1 : kSetupStages;
  ApplyUserAlphaTest(&s);
  SendHeader(s, choice.constant5, shaderPath, reapply);
  if (shaderPath) {
    SendPixelShader(choice.pixelShader);
  } else {
    DropBuiltinPixelShader();
  }
  void* textures[kSetupStages];
  for (int i = 0; i < kSetupStages; ++i) textures[i] = reinterpret_cast<void*>(s.stages[i].texture);
  SendStages(s.stages, textures, count, shaderPath, 0, reapply);
  return 0;
}

}  // namespace

int SetupBlendStages(int imageHandles, const StageSetup* setup, int texturesOnly) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = State();
  const bool shaderPath = AreShadersUsable() != 0;
  const bool reapply = state.reapplyAll != 0;
  if (setup == nullptr && g_hasInstalled) {
    setup = &g_installed;
    texturesOnly = g_installedTexturesOnly;
  }
  if (setup != nullptr) {
    if (!reapply) FlushVertexBatch(0);
    return SendCallerSetup(imageHandles, *setup, texturesOnly, shaderPath, reapply);
  }
  // On the shader path a set-up is due whenever the built-in pixel shader is not on the
  // device (a user shader replaced it), whatever else changed.
  const bool shaderMissing = shaderPath && !state.builtinPixelShaderSet;
  if (!reapply && !state.blendStagesDirty && !shaderMissing) {
    if (!state.textureChanged) return -1;
    return BindTexturesAlone(shaderPath);
  }
  if (!reapply) FlushVertexBatch(0);
  return SendChosenSetup(shaderPath, reapply);
}

int ApplyStageSetupNow(const StageSetup* setup, int texturesOnly, int imageHandles) {
  FlushVertexBatch(0);
  const int result = SetupBlendStages(imageHandles, setup, texturesOnly);
  DeviceStateCache& state = State();
  state.blendStagesDirty = 1;
  state.textureChanged = 1;
  state.stateChanged = 1;
  return result;
}

int SetCustomStageSetup(const StageSetup* setup, int texturesOnly) {
  FlushVertexBatch(0);
  if (setup == nullptr) {
    g_hasInstalled = 0;
    State().blendStagesDirty = 1;
    return HasD3DDevice() ? 0 : -1;
  }
  g_installed = *setup;
  g_installedTexturesOnly = texturesOnly;
  g_hasInstalled = 1;
  DeviceStateCache& state = State();
  state.blendStagesDirty = 1;
  state.textureChanged = 1;
  state.stateChanged = 1;
  return SetupBlendStages(1, nullptr, 0);
}

void SetStageImageTextureFunction(StageImageTextureFunction function) { g_imageTexture = function; }

void SetBuiltinPixelShaderTable(void* const* shaders, int count) {
  g_builtinPixelShaders = shaders;
  g_builtinPixelShaderCount = shaders != nullptr ? count : 0;
}

void ReleaseStageDeviceObjects() { ReleaseStageWhiteTexture(); }
