#include "engine/media/font/text_pixel_writes.h"

#include <cstddef>
#include <cstring>

namespace {

enum CellKind {
  kBits,        // type 0: a bit a pixel
  kMarks,       // type 1: 1 body, 2 edge
  kLevels,      // 2, 18, 34: level - 1
  kEdgeLevels,  // 3, 19, 35: body and edge nibbles
};

CellKind KindOf(int type) {
  if (type == kFontPlain) return kBits;
  if (type == kFontPlainEdge) return kMarks;
  return FontTypeHasEdge(type) ? kEdgeLevels : kLevels;
}

int FloorDiv256(int value) { return value >= 0 ? value / 256 : -((-value + 255) / 256); }

inline void Put16(uint8_t* p, uint32_t v) {
  const uint16_t value = static_cast<uint16_t>(v);
  std::memcpy(p, &value, 2);
}
inline void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

int TextPixelBytes(int colorDepth, int type) {
  const CellKind kind = KindOf(type);
  if (colorDepth == 8) return kind == kBits || kind == kMarks ? 1 : 0;
  if (colorDepth == 16) return kind == kBits || kind == kMarks ? 2 : 4;
  return 4;
}

uint32_t BlendEdgePixel(int stored, uint32_t text, uint32_t edge, int wide, int* alpha) {
  const int b = stored & 0x0F;
  const int e = stored >> 4;
  if (b == 0) {
    *alpha = e * 16;
    return edge;
  }
  if (b == 15) {
    *alpha = 255;
    return text;
  }
  const int a = e * (15 - b) + b * 16;
  const int t = b * 4096 / a;
  *alpha = a;
  static const int kShiftsWide[3] = {16, 8, 0};
  static const int kMasksWide[3] = {0xFF, 0xFF, 0xFF};
  static const int kShifts565[3] = {11, 5, 0};
  static const int kMasks565[3] = {0x1F, 0x3F, 0x1F};
  const int* shifts = wide ? kShiftsWide : kShifts565;
  const int* masks = wide ? kMasksWide : kMasks565;
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const int tc = static_cast<int>(text >> shifts[c]) & masks[c];
    const int ec = static_cast<int>(edge >> shifts[c]) & masks[c];
    const int v = ec + FloorDiv256((tc - ec) * t);
    out |= static_cast<uint32_t>(v & masks[c]) << shifts[c];
  }
  return out;
}

void WriteGlyphPixels(const FontRecord& font, const GlyphSlot& slot, const GlyphPlacement& place,
                      const TextPixelTarget& dest, const int* clip, const TextPixelColors& colors, int colorDepth) {
  const int pixelBytes = TextPixelBytes(colorDepth, font.type);
  if (pixelBytes == 0 || pixelBytes != dest.pixelBytes || font.bitmap == nullptr) return;
  int area[4] = {0, 0, dest.width, dest.height};
  if (clip != nullptr) {
    if (clip[0] > area[0]) area[0] = clip[0];
    if (clip[1] > area[1]) area[1] = clip[1];
    if (clip[2] < area[2]) area[2] = clip[2];
    if (clip[3] < area[3]) area[3] = clip[3];
  }
  const int w = slot.width;
  const int h = slot.height;
  int gx0, gx1, gy0, gy1;
  if (!place.vertical) {
    gx0 = area[0] - place.left;
    gx1 = area[2] - place.left;
    gy0 = area[1] - place.top;
    gy1 = area[3] - place.top;
  } else {
    gx0 = area[1] - place.top;
    gx1 = area[3] - place.top;
    gy0 = place.left - area[2] + 1;
    gy1 = place.left - area[0] + 1;
  }
  if (gx0 < 0) gx0 = 0;
  if (gy0 < 0) gy0 = 0;
  if (gx1 > w) gx1 = w;
  if (gy1 > h) gy1 = h;
  if (gx0 >= gx1 || gy0 >= gy1) return;

  const CellKind kind = KindOf(font.type);
  const uint8_t* cell = font.bitmap + static_cast<size_t>(slot.slotIndex) * font.cellWidth * font.bitmapRowBytes;
  // The step through the destination for one glyph pixel to the right.
  const std::ptrdiff_t stepX = place.vertical ? dest.pitch : pixelBytes;
  const uint32_t text = colors.text;
  const uint32_t edge = colors.edge;
  for (int gy = gy0; gy < gy1; ++gy) {
    const uint8_t* src = cell + static_cast<size_t>(gy) * font.bitmapRowBytes;
    // Pointers are formed only for pixels inside the destination.
    uint8_t* out =
        dest.firstPixel +
        (place.vertical
             ? (place.top + gx0) * std::ptrdiff_t{dest.pitch} + (place.left - gy) * std::ptrdiff_t{pixelBytes}
             : (place.top + gy) * std::ptrdiff_t{dest.pitch} + (place.left + gx0) * std::ptrdiff_t{pixelBytes});
    for (int gx = gx0; gx < gx1; ++gx, out += stepX) {
      if (kind == kBits) {
        if (((src[gx >> 3] >> (7 - (gx & 7))) & 1) == 0) continue;
        if (pixelBytes == 1) {
          *out = static_cast<uint8_t>(text);
        } else if (pixelBytes == 2) {
          Put16(out, text);
        } else {
          Put32(out, text);
        }
        continue;
      }
      const int s = src[gx];
      if (s == 0) continue;
      if (kind == kMarks) {
        const uint32_t v = s == 1 ? text : (s == 2 ? edge : 0);
        if (s > 2) continue;
        if (pixelBytes == 1) {
          *out = static_cast<uint8_t>(v);
        } else if (pixelBytes == 2) {
          Put16(out, v);
        } else {
          Put32(out, v);
        }
        continue;
      }
      uint32_t color;
      int alpha;
      if (kind == kLevels) {
        color = text;
        alpha = s * 16;
      } else {
        color = BlendEdgePixel(s, text, edge, colorDepth == 32, &alpha);
      }
      if (colorDepth == 16) {
        Put32(out, (color & 0xFFFF) | (static_cast<uint32_t>(alpha) << 16));
      } else {
        Put32(out, (color & 0xFFFFFF) | (static_cast<uint32_t>(alpha) << 24));
      }
    }
  }
}
