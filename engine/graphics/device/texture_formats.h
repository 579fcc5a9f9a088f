// The texture formats every image uses, chosen once per device from what the adapter
// supports, by role (TextureFormatIndex).
#pragma once

#include <cstdint>

enum TextureFormatIndex : int {
  kTextureFormat16 = 0,
  kTextureFormat32 = 1,
  kTextureFormatAlpha16 = 2,
  kTextureFormatAlpha32 = 3,
  kTextureFormatAlphaTest16 = 4,
  kTextureFormatAlphaTest32 = 5,
  kTextureFormatDxt1 = 6,  // 7..10 DXT2..DXT5
  kTextureFormatDxt5 = 10,
  kTextureFormatDrawable16 = 11,
  kTextureFormatDrawable32 = 12,
  kTextureFormatDrawableAlpha32 = 13,
  // 14..24: drawable formats of more bits or fewer channels
  kTextureFormatDrawableScreen = 25,   // 12 on a 32-bit screen, else 11
  kTextureFormatAlphaTestScreen = 26,  // 5 on a 32-bit screen, else 4
  kTextureFormatZBuffer = 27,
  kTextureFormatCount = 28,
};

// The chosen Direct3D format of each index; 0 where no such format exists.
extern uint32_t g_TextureFormats[kTextureFormatCount];

// Asks the adapter (Direct3DCheckDeviceFormat with the back-buffer format as the adapter
// format, Direct3DCheckDepthStencilMatch for the Z buffer) for each role in the order Z
// buffer, 0 to 24, 25, 26, and logs every choice. colorBits is the screen's depth.
// 0, or -1 when a role that every image needs has no usable format (logged; the table
// is then incomplete and the device is not to be used).
int ChooseTextureFormats(uint32_t backBufferFormat, int colorBits);

// "D3DFMT_R5G6B5" and the like for the formats the roles know; "" for others.
const char* Direct3DFormatName(uint32_t format);
