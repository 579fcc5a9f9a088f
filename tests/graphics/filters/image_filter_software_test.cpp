// RunImageFilter and ApplyImageFilter on the software path (no device): the refusals, the
// clipping of the rectangle, the fit to the destination and what lands where.
#include "engine/graphics/filters/image_filter.h"

#include <gtest/gtest.h>

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/images/image_sub.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;

// Never black (the colour key), every pixel its own.
uint32_t Texel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(0x20 + x * 9) << 16 | (0x30 + y * 7) << 8 | 0x40;
}
uint32_t Inverted(uint32_t argb) { return argb ^ 0x00FFFFFFu; }

class ImageFilterSoftwareTest : public graphics_test::SoftwareImageFixture {
 protected:
  int Image(int width, int height, uint32_t (*color)(int, int) = Texel) {
    PixelImage picture = MakePicture(width, height, color, true);
    const int image = ImageFromPicture(picture);
    ReleasePixelImage(&picture);
    return image;
  }
  int Grey(int width, int height) {
    return Image(width, height, [](int, int) { return 0xFF808080u; });
  }
};

TEST_F(ImageFilterSoftwareTest, TypesOutOfRangeBadImagesAndEmptyRectanglesAreRefused) {
  const int image = Image(8, 8);
  const Pixels before = ReadImage(image);
  EXPECT_EQ(-1, ApplyImageFilter(image, 10));
  EXPECT_EQ(-1, ApplyImageFilter(image, -1));
  EXPECT_EQ(-1, ApplyImageFilter(12345, kFilterInvert));
  EXPECT_EQ(-1, RunImageFilter(0, image, -1, image, 0, kFilterInvert, 4, 0, 4, 8, 0, 0, 0, 0, 0));  // empty
  EXPECT_EQ(-1, RunImageFilter(0, image, -1, image, 0, kFilterInvert, 0, 5, 8, 2, 0, 0, 0, 0, 0));  // inverted
  EXPECT_EQ(-1, RunImageFilter(1, image, 12345, image, 128, 0, 0, 0, 8, 8, 0, 0, 1, 0, 0));         // no blend image
  EXPECT_EQ(-1, RunImageFilter(1, image, image, image, 128, 17, 0, 0, 8, 8, 0, 0, 1, 0, 0));        // blend type 17
  // A kernel that refuses its arguments fails the call: bright clip compares with 2 or 5.
  EXPECT_EQ(-1, ApplyImageFilter(image, kFilterBrightClip, 3, 128, 0));
  EXPECT_EQ(before.argb, ReadImage(image).argb);
}

TEST_F(ImageFilterSoftwareTest, InvertInPlaceTwiceGivesThePictureBack) {
  const int image = Image(13, 7);
  const Pixels before = ReadImage(image);
  ASSERT_EQ(0, ApplyImageFilter(image, kFilterInvert));
  const Pixels once = ReadImage(image);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) ASSERT_EQ(Inverted(before.at(x, y)), once.at(x, y)) << x << "," << y;
  }
  ASSERT_EQ(0, ApplyImageFilter(image, kFilterInvert));
  EXPECT_EQ(before.argb, ReadImage(image).argb);
}

TEST_F(ImageFilterSoftwareTest, ARectangleStartingLeftOfTheSourceLandsAsFarRight) {
  const int source = Image(8, 4);
  const int destination = Grey(16, 4);
  // x = -3..5: the three columns before the source are cut off, and the result lands
  // three pixels right of the destination place.
  ASSERT_EQ(0, RunImageFilter(0, source, -1, destination, 0, kFilterInvert, -3, 0, 5, 4, 0, 0, 0, 0, 0));
  const Pixels out = ReadImage(destination);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint32_t want = x >= 3 && x < 8 ? Inverted(Texel(x - 3, y)) : 0xFF808080u;
      ASSERT_EQ(graphics_test::Hex(want), graphics_test::Hex(out.at(x, y))) << x << "," << y;
    }
  }
}

TEST_F(ImageFilterSoftwareTest, ClippingCutsTheRectangleToBothImagesInItsOrder) {
  struct Case {
    const char* what;
    int left, top, right, bottom, dx, dy;
    int expectLeft, expectTop, expectRight, expectBottom;  // inverted destination pixels
  };
  // Source 8 x 8, destination 10 x 10.
  const Case cases[] = {
      {"above the source", 0, -2, 4, 3, 1, 1, 1, 3, 5, 6},
      {"left of the destination", 2, 0, 6, 2, -3, 0, 0, 0, 1, 2},
      {"past the source's right", 6, 0, 20, 1, 0, 0, 0, 0, 2, 1},
      {"past the destination's bottom", 0, 0, 2, 8, 0, 7, 0, 7, 2, 10},
      {"outside the source", 8, 0, 12, 4, 0, 0, 0, 0, 0, 0},
      {"outside the destination", 0, 0, 4, 4, 10, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const int source = Image(8, 8, [](int, int) { return 0xFF102030u; });
    const int destination = Grey(10, 10);
    ASSERT_EQ(0, RunImageFilter(0, source, -1, destination, 0, kFilterInvert, c.left, c.top, c.right, c.bottom, 0, 0, 0,
                                c.dx, c.dy))
        << c.what;
    const Pixels out = ReadImage(destination);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= c.expectLeft && x < c.expectRight && y >= c.expectTop && y < c.expectBottom;
        ASSERT_EQ(inside ? 0xFFEFDFCFu : 0xFF808080u, out.at(x, y)) << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(ImageFilterSoftwareTest, DownScaleByEightOfTwentyPixelsWritesTwoByTwoAndReadsNoMore) {
  const int source = Image(20, 20, [](int x, int y) { return x >= 16 || y >= 16 ? 0xFFFFFFFFu : 0xFF402010u; });
  const int destination = Grey(20, 20);
  ASSERT_EQ(0, RunImageFilter(0, source, -1, destination, 0, kFilterDownScale, 0, 0, 20, 20, 0, 0, 0, 0, 0, 8));
  const Pixels out = ReadImage(destination);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(x < 2 && y < 2 ? 0xFF402010u : 0xFF808080u, out.at(x, y)) << x << "," << y;
  }
  // Fitted to a destination that holds only part of the output: 3 x 3 from 24 x 24 at
  // (1, 1) of a 4 x 4 image.
  const int small = Grey(4, 4);
  const int big = Image(32, 32, [](int, int) { return 0xFF204060u; });
  ASSERT_EQ(0, RunImageFilter(0, big, -1, small, 0, kFilterDownScale, 0, 0, 32, 32, 0, 0, 0, 1, 1, 8));
  const Pixels fitted = ReadImage(small);
  EXPECT_EQ(0xFF808080u, fitted.at(0, 0));
  EXPECT_EQ(0xFF204060u, fitted.at(1, 1));
  EXPECT_EQ(0xFF204060u, fitted.at(3, 3));
}

TEST_F(ImageFilterSoftwareTest, ParametersReachTheKernelsScaledAsDocumented) {
  // Mono Cb = Cr = 0 through ApplyImageFilter; level with gamma 200 (2.0); HSB hue lock;
  // two colour with screen colours.
  const int image = Image(1, 1, [](int, int) { return 0x80C86432u; });
  ASSERT_EQ(0, ApplyImageFilter(image, kFilterMono, 0, 0));
  EXPECT_EQ(0x807C7C7Cu, ReadImage(image).at(0, 0));
  const int level = Image(1, 1, [](int, int) { return 0xFF404040u; });
  ASSERT_EQ(0, ApplyImageFilter(level, kFilterLevel, 0, 255, 200, 0, 255));
  EXPECT_EQ(0xFF7E7E7Eu, ReadImage(level).at(0, 0));
  const int two = Image(2, 1, [](int x, int) { return x == 0 ? 0xFF646464u : 0xFFC8C8C8u; });
  ASSERT_EQ(0, ApplyImageFilter(two, kFilterTwoColor, 128, 0x0000FF, 255, 0xFF0000, 255));
  EXPECT_EQ(0xFF0000FFu, ReadImage(two).at(0, 0));
  EXPECT_EQ(0xFFFF0000u, ReadImage(two).at(1, 0));
  // Bright clip with fill takes two more parameters.
  const int clip = Image(2, 1, [](int x, int) { return x == 0 ? 0xFF646464u : 0xFFC8C8C8u; });
  ASSERT_EQ(0, ApplyImageFilter(clip, kFilterBrightClip, 2, 128, 1, 0x00FF00, 255));
  EXPECT_EQ(0xFF00FF00u, ReadImage(clip).at(0, 0));
  EXPECT_EQ(0xFFC8C8C8u, ReadImage(clip).at(1, 0));
}

TEST_F(ImageFilterSoftwareTest, HsbBrightnessBeyondItsRangeActsAsItsEnd) {
  // Brightness -255 darkens every channel to 0; 255 lifts every channel to 255, a grey
  // that lightness 255 brings to 254. A brightness beyond either end must act as that end:
  // beyond 255 a channel passed 255, and the saturation's divisor (512 less the largest
  // and the smallest channel) reached 0 (258 on the pixel (0, 170, 0), for one). The
  // picture holds every pair of a largest and a smallest channel, (x, y, y), which is all
  // that divisor depends on, each with an alpha of its own.
  constexpr int kSide = 256;
  PixelImage picture = MakePicture(kSide, kSide, [](int x, int y) {
    return static_cast<uint32_t>((x + y) % 255 + 1) << 24 | static_cast<uint32_t>(x) << 16 | y << 8 | y;
  });
  struct Case {
    int brightness;
    uint8_t channel;  // every R, G and B afterwards
  };
  const Case cases[] = {{258, 254}, {256, 254}, {3000, 254}, {255, 254}, {-255, 0}, {-256, 0}, {-3000, 0}};
  for (int mode = 0; mode <= 1; ++mode) {
    for (const Case& c : cases) {
      const int image = ImageFromPicture(picture);
      ASSERT_GE(image, 0);
      const Pixels before = ReadImage(image);
      ASSERT_EQ(0, ApplyImageFilter(image, kFilterHsb, mode, 30, 40, c.brightness))
          << "mode " << mode << " brightness " << c.brightness;
      const Pixels after = ReadImage(image);
      int wrong = 0;
      size_t first = 0;
      for (size_t i = 0; i < after.argb.size(); ++i) {
        // Alpha is kept. Black, the colour key, came in transparent, and a transparent
        // pixel keeps no colour.
        const uint32_t alpha = before.argb[i] & 0xFF000000u;
        const uint32_t want = alpha == 0 ? 0 : alpha | c.channel * 0x010101u;
        if ((alpha == 0 ? after.argb[i] & 0xFF000000u : after.argb[i]) != want && wrong++ == 0) first = i;
      }
      EXPECT_EQ(0, wrong) << "mode " << mode << " brightness " << c.brightness << ", first at (" << first % kSide
                          << ", " << first / kSide << ")";
      DeleteHandle(image);
    }
  }
  ReleasePixelImage(&picture);
}

TEST_F(ImageFilterSoftwareTest, ASubImageIsFilteredInItsParentAndTheRestIsKept) {
  const int parent = Image(12, 12);
  const int part = CreateSubImage(4, 4, 4, 4, parent);
  ASSERT_GE(part, 0);
  ASSERT_EQ(0, ApplyImageFilter(part, kFilterInvert));
  const Pixels out = ReadImage(parent);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 4 && x < 8 && y >= 4 && y < 8;
      ASSERT_EQ(inside ? Inverted(Texel(x, y)) : Texel(x, y), out.at(x, y)) << x << "," << y;
    }
  }
}

TEST_F(ImageFilterSoftwareTest, BlendFiltersReadTheBlendImageAtItsPlace) {
  const int source = Image(4, 4, [](int, int) { return 0xFF000000u | 0x010101u; });
  const int blend = Image(8, 4, [](int x, int) { return x < 4 ? 0xFF404040u : 0xFFFFFFFFu; });
  const int destination = Grey(4, 4);
  // Normal at ratio 255 from (4, 0) of the blend image: 1 + (254 x 255 / 256) = 254.
  ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 255, 0, 0, 0, 4, 4, 4, 0, 1, 0, 0));
  EXPECT_EQ(0xFFFEFEFEu, ReadImage(destination).at(2, 2));
  // RGBA mix: red from the blend's red, the rest from the source.
  ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 0, 1, 0, 0, 4, 4, 0, 0, 1, 0, 0, 4, 1, 2, 3));
  EXPECT_EQ(0xFF400101u, ReadImage(destination).at(1, 1));
  // A selector beyond 7 is refused.
  EXPECT_EQ(-1, RunImageFilter(1, source, blend, destination, 0, 1, 0, 0, 4, 4, 0, 0, 1, 0, 0, 8, 1, 2, 3));
}

}  // namespace
