#include "engine/graphics/device/direct3d_objects.h"

#include "engine/graphics/state/direct3d_values.h"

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

int HasDirect3D() { return Graphics().direct3d.d3d != nullptr ? 1 : 0; }
int HasDirect3DEx() { return Graphics().direct3d.d3dEx != nullptr ? 1 : 0; }
int HasD3DDevice() { return Graphics().direct3d.device != nullptr ? 1 : 0; }
void* GetDirectDrawObject() { return Graphics().direct3d.directDraw; }
void* QueryDirectDrawObject() { return Graphics().direct3d.directDraw; }

int AreShadersUsable() { return Graphics().shadersUsable; }
void SetShadersUsable(int usable) { Graphics().shadersUsable = usable != 0 ? 1 : 0; }
