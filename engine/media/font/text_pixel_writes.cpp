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

// The visible part of a glyph's cell and where it goes.
struct Rows {
  const uint8_t* source;  // the first visible row
  int sourcePitch;
  int gx0;       // first visible column
  int count;     // visible columns
  int lines;     // visible rows
  uint8_t* out;  // the pixel of (gx0, first visible row); pointers go only to visible pixels
  std::ptrdiff_t stepX;
  std::ptrdiff_t stepY;
};

template <typename Pixel>
inline void Put(uint8_t* p, uint32_t v) {
  const Pixel value = static_cast<Pixel>(v);
  std::memcpy(p, &value, sizeof value);
}

// A bit a pixel: the text colour where it is set.
template <typename Pixel>
void WriteBits(const Rows& r, uint32_t text) {
  for (int y = 0; y < r.lines; ++y) {
    const uint8_t* src = r.source + y * r.sourcePitch;
    uint8_t* line = r.out + y * r.stepY;
    for (int i = 0; i < r.count; ++i) {
      const int gx = r.gx0 + i;
      if ((src[gx >> 3] & (0x80 >> (gx & 7))) != 0) Put<Pixel>(line + i * r.stepX, text);
    }
  }
}

// A byte a pixel: stored values 1..limit-1 through the table, 0 left alone.
template <typename Pixel>
void WriteMapped(const Rows& r, const uint32_t* values, int limit) {
  for (int y = 0; y < r.lines; ++y) {
    const uint8_t* src = r.source + y * r.sourcePitch + r.gx0;
    uint8_t* line = r.out + y * r.stepY;
    for (int i = 0; i < r.count; ++i) {
      const int s = src[i];
      if (s != 0 && s < limit) Put<Pixel>(line + i * r.stepX, values[s]);
    }
  }
}

// The pixel of every stored byte of an antialiased font, kept while the colours stay.
const uint32_t* LevelValues(int type, const TextPixelColors& colors, int colorDepth) {
  static uint32_t table[256];
  static int tableKind = -1;
  static uint32_t tableText, tableEdge;
  static int tableDepth;
  const int kind = KindOf(type);
  if (kind == tableKind && colors.text == tableText && colors.edge == tableEdge && colorDepth == tableDepth) {
    return table;
  }
  for (int s = 1; s < 256; ++s) {
    uint32_t color;
    int alpha;
    if (kind == kLevels) {
      color = colors.text;
      alpha = s * 16;
    } else {
      color = BlendEdgePixel(s, colors.text, colors.edge, colorDepth == 32, &alpha);
    }
    table[s] = colorDepth == 16 ? (color & 0xFFFF) | (static_cast<uint32_t>(alpha) << 16)
                                : (color & 0xFFFFFF) | (static_cast<uint32_t>(alpha) << 24);
  }
  table[0] = 0;
  tableKind = kind;
  tableText = colors.text;
  tableEdge = colors.edge;
  tableDepth = colorDepth;
  return table;
}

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

  const uint8_t* cell = font.bitmap + static_cast<size_t>(slot.slotIndex) * font.cellWidth * font.bitmapRowBytes;
  Rows rows;
  rows.source = cell + static_cast<size_t>(gy0) * font.bitmapRowBytes;
  rows.sourcePitch = font.bitmapRowBytes;
  rows.gx0 = gx0;
  rows.count = gx1 - gx0;
  rows.lines = gy1 - gy0;
  // The first pixel written and the steps for one glyph pixel to the right and one down.
  if (!place.vertical) {
    rows.out = dest.firstPixel + (place.top + gy0) * std::ptrdiff_t{dest.pitch} +
               (place.left + gx0) * std::ptrdiff_t{pixelBytes};
    rows.stepX = pixelBytes;
    rows.stepY = dest.pitch;
  } else {
    rows.out = dest.firstPixel + (place.top + gx0) * std::ptrdiff_t{dest.pitch} +
               (place.left - gy0) * std::ptrdiff_t{pixelBytes};
    rows.stepX = dest.pitch;
    rows.stepY = -pixelBytes;
  }
  switch (KindOf(font.type)) {
    case kBits:
      if (pixelBytes == 1) WriteBits<uint8_t>(rows, colors.text);
      if (pixelBytes == 2) WriteBits<uint16_t>(rows, colors.text);
      if (pixelBytes == 4) WriteBits<uint32_t>(rows, colors.text);
      break;
    case kMarks: {
      const uint32_t values[4] = {0, colors.text, colors.edge, 0};
      if (pixelBytes == 1) WriteMapped<uint8_t>(rows, values, 3);
      if (pixelBytes == 2) WriteMapped<uint16_t>(rows, values, 3);
      if (pixelBytes == 4) WriteMapped<uint32_t>(rows, values, 3);
      break;
    }
    case kLevels:
    case kEdgeLevels:
      WriteMapped<uint32_t>(rows, LevelValues(font.type, colors, colorDepth), 256);
      break;
  }
}
