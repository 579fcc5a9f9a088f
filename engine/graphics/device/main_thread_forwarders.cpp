#include "engine/graphics/device/main_thread_forwarders.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/files/async_load.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"

namespace {

// Every argument travels in a slot as wide as a pointer, so that surfaces, textures and
// out-pointers arrive whole on a 64-bit build.
template <typename T>
uintptr_t ToSlot(T value) {
  static_assert(sizeof(T) <= sizeof(uintptr_t), "an argument wider than a slot");
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<uintptr_t>(value);
  } else {
    return static_cast<uintptr_t>(value);
  }
}

template <typename T>
T FromSlot(uintptr_t slot) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(slot);
  } else {
    return static_cast<T>(slot);
  }
}

// The call of one wrapper, made at once or on the main thread.
template <auto Wrapper>
struct MainThreadCall;

template <typename R, typename... A, R (*Wrapper)(A...)>
struct MainThreadCall<Wrapper> {
  static_assert(sizeof...(A) <= kMainThreadRequestArguments, "too many arguments for a request");

  static R Run(const void* loader, A... args) {
    if (loader == nullptr) return Wrapper(args...);
    MainThreadRequest request = {};
    request.procedure = &Serve;
    int slot = 0;
    ((request.arguments[slot++] = ToSlot(args)), ...);
    return static_cast<R>(RequestMainThreadCall(&request));
  }

  static int Serve(MainThreadRequest* request) { return Invoke(request, std::index_sequence_for<A...>{}); }

  template <size_t... I>
  static int Invoke(MainThreadRequest* request, std::index_sequence<I...>) {
    return static_cast<int>(Wrapper(FromSlot<A>(request->arguments[I])...));
  }
};

int CreateVertexBufferChecked(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, void** buffer) {
  if (!HasD3DDevice()) return -1;
  return DeviceCreateVertexBuffer(length, usage, fvf, pool, buffer) < 0 ? -1 : 0;
}

int CreateIndexBufferChecked(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, void** buffer) {
  if (!HasD3DDevice()) return -1;
  return DeviceCreateIndexBuffer(length, usage, format, pool, buffer) < 0 ? -1 : 0;
}

// A procedure of no arguments, run on the main thread.
int ServeProcedure(MainThreadRequest* request) { return reinterpret_cast<int (*)()>(request->arguments[0])(); }

}  // namespace

uint32_t ReleaseComObjectOnMainThread(void* object, const void* loader) {
  return MainThreadCall<ReleaseComObject>::Run(loader, object);
}
int32_t DeviceCreateRenderTargetOnMainThread(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                             uint32_t quality, int lockable, void** surface, const void* loader) {
  return MainThreadCall<DeviceCreateRenderTarget>::Run(loader, width, height, format, multisample, quality, lockable,
                                                       surface);
}
int32_t DeviceCreateDepthStencilSurfaceOnMainThread(uint32_t width, uint32_t height, uint32_t format,
                                                    uint32_t multisample, uint32_t quality, int discard, void** surface,
                                                    const void* loader) {
  return MainThreadCall<DeviceCreateDepthStencilSurface>::Run(loader, width, height, format, multisample, quality,
                                                              discard, surface);
}
int32_t DeviceCreateTextureOnMainThread(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        uint32_t format, uint32_t pool, void** texture, const void* loader) {
  return MainThreadCall<DeviceCreateTexture>::Run(loader, width, height, levels, usage, format, pool, texture);
}
int32_t DeviceColorFillOnMainThread(void* surface, const DeviceRect* rect, uint32_t color, const void* loader) {
  return MainThreadCall<DeviceColorFill>::Run(loader, surface, rect, color);
}
int32_t DeviceCreateOffscreenPlainSurfaceOnMainThread(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                                      void** surface, const void* loader) {
  return MainThreadCall<DeviceCreateOffscreenPlainSurface>::Run(loader, width, height, format, pool, surface);
}
int32_t DeviceUpdateSurfaceOnMainThread(void* source, const DeviceRect* sourceRect, void* destination,
                                        const int32_t* destinationPoint, const void* loader) {
  return MainThreadCall<DeviceUpdateSurface>::Run(loader, source, sourceRect, destination, destinationPoint);
}
int32_t DeviceUpdateTextureOnMainThread(void* source, void* destination, const void* loader) {
  return MainThreadCall<DeviceUpdateTexture>::Run(loader, source, destination);
}
int32_t DeviceCreateVertexShaderOnMainThread(const uint32_t* code, void** shader, const void* loader) {
  return MainThreadCall<DeviceCreateVertexShader>::Run(loader, code, shader);
}
int32_t DeviceCreatePixelShaderOnMainThread(const uint32_t* code, void** shader, const void* loader) {
  return MainThreadCall<DeviceCreatePixelShader>::Run(loader, code, shader);
}
int DeviceCreateVertexBufferOnMainThread(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, void** buffer,
                                         const void* loader) {
  return MainThreadCall<CreateVertexBufferChecked>::Run(loader, length, usage, fvf, pool, buffer);
}
int DeviceCreateIndexBufferOnMainThread(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, void** buffer,
                                        const void* loader) {
  return MainThreadCall<CreateIndexBufferChecked>::Run(loader, length, usage, format, pool, buffer);
}
int32_t TextureGetSurfaceLevelOnMainThread(void* texture, uint32_t level, void** surface, const void* loader) {
  return MainThreadCall<TextureGetSurfaceLevel>::Run(loader, texture, level, surface);
}
int32_t TextureLockRectOnMainThread(void* texture, uint32_t level, DeviceLockedRect* locked, const DeviceRect* rect,
                                    uint32_t flags, const void* loader) {
  return MainThreadCall<TextureLockRect>::Run(loader, texture, level, locked, rect, flags);
}
int32_t TextureUnlockRectOnMainThread(void* texture, uint32_t level, const void* loader) {
  return MainThreadCall<TextureUnlockRect>::Run(loader, texture, level);
}
int32_t SurfaceLockRectOnMainThread(void* surface, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t flags,
                                    const void* loader) {
  return MainThreadCall<SurfaceLockRect>::Run(loader, surface, locked, rect, flags);
}
void SurfaceUnlockRectOnMainThread(void* surface, const void* loader) {
  MainThreadCall<SurfaceUnlockRect>::Run(loader, surface);
}
int32_t BufferLockOnMainThread(void* buffer, int indexBuffer, uint32_t offset, uint32_t size, void** data,
                               uint32_t flags, const void* loader) {
  return MainThreadCall<BufferLock>::Run(loader, buffer, indexBuffer, offset, size, data, flags);
}
void BufferUnlockOnMainThread(void* buffer, int indexBuffer, const void* loader) {
  MainThreadCall<BufferUnlock>::Run(loader, buffer, indexBuffer);
}

int RunOnMainThread(int (*procedure)()) {
  MainThreadRequest request = {};
  request.procedure = &ServeProcedure;
  request.arguments[0] = reinterpret_cast<uintptr_t>(procedure);
  return RequestMainThreadCall(&request);
}
