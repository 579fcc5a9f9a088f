// The DrawImage family on the software path, read back from the screen: where each kind
// of draw puts which pixels, what the draw area cuts away, and what is refused.
#include "engine/graphics/draw2d/draw_image.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadScreen;

const uint32_t kGrey = 0x404040;

// Texel (x, y) of the test images: a colour that names its position.
uint32_t Texel(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(0x80 + x) << 16 | (0x80 + y) << 8 | 0x11; }

class DrawImageSoftwareTest : public graphics_test::SoftwareImageFixture {
 protected:
  void SetUp() override {
    SoftwareImageFixture::SetUp();
    PaintScreen(kGrey);
  }
  int MakeImage(int width, int height, std::function<uint32_t(int, int)> color = Texel) {
    PixelImage picture = MakePicture(width, height, color, false);
    const int image = ImageFromPicture(picture);
    ReleasePixelImage(&picture);
    return image;
  }
  // Checks every screen pixel: expected(x, y) gives the colour, or -1 for the background.
  void ExpectScreen(const std::function<int64_t(int, int)>& expected) {
    const Pixels screen = ReadScreen(0, 0, 64, 48);
    ASSERT_EQ(64, screen.width);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const int64_t want = expected(x, y);
        const uint32_t rgb = want < 0 ? kGrey : static_cast<uint32_t>(want) & 0xFFFFFF;
        ASSERT_EQ(graphics_test::Hex(rgb), graphics_test::Hex(screen.rgb(x, y))) << "at " << x << "," << y;
      }
    }
  }
};

// The same as a value of the expected-screen functions.
int64_t At(int x, int y) { return static_cast<int64_t>(Texel(x, y)); }

bool In(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

TEST_F(DrawImageSoftwareTest, AWholeImageLandsWithItsTopLeftCornerAtThePoint) {
  const int image = MakeImage(10, 6);
  EXPECT_EQ(0, DrawImage(3, 4, image, 0));
  ExpectScreen([](int x, int y) -> int64_t { return In(x, y, 3, 4, 13, 10) ? At(x - 3, y - 4) : -1; });
}

TEST_F(DrawImageSoftwareTest, TheDrawAreaCutsEveryDraw) {
  const int image = MakeImage(20, 20);
  ASSERT_EQ(0, SetClipRect(10, 5, 25, 30));
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  EXPECT_EQ(0, DrawImageStretched(40, 0, 60, 20, image, 0));  // wholly outside
  ExpectScreen([](int x, int y) -> int64_t { return In(x, y, 10, 5, 20, 20) ? At(x, y) : -1; });
}

TEST_F(DrawImageSoftwareTest, APartOfASpriteRowLandsAtThePointAndTheDrawAreaIsKept) {
  // Four 8 x 8 frames side by side, each its own colour.
  const int sheet =
      MakeImage(32, 8, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(0x30 + 0x30 * (x / 8)) << 16; });
  ASSERT_EQ(0, SetClipRect(2, 2, 60, 40));
  EXPECT_EQ(0, DrawImagePart(10, 10, 8, 0, 8, 8, sheet, 1, 0));
  ExpectScreen([](int x, int y) -> int64_t { return In(x, y, 10, 10, 18, 18) ? 0x600000 : -1; });
  int area[4];
  GetDrawArea(area);
  EXPECT_EQ(2, area[0]);
  EXPECT_EQ(60, area[2]);
  EXPECT_EQ(60, GetMemImageDrawState().drawArea[2]);
  // Also when the draw is refused.
  EXPECT_EQ(-1, DrawImagePart(10, 10, 8, 0, 8, 8, sheet + 1, 1, 0));
  EXPECT_EQ(-1, DrawImagePart(10, 10, 8, 0, 0, 8, sheet, 1, 0));
  GetDrawArea(area);
  EXPECT_EQ(40, area[3]);
  EXPECT_EQ(40, GetMemImageDrawState().drawArea[3]);
}

TEST_F(DrawImageSoftwareTest, AMirroredPartShowsTheSameTexelsTheOtherWayRound) {
  const int image = MakeImage(16, 8);
  EXPECT_EQ(0, DrawImagePart(20, 10, 4, 2, 6, 5, image, 0, 1));
  ExpectScreen([](int x, int y) -> int64_t { return In(x, y, 20, 10, 26, 15) ? At(4 + (25 - x), 2 + (y - 10)) : -1; });
}

TEST_F(DrawImageSoftwareTest, ReversedCornersMirrorAndTurn) {
  const int image = MakeImage(8, 6);
  EXPECT_EQ(0, DrawImageStretched(8, 0, 0, 6, image, 0));      // left-right
  EXPECT_EQ(0, DrawImageStretched(20, 16, 12, 10, image, 0));  // both: turned by 180 degrees
  EXPECT_EQ(0, DrawImageMirrored(30, 30, image, 0));
  ExpectScreen([](int x, int y) -> int64_t {
    if (In(x, y, 0, 0, 8, 6)) return At(7 - x, y);
    if (In(x, y, 12, 10, 20, 16)) return At(19 - x, 15 - y);
    if (In(x, y, 30, 30, 38, 36)) return At(37 - x, y - 30);
    return -1;
  });
}

TEST_F(DrawImageSoftwareTest, APartStretchedScalesTheSourceOntoTheDestinationAndCutsTheRest) {
  const int image = MakeImage(32, 32);
  EXPECT_EQ(0, DrawImagePartStretched(10, 10, 42, 42, 8, 4, 16, 16, image, 0));
  ExpectScreen(
      [](int x, int y) -> int64_t { return In(x, y, 10, 10, 42, 42) ? At(8 + (x - 10) / 2, 4 + (y - 10) / 2) : -1; });
}

TEST_F(DrawImageSoftwareTest, APartStretchedWithFloatCornersGoesThroughASubImage) {
  const int image = MakeImage(32, 32);
  const int liveBefore = GetHandleTypeRecord(kHandleTypeImage)->liveCount;
  EXPECT_EQ(0, DrawImagePartStretchedF(10.7f, 10.2f, 26.9f, 18.5f, 8, 4, 16, 8, image, 0));
  EXPECT_EQ(liveBefore, GetHandleTypeRecord(kHandleTypeImage)->liveCount) << "the sub image is deleted";
  ExpectScreen([](int x, int y) -> int64_t { return In(x, y, 10, 10, 26, 18) ? At(8 + x - 10, 4 + y - 10) : -1; });
  // Refused like every other draw: a bad size, an invalid or a loading image.
  EXPECT_EQ(-1, DrawImagePartStretchedF(0, 0, 8, 8, 0, 0, 0, 8, image, 0));
  EXPECT_EQ(-1, DrawImagePartStretchedF(0, 0, 8, 8, 0, 0, 8, 8, image + 1, 0));
  ASSERT_EQ(0, HandleBeginAsyncLoad(image, 0));
  EXPECT_EQ(-1, DrawImagePartStretchedF(0, 0, 8, 8, 0, 0, 8, 8, image, 0));
  HandleEndAsyncLoad(image);
  // And a draw that the gate passes without drawing gives its own 0.
  SetClipRect(5, 5, 5, 5);
  EXPECT_EQ(0, DrawImagePartStretchedF(0, 0, 8, 8, 0, 0, 8, 8, image, 0));
}

TEST_F(DrawImageSoftwareTest, TheTintMultipliesEveryDrawnPixel) {
  const int image = MakeImage(4, 4, [](int, int) { return 0xFFC8A064u; });
  SetDrawTint(255, 128, 0);
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  const uint32_t pixel = ReadScreen(0, 0, 1, 1).rgb(0, 0);
  EXPECT_EQ(0xC8u, pixel >> 16);
  EXPECT_NEAR(0xA0 * 128 / 255, static_cast<int>((pixel >> 8) & 0xFF), 1);
  EXPECT_EQ(0u, pixel & 0xFF);
}

TEST_F(DrawImageSoftwareTest, BlackIsTheColourKeyOfOpaquePictures) {
  const int image = MakeImage(8, 8, [](int x, int) { return x < 4 ? 0xFF000000u : 0xFFFFFFFFu; });
  EXPECT_EQ(0, DrawImage(0, 0, image, 1));
  EXPECT_EQ(0, DrawImage(0, 10, image, 0));
  ExpectScreen([](int x, int y) -> int64_t {
    if (In(x, y, 0, 0, 8, 8)) return x < 4 ? -1 : 0xFFFFFF;
    if (In(x, y, 0, 10, 8, 18)) return x < 4 ? 0x000000 : 0xFFFFFF;
    return -1;
  });
}

TEST_F(DrawImageSoftwareTest, TheBlendModesTheSoftwarePathKnowsDrawByTheirRules) {
  // Source (200, 100, 50) over the grey (64, 64, 64) background, strength 128 (a = 0.5).
  const int image = MakeImage(4, 4, [](int, int) { return 0xFFC86432u; });
  struct Case {
    int mode;
    int expected[3];  // -1: the background stays
  };
  const Case cases[] = {
      {0, {200, 100, 50}},  {1, {132, 82, 57}},  // s a + d (1 - a)
      {2, {164, 114, 89}},                       // d + s a
      {3, {0, 14, 39}},                          // d - s a
      {4, {50, 25, 12}},                         // d s
      {10, {59, 109, 134}},                      // (1 - s) a + d (1 - a)
      {11, {57, 44, 38}},                        // d (s a + 1 - a)
      {5, {-1, -1, -1}},                         // unknown to the software path: nothing drawn
      {14, {-1, -1, -1}},
  };
  int x = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(0, SelectBlendMode(c.mode, 128));
    ASSERT_EQ(0, DrawImage(x, 0, image, 0)) << c.mode;
    const uint32_t pixel = ReadScreen(x, 0, x + 1, 1).rgb(0, 0);
    for (int channel = 0; channel < 3; ++channel) {
      const int got = static_cast<int>((pixel >> (16 - 8 * channel)) & 0xFF);
      const int want = c.expected[channel] < 0 ? 64 : c.expected[channel];
      EXPECT_NEAR(want, got, 2) << "mode " << c.mode << " channel " << channel;
    }
    x += 5;
  }
}

TEST_F(DrawImageSoftwareTest, ABlendSourceSmallerThanTheImageRefusesTheDraw) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.blendImage = 1;
  PixelImage rule = graphics_test::SolidPicture(8, 8, 0xFFFFFFFFu);
  const int small = ImageFromPicture(rule, params);
  ReleasePixelImage(&rule);
  const int image = MakeImage(16, 16);
  ASSERT_EQ(0, SelectBlendSourceImage(small, 128, 1));
  EXPECT_EQ(0, BlendImageCoversImage(small, image));
  EXPECT_EQ(-1, DrawImage(0, 0, image, 0));
  EXPECT_EQ(-1, DrawImageStretched(0, 0, 4, 4, image, 0));
  const int cell = CreateSubImage(0, 0, 8, 8, image);
  EXPECT_EQ(1, BlendImageCoversImage(small, cell));
  EXPECT_EQ(0, DrawImage(0, 0, cell, 0));
  EXPECT_EQ(0, SelectBlendSourceImage(-1, 0, 0));
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  EXPECT_EQ(-1, SelectBlendSourceImage(image + 1, 0, 0));
}

TEST_F(DrawImageSoftwareTest, FourPointsTakeTheImagesCornersInTheirOrder) {
  const int image = MakeImage(8, 8);
  // Points: top-left, top-right, bottom-right, bottom-left. Onto its own rectangle the
  // image lands as a plain draw would put it.
  EXPECT_EQ(0, DrawImageQuadF(10, 10, 18, 10, 18, 18, 10, 18, image, 0));
  // Upside down: the image's top row goes to the bottom edge, its left column stays left.
  EXPECT_EQ(0, DrawImageQuadF(30, 18, 38, 18, 38, 10, 30, 10, image, 0));
  const Pixels plain = ReadScreen(10, 10, 18, 18);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Texel(x, y) & 0xFFFFFF, plain.rgb(x, y)) << x << "," << y;
  }
  const Pixels turned = ReadScreen(30, 10, 38, 18);
  EXPECT_EQ(Texel(0, 1) & 0xFFFFFF, turned.rgb(0, 7));
  EXPECT_EQ(Texel(0, 7) & 0xFFFFFF, turned.rgb(0, 1));
  EXPECT_EQ(Texel(5, 4) & 0xFFFFFF, turned.rgb(5, 4));
}

TEST_F(DrawImageSoftwareTest, ClearingTheScreenGivesBlackWithoutTheDrawState) {
  SelectBlendMode(2, 255);
  SetDrawTint(0, 0, 0);
  SetClipRect(0, 0, 8, 8);
  const int rect[4] = {10, 10, 20, 14};
  EXPECT_EQ(0, ClearRenderScreen(rect));
  ExpectScreen([](int x, int y) -> int64_t { return In(x, y, 10, 10, 20, 14) ? 0 : -1; });
  const int leftOff[4] = {-1, 10, 20, 14};
  EXPECT_EQ(0, ClearRenderScreen(leftOff));
  ExpectScreen([](int, int) -> int64_t { return 0; });
}

TEST_F(DrawImageSoftwareTest, FillingAnImageCoversAllOfItWhateverTheScreensDrawArea) {
  const int image = MakeImage(16, 16);
  SetClipRect(0, 0, 4, 4);
  EXPECT_EQ(0, FillImage(image, 300, 0, 99, 255, 0));
  const Pixels read = graphics_test::ReadImage(image);
  for (uint32_t pixel : read.argb) ASSERT_EQ(0xFF0063u, pixel & 0xFFFFFF);
  EXPECT_EQ(-1, FillImage(image + 1, 0, 0, 0, 0, 0));
}

TEST_F(DrawImageSoftwareTest, UserPolygonsAreNotDrawnOnTheSoftwarePath) {
  const int image = MakeImage(4, 4);
  ScreenTexturedVertex v[4] = {};
  EXPECT_EQ(0, DrawVertexPolygons(v, 4, 5, image, 0));
  EXPECT_EQ(0, DrawVertexPolygons(v, 4, 5, kScreenNone, 0));
  EXPECT_EQ(-1, DrawVertexPolygons(v, 4, 5, image + 1, 0));
  ExpectScreen([](int, int) -> int64_t { return -1; });
}

TEST_F(DrawImageSoftwareTest, NothingIsDrawnBeforeTheLibraryHasStarted) {
  const int image = MakeImage(4, 4);
  SetEngineStarted(0);
  EXPECT_EQ(-1, DrawImage(0, 0, image, 0));
  SetEngineStarted(1);
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
}

}  // namespace
