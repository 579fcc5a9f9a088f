// A glyph from GDI's rows to its cache cell: the GDI request of each font type, the
// supersampling bands, the edge shapes and rules, and the four cell encodings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"
#include "engine/media/font/glyph_cell_encode.h"
#include "engine/media/font/glyph_planes.h"
#include "engine/media/pixel/color_format.h"

namespace {

struct Plane {
  std::vector<uint8_t> pixels;
  GlyphPlane plane;
  Plane(int w, int h) : pixels(static_cast<size_t>(w) * h, 0), plane{pixels.data(), w, h} {}
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * plane.width + x]; }
};

TEST(GlyphRequest, EachTypeAsksGdiForItsFormatAndLevels) {
  struct Case {
    int type, texture, bits;
    int format, f, levels;
  };
  const Case cases[] = {
      {0, 0, 16, kGlyphFormatBitmap, 1, 1},   {1, 1, 16, kGlyphFormatBitmap, 1, 1},
      {2, 1, 32, kGlyphFormatGray8, 1, 64},   {3, 0, 16, kGlyphFormatGray4, 1, 16},
      {2, 1, 16, kGlyphFormatGray4, 1, 16},   {18, 1, 32, kGlyphFormatBitmap, 4, 64},
      {19, 0, 16, kGlyphFormatBitmap, 4, 16}, {34, 1, 32, kGlyphFormatBitmap, 8, 64},
      {35, 0, 16, kGlyphFormatBitmap, 8, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const GlyphRequest r = ChooseGlyphRequest(c.type, c.texture, c.bits);
    EXPECT_EQ(c.format, r.format);
    EXPECT_EQ(c.f, r.supersampling);
    EXPECT_EQ(c.levels, r.levels);
  }
  EXPECT_EQ(8, kBitCounts[0xFF]);
  EXPECT_EQ(4, kBitCounts[0xA5]);
  EXPECT_EQ(1, kBitCounts[0x80]);
}

// Rows of width `bytes` filled with `value`.
std::vector<uint8_t> Rows(int count, int pitch, uint8_t value) {
  return std::vector<uint8_t>(static_cast<size_t>(count) * pitch, value);
}

TEST(ReduceGlyphRows, FourByFourBandsStartOnTheAscentGrid) {
  // Five full rows of an 8-pixel-wide glyph whose first row is 3 rows below a band edge:
  // the first band sees one row, the second four.
  const std::vector<uint8_t> rows = Rows(5, 4, 0xFF);
  Plane out16(2, 2), out64(2, 2);
  const int height = ReducedGlyphHeight(5, 4, 3);
  ASSERT_EQ(2, height);
  ASSERT_EQ(2, ReducedGlyphWidth(8, 4));
  ReduceGlyphRows(rows.data(), 4, 8, 5, GlyphRequest{kGlyphFormatBitmap, 4, 16}, 3, &out16.plane, 0, 0);
  ReduceGlyphRows(rows.data(), 4, 8, 5, GlyphRequest{kGlyphFormatBitmap, 4, 64}, 3, &out64.plane, 0, 0);
  EXPECT_EQ((std::vector<uint8_t>{4, 4, 16, 16}), out16.pixels);
  EXPECT_EQ((std::vector<uint8_t>{16, 16, 64, 64}), out64.pixels);

  // The high nibble is the left pixel.
  const std::vector<uint8_t> left = Rows(4, 4, 0xF0);
  Plane half(2, 1);
  ReduceGlyphRows(left.data(), 4, 8, 4, GlyphRequest{kGlyphFormatBitmap, 4, 16}, 0, &half.plane, 0, 0);
  EXPECT_EQ((std::vector<uint8_t>{16, 0}), half.pixels);
}

TEST(ReduceGlyphRows, EightByEightCountsAPartialLastBandByItsRows) {
  const std::vector<uint8_t> rows = Rows(10, 4, 0xFF);
  Plane out64(1, 2), out16(1, 2);
  ReduceGlyphRows(rows.data(), 4, 8, 10, GlyphRequest{kGlyphFormatBitmap, 8, 64}, 0, &out64.plane, 0, 0);
  ReduceGlyphRows(rows.data(), 4, 8, 10, GlyphRequest{kGlyphFormatBitmap, 8, 16}, 0, &out16.plane, 0, 0);
  EXPECT_EQ((std::vector<uint8_t>{64, 16}), out64.pixels);
  EXPECT_EQ((std::vector<uint8_t>{16, 4}), out16.pixels);
}

TEST(ReduceGlyphRows, BitsAndGrayLevelsLandAtTheOffsetAndDropOutsideThePlane) {
  const uint8_t bits[4] = {0xA0, 0, 0, 0};  // pixels 0 and 2
  Plane out(4, 3);
  ReduceGlyphRows(bits, 4, 3, 1, GlyphRequest{kGlyphFormatBitmap, 1, 1}, 0, &out.plane, 1, 1);
  EXPECT_EQ(1, out.at(1, 1));
  EXPECT_EQ(0, out.at(2, 1));
  EXPECT_EQ(1, out.at(3, 1));
  const uint8_t gray[8] = {5, 64, 0, 0, 7, 9, 0, 0};
  Plane g(2, 2);
  ReduceGlyphRows(gray, 4, 2, 2, GlyphRequest{kGlyphFormatGray8, 1, 64}, 0, &g.plane, 1, 0);
  EXPECT_EQ(0, g.at(0, 0));
  EXPECT_EQ(5, g.at(1, 0));
  EXPECT_EQ(7, g.at(1, 1));
}

int CountSet(const Plane& p) {
  int n = 0;
  for (uint8_t v : p.pixels) n += v != 0;
  return n;
}

TEST(GrowGlyphEdge, ShapesByEdgeSize) {
  struct Case {
    int edge, orthogonal, count;
  };
  // One body pixel: 8 neighbours (4 in a bitmap cache) for edge 1, the rounded masks for
  // 2 to 4 (centre included), the whole square from 5 on.
  const Case cases[] = {{1, 0, 8}, {1, 1, 4}, {2, 0, 21}, {3, 0, 29}, {4, 0, 69}, {5, 0, 121}, {6, 1, 169}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    Plane body(15, 15), edge(15, 15);
    body.at(7, 7) = 1;
    GrowGlyphEdge(body.plane, &edge.plane, c.edge, c.orthogonal, kEdgeMark);
    EXPECT_EQ(c.count, CountSet(edge));
  }
  Plane body(7, 7), edge(7, 7);
  body.at(3, 3) = 1;
  GrowGlyphEdge(body.plane, &edge.plane, 3, 0, kEdgeMark);
  const char* want[] = {"...#...", ".#####.", ".#####.", "#######", ".#####.", ".#####.", "...#..."};
  for (int y = 0; y < 7; ++y) {
    std::string row;
    for (int x = 0; x < 7; ++x) row += edge.at(x, y) ? '#' : '.';
    EXPECT_EQ(want[y], row);
  }
}

TEST(GrowGlyphEdge, LevelsAccumulateOrKeepTheHighest) {
  Plane body(3, 1), accumulated(3, 1), highest(3, 1);
  body.at(0, 0) = 32;
  body.at(2, 0) = 32;
  GrowGlyphEdge(body.plane, &accumulated.plane, 1, 0, kEdgeAccumulate);
  EXPECT_EQ(48, accumulated.at(1, 0));  // 0 + 64 x 32 / 64, then 32 + 32 x 32 / 64
  body.at(2, 0) = 9;
  GrowGlyphEdge(body.plane, &highest.plane, 1, 1, kEdgeHighest);
  EXPECT_EQ(32, highest.at(1, 0));
  EXPECT_EQ(0, highest.at(0, 0));  // a body pixel is not in its own edge of size 1
}

TEST(EncodeTextureCell, SixteenBitCoverageWithTheEdgeHalfClearUnderTheBody) {
  ColorFormat f;
  BuildColorFormat(&f, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, 0, 0, 0);
  std::vector<uint8_t> pixels(8 * 2 * 2, 0);
  PixelImage picture{f, 8, 2, 16, pixels.data(), 0};
  Plane body(2, 2), edge(2, 2);
  body.at(0, 0) = 1;
  edge.at(0, 0) = 1;
  edge.at(1, 0) = 1;
  EncodeTextureCell(body.plane, &edge.plane, 1, &picture, 1, 0, 4);
  auto px = [&](int x, int y) { return pixels[y * 16 + x * 2] | (pixels[y * 16 + x * 2 + 1] << 8); };
  EXPECT_EQ(0xFFFF, px(1, 0));  // body covered
  EXPECT_EQ(0x7FFF, px(2, 0));  // body clear: colour only
  EXPECT_EQ(0x7FFF, px(5, 0));  // edge under the body: transparent
  EXPECT_EQ(0xFFFF, px(6, 0));  // edge alone
  EXPECT_EQ(0x7FFF, px(6, 1));
  EXPECT_EQ(0, px(0, 0));  // outside the box: untouched
}

TEST(EncodeTextureCell, ThirtyTwoBitLevels) {
  ColorFormat f;
  BuildColorFormat(&f, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0, 0);
  std::vector<uint32_t> pixels(8 * 1, 0);
  PixelImage picture{f, 8, 1, 32, reinterpret_cast<uint8_t*>(pixels.data()), 0};
  Plane body(4, 1), edge(4, 1);
  body.at(0, 0) = 0;
  body.at(1, 0) = 1;
  body.at(2, 0) = 33;
  body.at(3, 0) = 64;
  // A plain font: level - 1 in the top six bits.
  EncodeTextureCell(body.plane, nullptr, 64, &picture, 0, 0, 0);
  EXPECT_EQ(0x00FFFFFFu, pixels[0]);
  EXPECT_EQ(0x00FFFFFFu, pixels[1]);
  EXPECT_EQ(0x80FFFFFFu, pixels[2]);
  EXPECT_EQ(0xFCFFFFFFu, pixels[3]);
  // An edge font: scaled levels, the top one opaque; the edge is clear under it.
  edge.at(0, 0) = 16;
  edge.at(3, 0) = 64;
  EncodeTextureCell(body.plane, &edge.plane, 64, &picture, 0, 0, 4);
  EXPECT_EQ(0x00FFFFFFu, pixels[0]);
  EXPECT_EQ(0x03FFFFFFu, pixels[1]);  // 1 x 255 / 64
  EXPECT_EQ(0x83FFFFFFu, pixels[2]);  // 33 x 255 / 64 = 131
  EXPECT_EQ(0xFFFFFFFFu, pixels[3]);
  EXPECT_EQ(0x3FFFFFFFu, pixels[4]);  // edge 16 x 255 / 64 = 63
  EXPECT_EQ(0x00FFFFFFu, pixels[5]);
  EXPECT_EQ(0x00FFFFFFu, pixels[7]);  // under an opaque body
}

TEST(EncodeBitmapCell, OneBitAndEightBitCells) {
  Plane body(10, 1), edge(10, 1);
  body.at(0, 0) = 1;
  body.at(9, 0) = 1;
  std::vector<uint8_t> bits(2 * 3, 0);
  EncodeBitmapCell(body.plane, nullptr, 0, 1, bits.data(), 2, 1);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0x80, 0x40, 0, 0}), bits);

  Plane b(3, 1), e(3, 1);
  b.at(1, 0) = 1;
  e.at(0, 0) = 1;
  e.at(1, 0) = 1;
  std::vector<uint8_t> marks(3, 0);
  EncodeBitmapCell(b.plane, &e.plane, 1, 8, marks.data(), 3, 0);
  EXPECT_EQ((std::vector<uint8_t>{2, 1, 0}), marks);

  b.at(0, 0) = 0;
  b.at(1, 0) = 1;
  b.at(2, 0) = 16;
  std::vector<uint8_t> levels(3, 0xEE);
  EncodeBitmapCell(b.plane, nullptr, 2, 8, levels.data(), 3, 0);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 15}), levels);

  e.at(0, 0) = 16;
  e.at(1, 0) = 4;
  e.at(2, 0) = 0;
  std::vector<uint8_t> nibbles(3, 0);
  EncodeBitmapCell(b.plane, &e.plane, 19, 8, nibbles.data(), 3, 0);
  EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x30, 0x0F}), nibbles);
}

}  // namespace
