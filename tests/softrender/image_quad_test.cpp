// Drawing an image onto four corner points as two triangles: the texels every pixel takes
// (upright, mirrored, float corners, blend image), what the two triangles cover together
// over many rotated quads, and the bridge's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/softrender/softrender.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::FillTexels;
using srtest::GuardedImage;
using srtest::SetDrawState;
using srtest::TexelValue;

constexpr uint32_t kBackground = 0x5A5A5A5A;

class QuadTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildMemImageBlendTables(); }
  void TearDown() override {
    DrawTargetMemImage = nullptr;
    BlendSourceMemImage = nullptr;
  }
};

// An image of w x h on its own corners: every pixel inside takes its own texel, the
// column w and the row h (texels one past the image) stay untouched, and the pixels of
// the shared diagonal that take a texel are drawn by both triangles.
TEST_F(QuadTest, UprightImageTakesItsOwnTexels) {
  const int sizes[][2] = {{10, 10}, {7, 4}, {3, 9}, {1, 1}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    GuardedImage tex(w, h, kMemImageXrgb8);
    FillTexels(&tex);
    GuardedImage dst(w + 2, h + 2, kMemImageXrgb8);
    dst.FillAll(kBackground);
    SetDrawState(0, 0, w + 2, h + 2, kBlendCopy, 0);
    DrawTargetMemImage = dst.get();
    EXPECT_EQ(SoftwareDrawImageQuad(tex.get(), 0, 0, w, 0, 0, h, w, h, 0), 0);
    for (int y = 0; y < h + 2; ++y)
      for (int x = 0; x < w + 2; ++x)
        ASSERT_EQ(dst.Get(x, y), x < w && y < h ? TexelValue(x, y) : kBackground)
            << w << "x" << h << " at " << x << "," << y;
    EXPECT_TRUE(dst.CanariesIntact());
  }

  GuardedImage ones(10, 10, kMemImageXrgb8);
  ones.FillAll(1);
  GuardedImage count(12, 12, kMemImageXrgb8);
  count.FillAll(0);
  SetDrawState(0, 0, 12, 12, kBlendAdd, 255);
  DrawTargetMemImage = count.get();
  SoftwareDrawImageQuad(ones.get(), 0, 0, 10, 0, 0, 10, 10, 10, 0);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const uint32_t want = x >= 10 || y >= 10 ? 0 : (x + y == 10 ? 2 : 1);
      EXPECT_EQ(count.Get(x, y), want) << x << "," << y;
    }
  }
}

// Corners swapped left to right mirror the image into columns 1 to w; column 0 maps to
// the texel column w, outside the image, and stays untouched.
TEST_F(QuadTest, MirroredCorners) {
  const int w = 10, h = 6;
  GuardedImage tex(w, h, kMemImageXrgb8);
  FillTexels(&tex);
  GuardedImage dst(w + 3, h + 2, kMemImageXrgb8);
  dst.FillAll(kBackground);
  SetDrawState(0, 0, w + 3, h + 2, kBlendCopy, 0);
  DrawTargetMemImage = dst.get();
  SoftwareDrawImageQuad(tex.get(), w, 0, 0, 0, w, h, 0, h, 0);
  for (int y = 0; y < h + 2; ++y) {
    for (int x = 0; x < w + 3; ++x) {
      const bool drawn = y < h && x >= 1 && x <= w;
      EXPECT_EQ(dst.Get(x, y), drawn ? TexelValue(w - x, y) : kBackground) << x << "," << y;
    }
  }
}

std::vector<uint32_t> DrawQuadF(const GuardedImage& tex, const float c[8]) {
  GuardedImage dst(16, 16, kMemImageXrgb8);
  dst.FillAll(kBackground);
  SetDrawState(0, 0, 16, 16, kBlendCopy, 0);
  DrawTargetMemImage = dst.get();
  EXPECT_EQ(SoftwareDrawImageQuadF(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], tex.get(), 0), 0);
  std::vector<uint32_t> out;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) out.push_back(dst.Get(x, y));
  return out;
}

TEST_F(QuadTest, FloatCornersTruncateTowardZero) {
  GuardedImage tex(10, 10, kMemImageXrgb8);
  FillTexels(&tex);
  const float fractional[8] = {-0.9f, -0.9f, 10.9f, 0.5f, 0.2f, 10.99f, 10.9f, 10.9f};
  const float whole[8] = {0, 0, 10, 0, 0, 10, 10, 10};
  EXPECT_EQ(DrawQuadF(tex, fractional), DrawQuadF(tex, whole));
  const float skew[8] = {2.9f, 1.9f, 12.9f, 3.5f, 1.2f, 12.7f, 13.9f, 14.99f};
  const float skewWhole[8] = {2, 1, 12, 3, 1, 12, 13, 14};
  EXPECT_EQ(DrawQuadF(tex, skew), DrawQuadF(tex, skewWhole));
  EXPECT_NE(DrawQuadF(tex, skew), DrawQuadF(tex, whole));
}

// Each triangle stands alone: collinear corners drop one triangle or both, and the
// result is 0 either way, as it is without a draw target or an image.
TEST_F(QuadTest, DegenerateCornersDropTheirTriangle) {
  GuardedImage tex(4, 4, kMemImageXrgb8);
  tex.FillAll(0xFFFFFF);
  GuardedImage dst(24, 24, kMemImageXrgb8);
  dst.FillAll(kBackground);
  SetDrawState(0, 0, 24, 24, kBlendCopy, 0);
  DrawTargetMemImage = dst.get();
  EXPECT_EQ(SoftwareDrawImageQuad(tex.get(), 0, 0, 5, 5, 10, 10, 20, 20, 0), 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(dst.Get(x, y), kBackground);
  // Corners 1, 2 and 3 on one line: only the triangle 2-3-4 is drawn.
  EXPECT_EQ(SoftwareDrawImageQuad(tex.get(), 0, 0, 8, 0, 16, 0, 8, 8, 0), 0);
  int drawn = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) drawn += dst.Get(x, y) != kBackground;
  EXPECT_GT(drawn, 0);
  DrawTargetMemImage = nullptr;
  EXPECT_EQ(SoftwareDrawImageQuad(tex.get(), 0, 0, 4, 0, 0, 4, 4, 4, 0), 0);
  DrawTargetMemImage = dst.get();
  EXPECT_EQ(SoftwareDrawImageQuad(nullptr, 0, 0, 4, 0, 0, 4, 4, 4, 0), 0);
}

// Both triangles read the blend image at the texel, and the diagonal they share is
// blended twice.
TEST_F(QuadTest, BlendImageFollowsTheTexels) {
  GuardedImage tex(4, 4, kMemImageXrgb8);
  tex.FillAll(0xFFFFFF);
  GuardedImage blend(4, 4, kMemImageGray8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) blend.Set(x, y, static_cast<uint32_t>(16 * (4 * y + x) + 10));
  BuildBlendImageAlphaTable(128, 255);  // weight = byte
  GuardedImage dst(9, 9, kMemImageXrgb8);
  dst.FillAll(0);
  SetDrawState(0, 0, 9, 9, kBlendCopy, 0);
  DrawTargetMemImage = dst.get();
  BlendSourceMemImage = blend.get();
  SoftwareDrawImageQuad(tex.get(), 0, 0, 8, 0, 0, 8, 8, 8, 0);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      uint32_t want = 0;
      if (x < 8 && y < 8) {
        const uint32_t w = 16 * (4 * (y / 2) + x / 2) + 10;
        want = (255 * w) >> 8;
        if (x + y == 8) want = (255 * w + want * (256 - w)) >> 8;
        want *= 0x010101;
      }
      EXPECT_EQ(dst.Get(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(QuadTest, TransparencyFlagReachesBothTriangles) {
  GuardedImage tex(4, 4, kMemImageXrgb8, 1, 0, 3);  // palette; index 3 is transparent
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex.Set(x, y, (x + y) % 4);
  for (int i = 0; i < 4; ++i) tex.SetPalette32(i, 0x111111u * (i + 1));
  GuardedImage dst(5, 5, kMemImageXrgb8);
  dst.FillAll(kBackground);
  SetDrawState(0, 0, 5, 5, kBlendCopy, 0);
  DrawTargetMemImage = dst.get();
  SoftwareDrawImageQuad(tex.get(), 0, 0, 4, 0, 0, 4, 4, 4, 1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int index = (x + y) % 4;
      EXPECT_EQ(dst.Get(x, y), index == 3 ? kBackground : 0x111111u * (index + 1)) << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------------------------
// Rotated quads: the two triangles of the split, drawn as flat colours, cover the quad
// without a hole and overlap only along the diagonal they share.

struct Pt {
  double x, y;
};

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

std::vector<int> FlatCoverage(const MemImageVertex* tri, int size) {
  GuardedImage count(size, size, kMemImageXrgb8);
  count.FillAll(0);
  SetDrawState(0, 0, size, size, kBlendAdd, 255);
  DrawMemImageTriangle(count.get(), nullptr, tri, 0, nullptr, 1);
  std::vector<int> out;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) out.push_back(static_cast<int>(count.Get(x, y)));
  return out;
}

TEST_F(QuadTest, RotatedQuadsHaveNoHolesAndShareOnlyTheDiagonal) {
  constexpr int kSize = 96;
  const double kPi = 3.14159265358979323846;
  int quads = 0, doubled = 0;
  for (int w : {6, 13, 31, 50}) {
    for (int h : {7, 20, 44}) {
      for (int degrees = 0; degrees < 360; degrees += 7) {
        for (double shift : {0.0, 0.37, 0.71}) {
          const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
          const double cx = 48 + shift, cy = 47 + shift / 2;
          const double ex[4] = {0, double(w), 0, double(w)}, ey[4] = {0, 0, double(h), double(h)};
          int px[4], py[4];
          for (int i = 0; i < 4; ++i) {
            const double dx = ex[i] - w / 2.0, dy = ey[i] - h / 2.0;
            px[i] = static_cast<int>(std::trunc(cx + dx * c - dy * s));
            py[i] = static_cast<int>(std::trunc(cy + dx * s + dy * c));
          }
          // The outline in drawing order 1, 2, 4, 3, through the pixel centres.
          const Pt poly[4] = {{px[0] + 0.5, py[0] + 0.5},
                              {px[1] + 0.5, py[1] + 0.5},
                              {px[3] + 0.5, py[3] + 0.5},
                              {px[2] + 0.5, py[2] + 0.5}};
          bool convex = true;
          double sign = 0;
          for (int i = 0; i < 4; ++i) {
            const double z = Cross(poly[i], poly[(i + 1) % 4], poly[(i + 2) % 4]);
            if (z == 0 || (sign != 0 && (z > 0) != (sign > 0))) convex = false;
            sign = z;
          }
          if (!convex) continue;
          ++quads;
          const MemImageVertex t1[3] = {{px[0], py[0], 0, 0}, {px[1], py[1], 0, 0}, {px[2], py[2], 0, 0}};
          const MemImageVertex t2[3] = {{px[1], py[1], 0, 0}, {px[2], py[2], 0, 0}, {px[3], py[3], 0, 0}};
          const std::vector<int> c1 = FlatCoverage(t1, kSize), c2 = FlatCoverage(t2, kSize);
          const Pt d0 = poly[1], d1 = poly[3];  // the shared diagonal, corners 2 and 3
          for (int y = 0; y < kSize; ++y) {
            int first[2] = {-1, -1}, last[2] = {-1, -1}, n[2] = {0, 0};
            for (int x = 0; x < kSize; ++x) {
              const int k1 = c1[y * kSize + x], k2 = c2[y * kSize + x];
              ASSERT_LE(k1, 1);
              ASSERT_LE(k2, 1);
              const int k[2] = {k1, k2};
              for (int t = 0; t < 2; ++t) {
                if (!k[t]) continue;
                if (first[t] < 0) first[t] = x;
                last[t] = x;
                ++n[t];
              }
              const Pt centre{x + 0.5, y + 0.5};
              bool inside = true;
              double edge = 1e9;
              for (int i = 0; i < 4; ++i) {
                if ((Cross(poly[i], poly[(i + 1) % 4], centre) > 0) != (sign > 0)) inside = false;
                edge = std::min(edge, SegmentDistance(centre, poly[i], poly[(i + 1) % 4]));
              }
              if (inside && edge >= 1.0) {
                ASSERT_GE(k1 + k2, 1) << "hole at " << x << "," << y << " quad " << w << "x" << h << " " << degrees;
              }
              if (k1 + k2 > 0) {
                ASSERT_TRUE(inside || edge <= 1.5) << "stray pixel at " << x << "," << y;
              }
              if (k1 + k2 == 2) {
                ++doubled;
                ASSERT_LE(SegmentDistance(centre, d0, d1), 1.5) << "doubled off the diagonal at " << x << "," << y;
              }
            }
            // Each triangle draws one run per row, and the two runs meet or overlap.
            for (int t = 0; t < 2; ++t) {
              if (n[t]) {
                ASSERT_EQ(n[t], last[t] - first[t] + 1) << "row " << y;
              }
            }
            if (n[0] && n[1]) {
              const int overlap = std::min(last[0], last[1]) - std::max(first[0], first[1]) + 1;
              ASSERT_GE(overlap, 0) << "gap between the triangles on row " << y << " quad " << w << "x" << h << " "
                                    << degrees;
              ASSERT_LE(overlap, 2) << "row " << y;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(quads, 500);
  EXPECT_GT(doubled, 5000);
}

}  // namespace
