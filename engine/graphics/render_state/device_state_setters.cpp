// The setters of the device-state cache for render states, samplers, fog, texture
// transforms, the viewport, the scissor rectangle, render targets, shaders and the draw
// state that the stage set-up reads.
#include "engine/graphics/render_state/device_state_setters.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/shader_variant_index.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

DeviceStateCache& Cache() { return Graphics().deviceState; }

// The common start of a setter: whether the value is to be sent. Equal values are
// skipped unless reapply-all is on; a change flushes the batch first.
template <typename T>
bool Changes(const T& cached, const T& value) {
  if (!Cache().reapplyAll && cached == value) return false;
  if (!Cache().reapplyAll) FlushVertexBatch(0);
  return true;
}

// A render state through the cache: 1 when the value was sent, 0 when the device has it
// already, -1 without a device.
template <typename T>
int SendRenderState(T* cached, T value, uint32_t state, uint32_t deviceValue) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(*cached, value)) return 0;
  DeviceSetRenderState(state, deviceValue);
  *cached = value;
  Cache().stateChanged = 1;
  return 1;
}

int SetterResult(int sent) { return sent < 0 ? -1 : 0; }

int SetIntRenderState(int* cached, int value, uint32_t state) {
  return SetterResult(SendRenderState(cached, value, state, static_cast<uint32_t>(value)));
}

// The draw-state words the stage set-up reads: no device call, the blend stages dirty.
int SetStageWord(int* cached, int value) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(*cached, value)) return 0;
  *cached = value;
  Cache().blendStagesDirty = 1;
  Cache().stateChanged = 1;
  return 0;
}

void WriteFogConstants() {
  const float start = Cache().fogStart;
  const float end = Cache().fogEnd;
  const float range = end - start;
  // Start and end at the same distance make a wall: everything beyond it fogged, rather
  // than a division by zero reaching the shaders.
  const float values[4] = {range != 0.0f ? end / range : 0.0f, range != 0.0f ? -1.0f / range : 0.0f, Cache().fogDensity,
                           2.7182817f};
  WriteEngineShaderConstants(kConstantVertexFloat, 10, values, 1);
}

// Samplers the filter and anisotropy reach: at least four, and every stage in use.
int FilteredSamplers() { return Cache().stageCount > 4 ? Cache().stageCount : 4; }

const int kAddressU = 1;
const int kAddressV = 2;
const int kAddressW = 4;

int SetAddresses(int sampler, int mode, int which) {
  if (sampler < -1 || sampler >= kSamplerCount) return -1;
  if (!HasD3DDevice()) return 0;
  const int first = sampler < 0 ? 0 : sampler;
  const int last = sampler < 0 ? kSamplerCount - 1 : sampler;
  struct Axis {
    int bit;
    int* cached;
    uint32_t state;
  };
  for (int s = first; s <= last; ++s) {
    const Axis axes[3] = {{kAddressU, &Cache().addressU[s], kSampAddressU},
                          {kAddressV, &Cache().addressV[s], kSampAddressV},
                          {kAddressW, &Cache().addressW[s], kSampAddressW}};
    for (const Axis& axis : axes) {
      if ((which & axis.bit) == 0 || !Changes(*axis.cached, mode)) continue;
      DeviceSetSamplerState(static_cast<uint32_t>(s), axis.state, static_cast<uint32_t>(mode));
      *axis.cached = mode;
      // The W axis alone does not count as a change of what 2D drawing sees.
      if (which != kAddressW) Cache().stateChanged = 1;
    }
  }
  return 0;
}

bool SameViewportArea(const DeviceViewport& a, const DeviceViewport& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

int SetDeviceZEnable(int value) {
  return SetterResult(SendRenderState(&Cache().zEnable, value, kRsZEnable, value == 1 ? 1u : 0u));
}
int EnableZBuffer(int value) { return SetDeviceZEnable(value); }
int SetDeviceZWrite(int value) { return SetIntRenderState(&Cache().zWrite, value, kRsZWriteEnable); }
int SetDeviceZFunc(int value) { return SetIntRenderState(&Cache().zFunc, value, kRsZFunc); }
int SetDeviceDepthBias(float value) {
  return SetterResult(SendRenderState(&Cache().depthBias, value, kRsDepthBias, RenderStateFloatBits(value)));
}
int SetDeviceFillMode(int value) { return SetIntRenderState(&Cache().fillMode, value, kRsFillMode); }

int SetDeviceCullMode(int value) {
  if (!HasD3DDevice()) return 0;
  const uint32_t cull = value == 1 ? kCullCcw : value == 2 ? kCullCw : kCullNone;
  return SetterResult(SendRenderState(&Cache().cullMode, value, kRsCullMode, cull));
}

int SetDeviceShadeMode(int value) { return SetIntRenderState(&Cache().shadeMode, value, kRsShadeMode); }

int ApplyLightingState(int value) {
  const int sent = SendRenderState(&Cache().lighting, value, kRsLighting, static_cast<uint32_t>(value));
  if (sent > 0) RefreshShaderIndex();
  return SetterResult(sent);
}

int SetDeviceSpecular(int value) { return SetIntRenderState(&Cache().specular, value, kRsSpecularEnable); }

int SetDeviceDiffuseMaterialSource(int on) {
  return SetterResult(SendRenderState(&Cache().diffuseMaterialSource, on, kRsDiffuseMaterialSource,
                                      on != 0 ? kMcsColor1 : kMcsMaterial));
}

int SetDeviceSpecularMaterialSource(int on) {
  return SetterResult(SendRenderState(&Cache().specularMaterialSource, on, kRsSpecularMaterialSource,
                                      on != 0 ? kMcsColor2 : kMcsMaterial));
}

int SetDeviceFogEnable(int value) {
  const int sent = SendRenderState(&Cache().fogEnable, value, kRsFogEnable, static_cast<uint32_t>(value));
  if (sent > 0) RefreshShaderIndex();
  return SetterResult(sent);
}

int SetDeviceFogMode(int mode) {
  const int sent = SendRenderState(&Cache().fogMode, mode, kRsFogVertexMode, static_cast<uint32_t>(mode));
  if (sent <= 0) return SetterResult(sent);
  if (AreShadersUsable()) {
    const int32_t flags[4] = {mode == kFogLinear, mode == kFogExp, mode == kFogExp2, mode != kFogNone};
    WriteEngineShaderConstants(kConstantVertexBool, 0, flags, 4);
  }
  RefreshShaderIndex();
  return 0;
}

int SetDeviceFogColor(uint32_t color) {
  const int sent = SendRenderState(&Cache().fogColor, color, kRsFogColor, color);
  if (sent <= 0) return SetterResult(sent);
  const float values[4] = {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                           ((color >> 24) & 0xFF) / 255.0f};
  WriteEngineShaderConstants(kConstantPixelFloat, 8, values, 1);
  return 0;
}

int SetDeviceFogRange(float start, float end) {
  const int sentStart = SendRenderState(&Cache().fogStart, start, kRsFogStart, RenderStateFloatBits(start));
  if (sentStart > 0) WriteFogConstants();
  const int sentEnd = SendRenderState(&Cache().fogEnd, end, kRsFogEnd, RenderStateFloatBits(end));
  if (sentEnd > 0) WriteFogConstants();
  return SetterResult(sentEnd);
}

int SetDeviceFogDensity(float density) {
  const int sent = SendRenderState(&Cache().fogDensity, density, kRsFogDensity, RenderStateFloatBits(density));
  if (sent > 0) WriteFogConstants();
  return SetterResult(sent);
}

int SetDeviceTextureFilter(int filter) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(Cache().textureFilter, filter)) return 0;
  uint32_t mag;
  uint32_t mip;
  switch (filter) {
    case 0:
      mag = mip = kTexfPoint;
      break;
    case 1:
      mag = mip = kTexfLinear;
      break;
    case 2:
      mag = kTexfAnisotropic;
      mip = kTexfLinear;
      break;
    default:
      return -1;
  }
  for (int s = 0; s < FilteredSamplers(); ++s) {
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampMagFilter, mag);
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampMinFilter, mag);
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampMipFilter, mip);
  }
  Cache().textureFilter = filter;
  Cache().stateChanged = 1;
  return 0;
}

int SetDeviceMaxAnisotropy(int value) {
  if (!HasD3DDevice()) return -1;
  if (value < 1) value = 1;
  if (!Changes(Cache().maxAnisotropy, value)) return 0;
  for (int s = 0; s < FilteredSamplers(); ++s) {
    DeviceSetSamplerState(static_cast<uint32_t>(s), kSampMaxAnisotropy, static_cast<uint32_t>(value));
  }
  Cache().maxAnisotropy = value;
  Cache().stateChanged = 1;
  return 0;
}

int SetDeviceTextureAddress(int sampler, int mode) {
  return SetAddresses(sampler, mode, kAddressU | kAddressV | kAddressW);
}
int SetDeviceTextureAddressU(int sampler, int mode) { return SetAddresses(sampler, mode, kAddressU); }
int SetDeviceTextureAddressV(int sampler, int mode) { return SetAddresses(sampler, mode, kAddressV); }
int SetDeviceTextureAddressW(int sampler, int mode) { return SetAddresses(sampler, mode, kAddressW); }

int SetDeviceTextureTransform(int stage, int on, const float* matrix) {
  if (stage < -1 || stage >= kStageCount) return -1;
  if (!HasD3DDevice()) return -1;
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (matrix == nullptr) matrix = kIdentity;
  on = on != 0 ? 1 : 0;
  const int first = stage < 0 ? 0 : stage;
  const int last = stage < 0 ? kStageCount - 1 : stage;
  for (int s = first; s <= last; ++s) {
    const bool wasOn = Cache().textureTransformOn[s] != 0;
    if (!Cache().reapplyAll) {
      if (!on && !wasOn) continue;
      if (on && wasOn && std::memcmp(Cache().textureTransform[s], matrix, sizeof(float) * 16) == 0) continue;
      FlushVertexBatch(0);
    }
    if (on) {
      DeviceSetTextureStageState(static_cast<uint32_t>(s), kTssTextureTransformFlags, kTtffCount3);
      DeviceSetTransform(kTsTexture0 + static_cast<uint32_t>(s), matrix);
      std::memcpy(Cache().textureTransform[s], matrix, sizeof(float) * 16);
    } else {
      DeviceSetTextureStageState(static_cast<uint32_t>(s), kTssTextureTransformFlags, kTtffDisable);
    }
    Cache().textureTransformOn[s] = on;
    Cache().stateChanged = 1;
  }
  return 0;
}

int SetDeviceViewport(const DeviceViewport* viewport) {
  if (!HasD3DDevice() || viewport == nullptr) return -1;
  if (!Cache().reapplyAll && SameViewportArea(Cache().viewport, *viewport)) return 0;
  if (!Cache().reapplyAll) FlushVertexBatch(0);
  EndDeviceScene();
  const int32_t result = DeviceSetViewport(viewport);
  if (result < 0) {
    LogPrintf("ビューポートのセットに失敗しました ErrorCode %x", static_cast<unsigned>(result));
    return -1;
  }
  Cache().viewport = *viewport;
  Cache().stateChanged = 1;
  return 0;
}

int SetDeviceViewportRect(int x, int y, int width, int height) {
  const DeviceViewport viewport = {static_cast<uint32_t>(x),
                                   static_cast<uint32_t>(y),
                                   static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height),
                                   0.0f,
                                   1.0f};
  return SetDeviceViewport(&viewport);
}

int SetDeviceScissor(const DeviceRect* rect) {
  if (!HasD3DDevice() || rect == nullptr) return -1;
  const DeviceRect& cached = Cache().scissor;
  const bool same = cached.left == rect->left && cached.top == rect->top && cached.right == rect->right &&
                    cached.bottom == rect->bottom;
  if (!Cache().reapplyAll && same) return 0;
  if (!Cache().reapplyAll) FlushVertexBatch(0);
  EndDeviceScene();
  DeviceSetScissorRect(rect);
  Cache().scissor = *rect;
  Cache().stateChanged = 1;
  return 0;
}

int BindRenderTarget(void* surface, int index) {
  if (index < 0 || index >= kMaxRenderTargets) return -1;
  if (!HasD3DDevice()) return -1;
  if (!Changes(Cache().renderTargets[index], surface)) return 0;
  DeviceSetRenderTarget(static_cast<uint32_t>(index), surface);
  Cache().renderTargets[index] = surface;
  Cache().stateChanged = 1;
  SurfaceDescription description;
  if (index == 0 && surface != nullptr && SurfaceGetDesc(surface, &description) >= 0) {
    SetDeviceViewportRect(0, 0, static_cast<int>(description.width), static_cast<int>(description.height));
  }
  return 0;
}

int SetDeviceDrawTexture(void* texture) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(Cache().drawTexture, texture)) return 0;
  if ((Cache().drawTexture == nullptr) != (texture == nullptr)) Cache().blendStagesDirty = 1;
  Cache().drawTexture = texture;
  Cache().textureChanged = 1;
  Cache().stateChanged = 1;
  return 0;
}

int SetDeviceBlendTexture(void* texture, float width, float height) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Cache();
  const bool same =
      state.blendTexture == texture && state.blendTextureWidth == width && state.blendTextureHeight == height;
  if (!state.reapplyAll && same) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  if ((state.blendTexture == nullptr) != (texture == nullptr)) state.blendStagesDirty = 1;
  state.blendTexture = texture;
  state.blendTextureWidth = width;
  state.blendTextureHeight = height;
  state.blendTextureInverseWidth = width != 0.0f ? 1.0f / width : 0.0f;
  state.blendTextureInverseHeight = height != 0.0f ? 1.0f / height : 0.0f;
  state.textureChanged = 1;
  state.stateChanged = 1;
  return 0;
}

int SetDeviceBlendMode(int blendIndex, int textureAlphaUsed, int textureAlphaTested) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Cache();
  const bool same = state.blendIndex == blendIndex && state.textureAlphaUsed == textureAlphaUsed &&
                    state.textureAlphaTested == textureAlphaTested;
  if (!state.reapplyAll && same) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  state.blendIndex = blendIndex;
  state.textureAlphaUsed = textureAlphaUsed;
  state.textureAlphaTested = textureAlphaTested;
  state.blendStagesDirty = 1;
  state.stateChanged = 1;
  return 0;
}

int SetDeviceAlphaTest(int reference, int mode) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Cache();
  if (!state.reapplyAll && state.userAlphaTestMode == mode && state.userAlphaTestReference == reference) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  state.userAlphaTestMode = mode;
  state.userAlphaTestReference = reference;
  state.blendStagesDirty = 1;
  state.stateChanged = 1;
  return 0;
}
int SetDeviceAlphaTestMode(int mode, int reference) { return SetDeviceAlphaTest(reference, mode); }

int SetDeviceUseVertexColor(int value) { return SetStageWord(&Cache().useVertexColor, value); }
int SetDeviceUseBlendAlpha(int value) { return SetStageWord(&Cache().useBlendAlpha, value); }
int SetDeviceStageOption(int value) { return SetStageWord(&Cache().stageOption, value); }

int SetDeviceExtraStageFlag(int value) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(Cache().extraStageFlag, value)) return 0;
  Cache().extraStageFlag = value;
  Cache().blendStagesDirty = 1;
  return 0;
}

int SetDeviceBlendSource(int kind, int value0, int value1) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Cache();
  const bool same =
      state.blendSourceKind == kind && state.blendSourceValues[0] == value0 && state.blendSourceValues[1] == value1;
  if (!state.reapplyAll && same) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  state.blendSourceKind = kind;
  state.blendSourceValues[0] = value0;
  state.blendSourceValues[1] = value1;
  state.blendStagesDirty = 1;
  state.stateChanged = 1;
  return 0;
}

int SetDeviceVertexShader(void* shader) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(Cache().vertexShader, shader)) return 0;
  DeviceSetVertexShader(shader);
  Cache().vertexShader = shader;
  Cache().stateChanged = 1;
  return 0;
}

int SetDevicePixelShader(void* shader) {
  if (!HasD3DDevice()) return -1;
  if (!Changes(Cache().pixelShader, shader)) return 0;
  DeviceSetPixelShader(shader);
  Cache().pixelShader = shader;
  Cache().builtinPixelShaderSet = 0;
  Cache().stateChanged = 1;
  return 0;
}
