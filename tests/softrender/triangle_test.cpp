// The triangle kernel: which pixels a triangle covers and which texel each takes (worked
// examples, degenerate shapes, vertex order, clipping, texture bounds), the flat colour,
// refusals, and the blend rules it shares with the stretched blit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/softrender/softrender.h"
#include "tests/softrender/pixel_case.h"
#include "tests/softrender/shared_rule_cases.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::FillTexels;
using srtest::GuardedImage;
using srtest::PixelCase;
using srtest::Rng;
using srtest::SetDrawState;
using srtest::TexelValue;

constexpr uint32_t kBackground = 0x5A5A5A5A;

class TriangleTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildMemImageBlendTables(); }
  void TearDown() override { SetMemImageMmxAvailable(1); }
};

// How often a flat triangle draws each pixel of a w x h image under the given area: every
// draw adds 1 to the blue channel of a black 32-bit image.
std::vector<int> Coverage(const MemImageVertex* tri, int w, int h, const int area[4] = nullptr) {
  GuardedImage count(w, h, kMemImageXrgb8);
  count.FillAll(0);
  if (area != nullptr) {
    SetDrawState(area[0], area[1], area[2], area[3], kBlendAdd, 255);
  } else {
    SetDrawState(0, 0, w, h, kBlendAdd, 255);
  }
  DrawMemImageTriangle(count.get(), nullptr, tri, 0, nullptr, 1);
  EXPECT_TRUE(count.CanariesIntact());
  std::vector<int> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = static_cast<int>(count.Get(x, y) & 0xFF);
  return out;
}

// The first and last covered column of every row (-1, -1 for none).
std::vector<std::pair<int, int>> Spans(const std::vector<int>& cover, int w, int h) {
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(h), {-1, -1});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (cover[static_cast<size_t>(y) * w + x] == 0) continue;
      if (spans[y].first < 0) spans[y].first = x;
      spans[y].second = x;
    }
  }
  return spans;
}

// Draws a textured triangle in copy mode onto a background and returns the destination.
std::vector<uint32_t> DrawCopy(const GuardedImage& tex, const MemImageVertex* tri, int w, int h,
                               const int area[4] = nullptr) {
  GuardedImage dst(w, h, tex.get()->storage->colorType);
  dst.FillAll(kBackground);
  if (area != nullptr) {
    SetDrawState(area[0], area[1], area[2], area[3], kBlendCopy, 0);
  } else {
    SetDrawState(0, 0, w, h, kBlendCopy, 0);
  }
  DrawMemImageTriangle(dst.get(), tex.get(), tri, 0, nullptr, 0);
  EXPECT_TRUE(dst.CanariesIntact());
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(dst.Get(x, y));
  return out;
}

// The square example: two triangles with their texture corners cover the 10 x 10 texels
// exactly once each, but for the pixels of the shared diagonal.
TEST_F(TriangleTest, TenByTenSquare) {
  const MemImageVertex upper[3] = {{0, 0, 0, 0}, {10, 0, 10, 0}, {0, 10, 0, 10}};
  const MemImageVertex lower[3] = {{10, 0, 10, 0}, {0, 10, 0, 10}, {10, 10, 10, 10}};
  const auto upperSpans = Spans(Coverage(upper, 12, 12), 12, 12);
  const auto lowerSpans = Spans(Coverage(lower, 12, 12), 12, 12);
  for (int r = 0; r < 12; ++r) {
    if (r < 10) {
      EXPECT_EQ(upperSpans[r], std::make_pair(0, 10 - r)) << r;
      EXPECT_EQ(lowerSpans[r], std::make_pair(10 - r, 10)) << r;
    } else {
      EXPECT_EQ(upperSpans[r], std::make_pair(-1, -1)) << r;
      EXPECT_EQ(lowerSpans[r], std::make_pair(-1, -1)) << r;
    }
  }

  GuardedImage tex(10, 10, kMemImageXrgb8);
  FillTexels(&tex);
  GuardedImage dst(12, 12, kMemImageXrgb8);
  dst.FillAll(kBackground);
  SetDrawState(0, 0, 12, 12, kBlendCopy, 0);
  DrawMemImageTriangle(dst.get(), tex.get(), upper, 0, nullptr, 0);
  DrawMemImageTriangle(dst.get(), tex.get(), lower, 0, nullptr, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(dst.Get(x, y), x < 10 && y < 10 ? TexelValue(x, y) : kBackground) << x << "," << y;

  // Counted with a texture of ones added: the diagonal's texels are drawn twice.
  GuardedImage ones(10, 10, kMemImageXrgb8);
  ones.FillAll(1);
  GuardedImage count(12, 12, kMemImageXrgb8);
  count.FillAll(0);
  SetDrawState(0, 0, 12, 12, kBlendAdd, 255);
  DrawMemImageTriangle(count.get(), ones.get(), upper, 0, nullptr, 0);
  DrawMemImageTriangle(count.get(), ones.get(), lower, 0, nullptr, 0);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const uint32_t want = x >= 10 || y >= 10 ? 0 : (x + y == 10 ? 2 : 1);
      EXPECT_EQ(count.Get(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(TriangleTest, DegenerateTrianglesDrawNothing) {
  const MemImageVertex shapes[][3] = {
      {{0, 0, 0, 0}, {5, 5, 5, 5}, {10, 10, 9, 9}},  // collinear
      {{2, 3, 0, 0}, {2, 3, 1, 1}, {8, 9, 4, 4}},    // two equal vertices
      {{0, 4, 0, 0}, {3, 4, 2, 0}, {9, 4, 5, 0}},    // one row
      {{1, 0, 0, 0}, {1, 5, 0, 2}, {1, 9, 0, 5}},    // one column
      {{5, 5, 0, 0}, {5, 5, 1, 1}, {5, 5, 2, 2}},    // one point
  };
  GuardedImage tex(10, 10, kMemImageXrgb8);
  FillTexels(&tex);
  for (const auto& tri : shapes) {
    for (int n : Coverage(tri, 12, 12)) ASSERT_EQ(n, 0);
    for (uint32_t v : DrawCopy(tex, tri, 12, 12)) ASSERT_EQ(v, kBackground);
  }
}

// The order of the vertices, and so the winding, changes neither the covered pixels nor,
// while one vertex is alone the leftmost, the texels they take.
TEST_F(TriangleTest, VertexOrderChangesNothing) {
  GuardedImage tex(10, 10, kMemImageXrgb8);
  FillTexels(&tex);
  Rng rng(771);
  int drawn = 0;
  for (int n = 0; n < 300; ++n) {
    MemImageVertex v[3];
    for (MemImageVertex& p : v) p = {rng.Range(-5, 30), rng.Range(-5, 30), rng.Range(-3, 12), rng.Range(-3, 12)};
    if (n % 5 == 0) v[1].y = v[0].y;  // flat tops and bottoms
    const std::vector<int> cover = Coverage(v, 26, 26);
    const std::vector<uint32_t> pixels = DrawCopy(tex, v, 26, 26);
    const int minX = std::min({v[0].x, v[1].x, v[2].x});
    const bool oneLeftmost = (v[0].x == minX) + (v[1].x == minX) + (v[2].x == minX) == 1;
    int order[3] = {0, 1, 2};
    while (std::next_permutation(order, order + 3)) {
      const MemImageVertex p[3] = {v[order[0]], v[order[1]], v[order[2]]};
      ASSERT_EQ(Coverage(p, 26, 26), cover) << "triangle " << n;
      if (oneLeftmost) {
        ASSERT_EQ(DrawCopy(tex, p, 26, 26), pixels) << "triangle " << n;
      }
    }
    drawn += std::count_if(cover.begin(), cover.end(), [](int c) { return c > 0; }) > 0;
  }
  EXPECT_GT(drawn, 200);  // the shapes were not all degenerate or off the image
}

// Of vertices tied for the leftmost, the first in the array is the reference of the
// texture plane: with a truncated gradient the two choices put row 3 on different texels.
TEST_F(TriangleTest, FirstOfTheLeftmostVerticesIsTheReference) {
  GuardedImage tex(2, 1, kMemImageXrgb8);
  FillTexels(&tex);
  const uint32_t a = TexelValue(0, 0), b = TexelValue(1, 0);
  const MemImageVertex lowerFirst[3] = {{3, 0, 0, 0}, {1, 0, 0, 0}, {1, 6, 2, 0}};
  const MemImageVertex upperFirst[3] = {{3, 0, 0, 0}, {1, 6, 2, 0}, {1, 0, 0, 0}};
  const int lastColumn[6] = {3, 3, 2, 2, 2, 1};
  const std::vector<uint32_t> p1 = DrawCopy(tex, lowerFirst, 5, 7);
  const std::vector<uint32_t> p2 = DrawCopy(tex, upperFirst, 5, 7);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool covered = y < 6 && x >= 1 && x <= lastColumn[y];
      const uint32_t want1 = !covered ? kBackground : (y <= 3 ? a : b);
      const uint32_t want2 = !covered ? kBackground : (y <= 2 ? a : b);
      EXPECT_EQ(p1[y * 5 + x], want1) << x << "," << y;
      EXPECT_EQ(p2[y * 5 + x], want2) << x << "," << y;
    }
  }
}

struct SpanCase {
  const char* what;
  MemImageVertex tri[3];
  int rows;
  int first[12];
  int last[12];
};

std::ostream& operator<<(std::ostream& o, const SpanCase& c) { return o << c.what; }

class TriangleSpans : public TriangleTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(TriangleSpans, CoverTheWorkedRows) {
  const SpanCase& c = GetParam();
  const auto spans = Spans(Coverage(c.tri, 24, 14), 24, 14);
  for (int r = 0; r < 14; ++r) {
    const auto want = r < c.rows ? std::make_pair(c.first[r], c.last[r]) : std::make_pair(-1, -1);
    EXPECT_EQ(spans[r], want) << "row " << r;
  }
}

const SpanCase kSpanCases[] = {
    // Middle vertex right of the long edge: the right side's lower segment starts one unit
    // right of (10, 5), with the slope (X2 - X1 - 1) / 5 truncated.
    {"middle vertex on the right",
     {{0, 0, 0, 0}, {10, 5, 0, 0}, {2, 10, 0, 0}},
     10,
     {0, 0, 0, 1, 1, 1, 1, 1, 2, 2},
     {0, 2, 4, 6, 8, 10, 8, 7, 5, 4}},
    {"middle vertex on the left",
     {{10, 0, 0, 0}, {0, 5, 0, 0}, {8, 10, 0, 0}},
     10,
     {10, 8, 6, 4, 2, 0, 2, 3, 5, 6},
     {10, 10, 10, 9, 9, 9, 9, 9, 8, 8}},
    // The lower right segment of (0, 0), (10, 4), (11, 8) ends at 10 on row 6, where its
    // neighbour across that edge, (10, 4), (11, 8), (20, 4), begins at 11.
    {"lower right segment one unit right",
     {{0, 0, 0, 0}, {10, 4, 0, 0}, {11, 8, 0, 0}},
     8,
     {0, 1, 3, 4, 6, 7, 8, 10},
     {0, 3, 5, 8, 10, 10, 10, 11}},
    {"its neighbour across that edge",
     {{10, 4, 0, 0}, {11, 8, 0, 0}, {20, 4, 0, 0}},
     8,
     {-1, -1, -1, -1, 10, 10, 11, 11},
     {-1, -1, -1, -1, 20, 18, 16, 13}},
    {"a flat top includes its row", {{2, 1, 0, 0}, {9, 1, 0, 0}, {2, 5, 0, 0}}, 5, {-1, 2, 2, 2, 2}, {-1, 9, 7, 6, 4}},
};

INSTANTIATE_TEST_SUITE_P(Worked, TriangleSpans, ::testing::ValuesIn(kSpanCases));

TEST_F(TriangleTest, TexelsOutsideTheTextureLeavePixelsAlone) {
  GuardedImage tex(10, 10, kMemImageXrgb8);
  FillTexels(&tex);
  // One texel per pixel, shifted: pixel (x, y) maps to texel (x - 3, y - 3).
  const MemImageVertex tri[3] = {{0, 0, -3, -3}, {20, 0, 17, -3}, {0, 20, -3, 17}};
  const std::vector<uint32_t> out = DrawCopy(tex, tri, 24, 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool covered = y < 20 && x <= 20 - y;
      const bool inside = x >= 3 && x < 13 && y >= 3 && y < 13;
      EXPECT_EQ(out[y * 24 + x], covered && inside ? TexelValue(x - 3, y - 3) : kBackground) << x << "," << y;
    }
  }
}

// A clipped draw changes exactly the pixels of the whole draw that lie in the area, each
// to the same value: the same triangle moved 20 pixels right and down into a larger image
// with nothing clipped gives the whole draw.
TEST_F(TriangleTest, ClippingKeepsEveryPixel) {
  GuardedImage tex(9, 7, kMemImageXrgb8);
  FillTexels(&tex);
  Rng rng(1234);
  int changed = 0;
  for (int n = 0; n < 300; ++n) {
    MemImageVertex v[3];
    for (MemImageVertex& p : v) p = {rng.Range(-15, 35), rng.Range(-15, 35), rng.Range(-2, 11), rng.Range(-2, 9)};
    MemImageVertex moved[3];
    for (int i = 0; i < 3; ++i) moved[i] = {v[i].x + 20, v[i].y + 20, v[i].u, v[i].v};
    int area[4];
    area[0] = rng.Range(-3, 19);
    area[1] = rng.Range(-3, 19);
    area[2] = area[0] + rng.Range(1, 24);
    area[3] = area[1] + rng.Range(1, 24);
    const std::vector<uint32_t> whole = DrawCopy(tex, moved, 60, 60);
    const std::vector<uint32_t> clipped = DrawCopy(tex, v, 20, 20, area);
    const std::vector<int> wholeCover = Coverage(moved, 60, 60);
    const std::vector<int> clippedCover = Coverage(v, 20, 20, area);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= area[0] && x < area[2] && y >= area[1] && y < area[3];
        const size_t w = static_cast<size_t>(y + 20) * 60 + x + 20;
        ASSERT_EQ(clipped[y * 20 + x], in ? whole[w] : kBackground) << "triangle " << n << " at " << x << "," << y;
        ASSERT_EQ(clippedCover[y * 20 + x], in ? wholeCover[w] : 0) << "triangle " << n << " at " << x << "," << y;
        changed += clipped[y * 20 + x] != kBackground;
      }
    }
  }
  EXPECT_GT(changed, 1000);
}

// A top vertex above the image: rows 0 to 8 are drawn once each, as in the whole triangle.
TEST_F(TriangleTest, TopVertexAboveTheImage) {
  const MemImageVertex tri[3] = {{5, -2, 0, 0}, {0, 4, 0, 0}, {8, 9, 0, 0}};
  const MemImageVertex moved[3] = {{5, 0, 0, 0}, {0, 6, 0, 0}, {8, 11, 0, 0}};
  const std::vector<int> cover = Coverage(tri, 10, 10);
  const std::vector<int> whole = Coverage(moved, 10, 12);
  for (int y = 0; y < 10; ++y) {
    int row = 0;
    for (int x = 0; x < 10; ++x) {
      const int n = cover[y * 10 + x];
      ASSERT_LE(n, 1);
      EXPECT_EQ(n, whole[(y + 2) * 10 + x]) << x << "," << y;
      row += n;
    }
    if (y < 9) {
      EXPECT_GT(row, 0) << y;
    } else {
      EXPECT_EQ(row, 0);
    }
  }
}

TEST_F(TriangleTest, TheColourPlaysNoPartWithATexture) {
  GuardedImage tex(6, 6, kMemImageRgb565);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) tex.Set(x, y, static_cast<uint32_t>(0x0841 * (x + y)));
  const MemImageVertex tri[3] = {{0, 0, 0, 0}, {8, 1, 6, 0}, {1, 8, 0, 6}};
  std::vector<uint32_t> results[2];
  const uint32_t colours[2] = {0x0000, 0xFFFF};
  for (int i = 0; i < 2; ++i) {
    GuardedImage dst(9, 9, kMemImageRgb565);
    dst.FillAll(0x1234);
    SetDrawState(0, 0, 9, 9, kBlendAlpha, 100);
    DrawMemImageTriangle(dst.get(), tex.get(), tri, 0, nullptr, colours[i]);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) results[i].push_back(dst.Get(x, y));
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_NE(std::count(results[0].begin(), results[0].end(), 0x1234u), 81);
}

TEST_F(TriangleTest, RefusesFormatsAndModesWithoutAnOperation) {
  const MemImageVertex tri[3] = {{0, 0, 0, 0}, {6, 0, 4, 0}, {0, 6, 0, 4}};
  struct Refusal {
    const char* what;
    int texType;  // -1: flat colour
    int destType, destPalette, destAlpha;
    int mode;
  } refusals[] = {
      {"a 32-bit texture onto a 16-bit image", 1, 0, 0, 0, 0},
      {"a 16-bit texture onto a 32-bit image", 0, 1, 0, 0, 0},
      {"a palette destination", 1, 1, 1, 0, 0},
      {"an alpha destination", 0, 0, 0, 1, 0},
      {"a single-channel destination", -1, 2, 0, 0, 0},
      {"a flat colour onto a palette destination", -1, 1, 1, 0, 0},
      {"mode 5", 1, 1, 0, 0, 5},
      {"mode 9", 0, 0, 0, 0, 9},
      {"mode 12", 1, 1, 0, 0, 12},
      {"mode -1", 1, 1, 0, 0, -1},
      {"a flat mode 7", -1, 0, 0, 0, 7},
      {"a flat mode 12", -1, 1, 0, 0, 12},
  };
  for (const Refusal& r : refusals) {
    GuardedImage tex(4, 4, r.texType < 0 ? 1 : r.texType);
    tex.FillAll(0xFFFFFFFF);
    GuardedImage dst(6, 6, r.destType, r.destPalette, r.destAlpha);
    for (size_t i = 0; i < dst.pixelBytes(); ++i) dst.pixels()[i] = 0x11;
    SetDrawState(0, 0, 6, 6, r.mode, 200);
    DrawMemImageTriangle(dst.get(), r.texType < 0 ? nullptr : tex.get(), tri, 0, nullptr, 0xFFFFFFFF);
    for (size_t i = 0; i < dst.pixelBytes(); ++i) ASSERT_EQ(dst.pixels()[i], 0x11) << r.what;
    EXPECT_TRUE(dst.CanariesIntact()) << r.what;
  }
  // Null and invalid records.
  GuardedImage dst(6, 6, 1);
  MEMIMG none{};
  SetDrawState(0, 0, 6, 6, 0, 0);
  DrawMemImageTriangle(dst.get(), &none, tri, 0, nullptr, 0);
  DrawMemImageTriangle(&none, nullptr, tri, 0, nullptr, 0);
  DrawMemImageTriangle(nullptr, nullptr, tri, 0, nullptr, 0);
  DrawMemImageTriangle(dst.get(), nullptr, nullptr, 0, nullptr, 0);
}

// The blend image is read at the texel of each pixel, so it must cover the texture; one
// that does not, or that has more than one byte per pixel, draws nothing at all.
TEST_F(TriangleTest, BlendImageMustCoverTheTexture) {
  GuardedImage tex(4, 4, kMemImageXrgb8);
  tex.FillAll(0xFFFFFF);
  const MemImageVertex tri[3] = {{0, 0, 0, 0}, {8, 0, 4, 0}, {0, 8, 0, 4}};
  BuildBlendImageAlphaTable(128, 255);
  struct Blend {
    int w, h, type;
    bool draws;
  } blends[] = {
      {4, 4, kMemImageGray8, true},  {6, 5, kMemImageGray8, true},   {3, 4, kMemImageGray8, false},
      {4, 3, kMemImageGray8, false}, {4, 4, kMemImageRgb565, false},
  };
  for (const Blend& b : blends) {
    GuardedImage blend(b.w, b.h, b.type);
    for (size_t i = 0; i < blend.pixelBytes(); ++i) blend.pixels()[i] = 200;
    GuardedImage dst(8, 8, kMemImageXrgb8);
    dst.FillAll(0);
    SetDrawState(0, 0, 8, 8, kBlendCopy, 0);
    DrawMemImageTriangle(dst.get(), tex.get(), tri, 0, blend.get(), 0);
    EXPECT_EQ(dst.Get(0, 0), b.draws ? 0xC7C7C7u : 0u) << b.w << "x" << b.h;  // 255 x 200 >> 8
    EXPECT_TRUE(blend.CanariesIntact());
  }
}

// Far outside the drawing the triangle's arithmetic must neither overflow nor write
// outside the draw area; beyond +-2^24 the triangle is refused.
TEST_F(TriangleTest, LargeCoordinatesStayInside) {
  GuardedImage tex(16, 16, kMemImageXrgb8);
  FillTexels(&tex);
  struct Far {
    MemImageVertex tri[3];
    bool draws;
  } fars[] = {
      {{{-8192, -8192, 0, 0}, {8191, -8192, 16, 0}, {8191, 8191, 0, 16}}, true},
      {{{-8192, -8192, -8192, -8192}, {8191, 0, 8191, 8191}, {0, 8191, 8191, -8192}}, true},
      {{{3, 3, 0, 0}, {9, 3, 8191, 0}, {3, 9, 0, -8192}}, true},
      {{{-100000, -5, 0, 0}, {100000, 2, 16, 0}, {0, 200000, 0, 16}}, true},
      {{{0, 0, 0, 0}, {(1 << 24) + 1, 0, 16, 0}, {0, 30, 0, 16}}, false},
      {{{INT_MIN, INT_MIN, 0, 0}, {INT_MAX, 0, 16, 0}, {0, INT_MAX, INT_MIN, 16}}, false},
  };
  for (const Far& f : fars) {
    GuardedImage dst(32, 32, kMemImageXrgb8);
    dst.FillAll(kBackground);
    SetDrawState(4, 5, 28, 27, kBlendCopy, 0);
    DrawMemImageTriangle(dst.get(), tex.get(), f.tri, 0, nullptr, 0);
    DrawMemImageTriangle(dst.get(), nullptr, f.tri, 0, nullptr, 0x123456);
    int changed = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool in = x >= 4 && x < 28 && y >= 5 && y < 27;
        if (!in) {
          ASSERT_EQ(dst.Get(x, y), kBackground) << x << "," << y;
        }
        changed += dst.Get(x, y) != kBackground;
      }
    }
    EXPECT_EQ(changed > 0, f.draws) << f.tri[1].x;
    EXPECT_TRUE(dst.CanariesIntact());
  }
}

// The flat colour is tinted through the product table, a channel of 255 kept whole.
TEST_F(TriangleTest, FlatColourTint) {
  const MemImageVertex tri[3] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}};
  struct Flat {
    int type;
    uint32_t colour, dst;
    int mode, param;
    uint32_t tint, want;
  } flats[] = {
      {0, 0xFFFF, 0x0000, 0, 0, 0xFF00FF, 0xF81F},                // green 0, red and blue kept
      {0, 0xFFFF0000u | 0x07E0, 0x0000, 0, 0, 0xFFFFFF, 0x07E0},  // upper half ignored
      {1, 0xAB808080, 0x00000000, 0, 0, 0x808080, 0xAB404040},    // fourth byte as passed
      {1, 0xAB808080, 0x12000000, 0, 0, 0xFFFFFF, 0xAB808080},
      {1, 0xFFFFFF, 0x12000000, 1, 128, 0xFFFFFF, 0x127F7F7F},
      {1, 0xFFFFFF, 0x12345678, 1, 0, 0xFFFFFF, 0x12345678},
      {0, 0x0000, 0x0000, 3, 255, 0xFFFFFF, 0x0800},
      {1, 0x000000, 0x12FFFFFF, 4, 0, 0xFFFFFF, 0x12000000},
  };
  for (const Flat& f : flats) {
    GuardedImage dst(3, 3, f.type);
    dst.FillAll(f.dst);
    SetDrawState(0, 0, 3, 3, f.mode, f.param, f.tint);
    DrawMemImageTriangle(dst.get(), nullptr, tri, 0, nullptr, f.colour);
    EXPECT_EQ(dst.Get(0, 0), f.want) << std::hex << f.colour << " tint " << f.tint;
  }
  // Under the same tint the rectangle fill takes red 31 to 30.
  GuardedImage fill(1, 1, kMemImageRgb565);
  fill.FillAll(0);
  SetDrawState(0, 0, 1, 1, kBlendCopy, 0, 0xFF00FF);
  FillMemImageRect(fill.get(), nullptr, 0xFFFF);
  EXPECT_EQ(fill.Get(0, 0), 0xF01Eu);
}

// The worked results of the shared blend rules, drawn by the triangle. The triangle has
// no exact subtract: where the stretched blit takes it, the triangle gives the packed
// result whatever the processor flag.
class TrianglePixel : public TriangleTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(TrianglePixel, GivesTheWorkedResult) {
  const PixelCase& c = GetParam();
  PixelCase packed = c;
  packed.mmx = 0;
  const uint32_t want = srtest::DrawPixelCase(packed, srtest::Via::kStretch);
  if (c.mmx == 0 || c.mode != kBlendSubtract) {
    EXPECT_EQ(want, c.want);
  }
  EXPECT_EQ(srtest::DrawPixelCase(c, srtest::Via::kTriangle), want) << std::hex << "0x" << want;
}

INSTANTIATE_TEST_SUITE_P(Rgb32, TrianglePixel, ::testing::ValuesIn(srtest::kSharedRuleCases32));
INSTANTIATE_TEST_SUITE_P(Rgb565, TrianglePixel, ::testing::ValuesIn(srtest::kSharedRuleCases16));

TEST_F(TriangleTest, SubtractIgnoresTheProcessorFlag) {
  for (int mmx : {0, 1}) {
    const PixelCase c{"128 from 128", 1,  srtest::kPlain, 0x00808080, 0xFF808080, 3, 255, 0xFFFFFF, 0, -1, 0,
                      0x7FFFFFFF,     mmx};
    EXPECT_EQ(srtest::DrawPixelCase(c, srtest::Via::kTriangle), 0x00010100u) << mmx;
    EXPECT_EQ(srtest::DrawPixelCase(c, srtest::Via::kStretch), mmx ? 0xFF000000u : 0x00010100u) << mmx;
  }
}

}  // namespace
