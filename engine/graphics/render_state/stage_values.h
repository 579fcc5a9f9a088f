// The Direct3D 9 values of the texture-stage and blend set-up, as plain integers, beside
// those of direct3d_values.h: stage operations and arguments, blend factors and blend
// operations. win32/stage_values_check.cpp holds them against the SDK's.
#pragma once

#include <cstdint>

// Texture-stage operations (D3DTOP_).
enum : int {
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopModulate2x = 5,
  kTopModulate4x = 6,
  kTopAdd = 7,
  kTopSubtract = 10,
  kTopBlendDiffuseAlpha = 12,
  kTopBlendFactorAlpha = 14,
  kTopBlendCurrentAlpha = 16,
};

// Texture-stage arguments (D3DTA_); kTaCurrent and kTaTemp are in direct3d_values.h.
enum : int {
  kTaDiffuse = 0,
  kTaTexture = 2,
  kTaTFactor = 3,
  kTaSpecular = 4,
  kTaComplement = 0x10,
};

// Blend factors (D3DBLEND) and blend operations (D3DBLENDOP).
enum : int {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendInvDestColor = 10,
  kBlendOpAdd = 1,
  kBlendOpRevSubtract = 3,
};

// D3DCMP_ALWAYS, beside the comparisons of direct3d_values.h.
enum : uint32_t { kCmpAlways = 8 };
