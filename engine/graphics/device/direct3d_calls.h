// The seam between the graphics system and Direct3D 9: a table of functions, one per
// method the graphics system calls, each taking the object it acts on. In the product
// the table is bound to d3d9.dll and DirectDraw (win32/direct3d_binding.cpp); on Linux
// it is bound to a system without Direct3D, where every creation fails; tests bind a
// recorder. Objects are opaque pointers; values are the plain integers of
// direct3d_values.h and the records of direct3d_records.h.
//
// Every call returns the method's result: an HRESULT (negative on failure), a count, or
// what the method returns.
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"

struct Direct3DCalls {
  // d3d9.dll and the Direct3D object. loadLibrary gives the module or null.
  void* (*loadLibrary)();
  void (*freeLibrary)(void* module);
  void* (*findEntry)(void* module, const char* name);
  int32_t (*callCreate9Ex)(void* entry, uint32_t sdkVersion, void** object);
  void* (*callCreate9)(void* entry, uint32_t sdkVersion);

  // DirectDraw 7, for the vertical blank alone. The cooperative level is the normal one,
  // tied to no window. beginDirectDraw starts making the object on a thread of its own
  // (nothing where that cannot be done); directDrawBusy is 1 while that creation runs;
  // createDirectDraw hands over what it made, waiting for it, or makes the object itself.
  void (*beginDirectDraw)();
  int32_t (*directDrawBusy)();
  int32_t (*createDirectDraw)(void** object);
  int32_t (*directDrawInitialize)(void* directDraw);
  int32_t (*directDrawSetCooperativeLevel)(void* directDraw);
  int32_t (*directDrawWaitForVerticalBlank)(void* directDraw);

  // IUnknown::Release of any object: the references left.
  uint32_t (*release)(void* object);

  // IDirect3D9 (default adapter, HAL device).
  int32_t (*getAdapterIdentifier)(void* d3d, AdapterIdentity* out);
  int32_t (*checkDeviceFormat)(void* d3d, uint32_t adapterFormat, uint32_t usage, uint32_t resourceType,
                               uint32_t format);
  int32_t (*checkDepthStencilMatch)(void* d3d, uint32_t adapterFormat, uint32_t renderTargetFormat,
                                    uint32_t depthFormat);
  int32_t (*getAdapterCaps)(void* d3d, DeviceCaps* out);
  int32_t (*getAdapterDisplayFormat)(void* d3d, uint32_t* format);
  uint32_t (*getAdapterModeCount)(void* d3d, uint32_t format);
  // CreateDeviceEx on an Ex object when ex is 1, else CreateDevice. The device window and
  // the focus window are the library's.
  int32_t (*createDevice)(void* d3d, int ex, const DevicePresentSettings* settings, uint32_t behaviour, void** device);

  // IDirect3DDevice9 (and IDirect3DDevice9Ex for the frame latency).
  int32_t (*setMaximumFrameLatency)(void* device, uint32_t frames);
  int32_t (*testCooperativeLevel)(void* device);
  int32_t (*setDialogBoxMode)(void* device, int enable);
  int32_t (*getDeviceCaps)(void* device, DeviceCaps* out);
  int32_t (*getSwapChain)(void* device, uint32_t index, void** swapChain);
  int32_t (*getBackBuffer)(void* device, uint32_t swapChain, uint32_t index, void** surface);
  int32_t (*present)(void* device, const DeviceRect* source, const DeviceRect* destination);
  int32_t (*getRenderTargetData)(void* device, void* renderTarget, void* destination);
  int32_t (*stretchRect)(void* device, void* source, const DeviceRect* sourceRect, void* destination,
                         const DeviceRect* destinationRect, uint32_t filter);
  int32_t (*setRenderTarget)(void* device, uint32_t index, void* surface);
  int32_t (*setDepthStencilSurface)(void* device, void* surface);
  int32_t (*getDepthStencilSurface)(void* device, void** surface);
  int32_t (*beginScene)(void* device);
  int32_t (*endScene)(void* device);
  int32_t (*clear)(void* device, uint32_t count, const DeviceRect* rects, uint32_t flags, uint32_t color, float z,
                   uint32_t stencil);
  int32_t (*setTransform)(void* device, uint32_t state, const float* matrix);
  int32_t (*setViewport)(void* device, const DeviceViewport* viewport);
  int32_t (*setMaterial)(void* device, const DeviceMaterial* material);
  int32_t (*getMaterial)(void* device, DeviceMaterial* material);
  int32_t (*setLight)(void* device, uint32_t index, const DeviceLight* light);
  int32_t (*lightEnable)(void* device, uint32_t index, int enable);
  int32_t (*setRenderState)(void* device, uint32_t state, uint32_t value);
  int32_t (*setTexture)(void* device, uint32_t stage, void* texture);
  int32_t (*setTextureStageState)(void* device, uint32_t stage, uint32_t type, uint32_t value);
  int32_t (*setSamplerState)(void* device, uint32_t sampler, uint32_t type, uint32_t value);
  int32_t (*setScissorRect)(void* device, const DeviceRect* rect);
  int32_t (*drawPrimitiveUP)(void* device, uint32_t type, uint32_t primitiveCount, const void* vertices,
                             uint32_t stride);
  int32_t (*drawIndexedPrimitiveUP)(void* device, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                    uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                    const void* vertices, uint32_t stride);
  int32_t (*createVertexDeclaration)(void* device, const DeviceVertexElement* elements, void** declaration);
  int32_t (*setVertexDeclaration)(void* device, void* declaration);
  int32_t (*setFVF)(void* device, uint32_t fvf);
  int32_t (*setVertexShader)(void* device, void* shader);
  int32_t (*setPixelShader)(void* device, void* shader);
  int32_t (*setVertexShaderConstantF)(void* device, uint32_t start, const float* values, uint32_t count);
  int32_t (*setVertexShaderConstantI)(void* device, uint32_t start, const int32_t* values, uint32_t count);
  int32_t (*setVertexShaderConstantB)(void* device, uint32_t start, const int32_t* values, uint32_t count);
  int32_t (*setPixelShaderConstantF)(void* device, uint32_t start, const float* values, uint32_t count);
  int32_t (*setPixelShaderConstantI)(void* device, uint32_t start, const int32_t* values, uint32_t count);
  int32_t (*setPixelShaderConstantB)(void* device, uint32_t start, const int32_t* values, uint32_t count);
  int32_t (*createVolumeTexture)(void* device, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                 uint32_t usage, uint32_t format, uint32_t pool, void** texture);
  int32_t (*createTexture)(void* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                           uint32_t format, uint32_t pool, void** texture);
  int32_t (*createVertexBuffer)(void* device, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                void** buffer);
  int32_t (*createIndexBuffer)(void* device, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                               void** buffer);
  int32_t (*createRenderTarget)(void* device, uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                uint32_t quality, int lockable, void** surface);
  int32_t (*createDepthStencilSurface)(void* device, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t multisample, uint32_t quality, int discard, void** surface);
  // destinationPoint: x, y, or null for (0, 0).
  int32_t (*updateSurface)(void* device, void* source, const DeviceRect* sourceRect, void* destination,
                           const int32_t* destinationPoint);
  int32_t (*updateTexture)(void* device, void* source, void* destination);
  int32_t (*colorFill)(void* device, void* surface, const DeviceRect* rect, uint32_t color);
  int32_t (*createOffscreenPlainSurface)(void* device, uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                         void** surface);
  int32_t (*createVertexShader)(void* device, const uint32_t* code, void** shader);
  int32_t (*createPixelShader)(void* device, const uint32_t* code, void** shader);

  // Textures, volume textures, surfaces, vertex and index buffers.
  int32_t (*textureGetSurfaceLevel)(void* texture, uint32_t level, void** surface);
  int32_t (*textureLockRect)(void* texture, uint32_t level, DeviceLockedRect* locked, const DeviceRect* rect,
                             uint32_t flags);
  int32_t (*textureUnlockRect)(void* texture, uint32_t level);
  int32_t (*volumeTextureLockBox)(void* texture, uint32_t level, DeviceLockedBox* locked, uint32_t flags);
  int32_t (*volumeTextureUnlockBox)(void* texture, uint32_t level);
  int32_t (*surfaceGetDesc)(void* surface, SurfaceDescription* out);
  int32_t (*surfaceLockRect)(void* surface, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t flags);
  int32_t (*surfaceUnlockRect)(void* surface);
  int32_t (*bufferLock)(void* buffer, int indexBuffer, uint32_t offset, uint32_t size, void** data, uint32_t flags);
  int32_t (*bufferUnlock)(void* buffer, int indexBuffer);
};

// The table of this platform: d3d9.dll on Windows, a system without Direct3D elsewhere
// (win32/direct3d_binding.cpp, posix/direct3d_binding_posix.cpp, with the next one).
const Direct3DCalls* GetPlatformDirect3DCalls();
// Binds the table the graphics system calls; null binds the platform's again. The table
// must outlive its use.
void SetDirect3DCalls(const Direct3DCalls* calls);
const Direct3DCalls* GetDirect3DCalls();

// The clock, the sleep and the window facts the device creation and the vertical-blank
// timing need, behind the same kind of seam.
struct GraphicsSystemCalls {
  int64_t (*nowMicroseconds)();
  void (*sleepMilliseconds)(int milliseconds);
  int (*isWindowed)();
  // Switches desktop composition; 1 when the system has the switch at all.
  int (*enableDesktopComposition)(int enable);
  int (*hasDesktopCompositionSwitch)();
  // Gives the display back the desktop's mode.
  void (*restoreDesktopDisplayMode)();
};
const GraphicsSystemCalls* GetPlatformGraphicsSystemCalls();
void SetGraphicsSystemCalls(const GraphicsSystemCalls* calls);
const GraphicsSystemCalls* GetGraphicsSystemCalls();
