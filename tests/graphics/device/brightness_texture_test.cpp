#include "engine/graphics/device/brightness_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::Direct3DRecorder;

struct ScaleCase {
  int r, g, b;
  int outR, outG, outB;
};

TEST(ScaleRgbToFullBrightnessTest, LiftsTheLargestChannelTo255KeepingTheHue) {
  const ScaleCase cases[] = {
      {200, 100, 0, 255, 127, 0},                                // the middle channel truncates
      {0, 100, 200, 0, 127, 255},                                // the same with the channels the other way round
      {10, 20, 40, 64, 128, 255},                                // each scaled by about 255 / 40
      {40, 10, 20, 255, 64, 128},     {0, 0, 0, 255, 255, 255},  // black has no hue: white
      {100, 100, 100, 255, 255, 255},                            // grey likewise
      {200, 200, 0, 255, 255, 0},                                // two largest both reach 255
      {200, 0, 0, 255, 0, 0},                                    // two smallest both stay 0
      {300, 0, 0, 255, 0, 0},                                    // above 255 reads as 255
      {-5, 0, 128, 0, 0, 255},                                   // below 0 reads as 0
      {255, 254, 253, 255, 254, 253},                            // already at full brightness: unchanged
      {100, 50, 25, 255, 128, 64},                               // each channel x 255 / 100, truncated
  };
  for (const ScaleCase& c : cases) {
    int r = -1, g = -1, b = -1;
    ScaleRgbToFullBrightness(c.r, c.g, c.b, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{c.outR, c.outG, c.outB}), (std::array<int, 3>{r, g, b}))
        << c.r << "," << c.g << "," << c.b;
  }
}

TEST(BrightnessSliceTest, TexelsAreTheFullBrightnessOfTwiceTheirCoordinates) {
  const int pitch = 128 * 4 + 16;  // a pitch wider than the row: the padding stays
  std::vector<unsigned char> slice(pitch * 128, 0xEE);
  FillBrightnessSlice(slice.data(), pitch, 0);
  const unsigned char* texel = &slice[50 * pitch + 100 * 4];  // x 100, y 50: (200, 100, 0)
  EXPECT_EQ((std::array<int, 4>{0, 127, 255, 255}), (std::array<int, 4>{texel[0], texel[1], texel[2], texel[3]}));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const unsigned char* dark = &slice[y * pitch + x * 4];
      EXPECT_EQ(0xFFFFFFFFu, static_cast<unsigned>(dark[0] | dark[1] << 8 | dark[2] << 16 | dark[3] << 24));
    }
  }
  const unsigned char* edge = &slice[0 * pitch + 8 * 4];  // x 8 is outside the white corner: pure red
  EXPECT_EQ((std::array<int, 3>{0, 0, 255}), (std::array<int, 3>{edge[0], edge[1], edge[2]}));
  for (int y = 0; y < 128; ++y) EXPECT_EQ(0xEE, slice[y * pitch + 128 * 4 + 3]) << "row " << y;
}

TEST(BrightnessSliceTest, TheWhiteCornerNeedsAllThreeCoordinatesSmall) {
  std::vector<unsigned char> slice(128 * 4 * 128);
  FillBrightnessSlice(slice.data(), 128 * 4, 8);  // z 8: blue 16, nothing white
  const unsigned char* texel = &slice[0];
  EXPECT_EQ((std::array<int, 3>{255, 0, 0}), (std::array<int, 3>{texel[0], texel[1], texel[2]}));
}

class BrightnessTextureTest : public ::testing::Test {
 protected:
  void SetUp() override { recorder_.GiveDevice(); }
  Direct3DRecorder recorder_;
};

TEST_F(BrightnessTextureTest, IsFilledInSystemMemoryAndCopiedToTheDevice) {
  ASSERT_EQ(0, CreateBrightnessVolumeTexture());
  ASSERT_NE(nullptr, Graphics().direct3d.brightnessTexture);
  const std::string kept = recorder_.NameOf(Graphics().direct3d.brightnessTexture);
  const int made = recorder_.IndexOf("createVolumeTexture(128,128,128,1,0,22,0,&)");
  const int source = recorder_.IndexOf("createVolumeTexture(128,128,128,1,0,22,2,&)");
  ASSERT_GE(made, 0);
  EXPECT_GT(source, made);
  EXPECT_EQ(1, recorder_.CountPrefix("updateTexture("));
  // Only the device's texture is left; the source was released after the copy.
  const std::vector<std::string> live = recorder_.Live();
  EXPECT_EQ(4u, live.size());  // with the d3d object, the device and its back buffer
  EXPECT_NE(live.end(), std::find(live.begin(), live.end(), kept));
  // Slice 0, row 50, column 100 of the source.
  const unsigned char* texel = &recorder_.lockMemory[50 * 128 * 4 + 100 * 4];
  EXPECT_EQ((std::array<int, 4>{0, 127, 255, 255}), (std::array<int, 4>{texel[0], texel[1], texel[2], texel[3]}));
  // Slice 127: blue 254.
  const unsigned char* deep = &recorder_.lockMemory[127 * 128 * 128 * 4 + 127 * 4];
  EXPECT_EQ(255, deep[0]);
}

TEST_F(BrightnessTextureTest, AFailureKeepsNothing) {
  recorder_.scripted["createVolumeTexture"] = {0, -1};
  EXPECT_EQ(-1, CreateBrightnessVolumeTexture());
  EXPECT_EQ(nullptr, Graphics().direct3d.brightnessTexture);
  EXPECT_EQ(3u, recorder_.Live().size());  // the device's three, no texture

  recorder_.scripted["volumeTextureLockBox"] = {-1};
  EXPECT_EQ(-1, CreateBrightnessVolumeTexture());
  EXPECT_EQ(3u, recorder_.Live().size());
}

}  // namespace
