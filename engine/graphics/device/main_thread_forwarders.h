// Direct3D objects are made and locked on the main thread only. A loading thread that
// needs one of these calls passes its loader context (non-null) as the last argument:
// the arguments then travel in a main-thread request, each in a pointer-sized slot, the
// loading thread waits until the message pump has run the call, and gets its result.
// With a null context the call is made at once on the calling thread.
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"

// The references left.
uint32_t ReleaseComObjectOnMainThread(void* object, const void* loader);
int32_t DeviceCreateRenderTargetOnMainThread(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                             uint32_t quality, int lockable, void** surface, const void* loader);
int32_t DeviceCreateDepthStencilSurfaceOnMainThread(uint32_t width, uint32_t height, uint32_t format,
                                                    uint32_t multisample, uint32_t quality, int discard, void** surface,
                                                    const void* loader);
int32_t DeviceCreateTextureOnMainThread(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        uint32_t format, uint32_t pool, void** texture, const void* loader);
int32_t DeviceColorFillOnMainThread(void* surface, const DeviceRect* rect, uint32_t color, const void* loader);
int32_t DeviceCreateOffscreenPlainSurfaceOnMainThread(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                                      void** surface, const void* loader);
int32_t DeviceUpdateSurfaceOnMainThread(void* source, const DeviceRect* sourceRect, void* destination,
                                        const int32_t* destinationPoint, const void* loader);
int32_t DeviceUpdateTextureOnMainThread(void* source, void* destination, const void* loader);
int32_t DeviceCreateVertexShaderOnMainThread(const uint32_t* code, void** shader, const void* loader);
int32_t DeviceCreatePixelShaderOnMainThread(const uint32_t* code, void** shader, const void* loader);
// 0, or -1 on failure or without a device.
int DeviceCreateVertexBufferOnMainThread(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, void** buffer,
                                         const void* loader);
int DeviceCreateIndexBufferOnMainThread(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, void** buffer,
                                        const void* loader);
int32_t TextureGetSurfaceLevelOnMainThread(void* texture, uint32_t level, void** surface, const void* loader);
int32_t TextureLockRectOnMainThread(void* texture, uint32_t level, DeviceLockedRect* locked, const DeviceRect* rect,
                                    uint32_t flags, const void* loader);
int32_t TextureUnlockRectOnMainThread(void* texture, uint32_t level, const void* loader);
int32_t SurfaceLockRectOnMainThread(void* surface, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t flags,
                                    const void* loader);
void SurfaceUnlockRectOnMainThread(void* surface, const void* loader);
int32_t BufferLockOnMainThread(void* buffer, int indexBuffer, uint32_t offset, uint32_t size, void** data,
                               uint32_t flags, const void* loader);
void BufferUnlockOnMainThread(void* buffer, int indexBuffer, const void* loader);

// A loading thread's call of a procedure that only the main thread may run (the vertex
// batch's flush): the thread waits until the message pump has run it, and gets its
// result.
int RunOnMainThread(int (*procedure)());
