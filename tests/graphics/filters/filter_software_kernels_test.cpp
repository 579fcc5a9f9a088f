// The software kernels of the image filters and blend filters against their formulas, as
// tables of input pixel -> expected pixel worked out by hand from the integer formulas.
#include "engine/graphics/filters/filter_software_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/filters/blend_software_kernels.h"
#include "engine/graphics/filters/filter_tables.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// A picture of pixels given as 0xAARRGGBB, row by row.
struct Picture {
  PixelImage image = {};
  Picture(int width, int height, const std::vector<uint32_t>& argb = {}) {
    CreateArgb8PixelImage(width, height, &image);
    for (int i = 0; i < width * height; ++i) Set(i % width, i / width, i < static_cast<int>(argb.size()) ? argb[i] : 0);
  }
  ~Picture() { ReleasePixelImage(&image); }
  void Set(int x, int y, uint32_t argb) {
    uint8_t* p = image.pixels + y * image.pitch + x * 4;
    p[0] = argb & 0xFF;
    p[1] = (argb >> 8) & 0xFF;
    p[2] = (argb >> 16) & 0xFF;
    p[3] = argb >> 24;
  }
  uint32_t At(int x, int y) const {
    const uint8_t* p = image.pixels + y * image.pitch + x * 4;
    return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
  }
};

struct PixelCase {
  uint32_t in;
  uint32_t expected;
};

// Runs a one-picture kernel over the cases laid out as one row.
template <typename F>
void ExpectRow(const std::vector<PixelCase>& cases, F kernel, const char* what) {
  std::vector<uint32_t> in;
  for (const PixelCase& c : cases) in.push_back(c.in);
  Picture source(static_cast<int>(cases.size()), 1, in);
  Picture out(static_cast<int>(cases.size()), 1);
  kernel(source.image, &out.image);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].expected, out.At(static_cast<int>(i), 0))
        << what << " case " << i << std::hex << " input " << cases[i].in;
  }
}

TEST(FilterSoftwareKernels, MonoWithoutTintIsTheLuminanceShiftedDownAndKeepsAlpha) {
  // Y = 1224 R + 2404 G + 466 B; grey = Y >> 12.
  ExpectRow(
      {{0x80C86432, 0x807C7C7C},  // 508500 >> 12 = 124
       {0xFFFFFFFF, 0xFFFEFEFE},  // 255 x 4094 >> 12 = 254
       {0x00010203, 0x00010101}},
      [](const PixelImage& s, PixelImage* d) { SoftwareMono(s, d, 0.0f, 0.0f); }, "mono");
}

TEST(FilterSoftwareKernels, MonoTintAddsTheColourDifferenceAndClampsEachChannel) {
  // cr 100 -> Cr 0.5: R offset 1.402 x 0.5, G offset -0.71414 x 0.5, in 1/4096 of 255.
  ExpectRow(
      {{0xFFC86432, 0xFFFF217C},   // R 302 -> 255, G 33, B 124
       {0xFF010101, 0xFFB30000}},  // R (4094 + 732180) >> 12 = 179; G negative -> 0
      [](const PixelImage& s, PixelImage* d) { SoftwareMono(s, d, 0.0f, 100.0f); }, "tinted mono");
}

TEST(FilterSoftwareKernels, InvertTwiceIsTheIdentityAndAlphaNeverChanges) {
  Picture source(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) source.Set(x, y, static_cast<uint32_t>(x * 16 + y) << 24 | (x * 17) << 16 | y * 13);
  }
  Picture once(16, 16);
  Picture twice(16, 16);
  SoftwareInvert(source.image, &once.image);
  SoftwareInvert(once.image, &twice.image);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(source.At(x, y) >> 24, once.At(x, y) >> 24);
      EXPECT_EQ((source.At(x, y) ^ 0x00FFFFFFu), once.At(x, y));
      EXPECT_EQ(source.At(x, y), twice.At(x, y));
    }
  }
}

TEST(FilterSoftwareKernels, GaussKernelSizeFollowsThePixelWidth) {
  const int widths[][2] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {32, 32}, {100, 32}};
  for (const auto& w : widths) EXPECT_EQ(w[1], GaussKernelSize(w[0])) << w[0];
}

TEST(FilterSoftwareKernels, GaussWithStrengthZeroCopies) {
  Picture source(5, 3,
                 {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10,
                  0x11121314, 0x15161718, 0x191A1B1C, 0x1D1E1F20, 0x21222324, 0x25262728, 0x292A2B2C});
  Picture out(5, 3);
  ASSERT_EQ(0, SoftwareGauss(source.image, &out.image, 8, 0.0f));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(source.At(i % 5, i / 5), out.At(i % 5, i / 5));
}

TEST(FilterSoftwareKernels, GaussSpreadsAnImpulseInPairsAndTakesTheEdgePixelBeyondTheRow) {
  // One row: the vertical pass sees the same pixel at every distance.
  Picture source(24, 1);
  source.Set(12, 0, 0xFFFFFFFF);
  source.Set(0, 0, 0xFF000000 | 200 << 16);  // an edge pixel, repeated beyond the row
  Picture out(24, 1);
  ASSERT_EQ(0, SoftwareGauss(source.image, &out.image, 8, 1.0f));
  // Weights exp(-k^2 / 2) for k = 0..3 over their sum with the pairs twice, 16.16.
  const double w[4] = {1.0, std::exp(-0.5), std::exp(-2.0), std::exp(-4.5)};
  const double total = w[0] + 2 * (w[1] + w[2] + w[3]);
  int W[4];
  for (int k = 0; k < 4; ++k) W[k] = static_cast<int>(w[k] / total * 65536.0);
  // The vertical pass over one row: all four neighbours are the pixel itself.
  auto after = [&](int horizontal) {
    return (horizontal * W[0] + ((horizontal * 4 * (W[1] + W[2] + W[3])) >> 1)) >> 16;
  };
  const int centre = (255 * W[0]) >> 16;
  const int d12 = ((W[1] * 255) >> 1) >> 16;
  const int d34 = ((W[2] * 255) >> 1) >> 16;
  const int d56 = ((W[3] * 255) >> 1) >> 16;
  EXPECT_EQ(static_cast<uint32_t>(after(centre)), out.At(12, 0) & 0xFF);
  // Distances 1 and 2 share weight 1, 3 and 4 weight 2, 5 and 6 weight 3; 7 and on get nothing.
  const int expected[7] = {centre, d12, d12, d34, d34, d56, d56};
  for (int d = 1; d <= 6; ++d) {
    EXPECT_EQ(static_cast<uint32_t>(after(expected[d])), out.At(12 + d, 0) & 0xFF) << d;
    EXPECT_EQ(out.At(12 + d, 0), out.At(12 - d, 0)) << d;
  }
  EXPECT_EQ(0u, out.At(19, 0) & 0xFF);
  // The red edge pixel at x = 0: beyond the row its neighbours are itself, so it keeps
  // more of its value than the pixel beside it receives.
  EXPECT_GT((out.At(0, 0) >> 16) & 0xFF, (out.At(1, 0) >> 16) & 0xFF);
}

TEST(FilterSoftwareKernels, DownScaleTakesTheTruncatedMeanOfEachBlockAndLeavesTheRestUnread) {
  // 20 x 20 by 8: 2 x 2 blocks; the last 4 columns and rows are 255 and must not count.
  Picture source(20, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool unread = x >= 16 || y >= 16;
      source.Set(x, y,
                 unread ? 0xFFFFFFFF : static_cast<uint32_t>(0x40000000 | (x < 8 ? 0x10 : 0x20) << 16 | (x + y) % 3));
    }
  }
  Picture out(2, 2);
  SoftwareDownScale(source.image, &out.image, 8);
  // Blue: the block's 64 values of (x + y) % 3 sum to 64 (0, 1, 2 in a repeating pattern: 21 x 1 + 21 x 2 + 1).
  int sum = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) sum += (x + y) % 3;
  }
  EXPECT_EQ(0x40100000u | static_cast<uint32_t>(sum >> 6), out.At(0, 0));
  EXPECT_EQ(0x40200000u, out.At(1, 0) & 0xFFFF0000u);
  EXPECT_EQ(0x40100000u, out.At(0, 1) & 0xFFFF0000u);
  // By 2: (1 + 2 + 3 + 6) >> 2 = 3.
  Picture small(2, 2, {0x01, 0x02, 0x03, 0x06});
  Picture half(1, 1);
  SoftwareDownScale(small.image, &half.image, 2);
  EXPECT_EQ(3u, half.At(0, 0));
}

TEST(FilterSoftwareKernels, BrightClipRemovesOrFillsThePixelsBeyondTheThreshold) {
  const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  Picture source(3, 1, {0xFF646464, 0xFFC8C8C8, 0xFFFFFFFF});  // Y 409400, 818800, 1043970
  Picture out(3, 1, {0x01020304, 0x01020304, 0x01020304});
  // Less than 128 (T = 524288): the dark pixel filled red, the others copied.
  SoftwareBrightClip(source.image, &out.image, 2, 128.0f / 255.0f, 1, red);
  EXPECT_EQ(0xFFFF0000u, out.At(0, 0));
  EXPECT_EQ(0xFFC8C8C8u, out.At(1, 0));
  // Greater than 128 without fill: the bright ones keep what the destination held.
  Picture kept(3, 1, {0x01020304, 0x01020304, 0x01020304});
  SoftwareBrightClip(source.image, &kept.image, 5, 128.0f / 255.0f, 0, red);
  EXPECT_EQ(0xFF646464u, kept.At(0, 0));
  EXPECT_EQ(0x01020304u, kept.At(1, 0));
  EXPECT_EQ(0x01020304u, kept.At(2, 0));
  // Greater than 255 clips nothing: white is 255 x 4094, below 255 x 4096.
  Picture none(3, 1);
  SoftwareBrightClip(source.image, &none.image, 5, 1.0f, 1, red);
  EXPECT_EQ(0xFFFFFFFFu, none.At(2, 0));
}

TEST(FilterSoftwareKernels, HsbFollowsItsIntegerSteps) {
  // (200, 100, 50): lightness 125, saturation (150 << 8) / 250 = 153, hue 256 - 170 = 86.
  // Hue locked at 0 (red): (255, 0, 0) desaturated by 103 / 256 -> (203, 51, 51), then
  // scaled by 125 / 128 -> (198, 49, 49).
  ExpectRow(
      {{0x80C86432, 0x80C63131}}, [](const PixelImage& s, PixelImage* d) { SoftwareHsb(s, d, 1, 0, 0, 0); },
      "hue lock");
  // Shift 0: hue 86 -> (255, 86, 0) -> (203, 102, 51) -> (198, 99, 49).
  ExpectRow(
      {{0x80C86432, 0x80C66331}}, [](const PixelImage& s, PixelImage* d) { SoftwareHsb(s, d, 0, 0, 0, 0); },
      "no change");
  // Grey stays grey at full desaturation; brightness -1 makes black.
  ExpectRow(
      {{0xFF808080, 0xFF000000}}, [](const PixelImage& s, PixelImage* d) { SoftwareHsb(s, d, 0, 0, 0, -1.0f); },
      "dark");
}

TEST(FilterSoftwareKernels, LevelMapsTheInputRangeThroughTheGammaCurve) {
  GammaTable linear;
  ASSERT_EQ(1, UpdateGammaTable(&linear, 1.0f));
  EXPECT_EQ(0, UpdateGammaTable(&linear, 1.00005f));  // within 0.0001: kept
  GammaTable square;
  UpdateGammaTable(&square, 2.0f);
  EXPECT_EQ(127, square.entries[64]);  // sqrt(64 / 255) x 255 = 127.7
  // Full range, gamma 2: 64 -> index 64 -> 255 x 127 >> 8 = 126; 255 -> 254.
  ExpectRow(
      {{0xFF404040, 0xFF7E7E7E}, {0x10FFFFFF, 0x10FEFEFE}},
      [&](const PixelImage& s, PixelImage* d) { SoftwareLevel(s, d, 0.0f, 1.0f, 0.0f, 1.0f, square.entries); },
      "gamma 2");
  // Output range 0.2..0.6 (51..153): ((51 << 8) + 102 x 255) >> 8 = 152 at the top.
  ExpectRow(
      {{0xFF00FF00, 0xFF339833}},
      [&](const PixelImage& s, PixelImage* d) { SoftwareLevel(s, d, 0.0f, 1.0f, 0.2f, 0.6f, linear.entries); },
      "output range");
}

TEST(FilterSoftwareKernels, LevelWithAnEmptyInputRangeIsAStep) {
  GammaTable linear;
  UpdateGammaTable(&linear, 1.0f);
  const float at = 100.0f / 255.0f;
  ExpectRow(
      {{0xFF5A5A5A, 0xFF000000}, {0xFF6E6E6E, 0xFFFEFEFE}, {0x00000000, 0x00000000}},
      [&](const PixelImage& s, PixelImage* d) { SoftwareLevel(s, d, at, at, 0.0f, 1.0f, linear.entries); }, "step");
}

TEST(FilterSoftwareKernels, TwoColourSplitsAtTheThreshold) {
  const float low[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const float high[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  ExpectRow(
      {{0xFF646464, 0xFF0000FF}, {0x00C8C8C8, 0x00FFFF00}},
      [&](const PixelImage& s, PixelImage* d) { SoftwareTwoColor(s, d, 128, low, high); }, "two colour");
}

TEST(FilterSoftwareKernels, GradientMapLooksTheLuminanceUpInTheFirstRow) {
  Picture gradient(256, 2);
  for (int x = 0; x < 256; ++x) {
    gradient.Set(x, 0, 0xFF000000u | x << 16 | (255 - x) << 8);
    gradient.Set(x, 1, 0xFFFFFFFF);
  }
  // (200, 100, 50): Y >> 12 = 124.
  ExpectRow(
      {{0x10C86432, 0xFF7C8300}},
      [&](const PixelImage& s, PixelImage* d) { SoftwareGradientMap(s, d, gradient.image, 0); }, "forward");
  ExpectRow(
      {{0x10C86432, 0xFF837C00}},
      [&](const PixelImage& s, PixelImage* d) { SoftwareGradientMap(s, d, gradient.image, 1); }, "reverse");
  // A narrow gradient: entry i from x = i x 4 / 256.
  Picture four(4, 1, {0xFF000011, 0xFF000022, 0xFF000033, 0xFF000044});
  ExpectRow(
      {{0xFF808080, 0xFF000022}},  // Y >> 12 = 127 -> x = 1
      [&](const PixelImage& s, PixelImage* d) { SoftwareGradientMap(s, d, four.image, 0); }, "narrow");
}

TEST(FilterSoftwareKernels, PremultipliedAlphaScalesTheColourByAlpha) {
  ExpectRow({{0x80C86432, 0x80643219}, {0xFFFFFFFF, 0xFFFEFEFE}, {0x00FFFFFF, 0x00000000}}, SoftwarePremultipliedAlpha,
            "premultiplied");
}

struct BlendCase {
  int type;
  int ratio;  // 0..255
  uint32_t source;
  uint32_t blend;
  uint32_t expected;
};

TEST(BlendSoftwareKernels, EachTypeFollowsItsFormula) {
  const BlendCase cases[] = {
      {0, 255, 0xFF000000, 0xFFFFFFFF, 0xFFFEFEFE},   // 256 x 255 / 65536 of the way: 254
      {0, 0, 0xFF102030, 0xFFFFFFFF, 0xFF102030},     // ratio 0 leaves the source
      {0, 255, 0x80000000, 0x00FFFFFF, 0x80000000},   // a transparent blend pixel counts for nothing
      {2, 255, 0xFFC8C8C8, 0xFF646464, 0xFF4E4E4E},   // v = 78; 200 + (-122 x 65280 >> 16) = 78
      {3, 255, 0xFF323232, 0xFF646464, 0xFF000000},   // 50 - 100 -> 0
      {4, 255, 0xFF646464, 0xFFC8C8C8, 0xFFFEFEFE},   // 300 -> 255, then 254 of the way
      {5, 255, 0xFF808080, 0xFF808080, 0xFFBFBFBF},   // 255 - (127 x 127 >> 8) = 192 -> 191
      {6, 255, 0xFF404040, 0xFF808080, 0xFF404040},   // p < 128: 128 x 64 / 128 = 64
      {6, 255, 0xFFC0C0C0, 0xFF808080, 0xFFC0C0C0},   // p >= 128: ((64 x 128 + 256 x 192) 2 >> 8) - 255 = 193
      {7, 255, 0xFF404040, 0xFF808080, 0xFF808080},   // 256 x 64 / 127 = 129 -> 64 + 64
      {7, 255, 0xFF404040, 0xFFFFFFFF, 0xFFFEFEFE},   // q = 255 -> 255
      {8, 255, 0xFF000000, 0xFF000000, 0xFF000000},   // m = -255 x 256 -> 0
      {8, 255, 0xFFC0C0C0, 0xFFC0C0C0, 0xFFACACAC},   // m = -63 x 256 / 193 = -83 -> 172
      {9, 255, 0xFF204060, 0xFF603020, 0xFF203020},   // the smaller
      {10, 255, 0xFF204060, 0xFF603020, 0xFF5F4060},  // the larger, 255 / 256 of the way
      {11, 255, 0xFF404040, 0xFF404040, 0xFF202020},  // q < 128: e = 2 (1 - 64 / 255); (64 / 255)^1.498 x 255 = 32.2
      {12, 255, 0xFF404040, 0xFFC0C0C0, 0xFFA0A0A0},  // q >= 128: ((192 x 192 + 256 x 64) 2 >> 8) - 255 = 161
      {13, 255, 0xFF404040, 0xFF404040, 0xFF5F5F5F},  // ((64 x 64 + 128 x 64) 2 >> 8) = 96 -> 95
      {14, 255, 0x00000000, 0xFF123456, 0xFF123456},  // empty source: the blend colour, alpha b = 255
      {15, 255, 0xFF646464, 0xFF646464, 0xFFC8C8C8},  // (100 x 255 + 255 x 100) / 255 = 200
      {16, 255, 0xC8102030, 0x64FFFFFF, 0x4E102030},  // alpha 200 + ((78 - 200) x 256 x 255 >> 16) = 78
  };
  for (const BlendCase& c : cases) {
    Picture source(1, 1, {c.source});
    Picture blend(1, 1, {c.blend});
    Picture out(1, 1, {0x11111111});
    SoftwareBlendBasic(source.image, blend.image, &out.image, c.type, c.ratio / 255.0f);
    EXPECT_EQ(c.expected, out.At(0, 0)) << "type " << c.type << std::hex << " " << c.source << " over " << c.blend;
  }
}

TEST(BlendSoftwareKernels, AlphaChannelTypesWriteNothingWhereTheCombinedAlphaIsZero) {
  for (int type : {14, 15}) {
    Picture source(1, 1, {0x00FFFFFF});
    Picture blend(1, 1, {0x00123456});
    Picture out(1, 1, {0x11223344});
    SoftwareBlendBasic(source.image, blend.image, &out.image, type, 1.0f);
    EXPECT_EQ(0x11223344u, out.At(0, 0)) << type;
  }
}

TEST(BlendSoftwareKernels, RgbaMixTakesEachChannelFromItsSelector) {
  Picture source(1, 1, {0x44112233});  // A 44, R 11, G 22, B 33
  Picture blend(1, 1, {0x88556677});
  Picture out(1, 1);
  const int selectors[4] = {6, 0, 7, 1};  // blend B, source R, blend A, source G
  SoftwareRgbaMix(source.image, blend.image, &out.image, selectors);
  EXPECT_EQ(0x22771188u, out.At(0, 0));
}

}  // namespace
