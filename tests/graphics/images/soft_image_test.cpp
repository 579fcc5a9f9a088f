#include "engine/graphics/images/soft_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/graphics/log_lines.h"

namespace {

class SoftImageTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    ASSERT_EQ(0, RegisterSoftImageType());
  }
  void TearDown() override {
    UnregisterSoftImageType();
    LogLinesFixture::TearDown();
  }
  static std::vector<uint8_t> Bytes(int handle) {
    const PixelImage* picture = GetSoftImagePicture(handle);
    return std::vector<uint8_t>(picture->pixels, picture->pixels + picture->pitch * picture->height);
  }
  static uint32_t PixelAt(int handle, int x, int y) {
    const PixelImage* picture = GetSoftImagePicture(handle);
    uint32_t value = 0;
    std::memcpy(&value, picture->pixels + y * picture->pitch + x * 4, 4);
    return value;
  }
};

TEST_F(SoftImageTest, ASoftImageIsAnXrgbPictureOfItsSize) {
  const int handle = CreateSoftImage(5, 3);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(kHandleTypeSoftImage, HandleTypeOf(handle));
  const PixelImage* picture = GetSoftImagePicture(handle);
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(5, picture->width);
  EXPECT_EQ(3, picture->height);
  EXPECT_EQ(20, picture->pitch);
  EXPECT_EQ(4, picture->format.pixelBytes);
  EXPECT_EQ(0u, picture->format.alphaMask);

  EXPECT_EQ(0, PutSoftImagePixel(handle, 4, 2, 0x12, 0x34, 0x56, 0));
  EXPECT_EQ(0xFF123456u, PixelAt(handle, 4, 2));  // alpha dropped, the spare byte set
  EXPECT_EQ(0, PutSoftImagePixel(handle, 0, 0, 255, 0, 128, 77));
  EXPECT_EQ(0xFFFF0080u, PixelAt(handle, 0, 0));
}

TEST_F(SoftImageTest, AWriteOutsideThePictureIsRefusedAndWritesNothing) {
  const int handle = CreateSoftImage(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) PutSoftImagePixel(handle, x, y, 1, 2, 3, 0);
  }
  const std::vector<uint8_t> before = Bytes(handle);
  const int outside[][2] = {{4, 0}, {-1, 0}, {0, 4}, {0, -1}, {-2147483647 - 1, 0}, {1 << 30, 1 << 30}};
  for (const auto& p : outside) EXPECT_EQ(-1, PutSoftImagePixel(handle, p[0], p[1], 9, 9, 9, 9)) << p[0] << "," << p[1];
  EXPECT_EQ(before, Bytes(handle));
}

TEST_F(SoftImageTest, BadHandlesAreRefused) {
  const int handle = CreateSoftImage(2, 2);
  EXPECT_EQ(-1, PutSoftImagePixel(-1, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(-1, PutSoftImagePixel((handle & ~(0x1F << 26)) | (kHandleTypeImage << 26), 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(0, FreeSoftImage(handle));
  EXPECT_EQ(-1, FreeSoftImage(handle));
  EXPECT_EQ(-1, PutSoftImagePixel(handle, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(nullptr, GetSoftImagePicture(handle));
  EXPECT_EQ(-1, ConvertSoftImageToImage(handle));
}

TEST_F(SoftImageTest, ASizeOfNothingIsRefused) {
  EXPECT_EQ(-1, CreateSoftImage(0, 5));
  EXPECT_EQ(-1, CreateSoftImage(5, -1));
  EXPECT_TRUE(Logged("ソフトイメージの大きさが正しくありません 0 x 5"));
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSoftImage)->liveCount);
}

TEST_F(SoftImageTest, PixelsThatCannotBeHadLeaveNoHandleBehind) {
  EXPECT_EQ(-1, CreateSoftImage(kMaxPixelImageSide + 1, 1));
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSoftImage)->liveCount);
}

TEST_F(SoftImageTest, TheTableHolds8192) {
  std::vector<int> handles;
  for (int i = 0; i < 8192; ++i) handles.push_back(CreateSoftImage(1, 1));
  EXPECT_GE(handles.back(), 0);
  EXPECT_EQ(-1, CreateSoftImage(1, 1));
  EXPECT_EQ(0, DeleteAllSoftImages());
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSoftImage)->liveCount);
  EXPECT_EQ(-1, PutSoftImagePixel(handles[5], 0, 0, 0, 0, 0, 0));
}

TEST_F(SoftImageTest, ConvertingBeforeGraphicsHasStartedFailsAndLeavesTheSoftImage) {
  const int handle = CreateSoftImage(2, 2);
  PutSoftImagePixel(handle, 1, 1, 10, 20, 30, 0);
  EXPECT_EQ(-1, ConvertSoftImageToImage(handle));
  EXPECT_TRUE(Logged("ソフトイメージからグラフィックを作成できません"));
  EXPECT_EQ(0xFF0A141Eu, PixelAt(handle, 1, 1));
}

TEST_F(SoftImageTest, TheTypeRegistersOnceAndEndsOnce) {
  EXPECT_EQ(-1, RegisterSoftImageType());
  EXPECT_EQ(0, UnregisterSoftImageType());
  EXPECT_EQ(-1, UnregisterSoftImageType());
  EXPECT_EQ(-1, CreateSoftImage(1, 1));
  EXPECT_EQ(0, RegisterSoftImageType());
}

}  // namespace
