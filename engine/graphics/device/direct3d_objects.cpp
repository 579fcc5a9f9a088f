#include "engine/graphics/device/direct3d_objects.h"

#include "engine/graphics/device/direct3d_values.h"

Direct3DObjects g_Direct3D;
Direct3DSettings g_Direct3DSettings;
DeviceCapabilitySet g_DeviceCapabilities;

namespace {

int g_shadersUsable = 0;

}  // namespace

void DeriveDeviceCapabilities(const DeviceCaps& caps, uint32_t backBufferFormat, DeviceCapabilitySet* out) {
  out->caps = caps;
  out->renderTargetCount =
      caps.numSimultaneousRTs > kMaxRenderTargets ? kMaxRenderTargets : static_cast<int>(caps.numSimultaneousRTs);
  out->stageTempRegister = (caps.primitiveMiscCaps & kPMiscCapsTssArgTemp) != 0 ? 1 : 0;
  out->nativeSubtract = (caps.primitiveMiscCaps & kPMiscCapsBlendOp) != 0 ? 1 : 0;
  out->nonPow2Conditional = (caps.textureCaps & kPTextureCapsNonPow2Conditional) != 0 ? 1 : 0;
  out->pow2Required = (caps.textureCaps & kPTextureCapsPow2) != 0 ? 1 : 0;
  // A driver that reports no limit is taken at the smallest size every device has.
  out->maxTextureWidth = caps.maxTextureWidth != 0 ? static_cast<int>(caps.maxTextureWidth) : 256;
  out->maxTextureHeight = caps.maxTextureHeight != 0 ? static_cast<int>(caps.maxTextureHeight) : 256;
  out->maxTextureSize = out->maxTextureWidth < out->maxTextureHeight ? out->maxTextureWidth : out->maxTextureHeight;
  out->maxPrimitiveCount = static_cast<int>(caps.maxPrimitiveCount);
  out->backBufferFormat = backBufferFormat;
}

int HasDirect3D() { return g_Direct3D.d3d != nullptr ? 1 : 0; }
int HasDirect3DEx() { return g_Direct3D.d3dEx != nullptr ? 1 : 0; }
int HasD3DDevice() { return g_Direct3D.device != nullptr ? 1 : 0; }
void* GetDirectDrawObject() { return g_Direct3D.directDraw; }
void* QueryDirectDrawObject() { return g_Direct3D.directDraw; }

int AreShadersUsable() { return g_shadersUsable; }
void SetShadersUsable(int usable) { g_shadersUsable = usable != 0 ? 1 : 0; }
