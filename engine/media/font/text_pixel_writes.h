// The software path's glyph writes: the cached cell of one glyph written pixel by pixel
// into a pixel buffer, turned for vertical text, clipped, leaving uncovered pixels alone.
#pragma once

#include <cstdint>

#include "engine/media/font/font_record.h"

// Where one glyph goes. Horizontal: its box's top-left corner is (left, top). Vertical:
// glyph pixel (gx, gy) lands at (left - gy, top + gx), so its top row is column `left`.
struct GlyphPlacement {
  int left;
  int top;
  int vertical;
};

// The text and edge colours as the destination stores them (screen pixel values with no
// alpha bits).
struct TextPixelColors {
  uint32_t text;
  uint32_t edge;
};

// The bytes a destination pixel must have for the font at the colour depth: 1 at 8 bits,
// 2 at 16 for the plain types, 4 for the others; 0 when nothing is drawn (antialiased
// types at 8 bits).
int TextPixelBytes(int colorDepth, int type);

// Writes the glyph of the slot. The rectangle (left, top, right, bottom) clips, as does
// the destination itself; a destination whose pixels are not of TextPixelBytes is not
// written.
void WriteGlyphPixels(const FontRecord& font, const GlyphSlot& slot, const GlyphPlacement& place,
                      const TextPixelTarget& dest, const int* clip, const TextPixelColors& colors, int colorDepth);

// The edge blend of an edge font's antialiased pixel: stored nibbles body b and edge e
// between text and edge colours whose channels have the given widths (5, 6, 5 or 8, 8,
// 8). Returns the colour with its alpha in *alpha; b = 0 and e = 0 give alpha 0.
uint32_t BlendEdgePixel(int stored, uint32_t text, uint32_t edge, int wide, int* alpha);
