// The sizing rules of a font: the leading correction that makes the glyphs of a font
// fill its size, the cell every glyph is cached in, and how many cells the texture or
// bitmap cache holds. Pure functions of the GDI metrics.
#pragma once

#include "engine/media/font/font_platform.h"

// Whether GDI is asked a second time so that the characters without their leading are
// `height` pixels high (height = size x supersampling): 1 with the extra height to add,
// 0 when the font has no leading and is used as it is (also when its leading is not
// below its height, which leaves nothing to scale).
int LeadingExtraHeight(int height, const FontTextMetrics& first, int* extra);

struct FontCell {
  int width;   // a multiple of 8, never below the height
  int height;  // even
};
FontCell ComputeFontCell(const FontTextMetrics& metrics, int supersampling, int edgeSize, int hasEdge);

struct FontCacheLayout {
  int width;  // of the body half of a texture; the cell width for a bitmap
  int height;
  int slots;
  int cellsPerColumn;
  int rowBytes;  // bitmap only
};
// A texture of 512 x 512 and up, doubled (the width first) until 10 cells fit; at most
// 2,024 slots.
FontCacheLayout ComputeTextureCacheLayout(int cellWidth);
// 327,680 / cellWidth² slots (20..2,024) in one column.
FontCacheLayout ComputeBitmapCacheLayout(int cellWidth, int bitsPerPixel);
