// The Direct3D objects behind the hardware path, the settings kept across device
// re-creation, and the capabilities read from each new device. One of each, on the
// main thread; the creation and release functions (device_creation.h) fill and empty
// them.
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"
#include "engine/graphics/state/graphics_state.h"

const int kMaxRenderTargets = 16;
const int kMaxTextureStages = 8;

// Fills the derived values from caps.
void DeriveDeviceCapabilities(const DeviceCaps& caps, uint32_t backBufferFormat, DeviceCapabilitySet* out);

int HasDirect3D();
int HasDirect3DEx();
int HasD3DDevice();
void* GetDirectDrawObject();
void* QueryDirectDrawObject();

// Whether the built-in shaders were made and are used (set by the shader start-up).
int AreShadersUsable();
void SetShadersUsable(int usable);
