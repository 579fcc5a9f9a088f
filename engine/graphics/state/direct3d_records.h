// Plain records that cross the seam between the graphics system and Direct3D 9. The
// first group has the exact layout of its Direct3D twin (the Windows binding asserts
// sizes and offsets and passes them through unchanged); the second group holds only what
// the graphics system reads of a larger Direct3D record, and the binding copies fields.
#pragma once

#include <cstdint>

// Same layout as D3DCOLORVALUE, D3DVECTOR, D3DLIGHT9, D3DMATERIAL9, D3DVIEWPORT9, RECT
// and D3DVERTEXELEMENT9.
struct DeviceColorValue {
  float r;
  float g;
  float b;
  float a;
};

struct DeviceVector {
  float x;
  float y;
  float z;
};

struct DeviceLight {
  uint32_t type;  // kLightPoint, kLightSpot, kLightDirectional
  DeviceColorValue diffuse;
  DeviceColorValue specular;
  DeviceColorValue ambient;
  DeviceVector position;
  DeviceVector direction;
  float range;
  float falloff;
  float attenuation0;
  float attenuation1;
  float attenuation2;
  float theta;
  float phi;
};
static_assert(sizeof(DeviceLight) == 104, "a light is 104 bytes");

struct DeviceMaterial {
  DeviceColorValue diffuse;
  DeviceColorValue ambient;
  DeviceColorValue specular;
  DeviceColorValue emissive;
  float power;
};
static_assert(sizeof(DeviceMaterial) == 68, "a material is 68 bytes");

struct DeviceViewport {
  uint32_t x;
  uint32_t y;
  uint32_t width;
  uint32_t height;
  float minZ;
  float maxZ;
};

struct DeviceRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct DeviceVertexElement {
  uint16_t stream;
  uint16_t offset;
  uint8_t type;
  uint8_t method;
  uint8_t usage;
  uint8_t usageIndex;
};

// What a lock gives: the bytes from one row (and one slice) to the next, and the first
// byte.
struct DeviceLockedRect {
  int32_t pitch;
  void* bits;
};
struct DeviceLockedBox {
  int32_t rowPitch;
  int32_t slicePitch;
  void* bits;
};

// The part of D3DCAPS9 the graphics system reads.
struct DeviceCaps {
  uint32_t primitiveMiscCaps;
  uint32_t textureCaps;
  uint32_t maxTextureWidth;
  uint32_t maxTextureHeight;
  uint32_t maxPrimitiveCount;
  uint32_t maxVertexIndex;
  uint32_t numSimultaneousRTs;
  uint32_t vertexShaderVersion;
  uint32_t pixelShaderVersion;
};

// The part of D3DADAPTER_IDENTIFIER9 that is logged.
const int kAdapterTextSize = 512;
struct AdapterIdentity {
  char driver[kAdapterTextSize];
  char description[kAdapterTextSize];
};

// The part of D3DSURFACE_DESC the graphics system reads.
struct SurfaceDescription {
  uint32_t format;
  uint32_t width;
  uint32_t height;
};

// How a device is to be made; the binding fills D3DPRESENT_PARAMETERS (and, full screen
// on an Ex object, D3DDISPLAYMODEEX) from it. The device window and the focus window are
// the library's own.
struct DevicePresentSettings {
  uint32_t width;
  uint32_t height;
  uint32_t backBufferFormat;
  int windowed;
  uint32_t refreshRate;           // full screen only
  uint32_t presentationInterval;  // kPresentIntervalOne or kPresentIntervalImmediate
};
