// A glyph on its way from GDI into a cache cell: its body and edge as planes of levels
// over the glyph box, built from GDI's bits (supersampled down where the font asks) and
// grown by the edge shape. Pure functions; the rasteriser (glyph_raster.cpp) drives them.
#pragma once

#include <array>
#include <cstdint>

// How GDI is asked for a font's glyphs and what levels come out of it.
struct GlyphRequest {
  int format;         // GlyphFormat
  int supersampling;  // 1, 4 or 8
  int levels;         // 1 (coverage), 16 or 64
};
// Types 0 and 1: bits at 1 level. Types 2 and 3: GRAY8 (0..64) into a 32-bit texture,
// else GRAY4 (0..16). Supersampled types: bits at 4 or 8 times the size, reduced to 0..64
// for a 32-bit texture, else 0..16.
GlyphRequest ChooseGlyphRequest(int type, int textureCache, int cacheColorBits);

// The number of set bits of every byte.
extern const std::array<uint8_t, 256> kBitCounts;

// One plane of a glyph box: a byte per pixel, row after row.
struct GlyphPlane {
  uint8_t* pixels;
  int width;
  int height;
};

// Writes GDI's glyph rows (blackBoxX x blackBoxY, `pitch` bytes a row) as levels into
// `out` at (left, top). Bits give 0/1 at supersampling 1; at 4 and 8 the rows are taken
// in bands of f that begin `ascentRest` rows above the first (so band edges fall on
// multiples of f from the ascent line) and each output pixel counts the set bits of its
// f x f block, as 0..64 or 0..16 as `levels` asks. Gray formats are copied. Pixels that
// would fall outside `out` are dropped.
void ReduceGlyphRows(const uint8_t* rows, int pitch, int blackBoxX, int blackBoxY, const GlyphRequest& request,
                     int ascentRest, GlyphPlane* out, int left, int top);

// The output size of ReduceGlyphRows.
inline int ReducedGlyphWidth(int blackBoxX, int f) { return (blackBoxX + f - 1) / f; }
inline int ReducedGlyphHeight(int blackBoxY, int f, int ascentRest) { return (ascentRest + blackBoxY + f - 1) / f; }

// How an edge pixel takes the body pixels whose edge shape covers it.
enum EdgeRule {
  kEdgeMark,        // coverage: 1
  kEdgeAccumulate,  // 0..64: e + (64 - e) x v / 64
  kEdgeHighest,     // 0..16: the highest level
};
// Grows the edge plane around every body pixel with a level above 0: for edge size 1 the
// 8 neighbours (4 orthogonal ones with `orthogonalOnly`), for 2, 3 and 4 a rounded mask,
// for 5 and more the full square of side 2E + 1. Planes are the same size.
void GrowGlyphEdge(const GlyphPlane& body, GlyphPlane* edge, int edgeSize, int orthogonalOnly, EdgeRule rule);
