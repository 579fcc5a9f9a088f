#include "engine/graphics/device/direct3d_wrappers.h"

#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const Direct3DCalls& Api() { return *GetDirect3DCalls(); }

}  // namespace

// A method of an object that is missing fails like an invalid call.
#define ZV_ON(object, call) return (object) != nullptr ? Api().call : kD3DErrInvalidCall
#define ZV_ON_DEVICE(call) ZV_ON(Graphics().direct3d.device, call)

uint32_t ReleaseComObject(void* object) { return object != nullptr ? Api().release(object) : 0; }

uint32_t ReleaseAndClear(void** object) {
  if (*object == nullptr) return 0;
  const uint32_t left = ReleaseComObject(*object);
  *object = nullptr;
  return left;
}

int32_t Direct3DGetAdapterIdentifier(AdapterIdentity* out) {
  ZV_ON(Graphics().direct3d.d3d, getAdapterIdentifier(Graphics().direct3d.d3d, out));
}
int32_t Direct3DCheckDeviceFormat(uint32_t adapterFormat, uint32_t usage, uint32_t resourceType, uint32_t format) {
  ZV_ON(Graphics().direct3d.d3d,
        checkDeviceFormat(Graphics().direct3d.d3d, adapterFormat, usage, resourceType, format));
}
int32_t Direct3DCheckDepthStencilMatch(uint32_t adapterFormat, uint32_t renderTargetFormat, uint32_t depthFormat) {
  ZV_ON(Graphics().direct3d.d3d,
        checkDepthStencilMatch(Graphics().direct3d.d3d, adapterFormat, renderTargetFormat, depthFormat));
}
int32_t Direct3DGetDeviceCaps(DeviceCaps* out) {
  ZV_ON(Graphics().direct3d.d3d, getAdapterCaps(Graphics().direct3d.d3d, out));
}

int32_t DeviceSetDialogBoxMode(int enable) { ZV_ON_DEVICE(setDialogBoxMode(Graphics().direct3d.device, enable)); }
int32_t DeviceGetDeviceCaps(DeviceCaps* out) { ZV_ON_DEVICE(getDeviceCaps(Graphics().direct3d.device, out)); }
int32_t DeviceGetBackBuffer(uint32_t swapChain, uint32_t index, void** surface) {
  ZV_ON_DEVICE(getBackBuffer(Graphics().direct3d.device, swapChain, index, surface));
}
int32_t DeviceGetRenderTargetData(void* renderTarget, void* destination) {
  ZV_ON_DEVICE(getRenderTargetData(Graphics().direct3d.device, renderTarget, destination));
}
int32_t DeviceStretchRect(void* source, const DeviceRect* sourceRect, void* destination,
                          const DeviceRect* destinationRect, uint32_t filter) {
  ZV_ON_DEVICE(stretchRect(Graphics().direct3d.device, source, sourceRect, destination, destinationRect, filter));
}
int32_t DeviceSetRenderTarget(uint32_t index, void* surface) {
  ZV_ON_DEVICE(setRenderTarget(Graphics().direct3d.device, index, surface));
}
int32_t DeviceSetDepthStencilSurface(void* surface) {
  ZV_ON_DEVICE(setDepthStencilSurface(Graphics().direct3d.device, surface));
}
int32_t DeviceGetDepthStencilSurface(void** surface) {
  ZV_ON_DEVICE(getDepthStencilSurface(Graphics().direct3d.device, surface));
}
int32_t DeviceBeginScene() { ZV_ON_DEVICE(beginScene(Graphics().direct3d.device)); }
int32_t DeviceEndScene() { ZV_ON_DEVICE(endScene(Graphics().direct3d.device)); }
int32_t DeviceClear(uint32_t count, const DeviceRect* rects, uint32_t flags, uint32_t color, float z,
                    uint32_t stencil) {
  ZV_ON_DEVICE(clear(Graphics().direct3d.device, count, rects, flags, color, z, stencil));
}
int32_t DevicePresent(const DeviceRect* source, const DeviceRect* destination) {
  ZV_ON_DEVICE(present(Graphics().direct3d.device, source, destination));
}
int32_t DeviceSetTransform(uint32_t state, const float* matrix) {
  ZV_ON_DEVICE(setTransform(Graphics().direct3d.device, state, matrix));
}
int32_t DeviceSetViewport(const DeviceViewport* viewport) {
  ZV_ON_DEVICE(setViewport(Graphics().direct3d.device, viewport));
}
int32_t DeviceSetMaterial(const DeviceMaterial* material) {
  ZV_ON_DEVICE(setMaterial(Graphics().direct3d.device, material));
}
int32_t DeviceGetMaterial(DeviceMaterial* material) { ZV_ON_DEVICE(getMaterial(Graphics().direct3d.device, material)); }
int32_t DeviceSetLight(uint32_t index, const DeviceLight* light) {
  ZV_ON_DEVICE(setLight(Graphics().direct3d.device, index, light));
}
int32_t DeviceLightEnable(uint32_t index, int enable) {
  ZV_ON_DEVICE(lightEnable(Graphics().direct3d.device, index, enable));
}
int32_t DeviceSetRenderState(uint32_t state, uint32_t value) {
  ZV_ON_DEVICE(setRenderState(Graphics().direct3d.device, state, value));
}
int32_t DeviceSetTexture(uint32_t stage, void* texture) {
  ZV_ON_DEVICE(setTexture(Graphics().direct3d.device, stage, texture));
}
int32_t DeviceSetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  ZV_ON_DEVICE(setTextureStageState(Graphics().direct3d.device, stage, type, value));
}
int32_t DeviceSetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  ZV_ON_DEVICE(setSamplerState(Graphics().direct3d.device, sampler, type, value));
}
int32_t DeviceSetScissorRect(const DeviceRect* rect) { ZV_ON_DEVICE(setScissorRect(Graphics().direct3d.device, rect)); }
int32_t DeviceDrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  ZV_ON_DEVICE(drawPrimitiveUP(Graphics().direct3d.device, type, primitiveCount, vertices, stride));
}
int32_t DeviceDrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                     const void* indices, uint32_t indexFormat, const void* vertices, uint32_t stride) {
  ZV_ON_DEVICE(drawIndexedPrimitiveUP(Graphics().direct3d.device, type, minIndex, vertexCount, primitiveCount, indices,
                                      indexFormat, vertices, stride));
}
int32_t DeviceCreateVertexDeclaration(const DeviceVertexElement* elements, void** declaration) {
  ZV_ON_DEVICE(createVertexDeclaration(Graphics().direct3d.device, elements, declaration));
}
int32_t DeviceSetVertexDeclaration(void* declaration) {
  ZV_ON_DEVICE(setVertexDeclaration(Graphics().direct3d.device, declaration));
}
int32_t DeviceSetFVF(uint32_t fvf) { ZV_ON_DEVICE(setFVF(Graphics().direct3d.device, fvf)); }
int32_t DeviceSetVertexShader(void* shader) { ZV_ON_DEVICE(setVertexShader(Graphics().direct3d.device, shader)); }
int32_t DeviceSetVertexShaderConstantF(uint32_t start, const float* values, uint32_t count) {
  ZV_ON_DEVICE(setVertexShaderConstantF(Graphics().direct3d.device, start, values, count));
}
int32_t DeviceSetVertexShaderConstantI(uint32_t start, const int32_t* values, uint32_t count) {
  ZV_ON_DEVICE(setVertexShaderConstantI(Graphics().direct3d.device, start, values, count));
}
int32_t DeviceSetVertexShaderConstantB(uint32_t start, const int32_t* values, uint32_t count) {
  ZV_ON_DEVICE(setVertexShaderConstantB(Graphics().direct3d.device, start, values, count));
}
int32_t DeviceSetPixelShader(void* shader) { ZV_ON_DEVICE(setPixelShader(Graphics().direct3d.device, shader)); }
int32_t DeviceSetPixelShaderConstantF(uint32_t start, const float* values, uint32_t count) {
  ZV_ON_DEVICE(setPixelShaderConstantF(Graphics().direct3d.device, start, values, count));
}
int32_t DeviceSetPixelShaderConstantI(uint32_t start, const int32_t* values, uint32_t count) {
  ZV_ON_DEVICE(setPixelShaderConstantI(Graphics().direct3d.device, start, values, count));
}
int32_t DeviceSetPixelShaderConstantB(uint32_t start, const int32_t* values, uint32_t count) {
  ZV_ON_DEVICE(setPixelShaderConstantB(Graphics().direct3d.device, start, values, count));
}
int32_t DeviceCreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                  uint32_t format, uint32_t pool, void** texture) {
  ZV_ON_DEVICE(
      createVolumeTexture(Graphics().direct3d.device, width, height, depth, levels, usage, format, pool, texture));
}
int32_t DeviceCreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                            uint32_t pool, void** texture) {
  ZV_ON_DEVICE(createTexture(Graphics().direct3d.device, width, height, levels, usage, format, pool, texture));
}
int32_t DeviceCreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, void** buffer) {
  ZV_ON_DEVICE(createVertexBuffer(Graphics().direct3d.device, length, usage, fvf, pool, buffer));
}
int32_t DeviceCreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, void** buffer) {
  ZV_ON_DEVICE(createIndexBuffer(Graphics().direct3d.device, length, usage, format, pool, buffer));
}
int32_t DeviceCreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                 uint32_t quality, int lockable, void** surface) {
  ZV_ON_DEVICE(
      createRenderTarget(Graphics().direct3d.device, width, height, format, multisample, quality, lockable, surface));
}
int32_t DeviceCreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                        uint32_t quality, int discard, void** surface) {
  ZV_ON_DEVICE(createDepthStencilSurface(Graphics().direct3d.device, width, height, format, multisample, quality,
                                         discard, surface));
}
int32_t DeviceUpdateSurface(void* source, const DeviceRect* sourceRect, void* destination,
                            const int32_t* destinationPoint) {
  ZV_ON_DEVICE(updateSurface(Graphics().direct3d.device, source, sourceRect, destination, destinationPoint));
}
int32_t DeviceUpdateTexture(void* source, void* destination) {
  ZV_ON_DEVICE(updateTexture(Graphics().direct3d.device, source, destination));
}
int32_t DeviceColorFill(void* surface, const DeviceRect* rect, uint32_t color) {
  ZV_ON_DEVICE(colorFill(Graphics().direct3d.device, surface, rect, color));
}
int32_t DeviceCreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                          void** surface) {
  ZV_ON_DEVICE(createOffscreenPlainSurface(Graphics().direct3d.device, width, height, format, pool, surface));
}
int32_t DeviceCreateVertexShader(const uint32_t* code, void** shader) {
  ZV_ON_DEVICE(createVertexShader(Graphics().direct3d.device, code, shader));
}
int32_t DeviceCreatePixelShader(const uint32_t* code, void** shader) {
  ZV_ON_DEVICE(createPixelShader(Graphics().direct3d.device, code, shader));
}
int32_t DeviceTestCooperativeLevel() {
  return Graphics().direct3d.device != nullptr ? Api().testCooperativeLevel(Graphics().direct3d.device) : kD3DOk;
}

int32_t TextureGetSurfaceLevel(void* texture, uint32_t level, void** surface) {
  ZV_ON(texture, textureGetSurfaceLevel(texture, level, surface));
}
int32_t TextureLockRect(void* texture, uint32_t level, DeviceLockedRect* locked, const DeviceRect* rect,
                        uint32_t flags) {
  ZV_ON(texture, textureLockRect(texture, level, locked, rect, flags));
}
int32_t TextureUnlockRect(void* texture, uint32_t level) { ZV_ON(texture, textureUnlockRect(texture, level)); }
int32_t VolumeTextureLockBox(void* texture, uint32_t level, DeviceLockedBox* locked, uint32_t flags) {
  ZV_ON(texture, volumeTextureLockBox(texture, level, locked, flags));
}
int32_t VolumeTextureUnlockBox(void* texture, uint32_t level) {
  ZV_ON(texture, volumeTextureUnlockBox(texture, level));
}
int32_t SurfaceGetDesc(void* surface, SurfaceDescription* out) { ZV_ON(surface, surfaceGetDesc(surface, out)); }
int32_t SurfaceLockRect(void* surface, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t flags) {
  ZV_ON(surface, surfaceLockRect(surface, locked, rect, flags));
}
int32_t SurfaceUnlockRect(void* surface) { ZV_ON(surface, surfaceUnlockRect(surface)); }
int32_t BufferLock(void* buffer, int indexBuffer, uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  ZV_ON(buffer, bufferLock(buffer, indexBuffer, offset, size, data, flags));
}
int32_t BufferUnlock(void* buffer, int indexBuffer) { ZV_ON(buffer, bufferUnlock(buffer, indexBuffer)); }

#undef ZV_ON_DEVICE
#undef ZV_ON
