// Every member of Direct3DCalls by name, in order, for code that must treat all of them
// alike (the binding of a system without Direct3D, recorders in tests):
//   #define ENTRY(name) ...
//   ZV_DIRECT3D_CALLS(ENTRY)
#pragma once

// clang-format off
#define ZV_DIRECT3D_CALLS(X) \
  X(loadLibrary)                    \
  X(freeLibrary)                    \
  X(findEntry)                      \
  X(callCreate9Ex)                  \
  X(callCreate9)                    \
  X(beginDirectDraw)                \
  X(directDrawBusy)                 \
  X(createDirectDraw)               \
  X(directDrawInitialize)           \
  X(directDrawSetCooperativeLevel)  \
  X(directDrawWaitForVerticalBlank) \
  X(release)                        \
  X(getAdapterIdentifier)           \
  X(checkDeviceFormat)              \
  X(checkDepthStencilMatch)         \
  X(getAdapterCaps)                 \
  X(getAdapterDisplayFormat)        \
  X(getAdapterModeCount)            \
  X(createDevice)                   \
  X(setMaximumFrameLatency)         \
  X(testCooperativeLevel)           \
  X(setDialogBoxMode)               \
  X(getDeviceCaps)                  \
  X(getSwapChain)                   \
  X(getBackBuffer)                  \
  X(present)                        \
  X(getRenderTargetData)            \
  X(stretchRect)                    \
  X(setRenderTarget)                \
  X(setDepthStencilSurface)         \
  X(getDepthStencilSurface)         \
  X(beginScene)                     \
  X(endScene)                       \
  X(clear)                          \
  X(setTransform)                   \
  X(setViewport)                    \
  X(setMaterial)                    \
  X(getMaterial)                    \
  X(setLight)                       \
  X(lightEnable)                    \
  X(setRenderState)                 \
  X(setTexture)                     \
  X(setTextureStageState)           \
  X(setSamplerState)                \
  X(setScissorRect)                 \
  X(drawPrimitiveUP)                \
  X(drawIndexedPrimitiveUP)         \
  X(createVertexDeclaration)        \
  X(setVertexDeclaration)           \
  X(setFVF)                         \
  X(setVertexShader)                \
  X(setPixelShader)                 \
  X(setVertexShaderConstantF)       \
  X(setVertexShaderConstantI)       \
  X(setVertexShaderConstantB)       \
  X(setPixelShaderConstantF)        \
  X(setPixelShaderConstantI)        \
  X(setPixelShaderConstantB)        \
  X(createVolumeTexture)            \
  X(createTexture)                  \
  X(createVertexBuffer)             \
  X(createIndexBuffer)              \
  X(createRenderTarget)             \
  X(createDepthStencilSurface)      \
  X(updateSurface)                  \
  X(updateTexture)                  \
  X(colorFill)                      \
  X(createOffscreenPlainSurface)    \
  X(createVertexShader)             \
  X(createPixelShader)              \
  X(textureGetSurfaceLevel)         \
  X(textureLockRect)                \
  X(textureUnlockRect)              \
  X(volumeTextureLockBox)           \
  X(volumeTextureUnlockBox)         \
  X(surfaceGetDesc)                 \
  X(surfaceLockRect)                \
  X(surfaceUnlockRect)              \
  X(bufferLock)                     \
  X(bufferUnlock)
// clang-format on

#define ZV_DIRECT3D_CALL_COUNT 80
