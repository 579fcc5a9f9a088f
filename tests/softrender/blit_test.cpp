// The blit: worked pixel examples, clipping, refusals and the image-drawing bridge.
#include <gtest/gtest.h>

#include "engine/softrender/softrender.h"
#include "tests/softrender/pixel_case.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::GuardedImage;
using srtest::kAlpha;
using srtest::kPalette;
using srtest::kPlain;
using srtest::kWhiteTint;
using srtest::PixelCase;
using srtest::SetDrawState;

class BlitTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildMemImageBlendTables(); }
  void TearDown() override { SetMemImageMmxAvailable(1); }
};

class BlitPixel : public BlitTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(BlitPixel, GivesTheWorkedResult) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(srtest::DrawPixelCase(c, srtest::Via::kBlit), c.want) << std::hex << "0x" << c.want;
}

// {what, type, kind, src, dst, mode, p, tint, trans, blend, want[, key[, mmx]]}
const PixelCase kBlitCases32[] = {
    {"mode 1 at 128 averages, losing odd halves", 1, kPlain, 0x010101, 0x010101, 1, 128, kWhiteTint, 0, -1, 0x000000},
    {"mode 1 at 129 blends", 1, kPlain, 0x010101, 0x010101, 1, 129, kWhiteTint, 0, -1, 0x010101},
    {"the average clears the fourth byte", 1, kPlain, 0x80FEFEFE, 0x7F020202, 1, 128, kWhiteTint, 0, -1, 0x808080},
    {"palette sources average too", 1, kPalette, 0xFEFEFE, 0x020202, 1, 128, kWhiteTint, 0, -1, 0x808080},
    {"alpha sources never average", 1, kAlpha, 0xFFFFFFFF, 0x00010101, 1, 128, kWhiteTint, 1, -1, 0x00808080},
    {"unscaled subtract without MMX", 1, kPlain, 0x010101, 0x010101, 3, 255, kWhiteTint, 0, -1, 0x010100, 0x7FFFFFFF,
     0},
    {"unscaled subtract with MMX", 1, kPlain, 0x010101, 0x010101, 3, 255, kWhiteTint, 0, -1, 0x000000, 0x7FFFFFFF, 1},
    {"MMX subtract takes the fourth byte", 1, kPlain, 0x40000000, 0xFF000000, 3, 255, kWhiteTint, 0, -1, 0xBF000000},
    {"unscaled add without MMX", 1, kPlain, 0x1864AA, 0x6F1DAF, 2, 255, kWhiteTint, 0, -1, 0x8681FF, 0x7FFFFFFF, 0},
    {"unscaled add with MMX", 1, kPlain, 0x1864AA, 0x6F1DAF, 2, 255, kWhiteTint, 0, -1, 0x8781FF, 0x7FFFFFFF, 1},
    {"MMX add saturates the fourth byte", 1, kPalette, 0xF0000001, 0x20000001, 2, 255, kWhiteTint, 0, -1, 0xFF000002},
    {"scaled add", 1, kPlain, 0x1864AA, 0x6F1DAF, 2, 100, kWhiteTint, 0, -1, 0x7743F1},
    {"general add carries out of red", 1, kPlain, 0x200000, 0xF00000, 2, 255, 0xFFFFFE, 0, -1, 0x01FF0000},
    {"multiply with a blend weight of 128", 1, kPlain, 0x808080, 0x808080, 4, 7, kWhiteTint, 0, 128, 0x202020},
    {"multiply alone", 1, kPlain, 0x808080, 0x808080, 4, 0, kWhiteTint, 0, -1, 0x404040},
    {"multiply with blend weight 0 is black", 1, kPlain, 0x808080, 0x12808080, 4, 9, kWhiteTint, 0, 0, 0x12000000},
    {"alpha 0 under the flag turns black in mode 4", 1, kAlpha, 0x00FFFFFF, 0x55808080, 4, 9, kWhiteTint, 1, -1,
     0x55000000},
    {"alpha 0 under the flag is skipped in mode 1", 1, kAlpha, 0x00FFFFFF, 0x55808080, 1, 100, kWhiteTint, 1, -1,
     0x55808080},
    {"plain copy of an alpha source ignores alpha", 1, kAlpha, 0x40123456, 0x00ABCDEF, 0, 0, kWhiteTint, 0, -1,
     0x40123456},
    {"alpha copy under the flag mixes by alpha", 1, kAlpha, 0x40123456, 0x00000000, 0, 0, kWhiteTint, 1, -1,
     0x00040D15},
    {"parameter 0 in mode 3 draws nothing", 1, kPalette, 0xFFFFFF, 0x123456, 3, 0, kWhiteTint, 0, -1, 0x123456},
    {"parameter 0 in mode 10 draws nothing", 1, kPlain, 0xFFFFFF, 0x123456, 10, 0, kWhiteTint, 0, -1, 0x123456},
    {"mode 7 draws nothing", 1, kPlain, 0xFFFFFF, 0x123456, 7, 128, kWhiteTint, 0, -1, 0x123456},
    {"mode 12 draws nothing", 1, kPlain, 0xFFFFFF, 0x123456, 12, 128, kWhiteTint, 0, -1, 0x123456},
    {"mode -1 draws nothing", 1, kPlain, 0xFFFFFF, 0x123456, -1, 128, kWhiteTint, 0, -1, 0x123456},
    {"mode 1 at 255 copies whole", 1, kPlain, 0xAB123456, 0x00000000, 1, 255, kWhiteTint, 0, -1, 0xAB123456},
    {"the key compares the fourth byte", 1, kPlain, 0x01123456, 0x00000000, 0, 0, kWhiteTint, 1, -1, 0x01123456,
     0x00123456},
    {"a matching key skips", 1, kPlain, 0x01123456, 0x00000000, 0, 0, kWhiteTint, 1, -1, 0x00000000, 0x01123456},
    {"a palette key compares the index", 1, kPalette, 0x123456, 0x00000000, 0, 0, kWhiteTint, 1, -1, 0x00000000, 7},
    {"a palette key above 255 never matches", 1, kPalette, 0x123456, 0x00000000, 0, 0, kWhiteTint, 1, -1, 0x123456,
     0x107},
    {"a white tint with a top byte is no tint", 1, kPlain, 0xAB123456, 0, 0, 0, 0x12FFFFFF, 0, -1, 0xAB123456},
    {"tint 0xFFFFFE touches only blue", 1, kPlain, 0xAB1234FF, 0x77000000, 0, 0, 0xFFFFFE, 0, -1, 0x771234FE},
    {"mode 10 toward the inverted source", 1, kPlain, 0xFFFFFF, 0xC8C8C8, 10, 128, kWhiteTint, 0, -1, 0x646464},
    {"mode 11 toward the product", 1, kPlain, 0xFFFFFF, 0xFFFFFF, 11, 255, kWhiteTint, 0, -1, 0xFEFEFE},
};

const PixelCase kBlitCases16[] = {
    {"mode 1 at 100 mixes through the 6-bit table", 0, kPlain, 0xF800, 0x001F, 1, 100, kWhiteTint, 0, -1, 0x6012},
    {"a tinted mode 1 uses the delta table", 0, kPlain, 0xF800, 0x001F, 1, 100, 0xFEFFFF, 0, -1, 0x5813},
    {"mode 1 at 128 averages", 0, kPlain, 0xFFFF, 0x0000, 1, 128, kWhiteTint, 0, -1, 0x7BEF},
    {"unscaled add of one pixel", 0, kPlain, 0x0001, 0x0001, 2, 255, kWhiteTint, 0, -1, 0x0002},
    {"unscaled add drops the operands' low green and red bits", 0, kPlain, 0x0820, 0x0000, 2, 255, kWhiteTint, 0, -1,
     0x0000},
    {"the general add keeps them", 0, kPlain, 0x0820, 0x0000, 2, 255, 0xFFFFFE, 0, -1, 0x0820},
    {"the key compares the low 16 bits", 0, kPlain, 0xF81F, 0x1234, 0, 0, kWhiteTint, 1, -1, 0x1234, 0x1F81F},
    {"multiply white by white", 0, kPlain, 0xFFFF, 0xFFFF, 4, 0, kWhiteTint, 0, -1, 0xF7DE},
    {"mode 11 under alpha keeps green's fraction", 0, kAlpha, 0x00FF0020, 0x07E0, 11, 255, kWhiteTint, 0, -1, 0x0020},
    {"a near-white tint loses it", 0, kAlpha, 0x00FF0020, 0x07E0, 11, 255, 0xFEFFFF, 0, -1, 0x0000},
    {"opaque alpha under the flag uses the delta table", 0, kAlpha, 0x00FF0020, 0x07E0, 11, 255, kWhiteTint, 1, -1,
     0x0000},
    {"plain copy of a 16-bit alpha source", 0, kAlpha, 0x00101234, 0xFFFF, 0, 0, kWhiteTint, 0, -1, 0x1234},
};

INSTANTIATE_TEST_SUITE_P(Rgb32, BlitPixel, ::testing::ValuesIn(kBlitCases32));
INSTANTIATE_TEST_SUITE_P(Rgb565, BlitPixel, ::testing::ValuesIn(kBlitCases16));

// A source whose pixel (x, y) is 1 + x + 10 y, so that the pixel drawn names its origin.
void NumberPixels(GuardedImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.Set(x, y, static_cast<uint32_t>(1 + x + 10 * y));
}

// Expects dest(x, y) = src(x - ox, y - oy) inside [l, r) x [t, b) and 0 elsewhere.
void ExpectPlaced(const GuardedImage& dst, int ox, int oy, int l, int t, int r, int b) {
  for (int y = 0; y < dst.height(); ++y) {
    for (int x = 0; x < dst.width(); ++x) {
      const bool inside = x >= l && x < r && y >= t && y < b;
      const uint32_t want = inside ? static_cast<uint32_t>(1 + (x - ox) + 10 * (y - oy)) : 0u;
      EXPECT_EQ(dst.Get(x, y), want) << "at " << x << "," << y;
    }
  }
  EXPECT_TRUE(dst.CanariesIntact());
}

TEST_F(BlitTest, ClipsToTheDrawArea) {
  GuardedImage src(4, 3, 1);
  NumberPixels(src);
  {
    GuardedImage dst(6, 5, 1);
    dst.FillAll(0);
    SetDrawState(0, 0, 5, 4, 0, 0);
    BlitMemImage(dst.get(), src.get(), -1, -1, 0, nullptr);
    ExpectPlaced(dst, -1, -1, 0, 0, 3, 2);
  }
  {
    GuardedImage dst(6, 5, 1);
    dst.FillAll(0);
    SetDrawState(2, 1, 4, 3, 0, 0);
    BlitMemImage(dst.get(), src.get(), 1, 0, 0, nullptr);
    ExpectPlaced(dst, 1, 0, 2, 1, 4, 3);
  }
}

TEST_F(BlitTest, EmptyAndMissingDrawsWriteNothing) {
  GuardedImage src(4, 3, 0);
  NumberPixels(src);
  struct Draw {
    int area[4];
    int x, y;
  } draws[] = {
      {{0, 0, 8, 8}, -4, 0},          // wholly left of the area
      {{0, 0, 8, 8}, 0, 8},           // wholly below
      {{10, 10, 10, 50}, 10, 10},     // an empty area
      {{5, 5, 2, 2}, 0, 0},           // an unordered area
      {{0, 0, 8, 8}, 2147483600, 0},  // far right: x + width passes the int range
  };
  for (const Draw& d : draws) {
    GuardedImage dst(8, 8, 0);
    dst.FillAll(0);
    SetDrawState(d.area[0], d.area[1], d.area[2], d.area[3], 0, 0);
    BlitMemImage(dst.get(), src.get(), d.x, d.y, 0, nullptr);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Get(x, y), 0u) << d.x << "," << d.y;
  }
}

TEST_F(BlitTest, OnePixelImages) {
  GuardedImage src(1, 1, 1);
  src.Set(0, 0, 0xABCDEF);
  GuardedImage dst(1, 1, 1);
  dst.Set(0, 0, 0);
  SetDrawState(0, 0, 1, 1, 0, 0);
  BlitMemImage(dst.get(), src.get(), 0, 0, 0, nullptr);
  EXPECT_EQ(dst.Get(0, 0), 0xABCDEFu);
  BlitMemImage(dst.get(), src.get(), 1, 0, 0, nullptr);
  BlitMemImage(dst.get(), src.get(), 0, -1, 0, nullptr);
  EXPECT_EQ(dst.Get(0, 0), 0xABCDEFu);
  EXPECT_TRUE(dst.CanariesIntact());
}

// The draw area is not trusted to lie inside the destination: the clip is intersected
// with the destination's own bounds.
TEST_F(BlitTest, AreaLargerThanTheDestinationIsCut) {
  GuardedImage src(6, 6, 0);
  NumberPixels(src);
  GuardedImage dst(3, 2, 0);
  dst.FillAll(0);
  SetDrawState(-10, -10, 100, 100, 0, 0);
  BlitMemImage(dst.get(), src.get(), -1, -1, 0, nullptr);
  ExpectPlaced(dst, -1, -1, 0, 0, 3, 2);
}

TEST_F(BlitTest, BlendImageIsReadAtTheSourcePosition) {
  GuardedImage src(5, 4, 1);
  src.FillAll(0xFFFFFF);
  GuardedImage blend(6, 5, kMemImageGray8);  // larger than the source: allowed
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) blend.Set(x, y, static_cast<uint32_t>(20 * x + 50 * y));
  GuardedImage dst(4, 4, 1);
  dst.FillAll(0);
  SetDrawState(0, 0, 4, 4, 0, 0);
  BuildBlendImageAlphaTable(128, 255);
  BlitMemImage(dst.get(), src.get(), -2, -1, 0, blend.get());
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint32_t w = 20 * (x + 2) + 50 * (y + 1);
      const uint32_t ch = (255 * w) >> 8;
      EXPECT_EQ(dst.Get(x, y), ch * 0x010101u) << x << "," << y;
    }
  }
}

// A blend image is read one byte per source pixel: one that does not cover the source,
// or that is not 1 byte per pixel, would be read outside its buffer. Such draws do nothing.
TEST_F(BlitTest, UnfitBlendImagesDrawNothing) {
  GuardedImage src(4, 3, 0);
  src.FillAll(0xFFFF);
  GuardedImage narrow(3, 3, kMemImageGray8), shallow(4, 2, kMemImageGray8), wide(4, 3, kMemImageGray16);
  MEMIMG invalid{};
  narrow.FillAll(255);
  shallow.FillAll(255);
  wide.FillAll(255);
  const MEMIMG* unfit[] = {narrow.get(), shallow.get(), wide.get(), &invalid};
  for (const MEMIMG* b : unfit) {
    GuardedImage dst(4, 3, 0);
    dst.FillAll(0);
    SetDrawState(0, 0, 4, 3, 0, 0);
    BlitMemImage(dst.get(), src.get(), 0, 0, 0, b);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) ASSERT_EQ(dst.Get(x, y), 0u);
  }
}

TEST_F(BlitTest, RefusesDestinationsOfAnotherFormat) {
  GuardedImage src(2, 2, 1);
  src.FillAll(0xFFFFFFFF);
  struct Dest {
    int type, palette, alpha;
  } dests[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {2, 0, 0}};
  for (const Dest& d : dests) {
    GuardedImage dst(2, 2, d.type, d.palette, d.alpha);
    dst.FillAll(0);
    SetDrawState(0, 0, 2, 2, 0, 0);
    BlitMemImage(dst.get(), src.get(), 0, 0, 0, nullptr);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) ASSERT_EQ(dst.Get(x, y), 0u);
  }
  GuardedImage gray(2, 2, kMemImageGray8), grayDst(2, 2, kMemImageGray8);
  gray.FillAll(9);
  grayDst.FillAll(0);
  BlitMemImage(grayDst.get(), gray.get(), 0, 0, 0, nullptr);
  EXPECT_EQ(grayDst.Get(0, 0), 0u);
  // Invalid records are refused rather than followed.
  MEMIMG none{};
  BlitMemImage(&none, src.get(), 0, 0, 0, nullptr);
  BlitMemImage(grayDst.get(), &none, 0, 0, 0, nullptr);
  BlitMemImage(nullptr, src.get(), 0, 0, 0, nullptr);
}

// 16-bit pixels drawn two at a time must give exactly the single-pixel results: no carry
// or borrow may pass from one pixel of a pair into the other.
TEST_F(BlitTest, NeighbouringPixelsDoNotInteract) {
  struct Row {
    int mode;
    uint32_t src[4], dst[4], want[4];
  } rows[] = {
      {2, {0xF800, 0x0000, 0x0001, 0x0001}, {0xF800, 0x0000, 0x0001, 0x0001}, {0xF800, 0x0000, 0x0002, 0x0002}},
      {2, {0xFFFF, 0x0001, 0xFFFF, 0x0000}, {0xFFFF, 0x0001, 0x0001, 0x0000}, {0xFFFF, 0x0002, 0xF7FF, 0x0000}},
      {3, {0x0001, 0x0000, 0xFFFF, 0x0000}, {0x0000, 0x0000, 0x0000, 0xFFFF}, {0x0800, 0x0800, 0x0000, 0xFFDF}},
  };
  for (const Row& r : rows) {
    for (int start = 0; start < 2; ++start) {  // pairs from an even or an odd column
      GuardedImage src(4, 1, 0), dst(5, 1, 0);
      for (int i = 0; i < 4; ++i) {
        src.Set(i, 0, r.src[i]);
        dst.Set(start + i, 0, r.dst[i]);
      }
      SetDrawState(0, 0, 5, 1, r.mode, 255);
      BlitMemImage(dst.get(), src.get(), start, 0, 0, nullptr);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.Get(start + i, 0), r.want[i]) << "mode " << r.mode << " pixel " << i;
    }
  }
}

// The graphics layer clamps the parameter before storing it; a value outside 0..255 that
// reaches the kernels anyway is read as the nearest end, never as a table index past them.
TEST_F(BlitTest, ParameterOutsideItsRangeIsClamped) {
  GuardedImage src(1, 1, 0), dst(1, 1, 0);
  src.Set(0, 0, 0xF81F);
  dst.Set(0, 0, 0x07E0);
  SetDrawState(0, 0, 1, 1, 1, 300);  // as 255: a copy
  BlitMemImage(dst.get(), src.get(), 0, 0, 0, nullptr);
  EXPECT_EQ(dst.Get(0, 0), 0xF81Fu);
  SetDrawState(0, 0, 1, 1, 2, -20);  // as 0: nothing
  BlitMemImage(dst.get(), src.get(), 0, 0, 0, nullptr);
  EXPECT_EQ(dst.Get(0, 0), 0xF81Fu);
}

TEST_F(BlitTest, BridgeDrawsIntoTheDrawTargetWithTheBlendSource) {
  GuardedImage src(2, 2, 1);
  src.FillAll(0xFFFFFF);
  GuardedImage target(3, 3, 1);
  target.FillAll(0);
  GuardedImage blend(2, 2, kMemImageGray8);
  blend.FillAll(128);
  BuildBlendImageAlphaTable(128, 255);
  SetDrawState(0, 0, 3, 3, 0, 0);
  DrawTargetMemImage = target.get();
  BlendSourceMemImage = blend.get();
  EXPECT_EQ(SoftwareDrawImage(1, 1, 0, src.get()), 0);
  DrawTargetMemImage = nullptr;
  BlendSourceMemImage = nullptr;
  EXPECT_EQ(target.Get(0, 0), 0u);
  EXPECT_EQ(target.Get(1, 1), 0x7F7F7Fu);
  EXPECT_EQ(target.Get(2, 2), 0x7F7F7Fu);
  // Without a draw target nothing is drawn and the result is still 0.
  EXPECT_EQ(SoftwareDrawImage(0, 0, 0, src.get()), 0);
}

}  // namespace
