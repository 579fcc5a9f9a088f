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

const int kDeviceLightSlots = 256;
const int kSamplerCount = 8;
const int kStageCount = 8;

// The per-stage record of the values last sent by the stage set-up; -1 = not sent.
struct StageStateCache {
  void* texture;
  int coordIndex;
  int result;
  int alphaArg1;
  int alphaArg2;
  int alphaOp;
  int colorArg1;
  int colorArg2;
  int colorOp;
};

struct DeviceStateCache {
  // Render states.
  int zEnable;
  int zWrite;
  int zFunc;
  float depthBias;
  int fillMode;
  int cullMode;  // engine value: 0 none, 1 counter-clockwise, 2 clockwise
  int shadeMode;
  int lighting;
  int specular;
  int diffuseMaterialSource;   // engine value: 0 material, 1 vertex colour; 255 not sent
  int specularMaterialSource;  // likewise
  uint32_t ambient;
  float ambientColor[4];  // r, g, b, a
  int fogEnable;
  int fogMode;
  uint32_t fogColor;
  float fogStart;
  float fogEnd;
  float fogDensity;

  // Samplers: addressing per sampler; filter and anisotropy shared by all.
  int addressU[kSamplerCount];
  int addressV[kSamplerCount];
  int addressW[kSamplerCount];
  int textureFilter;  // 0 point, 1 linear, 2 anisotropic; 3 before the first setting
  int maxAnisotropy;

  // The draw state the stage set-up reads.
  void* drawTexture;
  void* blendTexture;
  float blendTextureWidth;
  float blendTextureHeight;
  float blendTextureInverseWidth;
  float blendTextureInverseHeight;
  int blendSourceKind;  // 0 a value, 1 a pair, 2 none
  int blendSourceValues[2];
  int blendIndex;  // BlendMode
  int textureAlphaUsed;
  int textureAlphaTested;
  int userAlphaTestMode;  // -1 none
  int userAlphaTestReference;
  int useVertexColor;
  int useBlendAlpha;
  int stageOption;
  int extraStageFlag;
  int drawNothing;  // the set-up asked that the batch be discarded

  // What the stage set-up last sent.
  StageStateCache stages[kStageCount];
  int stageCount;
  int builtinPixelShaderSet;

  // Lights and material.
  DeviceLight lights[kDeviceLightSlots];
  uint8_t lightSet[kDeviceLightSlots];  // a copy of the light is held
  uint8_t lightEnabled[kDeviceLightSlots];
  int highestLight;  // the highest enabled index, 0 when none
  DeviceMaterial material;

  // Texture transforms per stage.
  int textureTransformOn[kStageCount];
  float textureTransform[kStageCount][16];

  DeviceViewport viewport;
  DeviceRect scissor;
  void* renderTargets[16];
  void* vertexShader;
  void* pixelShader;

  // Flags.
  int reapplyAll;
  int stateChanged;
  int blendStagesDirty;
  int textureChanged;
  // The texture and flags of the last ApplyDrawState.
  void* lastDrawTexture;
  int lastDrawFlags;
};

extern DeviceStateCache g_DeviceState;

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
// ARGB. The light constants are sent again.
int SetDeviceAmbient(uint32_t color);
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
// Always flushes and sends. Indices 0..255; -1 for others.
int SetDeviceLight(int index, const DeviceLight* light);
int EnableDeviceLight(int index, int enable);
// SetDeviceLight when enabling (light may be null when disabling), then EnableDeviceLight.
int ApplyDeviceLight(int index, int enable, const DeviceLight* light);
int SetDeviceMaterial(const DeviceMaterial* material);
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

// The light constants of lights 0..3 and the global ambient, for the shaders.
void UploadLightConstants();
// The position and direction of shader light 0..3 in view space: the position through
// the camera's view matrix, the direction through the rotation of view.
void UploadShaderLightVectors(int light, const Matrix4* view);

// After device creation: marks everything unsent, prepares the vertex batch, sends the
// defaults, replays the cache and queues one point so that the next flush draws.
int InitDeviceStateCache();
// Every cached value to the device again. Nothing without a device.
void ReapplyDeviceState();
// The texture stages, samplers 0..3 and the shaders back to their plain state.
void ResetStageStates();
// After a device re-creation: every value to the new device. -1 without a device.
int SetDefaultDeviceStates();

// ApplyDrawState flag bits.
enum DrawStateFlag : int {
  kDrawTransparent = 0x1,          // honour the texture's transparency
  kDrawNoLinearAlpha = 0x2,        // bilinear sampling does not make the alpha count
  kDrawGouraud = 0x8,              // Gouraud shading
  kDrawVertexColor = 0x20,         // use the vertex colour
  kDrawBlendAlpha = 0x40,          // use the blend alpha
  kDrawFog = 0x80,                 // fog as the draw settings say
  kDrawNoBlendSetup = 0x100,       // leave the stage set-up alone
  kDrawLighting = 0x200,           // 3D lighting
  kDrawSpecular = 0x400,           // specular highlights
  kDrawDepth3D = 0x800,            // the 3D depth settings instead of the 2D ones
  kDrawSamplerAddress = 0x1000,    // the draw settings' sampler addressing
  kDrawKeepShaders = 0x2000,       // leave the shaders set
  kDrawCull = 0x4000,              // the draw settings' culling
  kDrawTextureAlpha = 0x8000,      // the texture has an alpha channel
  kDrawTextureColorKey = 0x10000,  // the texture's alpha is tested (colour key)
  kDrawExtraStage = 0x20000,
};
// Brings the device in line with the draw settings before a hardware draw of texture
// (null for none). 0, or -1 without a device.
int ApplyDrawState(void* texture, int flags);
