#include "engine/graphics/images/texture_tile_formats.h"

#include <cstring>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/media/pixel/color_format.h"

namespace {

const int kStandardFormats = 25;

struct MaskFormat {
  int bits;
  uint32_t red, green, blue, alpha;
  int channels;  // a channel-count format when not 0
  int channelBits;
  int isFloat;
};

ColorFormat Build(const MaskFormat& m) {
  ColorFormat format;
  std::memset(&format, 0, sizeof format);
  BuildColorFormat(&format, m.bits, m.red, m.green, m.blue, m.alpha, m.channels, m.channelBits, m.isFloat);
  return format;
}

const MaskFormat kRgb565 = {16, 0xF800, 0x07E0, 0x001F, 0, 0, 0, 0};
const MaskFormat kXrgb8 = {32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0, 0};
const MaskFormat kArgb4 = {16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0, 0, 0};
const MaskFormat kArgb8 = {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0, 0};
const MaskFormat kArgb1555 = {16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0, 0, 0};

struct StandardTable {
  ColorFormat formats[kStandardFormats];
  StandardTable() {
    const MaskFormat masks[kStandardFormats] = {
        kRgb565,
        kXrgb8,
        kArgb4,
        kArgb8,
        kArgb1555,
        kArgb8,
        kArgb8,  // 6..10: DXT blocks that decode to A8R8G8B8
        kArgb8,
        kArgb8,
        kArgb8,
        kArgb8,
        kRgb565,
        kXrgb8,
        kArgb8,
        {0, 0, 0, 0, 0, 4, 16, 0},
        {0, 0, 0, 0, 0, 4, 16, 1},
        {0, 0, 0, 0, 0, 4, 32, 1},
        {0, 0, 0, 0, 0, 1, 8, 0},
        {0, 0, 0, 0, 0, 1, 16, 0},
        {0, 0, 0, 0, 0, 1, 16, 1},
        {0, 0, 0, 0, 0, 1, 32, 1},
        {0, 0, 0, 0, 0, 2, 8, 0},
        {0, 0, 0, 0, 0, 2, 16, 0},
        {0, 0, 0, 0, 0, 2, 16, 1},
        {0, 0, 0, 0, 0, 2, 32, 1},
    };
    for (int i = 0; i < kStandardFormats; ++i) formats[i] = Build(masks[i]);
    for (int dxt = 1; dxt <= 5; ++dxt) {
      ColorFormat& format = formats[kTextureFormatDxt1 + dxt - 1];
      format.kind = static_cast<uint8_t>(dxt);
      format.colorBits = dxt == 1 ? 4 : 8;
    }
  }
};

struct Direct3DFormat {
  uint32_t code;
  MaskFormat mask;
};

const Direct3DFormat kDirect3DFormats[] = {
    {kFmtR8G8B8, {24, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0, 0}},
    {kFmtA8R8G8B8, kArgb8},
    {kFmtX8R8G8B8, kXrgb8},
    {kFmtR5G6B5, kRgb565},
    {kFmtX1R5G5B5, {16, 0x7C00, 0x03E0, 0x001F, 0, 0, 0, 0}},
    {kFmtA1R5G5B5, kArgb1555},
    {kFmtA4R4G4B4, kArgb4},
    {kFmtR3G3B2, {8, 0xE0, 0x1C, 0x03, 0, 0, 0, 0}},
    {kFmtA8R3G3B2, {16, 0xE0, 0x1C, 0x03, 0xFF00, 0, 0, 0}},
    {kFmtX4R4G4B4, {16, 0x0F00, 0x00F0, 0x000F, 0, 0, 0, 0}},
    {kFmtA2B10G10R10, {32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u, 0, 0, 0}},
    {kFmtA8B8G8R8, {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, 0, 0, 0}},
    {kFmtX8B8G8R8, {32, 0xFF, 0xFF00, 0xFF0000, 0, 0, 0, 0}},
    {kFmtG16R16, {32, 0xFFFF, 0xFFFF0000u, 0, 0, 0, 0, 0}},
    {kFmtA2R10G10B10, {32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u, 0, 0, 0}},
    {kFmtA16B16G16R16, {0, 0, 0, 0, 0, 4, 16, 0}},
    {kFmtL8, {0, 0, 0, 0, 0, 1, 8, 0}},
    {kFmtV8U8, {0, 0, 0, 0, 0, 2, 8, 0}},
    {kFmtL16, {0, 0, 0, 0, 0, 1, 16, 0}},
    {kFmtR16F, {0, 0, 0, 0, 0, 1, 16, 1}},
    {kFmtG16R16F, {0, 0, 0, 0, 0, 2, 16, 1}},
    {kFmtA16B16G16R16F, {0, 0, 0, 0, 0, 4, 16, 1}},
    {kFmtR32F, {0, 0, 0, 0, 0, 1, 32, 1}},
    {kFmtG32R32F, {0, 0, 0, 0, 0, 2, 32, 1}},
    {kFmtA32B32G32R32F, {0, 0, 0, 0, 0, 4, 32, 1}},
};
const int kDirect3DFormatCount = static_cast<int>(sizeof kDirect3DFormats / sizeof kDirect3DFormats[0]);
static_assert(sizeof kDirect3DFormats / sizeof kDirect3DFormats[0] == 25, "the formats screens and tiles use");

struct Direct3DTable {
  ColorFormat formats[kDirect3DFormatCount];
  Direct3DTable() {
    for (int i = 0; i < kDirect3DFormatCount; ++i) formats[i] = Build(kDirect3DFormats[i].mask);
  }
};

// The index of the standard format for the colour wishes (s = 1 above 16 colour bits).
int ColorIndex(bool drawable, bool alpha, bool alphaTest, bool is32) {
  const int s = is32 ? 1 : 0;
  if (drawable) return alpha || alphaTest ? kTextureFormatDrawableAlpha32 : kTextureFormatDrawable16 + s;
  if (alpha) return kTextureFormatAlpha16 + s;
  if (alphaTest) return kTextureFormatAlphaTest16 + s;
  return kTextureFormat16 + s;
}

}  // namespace

int FullMipChainLength(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

void FillTextureFormatRequest(int mipLevels, TextureFormatRequest* request, const ImageCreateParams& params, int width,
                              int height, int alpha, int palette, int dxtType) {
  TextureFormatRequest& r = *request;
  r = TextureFormatRequest{};
  const bool hardware = IsHardwarePath() != 0;
  r.hardware = hardware ? 1 : 0;
  r.managedPool = params.managedPool ? 1 : 0;
  r.dxtType = static_cast<uint8_t>(dxtType);
  int levels = mipLevels;
  if (levels == -1) {
    levels = params.mipLevels == -1 ? FullMipChainLength(width, height) : params.mipLevels == 0 ? 1 : params.mipLevels;
  }
  r.mipLevels = static_cast<uint8_t>(levels < 1 ? 1 : levels > 255 ? 255 : levels);
  if (params.drawable) {
    r.drawable = 1;
    r.alpha = params.drawableAlpha ? 1 : 0;
    r.alphaTest = 0;
    r.blendImage = 0;
    r.managedPool = 0;
    r.mipLevels = 1;
    r.multisampleType = static_cast<uint8_t>(params.multisampleType);
    r.multisampleQuality = static_cast<uint8_t>(params.multisampleQuality);
  } else {
    r.alpha = alpha ? 1 : 0;
    r.alphaTest = params.alphaTest ? 1 : 0;
    r.blendImage = params.blendImage ? 1 : 0;
  }
  const int screenBits = GetScreenColorDepth();
  if (hardware) {
    r.colorBits = static_cast<uint8_t>(params.colorBits != 0 ? params.colorBits : r.alpha ? 32 : screenBits);
    if (r.alpha) r.alphaTest = 0;
    if (r.blendImage) {
      r.colorBits = 32;
      r.alpha = 1;
      r.drawable = 0;
      r.alphaTest = 0;
    }
    if (r.drawable) {
      r.channelKind = static_cast<uint8_t>(params.channelKind);
      r.channelBits = static_cast<uint8_t>(params.bitsPerChannel);
      r.isFloat = params.drawableFloat ? 1 : 0;
    }
  } else {
    r.dxtType = 0;
    r.colorBits = static_cast<uint8_t>(params.colorBits != 0 ? params.colorBits : screenBits);
    r.software = 1;
    r.palette = palette ? 1 : 0;
    r.managedPool = 0;
    r.mipLevels = 0;
    r.alphaTest = 0;
    r.drawable = r.blendImage ? 0 : 1;
  }
}

int GetTextureFormatIndex(const TextureFormatRequest& r) {
  if (r.dxtType >= 1 && r.dxtType <= 5) return kTextureFormatDxt1 + r.dxtType - 1;
  const int perChannel = r.channelBits;
  const int bits = r.colorBits;
  if (r.channelKind == 1) {
    const int width = perChannel != 0 ? perChannel : bits;
    if (r.isFloat) return width < 32 ? 19 : 20;
    return width < 16 ? 17 : 18;
  }
  if (r.channelKind == 2) {
    if (r.isFloat) return (perChannel != 0 ? perChannel < 32 : bits < 64) ? 23 : 24;
    return (perChannel != 0 ? perChannel < 16 : bits < 32) ? 21 : 22;
  }
  if (r.isFloat) return (perChannel != 0 ? perChannel < 32 : bits < 128) ? 15 : 16;
  if (perChannel > 8) return 14;
  return ColorIndex(r.drawable != 0, r.alpha != 0, r.alphaTest != 0, bits != 16);
}

const ColorFormat* LookupTextureFormat(int index) {
  static const StandardTable table;
  if (index < 0 || index >= kStandardFormats) return nullptr;
  return &table.formats[index];
}

const ColorFormat* PickTextureColorFormatOf(int alpha, int alphaTest, int bits32, int drawable) {
  return LookupTextureFormat(ColorIndex(drawable != 0, alpha != 0, alphaTest != 0, bits32 != 0));
}

int PickTextureColorFormat(int alpha, int alphaTest, int bits32, int drawable, ColorFormat* out) {
  if (out != nullptr) *out = *PickTextureColorFormatOf(alpha, alphaTest, bits32, drawable);
  return 0;
}

const ColorFormat* GetColorFormatForD3DFormat(uint32_t format) {
  static const Direct3DTable table;
  for (int i = 0; i < kDirect3DFormatCount; ++i) {
    if (kDirect3DFormats[i].code == format) return &table.formats[i];
  }
  return nullptr;
}
