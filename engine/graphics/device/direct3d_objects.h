// The Direct3D objects behind the hardware path, the settings kept across device
// re-creation, and the capabilities read from each new device. One of each, on the
// main thread; the creation and release functions (device_creation.h) fill and empty
// them.
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"

// Null when absent.
struct Direct3DObjects {
  void* module;      // d3d9.dll
  void* directDraw;  // IDirectDraw7, for the vertical blank
  void* d3d;         // IDirect3D9 (the Ex object itself when there is one)
  void* d3dEx;       // IDirect3D9Ex
  void* device;      // IDirect3DDevice9
  void* deviceEx;    // the same device when CreateDeviceEx made it
  void* swapChain;   // swap chain 0
  void* backBuffer;
  void* zBuffer;
  void* subBackBuffer;
  void* brightnessTexture;
  void* declarations[2];  // the 3D vertex and the 3D shader vertex
  int sceneOpen;          // 1 between DeviceBeginScene and DeviceEndScene
};
extern Direct3DObjects g_Direct3D;

struct Direct3DSettings {
  int exForbidden;               // a CreateDeviceEx failed: no more Direct3DCreate9Ex
  int hardwareVertexProcessing;  // the adapter has vertex and pixel shader 2.0
  int vertexShader20;            // the device has vertex shader 2.0
  int pixelShader20;             // the device has pixel shader 2.0
  uint32_t adapterVertexShaderVersion;
  int useBackBufferLock;  // locking the back buffer was measured faster than copying it
};
extern Direct3DSettings g_Direct3DSettings;

// Derived from the device's capabilities after creation.
struct DeviceCapabilitySet {
  DeviceCaps caps;
  int renderTargetCount;   // simultaneous render targets, at most 16
  int stageTempRegister;   // texture stages can write the temporary register
  int nativeSubtract;      // the device blends subtractively
  int nonPow2Conditional;  // other texture sizes allowed conditionally
  int pow2Required;        // textures must be powers of two
  int maxTextureWidth;     // 0 read as 256
  int maxTextureHeight;
  int maxTextureSize;  // the smaller of the two
  int maxPrimitiveCount;
  uint32_t backBufferFormat;
};
extern DeviceCapabilitySet g_DeviceCapabilities;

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
