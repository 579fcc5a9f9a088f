// The device-state cache as a whole: its start on a new device, the replay of every
// cached value, the plain texture-stage state, and the full re-send after a device
// re-creation.
#include "engine/graphics/render_state/device_state_replay.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

// Not yet sent: no value compares equal to these.
const int kUnsent = -1;
const float kUnsentFloat = std::numeric_limits<float>::quiet_NaN();

void MarkEverythingUnsent(DeviceStateCache* state) {
  std::memset(state, 0, sizeof *state);
  int* ints[] = {&state->zEnable,        &state->zWrite,           &state->zFunc,         &state->fillMode,
                 &state->cullMode,       &state->shadeMode,        &state->lighting,      &state->specular,
                 &state->fogEnable,      &state->fogMode,          &state->textureFilter, &state->maxAnisotropy,
                 &state->blendIndex,     &state->useVertexColor,   &state->useBlendAlpha, &state->stageOption,
                 &state->extraStageFlag, &state->userAlphaTestMode};
  for (int* value : ints) *value = kUnsent;
  state->diffuseMaterialSource = kUnsent;
  state->specularMaterialSource = kUnsent;
  state->depthBias = kUnsentFloat;
  state->fogStart = kUnsentFloat;
  state->fogEnd = kUnsentFloat;
  state->fogDensity = kUnsentFloat;
  for (int s = 0; s < kSamplerCount; ++s) {
    state->addressU[s] = state->addressV[s] = state->addressW[s] = kUnsent;
  }
  for (StageStateCache& stage : state->stages) {
    stage.coordIndex = stage.result = kUnsent;
    stage.alphaArg1 = stage.alphaArg2 = stage.alphaOp = kUnsent;
    stage.colorArg1 = stage.colorArg2 = stage.colorOp = kUnsent;
  }
}

void SendFilterToAllSamplers(int filter) {
  const uint32_t mag = filter == 1 ? kTexfLinear : filter == 2 ? kTexfAnisotropic : kTexfPoint;
  const uint32_t mip = filter == 0 ? kTexfPoint : kTexfLinear;
  for (uint32_t s = 0; s < kSamplerCount; ++s) {
    DeviceSetSamplerState(s, kSampMagFilter, mag);
    DeviceSetSamplerState(s, kSampMinFilter, mag);
    DeviceSetSamplerState(s, kSampMipFilter, mip);
  }
}

uint32_t PackAmbient(const float* color) {
  auto byte = [](float value) {
    const float scaled = value * 255.0f + 0.5f;
    return static_cast<uint32_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
  };
  return byte(color[3]) << 24 | byte(color[0]) << 16 | byte(color[1]) << 8 | byte(color[2]);
}

void SendStageCoordIndex(int stage, int index) {
  DeviceSetTextureStageState(static_cast<uint32_t>(stage), kTssTexCoordIndex, static_cast<uint32_t>(index));
  Graphics().deviceState.stages[stage].coordIndex = index;
}

}  // namespace

int InitDeviceStateCache() {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  MarkEverythingUnsent(&state);
  PrepareVertexBatch();
  ForgetBatchVertexFormat();

  // Sampler addressing: what the draw settings leave unset is clamped.
  DrawSettings& settings = Graphics().draw;
  for (int s = 0; s < kSamplerCount; ++s) {
    int* axes[3] = {&settings.addressU[s], &settings.addressV[s], &settings.addressW[s]};
    for (int* axis : axes) {
      if (*axis == 0) *axis = kTaddressClamp;
    }
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampAddressU, static_cast<uint32_t>(settings.addressU[s]));
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampAddressV, static_cast<uint32_t>(settings.addressV[s]));
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampAddressW, static_cast<uint32_t>(settings.addressW[s]));
    state.addressU[s] = settings.addressU[s];
    state.addressV[s] = settings.addressV[s];
    state.addressW[s] = settings.addressW[s];
  }
  SendFilterToAllSamplers(settings.samplingMode);

  DeviceSetRenderState(kRsCullMode, kCullNone);
  DeviceSetRenderState(kRsLighting, 1);
  DeviceSetRenderState(kRsShadeMode, kShadeFlat);
  DeviceSetRenderState(kRsDitherEnable, 0);
  DeviceSetRenderState(kRsSpecularEnable, 1);
  DeviceSetRenderState(kRsAmbientMaterialSource, kMcsMaterial);
  DeviceSetRenderState(kRsNormalizeNormals, 1);
  DeviceSetRenderState(kRsFogEnable, 0);
  DeviceSetRenderState(kRsFogVertexMode, kFogNone);
  DeviceSetRenderState(kRsFogColor, 0);
  DeviceSetRenderState(kRsFogStart, RenderStateFloatBits(0.0f));
  DeviceSetRenderState(kRsFogEnd, RenderStateFloatBits(1.0f));

  // What the cache holds from here; the texture filter holds no valid value, so that
  // the first real setting reaches the device, and the material sources likewise.
  state.lighting = 1;
  state.textureFilter = 3;
  state.maxAnisotropy = 1;
  state.fogEnable = 0;
  state.fogMode = kFogNone;
  state.fogColor = 0;
  state.fogStart = 0.0f;
  state.fogEnd = 1.0f;
  state.shadeMode = kShadeFlat;
  state.zEnable = 1;
  state.zWrite = 0;
  state.zFunc = kCmpLessEqual;
  state.depthBias = 0.0f;
  state.fillMode = kFillSolid;
  state.cullMode = 0;
  state.specular = 1;
  state.diffuseMaterialSource = 255;
  state.specularMaterialSource = 255;
  DeviceGetMaterial(&state.material);
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  state.viewport = DeviceViewport{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f, 1.0f};
  state.renderTargets[0] = Graphics().direct3d.backBuffer;
  state.blendSourceKind = 0;
  state.userAlphaTestMode = -1;
  Graphics().direct3d.sceneOpen = 0;

  ReapplyDeviceState();
  BeginDeviceScene();
  ApplyDrawState(nullptr, 0);
  // One point, so that the next flush draws with the state just set.
  ScreenVertex* point =
      static_cast<ScreenVertex*>(AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 1));
  if (point != nullptr) {
    point->x = 0.0f;
    point->y = 0.0f;
  }
  return 0;
}

void ReapplyDeviceState() {
  if (!HasD3DDevice()) return;
  DeviceStateCache& state = Graphics().deviceState;
  state.reapplyAll = 1;
  state.stateChanged = 1;
  const DeviceViewport viewport = state.viewport;
  const DeviceRect scissor = state.scissor;
  SetDeviceViewport(&viewport);
  SetDeviceScissor(&scissor);
  SetDeviceDrawTexture(state.drawTexture);
  ResetStageStates();
  SetDeviceTextureFilter(state.textureFilter);
  SetupBlendStages(1, nullptr, 0);
  SetDeviceZEnable(state.zEnable);
  SetDeviceZWrite(state.zWrite);
  SetDeviceZFunc(state.zFunc);
  SetDeviceDepthBias(state.depthBias);
  SetDeviceFillMode(state.fillMode);
  SetDeviceCullMode(state.cullMode);
  SetDeviceShadeMode(state.shadeMode);
  const DeviceMaterial material = state.material;
  SetDeviceMaterial(&material);
  SetDeviceSpecular(state.specular);
  SetDeviceDiffuseMaterialSource(state.diffuseMaterialSource);
  SetDeviceSpecularMaterialSource(state.specularMaterialSource);
  ResendShaderConstants();
  state.reapplyAll = 0;
}

void ResetStageStates() {
  if (!HasD3DDevice()) return;
  DeviceStateCache& state = Graphics().deviceState;
  if (!state.reapplyAll) FlushVertexBatch(0);
  for (uint32_t s = 0; s < 4; ++s) {
    DeviceSetSamplerState(s, kSampAddressU, static_cast<uint32_t>(state.addressU[s]));
    DeviceSetSamplerState(s, kSampAddressV, static_cast<uint32_t>(state.addressV[s]));
  }
  static const int kCoordIndices[4] = {0, 1, 1, 0};
  for (int stage = 0; stage < 4; ++stage) SendStageCoordIndex(stage, kCoordIndices[stage]);
  if (Graphics().capabilities.stageTempRegister) {
    for (int stage = 0; stage < 4; ++stage) {
      DeviceSetTextureStageState(static_cast<uint32_t>(stage), kTssResultArg, kTaCurrent);
      state.stages[stage].result = 0;
    }
  }
  DeviceSetRenderState(kRsShadeMode, static_cast<uint32_t>(state.shadeMode));
  DeviceSetRenderState(kRsLighting, static_cast<uint32_t>(state.lighting));
  DeviceSetRenderState(kRsCullMode, kCullNone);
  state.cullMode = 0;
  DeviceSetRenderState(kRsDitherEnable, 0);
  static const float kVertexFixed[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  static const float kPixelFixed[4] = {0.0f, 0.5f, 1.0f, 2.0f};
  WriteEngineShaderConstants(kConstantVertexFloat, 0, kVertexFixed, 1);
  WriteEngineShaderConstants(kConstantPixelFloat, 0, kPixelFixed, 1);
  if (state.vertexShader != nullptr || state.pixelShader != nullptr) {
    if (state.vertexShader != nullptr) DeviceSetVertexShader(nullptr);
    if (state.pixelShader != nullptr) DeviceSetPixelShader(nullptr);
    state.vertexShader = nullptr;
    state.pixelShader = nullptr;
    state.builtinPixelShaderSet = 0;
    ForgetBatchVertexFormat();
  }
}

int SetDefaultDeviceStates() {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  const DrawSettings& settings = Graphics().draw;
  state.reapplyAll = 1;

  DeviceSetRenderState(kRsDitherEnable, 0);
  SetDeviceDrawTexture(nullptr);
  DiscardVertexBatch();

  SetDeviceBlendMode(state.blendIndex, state.textureAlphaUsed, state.textureAlphaTested);
  SetDeviceStageOption(state.stageOption);
  SetDeviceCullMode(state.cullMode);
  SetDeviceTextureFilter(state.textureFilter);
  SetDeviceShadeMode(state.shadeMode);
  SetDeviceMaxAnisotropy(state.maxAnisotropy);
  SetDeviceCullMode(state.cullMode);

  for (int s = 0; s < kSamplerCount; ++s) {
    SetDeviceTextureAddressU(s, state.addressU[s]);
    SetDeviceTextureAddressV(s, state.addressV[s]);
    SetDeviceTextureAddressW(s, state.addressW[s]);
  }
  for (int stage = 0; stage < kStageCount; ++stage) {
    SetDeviceTextureTransform(stage, state.textureTransformOn[stage], state.textureTransform[stage]);
  }

  SetDeviceFogEnable(state.fogEnable);
  SetDeviceFogMode(state.fogMode);
  SetDeviceFogColor(state.fogColor);
  SetDeviceFogRange(state.fogStart, state.fogEnd);
  SetDeviceFogDensity(std::isnan(state.fogDensity) ? 1.0f : state.fogDensity);

  SetDeviceZEnable(state.zEnable);
  SetDeviceZWrite(state.zWrite);
  SetDeviceZFunc(state.zFunc);
  SetDeviceDepthBias(state.depthBias);
  SetDeviceFillMode(state.fillMode);

  FlushVertexBatch(0);
  UploadWorldTransform(&settings.world);
  FlushVertexBatch(0);
  UploadViewTransform(&settings.view);
  UploadDeviceProjection();

  const DeviceMaterial material = state.material;
  SetDeviceMaterial(&material);
  SetDeviceSpecular(state.specular);
  SetDeviceDiffuseMaterialSource(state.diffuseMaterialSource);
  SetDeviceSpecularMaterialSource(state.specularMaterialSource);
  SetDeviceAmbient(PackAmbient(state.ambientColor));
  ApplyLightingState(state.lighting);

  for (int light = 0; light < kDeviceLightSlots; ++light) {
    if (!state.lightSet[light]) continue;
    const DeviceLight copy = state.lights[light];
    SetDeviceLight(light, &copy);
    EnableDeviceLight(light, state.lightEnabled[light]);
  }

  // The draw area, or the whole screen while it is empty.
  int left = settings.drawArea[0];
  int top = settings.drawArea[1];
  int right = settings.drawArea[2];
  int bottom = settings.drawArea[3];
  if (right <= left || bottom <= top) {
    left = top = 0;
    GetMainScreenSize(&right, &bottom);
  }
  SetDeviceViewportRect(left, top, right - left, bottom - top);
  const DeviceRect scissor = {left, top, right, bottom};
  SetDeviceScissor(&scissor);

  for (int stage = 0; stage < kStageCount; ++stage) SendStageCoordIndex(stage, stage);

  SetupBlendStages(1, nullptr, 0);
  ReapplyDeviceState();
  state.reapplyAll = 0;
  return 0;
}
