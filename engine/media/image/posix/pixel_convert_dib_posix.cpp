// Without GDI the bitmap is decoded here, channel values spread to 8 bits by repeating
// their bits as GDI's 24-bit conversion does.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"
#include "engine/media/image/pixel_convert_dib.h"
#include "engine/media/pixel/color_format.h"

namespace {

struct Field {
  uint32_t mask;
  int shift;
  int width;
};

Field MakeField(uint32_t mask) {
  uint8_t shift, width;
  MeasureColorMask(mask, &shift, &width);
  return Field{mask, shift, width};
}

uint8_t FieldTo8(uint32_t value, const Field& f) {
  if (f.width == 0) return 0;
  const uint32_t v = static_cast<uint32_t>((uint64_t{value} & f.mask) >> f.shift);
  if (f.width >= 8) return static_cast<uint8_t>(v >> (f.width - 8));
  uint32_t top = v << (8 - f.width);
  uint32_t result = top;
  for (int filled = f.width; filled < 8; filled += f.width) result |= top >> filled;
  return static_cast<uint8_t>(result);
}

}  // namespace

int ConvertDibTo24Bit(const DibDescription& dib, const uint8_t* bits, size_t bitsBytes, PixelImage* image) {
  std::memset(image, 0, sizeof(*image));
  if (dib.infoBytes < 40) return -1;
  const int32_t width = LoadLe32Signed(dib.info + 4);
  const int32_t rawHeight = LoadLe32Signed(dib.info + 8);
  const int bitCount = LoadLe16(dib.info + 14);
  const uint32_t compression = LoadLe32(dib.info + 16);
  if (width <= 0 || rawHeight == 0 || rawHeight < -kMaxPixelImageSide || rawHeight > kMaxPixelImageSide ||
      width > kMaxPixelImageSide) {
    return -1;
  }
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  const int64_t sourcePitch = (static_cast<int64_t>(width) * bitCount + 31) / 32 * 4;
  if (static_cast<int64_t>(bitsBytes) < sourcePitch * height) return -1;

  Field red, green, blue;
  const uint8_t* table = nullptr;
  size_t tableEntries = 0;
  if (bitCount <= 8) {
    table = dib.info + 40;
    tableEntries = (dib.infoBytes - 40) / 4;
  } else if (compression == 3) {
    if (dib.infoBytes < 52) return -1;
    red = MakeField(LoadLe32(dib.info + 40));
    green = MakeField(LoadLe32(dib.info + 44));
    blue = MakeField(LoadLe32(dib.info + 48));
  } else if (bitCount == 16) {
    red = MakeField(0x7C00);
    green = MakeField(0x03E0);
    blue = MakeField(0x001F);
  } else {
    red = MakeField(0xFF0000);
    green = MakeField(0x00FF00);
    blue = MakeField(0x0000FF);
  }

  PixelImage out{};
  InitRgb24ColorFormat(&out.format);
  const int64_t pitch = (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
  out.pixels = AllocImageBuffer(pitch * height, "dib_convert", __LINE__);
  if (out.pixels == nullptr) {
    LogPrintf("２４ビットカラー化したグラフィックを格納するメモリ領域の確保に失敗しました");
    return -1;
  }
  out.width = width;
  out.height = height;
  out.pitch = static_cast<int32_t>(pitch);

  for (int y = 0; y < height; ++y) {
    const int storedRow = rawHeight > 0 ? height - 1 - y : y;
    const uint8_t* s = bits + storedRow * sourcePitch;
    uint8_t* d = out.pixels + y * pitch;
    for (int x = 0; x < width; ++x, d += 3) {
      if (bitCount <= 8) {
        const int perByte = 8 / bitCount;
        const int shift = 8 - bitCount * (x % perByte + 1);
        const size_t index = (s[x / perByte] >> shift) & ((1u << bitCount) - 1);
        if (index < tableEntries) {
          d[0] = table[index * 4];
          d[1] = table[index * 4 + 1];
          d[2] = table[index * 4 + 2];
        } else {
          d[0] = d[1] = d[2] = 0;
        }
        continue;
      }
      const uint32_t value = ReadPixelValue(s + static_cast<int64_t>(x) * (bitCount / 8), bitCount / 8);
      d[0] = FieldTo8(value, blue);
      d[1] = FieldTo8(value, green);
      d[2] = FieldTo8(value, red);
    }
    std::memset(d, 0, static_cast<size_t>(pitch - static_cast<int64_t>(width) * 3));
  }
  *image = out;
  return 0;
}
