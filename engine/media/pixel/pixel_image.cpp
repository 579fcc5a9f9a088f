#include "engine/media/pixel/pixel_image.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/pixel/pixel_convert.h"

namespace {

int g_pixelImageModuleStarted = 0;

bool IsDxtKind(int kind) { return kind >= kColorFormatDxt1 && kind <= kColorFormatDxt5; }

bool Inside(const PixelImage* image, int x, int y) {
  return static_cast<uint32_t>(x) < static_cast<uint32_t>(image->width) &&
         static_cast<uint32_t>(y) < static_cast<uint32_t>(image->height);
}

uint8_t* PixelAddress(const PixelImage* image, int x, int y) {
  return PixelImageRow(*image, y) + static_cast<int64_t>(x) * image->format.pixelBytes;
}

// Channels wider than 8 bits keep their top 8; narrower ones move to the top of the byte.
uint32_t TopEightBits(uint32_t raw, int width) {
  if (width <= 0) return 0;
  if (width >= 8) return (raw >> (width - 8)) & 0xFF;
  return (raw << (8 - width)) & 0xFF;
}

uint32_t RawChannel(uint32_t value, uint32_t mask, int shift, int width) {
  const uint64_t ones = width >= 32 ? 0xFFFFFFFFu : ((uint64_t{1} << width) - 1);
  return static_cast<uint32_t>(((uint64_t{value} & mask) >> shift) & ones);
}

}  // namespace

int CreatePixelImage(int width, int height, const ColorFormat* format, PixelImage* image) {
  if (&image->format != format) image->format = *format;
  const int64_t pitch = (static_cast<int64_t>(width) * format->pixelBytes + 3) / 4 * 4;
  image->width = width;
  image->height = height;
  image->pitch = static_cast<int32_t>(pitch);
  image->mipCount = 0;
  image->pixels = nullptr;
  if (width < 0 || height < 0 || width > kMaxPixelImageSide || height > kMaxPixelImageSide) return -1;
  const int64_t bytes = pitch * height;
  if (bytes > kMaxPixelImageBytes) return -1;
  image->pixels = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes > 0 ? bytes : 1), "pixel_image", __LINE__));
  return image->pixels != nullptr ? 0 : -1;
}

int CreateArgb8PixelImage(int width, int height, PixelImage* image) {
  InitArgb8ColorFormat(&image->format);
  return CreatePixelImage(width, height, &image->format, image);
}

int CreateXrgb8PixelImage(int width, int height, PixelImage* image) {
  InitXrgb8ColorFormat(&image->format);
  return CreatePixelImage(width, height, &image->format, image);
}

int ReleasePixelImage(PixelImage* image) {
  if (image->pixels != nullptr) MemFree(image->pixels);
  std::memset(image, 0, sizeof(*image));
  return 0;
}

int64_t GetPixelImageDataSize(const PixelImage* image) {
  int64_t level;
  switch (image->format.kind) {
    case kColorFormatPlain:
      level = static_cast<int64_t>(image->pitch) * image->height;
      break;
    case kColorFormatDxt1:
      level = static_cast<int64_t>(image->height / 4) * (image->width / 4) * 8;
      break;
    case kColorFormatDxt2:
    case kColorFormatDxt3:
    case kColorFormatDxt4:
    case kColorFormatDxt5:
      level = static_cast<int64_t>(image->height / 4) * (image->width / 4) * 16;
      break;
    default:
      return -1;
  }
  if (image->mipCount < 2) return level;
  int64_t total = 0;
  for (int i = 0; i < image->mipCount; ++i) {
    total += level < 8 ? 8 : level;
    level /= 4;
  }
  return total;
}

int SetPixelImagePixel(PixelImage* image, int x, int y, int red, int green, int blue, int alpha) {
  if (IsDxtKind(image->format.kind) && DecompressDxtPixelImage(image) != 0) return -1;
  if (image->pixels == nullptr || !Inside(image, x, y)) return -1;
  const int bytes = image->format.pixelBytes;
  if (bytes < 1 || bytes > 4) return -1;
  WritePixelValue(PixelAddress(image, x, y), bytes, PackColorForFormat(&image->format, red, green, blue, alpha));
  return 0;
}

int GetPixelImagePixel(PixelImage* image, int x, int y, int* red, int* green, int* blue, int* alpha) {
  if (IsDxtKind(image->format.kind) && DecompressDxtPixelImage(image) != 0) return -1;
  if (image->pixels == nullptr || !Inside(image, x, y)) return -1;
  const uint8_t* p = PixelAddress(image, x, y);
  switch (image->format.pixelBytes) {
    case 1: {
      const PaletteEntry& e = image->format.palette[p[0]];
      if (red) *red = e.red;
      if (green) *green = e.green;
      if (blue) *blue = e.blue;
      if (alpha) *alpha = e.reserved;
      return 0;
    }
    case 2:
    case 3:
    case 4:
      return UnpackColorForFormat(&image->format, ReadPixelValue(p, image->format.pixelBytes), red, green, blue, alpha);
    default:
      return -1;
  }
}

uint32_t GetPixelImageArgb(const PixelImage* image, int x, int y) {
  const ColorFormat& f = image->format;
  if (image->pixels == nullptr || f.kind != kColorFormatPlain || !Inside(image, x, y)) return 0;
  const uint8_t* p = PixelAddress(image, x, y);
  uint32_t value;
  switch (f.pixelBytes) {
    case 1:
      value = PaletteEntryValue(f.palette[p[0]]);
      break;
    case 2:
    case 3:
    case 4:
      value = ReadPixelValue(p, f.pixelBytes);
      break;
    default:
      return 0;
  }
  uint32_t argb = TopEightBits(RawChannel(value, f.blueMask, f.blueShift, f.blueWidth), f.blueWidth);
  argb |= TopEightBits(RawChannel(value, f.greenMask, f.greenShift, f.greenWidth), f.greenWidth) << 8;
  argb |= TopEightBits(RawChannel(value, f.redMask, f.redShift, f.redWidth), f.redWidth) << 16;
  if (f.alphaWidth != 0) {
    argb |= TopEightBits(RawChannel(value, f.alphaMask, f.alphaShift, f.alphaWidth), f.alphaWidth) << 24;
  }
  return argb;
}

int InitPixelImageModule() {
  if (g_pixelImageModuleStarted) return -1;
  g_pixelImageModuleStarted = 1;
  return 0;
}

int TerminatePixelImageModule() {
  if (!g_pixelImageModuleStarted) return -1;
  g_pixelImageModuleStarted = 0;
  return 0;
}
