#include "engine/media/image/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/core/core_test_support.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::PixelAt;
using fixtures::Rgba;
using fixtures::Smooth;

int ReadJpeg(const std::vector<uint8_t>& file, PixelImage* image) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return -2;
  const int result = LoadJpegImage(&stream, image);
  stream.ops.close(stream.data);
  return result;
}

std::vector<uint8_t> SmoothSamples(int width, int height, int components) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = Smooth(x, y);
      if (components == 1) {
        samples.push_back(static_cast<uint8_t>(c.g));
      } else {
        samples.push_back(static_cast<uint8_t>(c.r));
        samples.push_back(static_cast<uint8_t>(c.g));
        samples.push_back(static_cast<uint8_t>(c.b));
      }
    }
  }
  return samples;
}

class JpegReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBlocks_ = MemGetLiveBlockCount(); }
  void TearDown() override {
    ReleasePixelImage(&image_);
    EXPECT_EQ(MemGetLiveBlockCount(), liveBlocks_);
  }
  // The image equals plain libjpeg's decode of the same bytes, sample for sample.
  void ExpectSameAsPlainLibjpeg(const std::vector<uint8_t>& file) {
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(fixtures::DecodeJpegReference(file, &width, &height, &components, &reference));
    ASSERT_EQ(image_.width, width);
    ASSERT_EQ(image_.height, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgba got = PixelAt(&image_, x, y);
        const uint8_t* ref = reference.data() + (static_cast<size_t>(y) * width + x) * components;
        const Rgba want = components == 1 ? Rgba{ref[0], ref[0], ref[0], 0} : Rgba{ref[0], ref[1], ref[2], 0};
        ASSERT_EQ(got, want) << x << "," << y;
      }
    }
  }
  PixelImage image_{};
  int liveBlocks_ = 0;
};

TEST_F(JpegReaderTest, ColourPictureMatchesItsSourceAndPlainLibjpeg) {
  const std::vector<uint8_t> file = fixtures::EncodeJpeg(37, 21, 3, SmoothSamples(37, 21, 3));
  ASSERT_EQ(ReadJpeg(file, &image_), 0);
  EXPECT_EQ(image_.format.colorBits, 24);
  EXPECT_EQ(image_.pitch, 37 * 3);
  // Blue comes first in memory.
  const Rgba first = PixelAt(&image_, 0, 0);
  EXPECT_EQ(image_.pixels[0], first.b);
  EXPECT_EQ(image_.pixels[2], first.r);
  ExpectSameAsPlainLibjpeg(file);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 37; ++x) {
      const Rgba got = PixelAt(&image_, x, y);
      const Rgba want = Smooth(x, y);
      ASSERT_LE(std::abs(got.r - want.r), 6) << x << "," << y;
      ASSERT_LE(std::abs(got.g - want.g), 6) << x << "," << y;
      ASSERT_LE(std::abs(got.b - want.b), 6) << x << "," << y;
    }
  }
}

TEST_F(JpegReaderTest, GreyPictureIsAGreyPaletteImage) {
  const std::vector<uint8_t> file = fixtures::EncodeJpeg(3, 9, 1, SmoothSamples(3, 9, 1));
  ASSERT_EQ(ReadJpeg(file, &image_), 0);
  EXPECT_EQ(image_.format.pixelBytes, 1);
  EXPECT_EQ(image_.format.palette[77].blue, 77);
  EXPECT_EQ(image_.pitch, 3);
  ExpectSameAsPlainLibjpeg(file);
}

TEST_F(JpegReaderTest, NarrowColourPictureHasAnUnroundedPitch) {
  ASSERT_EQ(ReadJpeg(fixtures::EncodeJpeg(3, 2, 3, SmoothSamples(3, 2, 3)), &image_), 0);
  EXPECT_EQ(image_.pitch, 9);
}

TEST_F(JpegReaderTest, PictureCutShortStillLoadsAsLibjpegFillsIt) {
  const std::vector<uint8_t> whole = fixtures::EncodeJpeg(64, 64, 3, SmoothSamples(64, 64, 3), 90);
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
  ASSERT_EQ(ReadJpeg(cut, &image_), 0);
  EXPECT_EQ(image_.width, 64);
  EXPECT_EQ(image_.height, 64);
  ExpectSameAsPlainLibjpeg(cut);
}

class JpegReaderLogTest : public core_test::LogFixture {};

// A picture that loads is not reported as refused; one that does not load is.
TEST_F(JpegReaderLogTest, AWarningIsNotLoggedAsARefusal) {
  const std::vector<uint8_t> whole = fixtures::EncodeJpeg(64, 64, 3, SmoothSamples(64, 64, 3), 90);
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
  PixelImage image{};
  ASSERT_EQ(ReadJpeg(cut, &image), 0);
  ReleasePixelImage(&image);
  std::string text = LogText();
  EXPECT_NE(text.find("警告"), std::string::npos) << text;
  EXPECT_EQ(text.find("読み込めません"), std::string::npos) << text;

  LogInit();
  const std::vector<uint8_t> headerOnly(whole.begin(), whole.begin() + 2);
  EXPECT_EQ(ReadJpeg(headerOnly, &image), -1);
  text = LogText();
  EXPECT_NE(text.find("読み込めません"), std::string::npos) << text;
}

TEST_F(JpegReaderTest, ColourSpacesWithoutALibraryFormatAreRefused) {
  // A CMYK picture would come out with four components.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 8;
  cinfo.image_height = 8;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(32, 0x80);
  while (cinfo.next_scanline < 8) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  const std::vector<uint8_t> file(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  EXPECT_EQ(ReadJpeg(file, &image_), -1);
  EXPECT_EQ(image_.pixels, nullptr);
}

TEST_F(JpegReaderTest, BrokenFilesAreRefusedWithoutLeaks) {
  const std::vector<uint8_t> good = fixtures::EncodeJpeg(16, 16, 3, SmoothSamples(16, 16, 3));
  std::vector<std::vector<uint8_t>> files;
  files.push_back({0xFF, 0xD8});                                // nothing after the start
  files.push_back({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0x11});  // a frame header of nonsense
  files.push_back({0x42, 0x4D, 0x00, 0x00});                    // a BMP
  files.emplace_back(good.begin(), good.begin() + 100);         // cut inside the header tables
  files.emplace_back();
  for (size_t i = 0; i < files.size(); ++i) {
    PixelImage image{};
    EXPECT_EQ(ReadJpeg(files[i], &image), -1) << i;
    EXPECT_EQ(image.pixels, nullptr) << i;
  }
}

TEST_F(JpegReaderTest, SkippedSegmentsLongerThanTheBuffer) {
  // An application segment of 60000 bytes before the frame makes libjpeg skip across
  // several refills of the 4096-byte buffer.
  std::vector<uint8_t> plain = fixtures::EncodeJpeg(16, 8, 3, SmoothSamples(16, 8, 3));
  std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xEC, 60000 >> 8, 60000 & 0xFF};
  file.resize(file.size() + 59998, 0x5A);
  file.insert(file.end(), plain.begin() + 2, plain.end());
  ASSERT_EQ(ReadJpeg(file, &image_), 0);
  ExpectSameAsPlainLibjpeg(file);
}

}  // namespace
