// The few Direct3D 9 values the image storage needs beyond direct3d_values.h, as plain
// integers; win32/image_device_values_check.cpp holds them against the SDK's.
#pragma once

#include <cstdint>

enum : uint32_t {
  kPoolManaged = 1,                // D3DPOOL_MANAGED
  kUsageDynamic = 0x200,           // D3DUSAGE_DYNAMIC
  kPTextureCapsSquareOnly = 0x20,  // D3DPTEXTURECAPS_SQUAREONLY
  kTextureFilterNone = 0,          // D3DTEXF_NONE
};
