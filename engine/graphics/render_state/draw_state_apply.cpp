// ApplyDrawState: the device brought in line with the draw settings before a hardware
// draw. Every change goes through the cache's setters, so unchanged values cost nothing.
#include "engine/graphics/render_state/draw_state_apply.h"

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/device_lights.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

bool Has(int flags, int flag) { return (flags & flag) != 0; }

void ApplyDepth(const DepthSettings& depth, bool is2D) {
  if (depth.enable == 0) {
    SetDeviceZEnable(0);
    if (is2D) SetDeviceZWrite(0);
    return;
  }
  SetDeviceZEnable(depth.enable);
  SetDeviceZWrite(depth.write);
  SetDeviceZFunc(depth.compare);
  SetDeviceDepthBias(depth.bias);
}

// The texture's alpha: whether it is used (blended) and whether it is tested.
void TextureAlphaFlags(void* texture, int flags, int* used, int* tested) {
  *used = 0;
  *tested = 0;
  const bool transparent = texture != nullptr && Has(flags, kDrawTransparent) &&
                           (Has(flags, kDrawTextureAlpha) || Has(flags, kDrawTextureColorKey));
  if (!transparent) return;
  const int mode = Graphics().draw.blendMode;
  if (mode != 0 && mode != 8) {
    *used = 1;
  } else if (!Has(flags, kDrawNoLinearAlpha) && Graphics().draw.samplingMode == 1) {
    // Bilinear sampling blurs a colour key's edge: the edge is blended, not tested.
    *used = 1;
  } else {
    *used = Has(flags, kDrawTextureAlpha) ? 1 : 0;
    *tested = Has(flags, kDrawTextureColorKey) ? 1 : 0;
  }
}

}  // namespace

int ApplyDrawState(void* texture, int flags) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  const DrawSettings& settings = Graphics().draw;
  state.stateChanged = 0;

  if (!Has(flags, kDrawKeepShaders)) {
    if (state.vertexShader != nullptr) SetDeviceVertexShader(nullptr);
    if (state.pixelShader != nullptr && !state.builtinPixelShaderSet) SetDevicePixelShader(nullptr);
  }

  if (Has(flags, kDrawLighting)) {
    RefreshEnabledLights();
    if (Graphics().draw.materialChanged) {
      SetDeviceMaterial(&settings.material);
      Graphics().draw.materialChanged = 0;
    }
    SetDeviceDiffuseMaterialSource(settings.diffuseMaterialSource);
    SetDeviceSpecularMaterialSource(settings.specularMaterialSource);
  } else {
    ApplyLightingState(0);
  }

  SetDeviceSpecular(Has(flags, kDrawSpecular) && !settings.specularOff ? 1 : 0);

  if (Has(flags, kDrawDepth3D)) {
    ApplyDepth(settings.depth3D, false);
  } else {
    ApplyDepth(settings.depth2D, true);
  }
  SetDeviceFillMode(settings.fillMode);

  SetDeviceFogEnable(Has(flags, kDrawFog) && settings.fogSwitch ? 1 : 0);

  if (!Has(flags, kDrawNoBlendSetup)) {
    const bool tinted = settings.tint[0] != 255 || settings.tint[1] != 255 || settings.tint[2] != 255;
    SetDeviceUseVertexColor(Has(flags, kDrawVertexColor) || tinted ? 1 : 0);
    SetDeviceUseBlendAlpha(Has(flags, kDrawBlendAlpha) || settings.blendMode != 0 ? 1 : 0);
    SetDeviceDrawTexture(texture);
    SetDeviceStageOption(settings.stageOption);
    int used = 0;
    int tested = 0;
    TextureAlphaFlags(texture, flags, &used, &tested);
    SetDeviceBlendMode(settings.blendMode, used, tested);
    SetDeviceExtraStageFlag(Has(flags, kDrawExtraStage) ? 1 : 0);
    SetDeviceAlphaTest(settings.alphaTestReference, settings.alphaTestMode);
    if (state.blendStagesDirty || state.textureChanged || (AreShadersUsable() && !state.builtinPixelShaderSet)) {
      SetupBlendStages(1, nullptr, 0);
    }
  }

  SetDeviceShadeMode(Has(flags, kDrawGouraud) ? kShadeGouraud : kShadeFlat);
  SetDeviceTextureFilter(settings.samplingMode);
  SetDeviceMaxAnisotropy(settings.maxAnisotropy);

  SetDeviceCullMode(Has(flags, kDrawCull) ? settings.cullMode : 0);

  if (settings.textureTransformPending) {
    SetDeviceTextureTransform(-1, settings.textureTransformOn, &settings.textureTransform.m[0][0]);
    Graphics().draw.textureTransformPending = 0;
  }

  if (Has(flags, kDrawSamplerAddress)) {
    for (int s = 0; s < kSamplerCount; ++s) {
      SetDeviceTextureAddressU(s, settings.addressU[s]);
      SetDeviceTextureAddressV(s, settings.addressV[s]);
    }
  } else {
    for (int s = 0; s < 4; ++s) {
      SetDeviceTextureAddressU(s, kTaddressClamp);
      SetDeviceTextureAddressV(s, kTaddressClamp);
    }
  }

  state.lastDrawTexture = texture;
  state.lastDrawFlags = flags;
  return 0;
}
