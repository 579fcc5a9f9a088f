#include "engine/media/pixel/image_transform.h"

#include <algorithm>
#include <cstring>

#include "engine/media/pixel/pixel_convert.h"

namespace {

bool IsDxt(const PixelImage* image) {
  return image->format.kind >= kColorFormatDxt1 && image->format.kind <= kColorFormatDxt5;
}

void SwapPixels(uint8_t* a, uint8_t* b, int bytes) {
  uint8_t t[4];
  std::memcpy(t, a, bytes);
  std::memcpy(a, b, bytes);
  std::memcpy(b, t, bytes);
}

void ReverseRow(uint8_t* row, int width, int bytes) {
  for (int left = 0, right = width - 1; left < right; ++left, --right) {
    SwapPixels(row + left * bytes, row + right * bytes, bytes);
  }
}

// Averages n pixel values channel by channel (n = 2 or 4, shift = log2 n).
struct ChannelAverager {
  uint32_t masks[4];
  int shifts[4];
  uint32_t Average(const uint32_t* values, int n, int shift) const {
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
      if (masks[c] == 0) continue;
      uint64_t sum = 0;
      for (int i = 0; i < n; ++i) sum += (uint64_t{values[i]} & masks[c]) >> shifts[c];
      result |= static_cast<uint32_t>(((sum >> shift) << shifts[c]) & masks[c]);
    }
    return result;
  }
};

}  // namespace

int MirrorPixelImage(PixelImage* image) {
  if (image->width == 0 || image->height == 0 || image->pixels == nullptr || IsDxt(image)) return -1;
  const int bytes = image->format.pixelBytes;
  if (bytes < 1 || bytes > 4) return 0;
  for (int y = 0; y < image->height; ++y) {
    ReverseRow(PixelImageRow(*image, y), image->width, bytes);
  }
  return 0;
}

int TurnPixelImage180(PixelImage* image) {
  if (IsDxt(image)) return -1;
  const int bytes = image->format.pixelBytes;
  if (image->pixels == nullptr || bytes < 1 || bytes > 4) return 0;
  const int width = image->width;
  for (int top = 0, bottom = image->height - 1; top <= bottom; ++top, --bottom) {
    uint8_t* a = image->pixels + static_cast<int64_t>(top) * image->pitch;
    if (top == bottom) {
      ReverseRow(a, width, bytes);
      break;
    }
    uint8_t* b = image->pixels + static_cast<int64_t>(bottom) * image->pitch;
    for (int x = 0; x < width; ++x) SwapPixels(a + x * bytes, b + (width - 1 - x) * bytes, bytes);
  }
  return 0;
}

int BlitHalfScale(const ColorFormat* format, void* destination, int destinationPitch, const void* source,
                  int sourcePitch, int sourceWidth, int sourceHeight) {
  if (sourceWidth <= 0 || sourceHeight <= 0) return -1;
  if ((sourceWidth != 1 && sourceWidth % 2 != 0) || (sourceHeight != 1 && sourceHeight % 2 != 0)) return -1;
  const int bytes = format->colorBits == 16 ? 2 : 4;
  const bool supported = format->colorBits == 16 || format->colorBits == 32;
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* dst = static_cast<uint8_t*>(destination);
  if (sourceWidth == 1 && sourceHeight == 1) {
    if (supported) std::memcpy(dst, src, bytes);
    return 0;
  }
  if (!supported) return -1;

  const ChannelAverager averager{{format->redMask, format->greenMask, format->blueMask, format->alphaMask},
                                 {format->redShift, format->greenShift, format->blueShift, format->alphaShift}};
  const int outWidth = sourceWidth == 1 ? 1 : sourceWidth / 2;
  const int outHeight = sourceHeight == 1 ? 1 : sourceHeight / 2;
  const int stepX = sourceWidth == 1 ? 0 : 1;
  const int stepY = sourceHeight == 1 ? 0 : 1;
  for (int y = 0; y < outHeight; ++y) {
    const uint8_t* row0 = src + static_cast<int64_t>(y * (1 + stepY)) * sourcePitch;
    const uint8_t* row1 = row0 + static_cast<int64_t>(stepY) * sourcePitch;
    uint8_t* out = dst + static_cast<int64_t>(y) * destinationPitch;
    for (int x = 0; x < outWidth; ++x) {
      const int x0 = x * (1 + stepX);
      const int x1 = x0 + stepX;
      uint32_t values[4];
      uint32_t result;
      if (stepX != 0 && stepY != 0) {
        values[0] = ReadPixelValue(row0 + x0 * bytes, bytes);
        values[1] = ReadPixelValue(row0 + x1 * bytes, bytes);
        values[2] = ReadPixelValue(row1 + x0 * bytes, bytes);
        values[3] = ReadPixelValue(row1 + x1 * bytes, bytes);
        result = averager.Average(values, 4, 2);
      } else {
        values[0] = ReadPixelValue(row0 + x0 * bytes, bytes);
        values[1] = ReadPixelValue(row1 + x1 * bytes, bytes);
        result = averager.Average(values, 2, 1);
      }
      WritePixelValue(out + x * bytes, bytes, result);
    }
  }
  return 0;
}

int ClearPixelImageRect(PixelImage* image, int x, int y, int width, int height) {
  if (image->pixels == nullptr || IsDxt(image)) return 0;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + width, image->width));
  const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + height, image->height));
  if (x1 <= x0 || y1 <= y0) return 0;
  const int bytes = image->format.pixelBytes;
  for (int row = y0; row < y1; ++row) {
    std::memset(image->pixels + static_cast<int64_t>(row) * image->pitch + static_cast<int64_t>(x0) * bytes, 0,
                static_cast<size_t>(x1 - x0) * bytes);
  }
  return 0;
}

int BlitPixelImageRect(int sourceX, int sourceY, int width, int height, int destinationX, int destinationY,
                       PixelImage* source, PixelImage* destination) {
  if (DecompressDxtPixelImage(source) != 0 || DecompressDxtPixelImage(destination) != 0) return -1;
  if (source->pixels == nullptr || destination->pixels == nullptr) return -1;
  const ClippedBlockCopy c = ClipBlockCopy(sourceX, sourceY, width, height, destinationX, destinationY, source->width,
                                           source->height, destination->width, destination->height);
  if (c.empty) return 0;

  const PixelBufferView to{destination->pixels, destination->pitch, &destination->format};
  const PixelBufferView from{source->pixels, source->pitch, &source->format};
  PixelConvertOptions options{};
  options.remapPalette = 1;
  if (BlitPixelImageConvert(to, from, nullptr, c.toX, c.toY, c.from, options) < 0) return -1;
  return 0;
}

int BlitPixelImage(int destinationX, int destinationY, PixelImage* source, PixelImage* destination) {
  return BlitPixelImageRect(0, 0, source->width, source->height, destinationX, destinationY, source, destination);
}
