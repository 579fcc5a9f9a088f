#include "engine/graphics/model_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/image_load.h"
#include "engine/media/image/image_loader.h"
#include "graphics_start_fixture.h"
#include "image_test_support.h"

namespace {

using graphics_test::GraphicsStartFixture;
using graphics_test::Pixels;
using graphics_test::PixelsOf;
using graphics_test::ReadImage;

class ModelSystemTest : public GraphicsStartFixture {
 protected:
  void TearDown() override {
    EndModelSystem();
    GraphicsStartFixture::TearDown();
  }
  static Pixels Decode(const uint8_t* data, int size) {
    PixelImage picture = {};
    if (LoadPixelImage(nullptr, data, static_cast<size_t>(size), 1, &picture, 0) != 0) return Pixels{};
    Pixels p = PixelsOf(picture);
    ReleasePixelImage(&picture);
    return p;
  }
};

TEST_F(ModelSystemTest, TheCarriedTexturesAreRunLengthTgasOfTheirSizesAndPixels) {
  int size = 0;
  const uint8_t* white = WhiteModelTextureTga(&size);
  EXPECT_EQ(84, size);
  EXPECT_EQ(10, white[2]);  // run-length-coded true colour
  Pixels p = Decode(white, size);
  ASSERT_EQ(8, p.width);
  ASSERT_EQ(8, p.height);
  for (uint32_t v : p.argb) EXPECT_EQ(0xFFFFFFFFu, v);

  const uint8_t* ramp = StepRampModelTextureTga(&size);
  EXPECT_EQ(172, size);
  EXPECT_EQ(10, ramp[2]);
  p = Decode(ramp, size);
  ASSERT_EQ(256, p.width);
  ASSERT_EQ(8, p.height);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 256; ++x) {
      const uint32_t grey = static_cast<uint32_t>(x / 64 * 85);
      ASSERT_EQ(grey * 0x010101u, p.rgb(x, y)) << x << "," << y;
    }
  }
}

TEST_F(ModelSystemTest, TheTypesAndTheSineTableLiveBetweenStartAndEndOnTheHardwarePathOnly) {
  Start();
  EXPECT_EQ(-1, RestoreModelTextures());
  EXPECT_EQ(-1, CreateAllModelBuffers());
  ASSERT_EQ(0, InitModelSystem());
  ASSERT_NE(nullptr, GetHandleTypeRecord(kHandleTypeModelBase));
  ASSERT_NE(nullptr, GetHandleTypeRecord(kHandleTypeModel));
  EXPECT_EQ(kModelBaseRecordSize, GetHandleTypeRecord(kHandleTypeModelBase)->recordSize);
  EXPECT_EQ(kModelRecordSize, GetHandleTypeRecord(kHandleTypeModel)->recordSize);
  const float* sine = GetSineTable();
  ASSERT_NE(nullptr, sine);
  for (int i : {0, 1, 8192, 16384, 21845, 32768, 49152, 65535}) {
    EXPECT_NEAR(std::sin(2.0 * 3.14159265358979 * i / 65536.0), sine[i], 1e-6) << i;
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(-1, GetDefaultModelTexture(i));
  // Over the empty tables: no image is made for a default texture that never was.
  const int images = GetHandleTypeRecord(kHandleTypeImage)->liveCount;
  EXPECT_EQ(0, RestoreModelTextures());
  EXPECT_EQ(images, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
  EXPECT_EQ(0, CreateAllModelBuffers());
  EXPECT_EQ(0, DeleteAllModels());
  EXPECT_EQ(0, DeleteAllModelBases());
  ASSERT_EQ(0, EndModelSystem());
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeModelBase));
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeModel));
  EXPECT_EQ(nullptr, GetSineTable());
  TerminateGraphics();
  SetEngineStarted(0);

  EnableHardwareRendering(0);
  Start();
  ASSERT_EQ(0, InitModelSystem());
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeModelBase));
  EXPECT_EQ(nullptr, GetSineTable());
}

TEST_F(ModelSystemTest, TheGreyRampFillsAnImageOfItsSizeColumnByColumn) {
  StoreScreenMode(64, 48, 32, 0);
  EnableHardwareRendering(0);
  Start();
  const int image = CreateBlankImage(256, 8, 0);
  ASSERT_GE(image, 0);
  EXPECT_EQ(image, MakeGreyRampPixelImage(image));
  const Pixels p = ReadImage(image);
  ASSERT_EQ(256, p.width);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 256; ++x) ASSERT_EQ(static_cast<uint32_t>(x) * 0x010101u, p.rgb(x, y)) << x << "," << y;
  }
  const int other = CreateBlankImage(255, 8, 0);
  EXPECT_EQ(-1, MakeGreyRampPixelImage(other));
  EXPECT_EQ(-1, MakeGreyRampPixelImage(-1));
}

}  // namespace
