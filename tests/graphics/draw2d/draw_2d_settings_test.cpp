// The 2D draw settings: clamps, no-op setters, the draw area, screen colours, and the
// software renderer's draw state following every change.
#include "engine/graphics/draw2d/draw_2d_settings.h"

#include <gtest/gtest.h>

#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "tests/graphics/image_test_support.h"

namespace {

class Draw2DSettingsTest : public graphics_test::SoftwareImageFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    StartWith(640, 480, 32);
  }
  static std::vector<int> Area() {
    int rect[4];
    GetDrawArea(rect);
    return std::vector<int>(rect, rect + 4);
  }
  static std::vector<int> SoftwareArea() {
    const MemImageDrawState& state = GetMemImageDrawState();
    return std::vector<int>(state.drawArea, state.drawArea + 4);
  }
};

TEST_F(Draw2DSettingsTest, TheDrawAreaIsOrderedAndClampedToTheScreen) {
  EXPECT_EQ((std::vector<int>{0, 0, 640, 480}), Area());
  EXPECT_EQ(0, SetClipRect(100, 80, 20, 10));
  EXPECT_EQ((std::vector<int>{20, 10, 100, 80}), Area());
  EXPECT_EQ(Area(), SoftwareArea());
  EXPECT_EQ(20.0f, Graphics().draw.drawAreaF[0]);
  EXPECT_EQ(80.0f, Graphics().draw.drawAreaF[3]);
  EXPECT_EQ(100, Graphics().draw.requestedDrawArea[0]);
  EXPECT_EQ(0, IsDrawAreaEmpty());

  EXPECT_EQ(0, SetClipRect(-5, -5, 1000, 1000));
  EXPECT_EQ((std::vector<int>{0, 0, 640, 480}), Area());
  EXPECT_EQ(-5, Graphics().draw.requestedDrawArea[0]);

  EXPECT_EQ(0, SetClipRect(50, 50, 50, 200));
  EXPECT_EQ(1, IsDrawAreaEmpty());
  EXPECT_EQ((std::vector<int>{50, 50, 50, 200}), SoftwareArea());
  EXPECT_EQ(0, SetClipRect(0, 0, 10, 10));
  EXPECT_EQ(0, IsDrawAreaEmpty());
}

TEST_F(Draw2DSettingsTest, AnEmptyDrawAreaMakesEveryDrawASuccessfulNoOp) {
  PixelImage white = graphics_test::SolidPicture(8, 8, 0xFFFFFFFFu);
  const int image = graphics_test::ImageFromPicture(white);
  ASSERT_GE(image, 0);
  PaintScreen(0x000000);
  ASSERT_EQ(0, SetClipRect(50, 50, 50, 200));
  EXPECT_EQ(0, DrawImage(50, 50, image, 0));
  EXPECT_EQ(0, DrawImageStretched(0, 0, 100, 100, image, 0));
  EXPECT_EQ(0, DrawImagePart(50, 50, 0, 0, 4, 4, image, 0, 0));
  EXPECT_EQ(0, DrawImageQuadF(0, 0, 100, 0, 100, 100, 0, 100, image, 0));
  // The empty area is looked at before the image.
  EXPECT_EQ(0, DrawImage(50, 50, image + 1, 0));
  EXPECT_EQ(0, SetClipRect(0, 0, 640, 480));
  const graphics_test::Pixels screen = graphics_test::ReadScreen(0, 0, 120, 220);
  for (uint32_t pixel : screen.argb) ASSERT_EQ(0xFF000000u, pixel);
  ReleasePixelImage(&white);
}

TEST_F(Draw2DSettingsTest, SettersClampAndHandTheirValuesToTheSoftwareRenderer) {
  EXPECT_EQ(0, SelectBlendMode(1, 300));
  int parameter = 0;
  EXPECT_EQ(1, GetBlendMode(&parameter));
  EXPECT_EQ(255, parameter);
  EXPECT_EQ(1, GetMemImageDrawState().blendMode);
  EXPECT_EQ(255, GetMemImageDrawState().blendParam);
  EXPECT_EQ(0, SelectBlendMode(2, -4));
  EXPECT_EQ(0, GetMemImageDrawState().blendParam);
  EXPECT_EQ(-1, SelectBlendMode(17, 0));
  EXPECT_EQ(-1, SelectBlendMode(-1, 0));
  EXPECT_EQ(2, GetBlendMode(nullptr));

  EXPECT_EQ(0, SetDrawTint(-20, 128, 999));
  EXPECT_EQ(0x0080FFu, GetDrawTintColor());
  EXPECT_EQ(0x0080FFu, GetMemImageDrawState().tint & 0xFFFFFF);
  EXPECT_EQ(0, SetDrawTintColor(0xAB123456u));
  EXPECT_EQ(0x123456u, GetDrawTintColor());

  EXPECT_EQ(0, SetAlphaTestMode(5, 400));
  EXPECT_EQ(5, Graphics().draw.alphaTestMode);
  EXPECT_EQ(255, Graphics().draw.alphaTestReference);
}

TEST_F(Draw2DSettingsTest, UnchangedValuesLeaveTheDeviceStateAlone) {
  SelectBlendMode(1, 100);
  Graphics().deviceState.stateChanged = 0;
  EXPECT_EQ(0, SelectBlendMode(1, 100));
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
  // Only the parameter changes: the stages stay as they are.
  EXPECT_EQ(0, SelectBlendMode(1, 50));
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
  EXPECT_EQ(0, SelectBlendMode(2, 50));
  EXPECT_EQ(1, Graphics().deviceState.stateChanged);

  // The tint dirties the state only between white and a colour.
  Graphics().deviceState.stateChanged = 0;
  SetDrawTint(255, 255, 255);
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
  SetDrawTint(200, 255, 255);
  EXPECT_EQ(1, Graphics().deviceState.stateChanged);
  Graphics().deviceState.stateChanged = 0;
  SetDrawTint(100, 20, 255);
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
  SetDrawTint(255, 255, 255);
  EXPECT_EQ(1, Graphics().deviceState.stateChanged);

  Graphics().deviceState.stateChanged = 0;
  SetSamplingMode(0);
  SetAlphaTestMode(-1, 0);
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
  SetSamplingMode(1);
  EXPECT_EQ(1, Graphics().deviceState.stateChanged);
}

TEST_F(Draw2DSettingsTest, TheDiffuseColourCarriesTheTintAndTheBlendStrength) {
  EXPECT_EQ(0xFFFFFFFFu, GetDrawDiffuseColor());
  SelectBlendMode(0, 77);
  EXPECT_EQ(0xFFFFFFFFu, GetDrawDiffuseColor()) << "no blending: the parameter is ignored";
  SelectBlendMode(1, 77);
  SetDrawTint(10, 20, 30);
  EXPECT_EQ(0x4D0A141Eu, GetDrawDiffuseColor());
  EXPECT_EQ(1, IsDrawTinted());
}

TEST_F(Draw2DSettingsTest, ScreenColoursFollowTheScreensDepth) {
  EXPECT_EQ(static_cast<int>(0xFFFF8040u), MakeScreenColor(255, 128, 64));
  EXPECT_EQ(static_cast<int>(0xFF000000u), MakeScreenColor(-3, 0, 0));
  int r = 0, g = 0, b = 0;
  SplitScreenColor(0xFF123456u, &r, &g, &b);
  EXPECT_EQ(0x12, r);
  EXPECT_EQ(0x34, g);
  EXPECT_EQ(0x56, b);

  StoreScreenMode(640, 480, 16, 0);
  EXPECT_EQ(0xF800, MakeScreenColor(255, 0, 0));
  EXPECT_EQ(0x07E0, MakeScreenColor(0, 255, 0));
  EXPECT_EQ(0xFFFF, MakeScreenColor(300, 255, 255));
  EXPECT_EQ(0x0841, MakeScreenColor(8, 8, 8));
  SplitScreenColor(0x0841, &r, &g, &b);
  EXPECT_EQ(8, r);
  EXPECT_EQ(8, g);
  EXPECT_EQ(8, b);
  SplitScreenColor(0xFFFF, &r, &g, &b);
  EXPECT_EQ(255, r);
  EXPECT_EQ(255, g);
  EXPECT_EQ(255, b);
  // Every 16-bit colour comes back as itself.
  for (int value = 0; value < 0x10000; value += 97) {
    SplitScreenColor(static_cast<uint32_t>(value), &r, &g, &b);
    ASSERT_EQ(value, MakeScreenColor(r, g, b)) << value;
  }
}

}  // namespace
