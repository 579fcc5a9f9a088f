// Software decoding of DXT1-DXT5 blocks into A8R8G8B8 pixels.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/pixel/pixel_convert.h"

namespace {

struct Bgra {
  uint8_t b, g, r, a;
};

uint32_t Load16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

uint32_t Load32(const uint8_t* p) { return Load16(p) | (Load16(p + 2) << 16); }

Bgra Expand565(uint32_t c) {
  return Bgra{static_cast<uint8_t>((c & 0x1F) * 255 / 31), static_cast<uint8_t>(((c >> 5) & 0x3F) * 255 / 63),
              static_cast<uint8_t>((c >> 11) * 255 / 31), 255};
}

Bgra Mix(const Bgra& a, int wa, const Bgra& b, int wb, int divisor) {
  return Bgra{static_cast<uint8_t>((wa * a.b + wb * b.b) / divisor),
              static_cast<uint8_t>((wa * a.g + wb * b.g) / divisor),
              static_cast<uint8_t>((wa * a.r + wb * b.r) / divisor), 255};
}

// The colour half of a block: four colours and a 2-bit index per pixel. With
// threeColour (DXT1 when c0 <= c1) the third colour is the midpoint and the fourth is
// transparent.
void DecodeColourHalf(const uint8_t* block, bool dxt1, Bgra out[16]) {
  const uint32_t c0 = Load16(block);
  const uint32_t c1 = Load16(block + 2);
  const uint32_t indices = Load32(block + 4);
  Bgra colours[4];
  colours[0] = Expand565(c0);
  colours[1] = Expand565(c1);
  if (dxt1 && c0 <= c1) {
    colours[2] = Mix(colours[0], 1, colours[1], 1, 2);
    colours[3] = colours[2];
    colours[3].a = 0;
  } else {
    colours[2] = Mix(colours[0], 2, colours[1], 1, 3);
    colours[3] = Mix(colours[0], 1, colours[1], 2, 3);
  }
  for (int i = 0; i < 16; ++i) out[i] = colours[(indices >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* block, Bgra pixels[16]) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | block[i];
  for (int i = 0; i < 16; ++i) pixels[i].a = static_cast<uint8_t>(((bits >> (4 * i)) & 0xF) * 17);
}

void DecodeInterpolatedAlpha(const uint8_t* block, Bgra pixels[16]) {
  const int a0 = block[0];
  const int a1 = block[1];
  int alphas[8] = {a0, a1};
  if (a0 > a1) {
    for (int i = 1; i <= 6; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (int i = 1; i <= 4; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    alphas[6] = 0;
    alphas[7] = 255;
  }
  uint64_t bits = 0;
  for (int i = 7; i >= 2; --i) bits = (bits << 8) | block[i];
  for (int i = 0; i < 16; ++i) pixels[i].a = static_cast<uint8_t>(alphas[(bits >> (3 * i)) & 7]);
}

// Premultiplied colour back to straight colour. A pixel of alpha 0 has no colour left to
// recover and stays black.
void Unpremultiply(Bgra pixels[16]) {
  for (int i = 0; i < 16; ++i) {
    Bgra& p = pixels[i];
    if (p.a == 0) {
      p.r = p.g = p.b = 0;
      continue;
    }
    auto undo = [&](uint8_t c) {
      const int v = c * 255 / p.a;
      return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    p.r = undo(p.r);
    p.g = undo(p.g);
    p.b = undo(p.b);
  }
}

}  // namespace

int DecompressDxtPixelImage(PixelImage* image) {
  const int kind = image->format.kind;
  if (kind < kColorFormatDxt1 || kind > kColorFormatDxt5) return 0;
  if (image->width < 0 || image->height < 0) return -1;
  const int64_t pitch = static_cast<int64_t>(image->width) * 4;
  const int64_t bytes = pitch * image->height;
  if (image->pixels == nullptr || bytes > kMaxPixelImageBytes) return -1;
  uint8_t* decoded =
      static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes > 0 ? bytes : 1), "dxt_decode", __LINE__));
  if (decoded == nullptr) return -1;
  // Pixels beyond the last whole block of a side that is no multiple of 4 stay clear.
  std::memset(decoded, 0, static_cast<size_t>(bytes));

  const bool dxt1 = kind == kColorFormatDxt1;
  const int blockBytes = dxt1 ? 8 : 16;
  const int blocksWide = image->width / 4;
  const int blocksHigh = image->height / 4;
  const uint8_t* block = image->pixels;
  Bgra pixels[16];
  for (int by = 0; by < blocksHigh; ++by) {
    for (int bx = 0; bx < blocksWide; ++bx, block += blockBytes) {
      if (dxt1) {
        DecodeColourHalf(block, true, pixels);
      } else {
        DecodeColourHalf(block + 8, false, pixels);
        if (kind <= kColorFormatDxt3) {
          DecodeExplicitAlpha(block, pixels);
        } else {
          DecodeInterpolatedAlpha(block, pixels);
        }
        if (kind == kColorFormatDxt2 || kind == kColorFormatDxt4) Unpremultiply(pixels);
      }
      for (int y = 0; y < 4; ++y) {
        uint8_t* row = decoded + (static_cast<int64_t>(by) * 4 + y) * pitch + static_cast<int64_t>(bx) * 16;
        std::memcpy(row, &pixels[y * 4], 16);
      }
    }
  }

  MemFree(image->pixels);
  image->pixels = decoded;
  InitArgb8ColorFormat(&image->format);
  image->pitch = static_cast<int32_t>(pitch);
  return 0;
}
