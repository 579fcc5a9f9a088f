// The shared ColorFormats that describe MEMIMG pixels to the format conversions.
#include "engine/media/pixel/color_format.h"
#include "engine/softrender/softrender.h"

namespace {

constexpr uint32_t kRgb565Red = 0xF800u, kRgb565Green = 0x07E0u, kRgb565Blue = 0x001Fu;
constexpr uint32_t kXrgbRed = 0x00FF0000u, kXrgbGreen = 0x0000FF00u, kXrgbBlue = 0x000000FFu;

enum FormatSlot {
  kSlotRgb565,
  kSlotRgb565Alpha,
  kSlotRgb565Palette,
  kSlotXrgb8,
  kSlotArgb8,
  kSlotXrgb8Palette,
  kSlotGray8,
  kSlotGray16,
  kSlotCount,
};

// A single-channel format: the one channel is read as red, green, blue and alpha alike.
ColorFormat SingleChannelFormat(int pixelBytes) {
  ColorFormat f{};
  const uint8_t bits = static_cast<uint8_t>(8 * pixelBytes);
  const uint32_t mask = pixelBytes == 1 ? 0xFFu : 0xFFFFu;
  f.pixelBytes = static_cast<uint8_t>(pixelBytes);
  f.colorBits = bits;
  f.redMask = f.greenMask = f.blueMask = f.alphaMask = mask;
  f.redWidth = f.greenWidth = f.blueWidth = f.alphaWidth = bits;
  return f;
}

struct SharedFormats {
  ColorFormat slot[kSlotCount];

  SharedFormats() {
    BuildColorFormat(&slot[kSlotRgb565], 16, kRgb565Red, kRgb565Green, kRgb565Blue, 0, 0, 0, 0);
    // The 16-bit colour stays in bytes 0-1; byte 2 is the alpha and byte 3 unused.
    BuildColorFormat(&slot[kSlotRgb565Alpha], 32, kRgb565Red, kRgb565Green, kRgb565Blue, 0x00FF0000u, 0, 0, 0);
    BuildColorFormat(&slot[kSlotRgb565Palette], 8, kRgb565Red, kRgb565Green, kRgb565Blue, 0, 0, 0, 0);
    BuildColorFormat(&slot[kSlotXrgb8], 32, kXrgbRed, kXrgbGreen, kXrgbBlue, 0, 0, 0, 0);
    BuildColorFormat(&slot[kSlotArgb8], 32, kXrgbRed, kXrgbGreen, kXrgbBlue, 0xFF000000u, 0, 0, 0);
    BuildColorFormat(&slot[kSlotXrgb8Palette], 8, kXrgbRed, kXrgbGreen, kXrgbBlue, 0, 0, 0, 0);
    slot[kSlotGray8] = SingleChannelFormat(1);
    slot[kSlotGray16] = SingleChannelFormat(2);
  }
};

}  // namespace

const ColorFormat* GetMemImageColorFormat(int colorType, int alphaFlag, int paletteFlag) {
  int index;
  switch (colorType) {
    case kMemImageRgb565:
      index = paletteFlag == 1 ? kSlotRgb565Palette : (alphaFlag == 1 ? kSlotRgb565Alpha : kSlotRgb565);
      break;
    case kMemImageXrgb8:
      index = paletteFlag == 1 ? kSlotXrgb8Palette : (alphaFlag == 1 ? kSlotArgb8 : kSlotXrgb8);
      break;
    case kMemImageGray8:
      index = kSlotGray8;
      break;
    case kMemImageGray16:
      index = kSlotGray16;
      break;
    default:
      return nullptr;
  }
  // Built on the first call and never freed: storages point at these for their lifetime.
  static const SharedFormats formats;
  return &formats.slot[index];
}
