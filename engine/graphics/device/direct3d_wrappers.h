// The one-call wrappers: each calls one method of the global Direct3D objects
// (direct3d_objects.h) through the bound table (direct3d_calls.h) and returns its
// result. Every other part of the graphics system reaches Direct3D through these. A
// call on an object that does not exist returns kD3DErrInvalidCall (0 for the release).
//
// Those that a loading thread may need have forwarders that run them on the main
// thread (main_thread_forwarders.h).
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"

// IUnknown::Release: the references left.
uint32_t ReleaseComObject(void* object);

int32_t Direct3DGetAdapterIdentifier(AdapterIdentity* out);
int32_t Direct3DCheckDeviceFormat(uint32_t adapterFormat, uint32_t usage, uint32_t resourceType, uint32_t format);
int32_t Direct3DCheckDepthStencilMatch(uint32_t adapterFormat, uint32_t renderTargetFormat, uint32_t depthFormat);
int32_t Direct3DGetDeviceCaps(DeviceCaps* out);

int32_t DeviceSetDialogBoxMode(int enable);
int32_t DeviceGetDeviceCaps(DeviceCaps* out);
int32_t DeviceGetBackBuffer(uint32_t swapChain, uint32_t index, void** surface);
int32_t DeviceGetRenderTargetData(void* renderTarget, void* destination);
int32_t DeviceStretchRect(void* source, const DeviceRect* sourceRect, void* destination,
                          const DeviceRect* destinationRect, uint32_t filter);
int32_t DeviceSetRenderTarget(uint32_t index, void* surface);
int32_t DeviceSetDepthStencilSurface(void* surface);
int32_t DeviceGetDepthStencilSurface(void** surface);
int32_t DeviceBeginScene();
int32_t DeviceEndScene();
int32_t DeviceClear(uint32_t count, const DeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);
int32_t DevicePresent(const DeviceRect* source, const DeviceRect* destination);
int32_t DeviceSetTransform(uint32_t state, const float* matrix);
int32_t DeviceSetViewport(const DeviceViewport* viewport);
int32_t DeviceSetMaterial(const DeviceMaterial* material);
int32_t DeviceGetMaterial(DeviceMaterial* material);
int32_t DeviceSetLight(uint32_t index, const DeviceLight* light);
int32_t DeviceLightEnable(uint32_t index, int enable);
int32_t DeviceSetRenderState(uint32_t state, uint32_t value);
int32_t DeviceSetTexture(uint32_t stage, void* texture);
int32_t DeviceSetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
int32_t DeviceSetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
int32_t DeviceSetScissorRect(const DeviceRect* rect);
int32_t DeviceDrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
int32_t DeviceDrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                     const void* indices, uint32_t indexFormat, const void* vertices, uint32_t stride);
int32_t DeviceCreateVertexDeclaration(const DeviceVertexElement* elements, void** declaration);
int32_t DeviceSetVertexDeclaration(void* declaration);
int32_t DeviceSetFVF(uint32_t fvf);
int32_t DeviceSetVertexShader(void* shader);
int32_t DeviceSetVertexShaderConstantF(uint32_t start, const float* values, uint32_t count);
int32_t DeviceSetVertexShaderConstantI(uint32_t start, const int32_t* values, uint32_t count);
int32_t DeviceSetVertexShaderConstantB(uint32_t start, const int32_t* values, uint32_t count);
int32_t DeviceSetPixelShader(void* shader);
int32_t DeviceSetPixelShaderConstantF(uint32_t start, const float* values, uint32_t count);
int32_t DeviceSetPixelShaderConstantI(uint32_t start, const int32_t* values, uint32_t count);
int32_t DeviceSetPixelShaderConstantB(uint32_t start, const int32_t* values, uint32_t count);
int32_t DeviceCreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                  uint32_t format, uint32_t pool, void** texture);
int32_t DeviceCreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                            uint32_t pool, void** texture);
int32_t DeviceCreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, void** buffer);
int32_t DeviceCreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, void** buffer);
int32_t DeviceCreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                 uint32_t quality, int lockable, void** surface);
int32_t DeviceCreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                        uint32_t quality, int discard, void** surface);
int32_t DeviceUpdateSurface(void* source, const DeviceRect* sourceRect, void* destination,
                            const int32_t* destinationPoint);
int32_t DeviceUpdateTexture(void* source, void* destination);
int32_t DeviceColorFill(void* surface, const DeviceRect* rect, uint32_t color);
int32_t DeviceCreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                          void** surface);
int32_t DeviceCreateVertexShader(const uint32_t* code, void** shader);
int32_t DeviceCreatePixelShader(const uint32_t* code, void** shader);
// Non-zero (the failing result) when the device is lost; 0 while it is usable or when
// there is none.
int32_t DeviceTestCooperativeLevel();

int32_t TextureGetSurfaceLevel(void* texture, uint32_t level, void** surface);
int32_t TextureLockRect(void* texture, uint32_t level, DeviceLockedRect* locked, const DeviceRect* rect,
                        uint32_t flags);
int32_t TextureUnlockRect(void* texture, uint32_t level);
int32_t VolumeTextureLockBox(void* texture, uint32_t level, DeviceLockedBox* locked, uint32_t flags);
int32_t VolumeTextureUnlockBox(void* texture, uint32_t level);
int32_t SurfaceGetDesc(void* surface, SurfaceDescription* out);
int32_t SurfaceLockRect(void* surface, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t flags);
int32_t SurfaceUnlockRect(void* surface);
int32_t BufferLock(void* buffer, int indexBuffer, uint32_t offset, uint32_t size, void** data, uint32_t flags);
int32_t BufferUnlock(void* buffer, int indexBuffer);

// Releases *object when it is set and clears it. The references left (0 when none was
// set).
uint32_t ReleaseAndClear(void** object);
