// The Direct3D 9 and DirectDraw values the graphics system uses, as plain integers, so
// that the device-state cache, the vertex batch and the format choice compile without
// the platform's headers. The Windows binding (win32/direct3d_binding.cpp) checks every
// value here against the SDK's at compile time.
#pragma once

#include <cstdint>
#include <cstring>

// Result codes (HRESULT). Negative values are failures.
enum : int32_t {
  kD3DOk = 0,
  kD3DErrNotAvailable = static_cast<int32_t>(0x8876086Au),
  kD3DErrInvalidCall = static_cast<int32_t>(0x8876086Cu),
  kD3DErrDeviceLost = static_cast<int32_t>(0x88760868u),
  kD3DErrDeviceNotReset = static_cast<int32_t>(0x88760869u),
};

const uint32_t kD3DSdkVersion = 32;

// Pixel formats (D3DFORMAT).
enum : uint32_t {
  kFmtUnknown = 0,
  kFmtR8G8B8 = 20,
  kFmtA8R8G8B8 = 21,
  kFmtX8R8G8B8 = 22,
  kFmtR5G6B5 = 23,
  kFmtX1R5G5B5 = 24,
  kFmtA1R5G5B5 = 25,
  kFmtA4R4G4B4 = 26,
  kFmtR3G3B2 = 27,
  kFmtA8 = 28,
  kFmtA8R3G3B2 = 29,
  kFmtX4R4G4B4 = 30,
  kFmtA2B10G10R10 = 31,
  kFmtA8B8G8R8 = 32,
  kFmtX8B8G8R8 = 33,
  kFmtG16R16 = 34,
  kFmtA2R10G10B10 = 35,
  kFmtA16B16G16R16 = 36,
  kFmtL8 = 50,
  kFmtA8L8 = 51,
  kFmtV8U8 = 60,
  kFmtD32 = 71,
  kFmtD24X8 = 77,
  kFmtD16 = 80,
  kFmtL16 = 81,
  kFmtIndex16 = 101,
  kFmtIndex32 = 102,
  kFmtR16F = 111,
  kFmtG16R16F = 112,
  kFmtA16B16G16R16F = 113,
  kFmtR32F = 114,
  kFmtG32R32F = 115,
  kFmtA32B32G32R32F = 116,
  kFmtDxt1 = 0x31545844u,  // "DXT1"
  kFmtDxt2 = 0x32545844u,
  kFmtDxt3 = 0x33545844u,
  kFmtDxt4 = 0x34545844u,
  kFmtDxt5 = 0x35545844u,
};

// A float render state's value (fog start and end, depth bias) travels as its bits.
inline uint32_t RenderStateFloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Render states (D3DRENDERSTATETYPE).
enum : uint32_t {
  kRsZEnable = 7,
  kRsFillMode = 8,
  kRsShadeMode = 9,
  kRsZWriteEnable = 14,
  kRsAlphaTestEnable = 15,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsZFunc = 23,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsDitherEnable = 26,
  kRsAlphaBlendEnable = 27,
  kRsFogEnable = 28,
  kRsSpecularEnable = 29,
  kRsFogColor = 34,
  kRsFogStart = 36,
  kRsFogEnd = 37,
  kRsFogDensity = 38,
  kRsTextureFactor = 60,
  kRsLighting = 137,
  kRsAmbient = 139,
  kRsFogVertexMode = 140,
  kRsNormalizeNormals = 143,
  kRsDiffuseMaterialSource = 145,
  kRsSpecularMaterialSource = 146,
  kRsAmbientMaterialSource = 147,
  kRsBlendOp = 171,
  kRsDepthBias = 195,
};

// Texture-stage states (D3DTEXTURESTAGESTATETYPE).
enum : uint32_t {
  kTssColorOp = 1,
  kTssColorArg1 = 2,
  kTssColorArg2 = 3,
  kTssAlphaOp = 4,
  kTssAlphaArg1 = 5,
  kTssAlphaArg2 = 6,
  kTssTexCoordIndex = 11,
  kTssTextureTransformFlags = 24,
  kTssResultArg = 28,
};

// Sampler states (D3DSAMPLERSTATETYPE).
enum : uint32_t {
  kSampAddressU = 1,
  kSampAddressV = 2,
  kSampAddressW = 3,
  kSampMagFilter = 5,
  kSampMinFilter = 6,
  kSampMipFilter = 7,
  kSampMaxAnisotropy = 10,
};

// Texture filters (D3DTEXTUREFILTERTYPE) and addressing (D3DTEXTUREADDRESS).
enum : uint32_t {
  kTexfPoint = 1,
  kTexfLinear = 2,
  kTexfAnisotropic = 3,
  kTaddressClamp = 3,
};

// Comparison, cull, shade, fill, material-source and texture-transform values.
enum : uint32_t {
  kCmpGreater = 5,
  kCmpLessEqual = 4,
  kCmpGreaterEqual = 7,
  kCullNone = 1,
  kCullCw = 2,
  kCullCcw = 3,
  kShadeFlat = 1,
  kShadeGouraud = 2,
  kFillSolid = 3,
  kMcsMaterial = 0,
  kMcsColor1 = 1,
  kMcsColor2 = 2,
  kTtffDisable = 0,
  kTtffCount3 = 3,
};

// Texture-stage arguments (D3DTA_) and operations (D3DTOP_).
enum : uint32_t {
  kTaCurrent = 1,
  kTaTemp = 5,
  kTopDisable = 1,
};

// Transform slots (D3DTRANSFORMSTATETYPE).
enum : uint32_t {
  kTsView = 2,
  kTsProjection = 3,
  kTsTexture0 = 16,
  kTsWorld = 256,
};

// Primitive types (D3DPRIMITIVETYPE).
enum : uint32_t {
  kPtPointList = 1,
  kPtLineList = 2,
  kPtLineStrip = 3,
  kPtTriangleList = 4,
  kPtTriangleStrip = 5,
  kPtTriangleFan = 6,
};

// Flexible vertex format bits (D3DFVF_).
enum : uint32_t {
  kFvfXyz = 0x002,
  kFvfXyzRhw = 0x004,
  kFvfDiffuse = 0x040,
  kFvfSpecular = 0x080,
  kFvfTex1 = 0x100,
  kFvfTex2 = 0x200,
};

// Resource usage, type and pool.
enum : uint32_t {
  kUsageRenderTarget = 0x1,
  kUsageWriteOnly = 0x8,
  kRtypeTexture = 3,
  kPoolDefault = 0,
  kPoolSystemMem = 2,
};

// Device creation, present and clear flags.
enum : uint32_t {
  kCreateSoftwareVertexProcessing = 0x20,
  kCreateMixedVertexProcessing = 0x80,
  kPresentIntervalOne = 0x1,
  kPresentIntervalImmediate = 0x80000000u,
  kClearTarget = 0x1,
  kClearZBuffer = 0x2,
  kLockReadOnly = 0x10,
};

// Capability bits (D3DCAPS9).
enum : uint32_t {
  kPMiscCapsTssArgTemp = 0x400,
  kPMiscCapsBlendOp = 0x800,
  kPTextureCapsPow2 = 0x2,
  kPTextureCapsNonPow2Conditional = 0x100,
};

// Vertex declaration element types and usages (D3DDECLTYPE, D3DDECLUSAGE).
enum : uint8_t {
  kDeclFloat2 = 1,
  kDeclFloat3 = 2,
  kDeclFloat4 = 3,
  kDeclColor = 4,
  kDeclUnused = 17,
  kDeclUsagePosition = 0,
  kDeclUsageNormal = 3,
  kDeclUsageTexCoord = 5,
  kDeclUsageTangent = 6,
  kDeclUsageBinormal = 7,
  kDeclUsageColor = 10,
};

// Light types (D3DLIGHTTYPE) and fog modes (D3DFOGMODE).
enum : uint32_t {
  kLightPoint = 1,
  kLightSpot = 2,
  kLightDirectional = 3,
  kFogNone = 0,
  kFogExp = 1,
  kFogExp2 = 2,
  kFogLinear = 3,
};
