// The four ways a glyph box is stored in its cache cell: a 16-bit texture with alpha test
// (coverage), a 32-bit texture with an alpha channel (levels), a 1-bit bitmap and an
// 8-bit bitmap (coverage and edge marks, or levels in nibbles for edge fonts).
#pragma once

#include <cstdint>

#include "engine/media/font/glyph_planes.h"
#include "engine/media/pixel/pixel_image.h"

// Writes the box into the texture picture: the body at (x, y) and, for an edge font
// (edge not null), the edge at (x + edgeOffset, y). Colour bits are all set; alpha
// carries the glyph: coverage (levels 1) sets all alpha bits; levels 16 or 64 of a plain
// font store level - 1 in the top bits of the alpha; an edge font's body stores the
// level scaled to the alpha range (the top level opaque) and its edge likewise, clear
// where the body is at the top level (or covered).
void EncodeTextureCell(const GlyphPlane& body, const GlyphPlane* edge, int levels, PixelImage* picture, int x, int y,
                       int edgeOffset);

// Writes the box into rows firstRow.. of a bitmap cache of `bits` bits a pixel and
// rowBytes a row. Type 0: a bit where covered. Type 1: 1 where covered, 2 where only the
// edge is. Types 2, 18, 34: level - 1 (0 for 0). Types 3, 19, 35: level - 1 in the low
// nibble, the edge's highest level - 1 in the high one.
void EncodeBitmapCell(const GlyphPlane& body, const GlyphPlane* edge, int type, int bits, uint8_t* bitmap, int rowBytes,
                      int firstRow);
