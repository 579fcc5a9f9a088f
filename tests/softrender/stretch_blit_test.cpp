// The stretched blit: which source pixel each destination pixel takes (enlarged, reduced,
// mirrored, clipped), the hand-off to the blit, refusals, and worked pixel examples of
// the rules it shares with the textured triangle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/softrender/softrender.h"
#include "tests/softrender/pixel_case.h"
#include "tests/softrender/shared_rule_cases.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::GuardedImage;
using srtest::PixelCase;
using srtest::SetDrawState;

class StretchTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildMemImageBlendTables(); }
  void TearDown() override { SetMemImageMmxAvailable(1); }
};

// A one-row 32-bit source whose pixel x holds 100 + x.
std::vector<int> SampledColumns(int sourceWidth, int x1, int x2, int destWidth, int areaLeft = 0) {
  GuardedImage src(sourceWidth, 1, 1);
  for (int x = 0; x < sourceWidth; ++x) src.Set(x, 0, static_cast<uint32_t>(100 + x));
  GuardedImage dst(destWidth, 1, 1);
  dst.FillAll(0);
  SetDrawState(areaLeft, 0, destWidth, 1, 0, 0);
  const int rect[4] = {x1, 0, x2, 1};
  StretchBlitMemImage(dst.get(), src.get(), rect, 0, nullptr);
  EXPECT_TRUE(dst.CanariesIntact());
  std::vector<int> columns;
  for (int x = 0; x < destWidth; ++x) {
    const uint32_t v = dst.Get(x, 0);
    columns.push_back(v == 0 ? -1 : static_cast<int>(v) - 100);
  }
  return columns;
}

TEST_F(StretchTest, ReducesAndEnlargesByTheStep) {
  using V = std::vector<int>;
  EXPECT_EQ(SampledColumns(4, 0, 2, 2), (V{0, 2}));
  EXPECT_EQ(SampledColumns(10, 0, 5, 5), (V{0, 2, 4, 6, 8}));
  EXPECT_EQ(SampledColumns(7, 0, 3, 3), (V{0, 2, 4}));
  EXPECT_EQ(SampledColumns(2, 0, 4, 4), (V{0, 0, 1, 1}));
  EXPECT_EQ(SampledColumns(2, 0, 3, 3), (V{0, 0, 1}));
  EXPECT_EQ(SampledColumns(3, 0, 2, 2), (V{0, 1}));
  EXPECT_EQ(SampledColumns(1, 1, 4, 5), (V{-1, 0, 0, 0, -1}));
}

TEST_F(StretchTest, ReversedCornersMirror) {
  using V = std::vector<int>;
  EXPECT_EQ(SampledColumns(4, 2, 0, 2), (V{3, 1}));
  EXPECT_EQ(SampledColumns(2, 4, 0, 4), (V{1, 1, 0, 0}));
  // The source's own size reversed is drawn here, mirrored, not handed to the blit.
  EXPECT_EQ(SampledColumns(3, 3, 0, 3), (V{2, 1, 0}));
}

TEST_F(StretchTest, ClippingKeepsTheSampling) {
  using V = std::vector<int>;
  EXPECT_EQ(SampledColumns(4, 0, 8, 8), (V{0, 0, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(SampledColumns(4, 0, 8, 8, 3), (V{-1, -1, -1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(SampledColumns(4, 8, 0, 8, 3), (V{-1, -1, -1, 2, 1, 1, 0, 0}));
  EXPECT_EQ(SampledColumns(7, -2, 5, 3), (V{2, 3, 4}));  // clipped by the destination's left edge
  EXPECT_EQ(SampledColumns(5, -3, 7, 4), (V{1, 2, 2, 3}));
}

TEST_F(StretchTest, RowsMirrorAndClipLikeColumns) {
  GuardedImage src(1, 4, 0);
  for (int y = 0; y < 4; ++y) src.Set(0, y, static_cast<uint32_t>(100 + y));
  GuardedImage dst(1, 8, 0);
  dst.FillAll(0);
  SetDrawState(0, 2, 1, 8, 0, 0);
  const int rect[4] = {0, 8, 1, 0};  // reversed vertically, 4 rows drawn 8 high
  StretchBlitMemImage(dst.get(), src.get(), rect, 0, nullptr);
  const uint32_t want[8] = {0, 0, 102, 102, 101, 101, 100, 100};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(dst.Get(0, y), want[y]) << y;
}

TEST_F(StretchTest, EmptyRectanglesAndAreasDrawNothing) {
  GuardedImage src(3, 3, 1);
  src.FillAll(0xFFFFFF);
  struct Draw {
    int rect[4];
    int area[4];
  } draws[] = {
      {{2, 0, 2, 5}, {0, 0, 6, 6}},   // x1 = x2
      {{0, 4, 5, 4}, {0, 0, 6, 6}},   // y1 = y2
      {{7, 0, 12, 5}, {0, 0, 6, 6}},  // right of the area
      {{0, 0, 5, 5}, {3, 3, 3, 6}},   // an empty area
      {{0, 0, 5, 5}, {4, 4, 1, 1}},   // an unordered area
  };
  for (const Draw& d : draws) {
    GuardedImage dst(6, 6, 1);
    dst.FillAll(0);
    SetDrawState(d.area[0], d.area[1], d.area[2], d.area[3], 0, 0);
    StretchBlitMemImage(dst.get(), src.get(), d.rect, 0, nullptr);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(dst.Get(x, y), 0u);
    EXPECT_TRUE(dst.CanariesIntact());
  }
}

// A rectangle of the source's size and orientation is the blit's: the blit averages at
// parameter 128 where the stretched blit's own rules blend.
TEST_F(StretchTest, SameSizeDrawsAreTheBlits) {
  GuardedImage src(2, 2, 1);
  src.FillAll(0xFFFFFF);
  GuardedImage dst(4, 4, 1);
  dst.FillAll(0x010101);
  SetDrawState(0, 0, 4, 4, 1, 128);
  const int same[4] = {1, 1, 3, 3};
  StretchBlitMemImage(dst.get(), src.get(), same, 0, nullptr);
  EXPECT_EQ(dst.Get(1, 1), 0x7F7F7Fu);  // (255 >> 1) + (1 >> 1)
  const int mirrored[4] = {3, 1, 1, 3};
  dst.FillAll(0x010101);
  StretchBlitMemImage(dst.get(), src.get(), mirrored, 0, nullptr);
  EXPECT_EQ(dst.Get(1, 1), 0x808080u);  // 1 + (254 x 128 >> 8)
  EXPECT_EQ(dst.Get(0, 0), 0x010101u);
}

TEST_F(StretchTest, BlendImageMirrorsWithTheSource) {
  GuardedImage src(3, 2, 1);
  src.FillAll(0xFFFFFF);
  GuardedImage blend(3, 2, kMemImageGray8);
  const uint32_t bytes[2][3] = {{0, 100, 200}, {50, 150, 250}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) blend.Set(x, y, bytes[y][x]);
  BuildBlendImageAlphaTable(128, 255);
  GuardedImage dst(6, 2, 1);
  dst.FillAll(0);
  SetDrawState(0, 0, 6, 2, 0, 0);
  const int rect[4] = {6, 2, 0, 0};  // mirrored both ways, twice as wide
  StretchBlitMemImage(dst.get(), src.get(), rect, 0, blend.get());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) {
      const uint32_t w = bytes[1 - y][2 - x / 2];
      EXPECT_EQ(dst.Get(x, y), ((255 * w) >> 8) * 0x010101u) << x << "," << y;
    }
  }
}

// The stretched blit writes destination pixels with the source's pixel size: a
// destination of another format is refused, as is a blend image that does not cover the
// source.
TEST_F(StretchTest, RefusesMismatchedDestinationsAndBlendImages) {
  GuardedImage src32(2, 2, 1), src16(2, 2, 0);
  src32.FillAll(0xFFFFFFFF);
  src16.FillAll(0xFFFF);
  const int rect[4] = {0, 0, 4, 4};
  struct Pair {
    GuardedImage* src;
    int type, palette, alpha;
  } pairs[] = {
      {&src16, 1, 0, 0}, {&src32, 0, 0, 0}, {&src32, 1, 1, 0}, {&src32, 1, 0, 1}, {&src16, 0, 0, 1},
  };
  for (const Pair& p : pairs) {
    GuardedImage dst(4, 4, p.type, p.palette, p.alpha);
    dst.FillAll(0);
    SetDrawState(0, 0, 4, 4, 0, 0);
    StretchBlitMemImage(dst.get(), p.src->get(), rect, 0, nullptr);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) ASSERT_EQ(dst.Get(x, y), 0u);
    EXPECT_TRUE(dst.CanariesIntact());
  }
  GuardedImage small(2, 1, kMemImageGray8);
  small.FillAll(255);
  GuardedImage dst(4, 4, 1);
  dst.FillAll(0);
  StretchBlitMemImage(dst.get(), src32.get(), rect, 0, small.get());
  EXPECT_EQ(dst.Get(0, 0), 0u);
  EXPECT_EQ(dst.Get(3, 3), 0u);
  MEMIMG none{};
  StretchBlitMemImage(dst.get(), &none, rect, 0, nullptr);
  StretchBlitMemImage(&none, src32.get(), rect, 0, nullptr);
  StretchBlitMemImage(dst.get(), src32.get(), nullptr, 0, nullptr);
}

// Beyond 65536 source columns the rounded-down step can map the last destination pixel
// past the source; such a draw is refused rather than read outside the source.
TEST_F(StretchTest, StepsThatWouldPassTheSourceAreRefused) {
  GuardedImage src(3 * 65536, 1, 1, 1);
  for (int i = 0; i < 256; ++i) src.SetPalette32(i, 0x123456);
  GuardedImage dst(4, 1, 1);
  dst.FillAll(0);
  SetDrawState(0, 0, 4, 1, 0, 0);
  const int rect[4] = {0, 0, 4, 1};  // step 1: columns 0, 65536, 131072, 196608
  StretchBlitMemImage(dst.get(), src.get(), rect, 0, nullptr);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.Get(x, 0), 0u);
  EXPECT_TRUE(src.CanariesIntact());
}

TEST_F(StretchTest, BridgeTakesCornersInOrder) {
  GuardedImage src(2, 1, 0);
  src.Set(0, 0, 0x1111);
  src.Set(1, 0, 0x2222);
  GuardedImage target(4, 1, 0);
  target.FillAll(0);
  SetDrawState(0, 0, 4, 1, 0, 0);
  DrawTargetMemImage = target.get();
  BlendSourceMemImage = nullptr;
  EXPECT_EQ(SoftwareDrawImageStretched(4, 0, 0, 1, src.get(), 0), 0);  // x1 > x2: mirrored
  DrawTargetMemImage = nullptr;
  const uint32_t want[4] = {0x2222, 0x2222, 0x1111, 0x1111};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(target.Get(x, 0), want[x]) << x;
  EXPECT_EQ(SoftwareDrawImageStretched(0, 0, 4, 1, src.get(), 0), 0);  // no target: nothing
}

TEST_F(StretchTest, OnePixelRectangles) {
  GuardedImage src(3, 3, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) src.Set(x, y, static_cast<uint32_t>(1 + x + 10 * y));
  struct One {
    int rect[4];
    uint32_t want;
  } ones[] = {
      {{1, 1, 2, 2}, 1},   // reduced to one pixel: the first source pixel
      {{2, 2, 1, 1}, 23},  // mirrored both ways: the last
      {{2, 1, 1, 2}, 3},
  };
  for (const One& o : ones) {
    GuardedImage dst(3, 3, 0);
    dst.FillAll(0);
    SetDrawState(0, 0, 3, 3, 0, 0);
    StretchBlitMemImage(dst.get(), src.get(), o.rect, 0, nullptr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Get(x, y), x == 1 && y == 1 ? o.want : 0u) << x << "," << y;
  }
}

// The sampling of long rows against its closed form: destination pixel j of the
// unclipped rectangle takes source column floor(j x 65536 / step), counted from the far
// edge when mirrored, however the rectangle is clipped.
TEST_F(StretchTest, SamplingFollowsTheClosedForm) {
  srtest::Rng rng(4242);
  for (int n = 0; n < 300; ++n) {
    const int sw = rng.Range(1, 300), dw = rng.Range(1, 700);
    const int left = rng.Range(-200, 100);
    const bool mirror = rng.Chance(50);
    const int areaLeft = rng.Range(0, 200), areaRight = areaLeft + rng.Range(0, 500);
    GuardedImage src(sw, 1, 1);
    for (int x = 0; x < sw; ++x) src.Set(x, 0, static_cast<uint32_t>(1000 + x));
    GuardedImage dst(600, 1, 1);
    dst.FillAll(0);
    SetDrawState(areaLeft, 0, areaRight, 1, 0, 0);
    const int rect[4] = {mirror ? left + dw : left, 0, mirror ? left : left + dw, 1};
    StretchBlitMemImage(dst.get(), src.get(), rect, 0, nullptr);
    const int64_t step = int64_t(dw) * 65536 / sw;
    for (int x = 0; x < 600; ++x) {
      uint32_t want = 0;
      if (x >= left && x < left + dw && x >= areaLeft && x < areaRight) {
        int64_t col = int64_t(x - left) * 65536 / step;
        if (mirror) col = sw - 1 - col;
        want = static_cast<uint32_t>(1000 + col);
      }
      ASSERT_EQ(dst.Get(x, 0), want) << "sw " << sw << " dw " << dw << " left " << left << " x " << x;
    }
  }
}

// An enlarged plain copy repeats a row that shows the same source row as the row above.
// Where source and destination are views of one image it reads the source each time;
// either way the pixels are the sampled ones.
TEST_F(StretchTest, EnlargedCopyFromTheSameImage) {
  for (int type : {0, 1}) {
    GuardedImage sheet(12, 9, type);  // the source at the left (4 x 3), the destination right (8 x 9)
    GuardedImage copy(4, 3, type);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 12; ++x) {
        sheet.Set(x, y, static_cast<uint32_t>(1 + x + 16 * y));
        if (x < 4 && y < 3) copy.Set(x, y, static_cast<uint32_t>(1 + x + 16 * y));
      }
    }
    MEMIMG src{}, dst{};
    MakeSubMemImage(&src, sheet.get(), 0, 0, 4, 3);
    MakeSubMemImage(&dst, sheet.get(), 4, 0, 8, 9);
    GuardedImage separate(8, 9, type);
    separate.FillAll(0);
    SetDrawState(0, 0, 8, 9, 0, 0);
    const int rect[4] = {0, 0, 8, 9};
    StretchBlitMemImage(&dst, &src, rect, 0, nullptr);
    StretchBlitMemImage(separate.get(), copy.get(), rect, 0, nullptr);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint32_t want = static_cast<uint32_t>(1 + x / 2 + 16 * (y / 3));
        EXPECT_EQ(sheet.Get(4 + x, y), want) << type << " at " << x << "," << y;
        EXPECT_EQ(separate.Get(x, y), want) << type << " at " << x << "," << y;
      }
    }
    ReleaseMemImage(&src);
    ReleaseMemImage(&dst);
  }
}

// A palette source draws by its palette whatever its alpha flag says.
TEST_F(StretchTest, PaletteSourcesIgnoreTheAlphaFlag) {
  GuardedImage src(1, 1, 1, 1);
  src.Set(0, 0, 5);
  src.SetPalette32(5, 0x00FFFFFF);
  src.get()->storage->alphaFlag = 1;
  GuardedImage dst(2, 1, 1);
  dst.FillAll(0);
  SetDrawState(0, 0, 2, 1, 0, 0);
  const int rect[4] = {0, 0, 2, 1};
  StretchBlitMemImage(dst.get(), src.get(), rect, 1, nullptr);
  EXPECT_EQ(dst.Get(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(dst.Get(1, 0), 0x00FFFFFFu);
}

class StretchPixel : public StretchTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(StretchPixel, GivesTheWorkedResult) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(srtest::DrawPixelCase(c, srtest::Via::kStretch), c.want) << std::hex << "0x" << c.want;
}

INSTANTIATE_TEST_SUITE_P(Rgb32, StretchPixel, ::testing::ValuesIn(srtest::kSharedRuleCases32));
INSTANTIATE_TEST_SUITE_P(Rgb565, StretchPixel, ::testing::ValuesIn(srtest::kSharedRuleCases16));

}  // namespace
