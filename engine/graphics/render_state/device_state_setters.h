// The device-state cache: every Direct3D state that drawing changes goes through it, so
// that an unchanged value costs nothing and a new device can be given the whole state
// again.
//
// Each setter compares the new value with the one last sent and returns 0 at once when
// they are equal. Otherwise it first submits the pending vertex batch (so that queued
// vertices are drawn with the old state), then sends the value, stores it and marks the
// state changed. While the reapply-all flag is on nothing is compared and the batch is
// flushed only by the setters that always flush.
//
// Setters return 0 on success or when nothing changed, -1 without a device; the light,
// material, cull and texture-address setters return 0 without a device.
#pragma once

#include <cstdint>

#include "engine/core/base/matrix_functions.h"
#include "engine/graphics/state/direct3d_records.h"
#include "engine/graphics/state/graphics_state.h"

int SetDeviceZEnable(int value);
int EnableZBuffer(int value);
int SetDeviceZWrite(int value);
int SetDeviceZFunc(int value);
int SetDeviceDepthBias(float value);
int SetDeviceFillMode(int value);
// 0 none, 1 counter-clockwise, 2 clockwise.
int SetDeviceCullMode(int value);
int SetDeviceShadeMode(int value);
// Then the shader-variant index is refreshed.
int ApplyLightingState(int value);
int SetDeviceSpecular(int value);
// 0: the material's colour; 1: the vertex's first (diffuse) or second (specular) colour.
int SetDeviceDiffuseMaterialSource(int on);
int SetDeviceSpecularMaterialSource(int on);
int SetDeviceFogEnable(int value);
int SetDeviceFogMode(int mode);
int SetDeviceFogColor(uint32_t color);
// Start and end are compared and sent each by itself.
int SetDeviceFogRange(float start, float end);
int SetDeviceFogDensity(float density);
// 0 point, 1 linear, 2 anisotropic, on samplers 0 to max(4, stages in use) - 1. Another
// value gives -1 (after the batch flush of a change).
int SetDeviceTextureFilter(int filter);
// Values below 1 become 1.
int SetDeviceMaxAnisotropy(int value);
// One sampler 0..7, or all eight for -1; another index gives -1.
int SetDeviceTextureAddress(int sampler, int mode);
int SetDeviceTextureAddressU(int sampler, int mode);
int SetDeviceTextureAddressV(int sampler, int mode);
int SetDeviceTextureAddressW(int sampler, int mode);
// One stage 0..7 or all (-1): on sets a 3-coordinate transform with the matrix (16
// floats, row by row); off disables it. -1 for another stage.
int SetDeviceTextureTransform(int stage, int on, const float* matrix);
// Compares x, y, width and height. An open scene is ended first.
int SetDeviceViewport(const DeviceViewport* viewport);
int SetDeviceViewportRect(int x, int y, int width, int height);
int SetDeviceScissor(const DeviceRect* rect);
// Index 0..15 (-1 for others); the viewport of index 0 becomes the surface's size.
int BindRenderTarget(void* surface, int index);
int SetDeviceDrawTexture(void* texture);
int SetDeviceBlendTexture(void* texture, float width, float height);
int SetDeviceBlendMode(int blendIndex, int textureAlphaUsed, int textureAlphaTested);
int SetDeviceAlphaTest(int reference, int mode);
int SetDeviceAlphaTestMode(int mode, int reference);
int SetDeviceUseVertexColor(int value);
int SetDeviceUseBlendAlpha(int value);
int SetDeviceStageOption(int value);
int SetDeviceExtraStageFlag(int value);
// kind 0 (values[0]), 1 (both values) or 2 (none).
int SetDeviceBlendSource(int kind, int value0, int value1);
// Sets or unsets the vertex and pixel shader on the device (0 when unchanged).
int SetDeviceVertexShader(void* shader);
int SetDevicePixelShader(void* shader);
