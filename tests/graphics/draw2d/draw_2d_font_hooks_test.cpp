// What the fonts get of graphics through their hooks, on the software path: a glyph cache
// image made, written a cell at a time, drawn a cell at a time tinted; the tint and blend
// source of the moment survive a text draw.
#include "engine/graphics/draw2d/draw_2d_font_hooks.h"

#include <gtest/gtest.h>

#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/media/font/font_graphics.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::Pixels;
using graphics_test::ReadImage;
using graphics_test::ReadScreen;

class FontHooksTest : public graphics_test::SoftwareImageFixture {
 protected:
  const FontGraphicsHooks& Hooks() const { return GetFontGraphicsHooks(); }
};

TEST_F(FontHooksTest, TheStartedGraphicsServeTheFontsAndTheEndUnbindsThem) {
  EXPECT_EQ(1, Hooks().isStarted());
  EXPECT_EQ(0, Hooks().isHardwarePath());
  EXPECT_EQ(0, Hooks().isDrawingSuspended());
  SetClipRect(1, 2, 30, 40);
  int area[4];
  Hooks().getDrawArea(area);
  EXPECT_EQ(30, area[2]);
  EXPECT_EQ(0xFF102030u, Hooks().makeScreenColor(0x10, 0x20, 0x30));
  EndImageSystem();
  EXPECT_EQ(0, GetFontGraphicsHooks().isStarted());
  StartWith(64, 48, 32);
}

TEST_F(FontHooksTest, AGlyphCacheIsWrittenAndDrawnACellAtATime) {
  int lost = -1;
  int image = -1;
  int edge = -1;
  ASSERT_EQ(0, Hooks().createCacheTexture(16, 8, 1, 32, 1, 0, &lost, &image, &edge));
  EXPECT_EQ(0, lost);
  int w = 0;
  int h = 0;
  GetImageSize(image, &w, &h);
  EXPECT_EQ(32, w) << "two cache widths with the edge half";
  GetImageSize(edge, &w, &h);
  EXPECT_EQ(16, w);
  EXPECT_EQ(0x00FFFFFFu, ReadImage(image).at(20, 5)) << "white at alpha 0";

  // A cell written at (4, 2) of the image from (1, 1)-(5, 4) of a picture.
  PixelImage cell = graphics_test::SolidPicture(8, 8, 0xFFFFFFFFu, true);
  const int rect[4] = {1, 1, 5, 4};
  ASSERT_EQ(0, Hooks().writeCell(&cell, rect, 4, 2, image, 0));
  const Pixels read = ReadImage(image);
  EXPECT_EQ(0xFFFFFFFFu, read.at(4, 2));
  EXPECT_EQ(0xFFFFFFFFu, read.at(7, 4));
  EXPECT_EQ(0x00FFFFFFu, read.at(8, 4));
  EXPECT_EQ(0x00FFFFFFu, read.at(4, 5));

  // Drawn tinted green without the blend source in force; both come back afterwards.
  PaintScreen(0x000000);
  SetDrawTint(10, 20, 30);
  ImageCreateParams params = DefaultImageCreateParams();
  params.blendImage = 1;
  const int rule = graphics_test::BlankImage(64, 48, params);
  ASSERT_EQ(0, SelectBlendSourceImage(rule, 7, 9));
  ASSERT_EQ(0, Hooks().drawCellTinted(image, 10, 10, 4, 2, 4, 3, 0xFF00FF00u));
  const Pixels screen = ReadScreen(0, 0, 20, 20);
  EXPECT_EQ(0x00FF00u, screen.rgb(10, 10));
  EXPECT_EQ(0x00FF00u, screen.rgb(13, 12));
  EXPECT_EQ(0u, screen.rgb(14, 12));
  EXPECT_EQ(0x0A141Eu, GetDrawTintColor());
  EXPECT_EQ(rule, Graphics().draw.blendSourceImage);
  EXPECT_EQ(9, Graphics().draw.blendSourceParameters[1]);
  EXPECT_NE(nullptr, CurrentBlendImage());

  // The cache's owner learns when the image goes.
  EXPECT_EQ(0, Hooks().deleteImage(image));
  EXPECT_EQ(1, lost);
  ReleasePixelImage(&cell);
}

TEST_F(FontHooksTest, AQuadOfTextIsCutToItsClipAndTheAreaComesBack) {
  PaintScreen(0x000000);
  PixelImage white = graphics_test::SolidPicture(8, 8, 0xFFFFFFFFu);
  const int image = graphics_test::ImageFromPicture(white);
  const float corners[8] = {0, 0, 8, 0, 8, 8, 0, 8};
  const int clip[4] = {2, 0, 6, 8};
  ASSERT_EQ(0, Hooks().drawImageQuadTinted(image, corners, clip, 0xFFFF0000u));
  const Pixels screen = ReadScreen(0, 0, 8, 8);
  EXPECT_EQ(0u, screen.rgb(1, 3));
  EXPECT_EQ(0xFF0000u, screen.rgb(2, 3));
  EXPECT_EQ(0xFF0000u, screen.rgb(5, 3));
  EXPECT_EQ(0u, screen.rgb(6, 3));
  int area[4];
  GetDrawArea(area);
  EXPECT_EQ(0, area[0]);
  EXPECT_EQ(64, area[2]);
  EXPECT_EQ(0xFFFFFFu, GetDrawTintColor());
  ReleasePixelImage(&white);
}

}  // namespace
