#include "engine/media/image/image_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Pattern;
using fixtures::PixelAt;
using fixtures::Rgba;

constexpr int kLoadWidth = 6;
constexpr int kLoadHeight = 4;

uint32_t Bgr(const Rgba& c) { return static_cast<uint32_t>(c.b | (c.g << 8) | (c.r << 16)); }

std::vector<uint8_t> PatternBmp() {
  return fixtures::MakeBmp(
      kLoadWidth, kLoadHeight, 24, 0, {},
      fixtures::BmpRows(kLoadWidth, kLoadHeight, 24, false, [](int x, int y) { return Bgr(Pattern(x, y)); }));
}

std::vector<uint8_t> PatternPng() {
  fixtures::PngLayout layout;
  layout.width = kLoadWidth;
  layout.height = kLoadHeight;
  layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (int y = 0; y < kLoadHeight; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < kLoadWidth; ++x) {
      const Rgba c = Pattern(x, y);
      row.insert(row.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                             static_cast<uint8_t>(c.a)});
    }
    layout.rows.push_back(row);
  }
  return fixtures::EncodePng(layout);
}

// A grey picture whose value at (x, y) is the alpha of the pattern there.
std::vector<uint8_t> AlphaPng() {
  fixtures::PngLayout layout;
  layout.width = kLoadWidth;
  layout.height = kLoadHeight;
  layout.colorType = PNG_COLOR_TYPE_GRAY;
  for (int y = 0; y < kLoadHeight; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < kLoadWidth; ++x) row.push_back(static_cast<uint8_t>(Pattern(x, y).a));
    layout.rows.push_back(row);
  }
  return fixtures::EncodePng(layout);
}

std::vector<uint8_t> PatternJpeg() {
  std::vector<uint8_t> samples;
  for (int y = 0; y < kLoadHeight; ++y) {
    for (int x = 0; x < kLoadWidth; ++x) {
      const Rgba c = fixtures::Smooth(x, y);
      samples.insert(samples.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
    }
  }
  return fixtures::EncodeJpeg(kLoadWidth, kLoadHeight, 3, samples);
}

std::vector<uint8_t> PatternBgra() {
  Bytes b;
  b.Text("BGRA").U32(0x08080808).U32(kLoadWidth).U32(kLoadHeight);
  for (int y = 0; y < kLoadHeight; ++y) {
    for (int x = 0; x < kLoadWidth; ++x) {
      const Rgba c = Pattern(x, y);
      b.U8(c.b).U8(c.g).U8(c.r).U8(c.a);
    }
  }
  return b.data;
}

std::vector<uint8_t> PatternTga() {
  Bytes b;
  b.U8(0).U8(0).U8(2).U16(0).U16(0).U8(0).U16(0).U16(0).U16(kLoadWidth).U16(kLoadHeight).U8(24).U8(0x20);
  for (int y = 0; y < kLoadHeight; ++y) {
    for (int x = 0; x < kLoadWidth; ++x) {
      const Rgba c = Pattern(x, y);
      b.U8(c.b).U8(c.g).U8(c.r);
    }
  }
  return b.data;
}

// An 8 x 4 DXT1 picture: a red block left of a blue one.
std::vector<uint8_t> TwoBlockDds() {
  Bytes b;
  b.Text("DDS ").U32(124).U32(0x1007).U32(4).U32(8).U32(0).U32(0).U32(0).Zeros(44);
  b.U32(32).U32(0x4).Text("DXT1").Zeros(20).U32(0x1000).Zeros(16);
  b.U16(0xF800).U16(0xF800).U32(0).U16(0x001F).U16(0x001F).U32(0);
  return b.data;
}

void ExpectRgb(PixelImage* image, bool smooth, int tolerance = 0) {
  ASSERT_EQ(image->width, kLoadWidth);
  ASSERT_EQ(image->height, kLoadHeight);
  for (int y = 0; y < kLoadHeight; ++y) {
    for (int x = 0; x < kLoadWidth; ++x) {
      const Rgba got = PixelAt(image, x, y);
      const Rgba want = smooth ? fixtures::Smooth(x, y) : Pattern(x, y);
      ASSERT_NEAR(got.r, want.r, tolerance) << x << "," << y;
      ASSERT_NEAR(got.g, want.g, tolerance) << x << "," << y;
      ASSERT_NEAR(got.b, want.b, tolerance) << x << "," << y;
    }
  }
}

class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBlocks_ = MemGetLiveBlockCount(); }
  void TearDown() override {
    ReleasePixelImage(&image_);
    ReleasePixelImage(&alpha_);
    EXPECT_EQ(MemGetLiveBlockCount(), liveBlocks_);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // A fresh folder for files of this test.
  std::string Folder() {
    if (folder_.empty()) {
      static std::atomic<int> counter{0};
      folder_ = std::filesystem::temp_directory_path() /
                ("zv_media_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 std::to_string(counter++) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
    }
    return folder_.string();
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Folder() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  PixelImage image_{};
  PixelImage alpha_{};
  int liveBlocks_ = 0;
  std::filesystem::path folder_;
};

TEST_F(ImageLoaderTest, EveryFormatFindsItsReader) {
  ASSERT_EQ(fixtures::LoadFromBytes(PatternBmp(), &image_), 0);
  ExpectRgb(&image_, false);
  ReleasePixelImage(&image_);
  // Tried by the BMP and JPEG readers first, then read by the PNG reader after a rewind.
  ASSERT_EQ(fixtures::LoadFromBytes(PatternPng(), &image_), 0);
  ExpectRgb(&image_, false);
  EXPECT_EQ(PixelAt(&image_, 3, 2).a, Pattern(3, 2).a);
  ReleasePixelImage(&image_);
  ASSERT_EQ(fixtures::LoadFromBytes(PatternJpeg(), &image_), 0);
  ExpectRgb(&image_, true, 6);
  ReleasePixelImage(&image_);
  ASSERT_EQ(fixtures::LoadFromBytes(PatternBgra(), &image_), 0);
  ExpectRgb(&image_, false);
  EXPECT_EQ(PixelAt(&image_, 5, 3).a, Pattern(5, 3).a);
  ReleasePixelImage(&image_);
  ASSERT_EQ(fixtures::LoadFromBytes(PatternTga(), &image_), 0);
  ExpectRgb(&image_, false);
  ReleasePixelImage(&image_);
  ASSERT_EQ(fixtures::LoadFromBytes(TwoBlockDds(), &image_), 0);
  EXPECT_EQ(image_.format.kind, 1);
  EXPECT_EQ(PixelAt(&image_, 5, 1), (Rgba{0, 0, 255, 255}));
}

TEST_F(ImageLoaderTest, DataNoReaderTakesIsRefused) {
  image_.width = 99;
  const std::vector<uint8_t> junk(300, 0x42);
  EXPECT_EQ(fixtures::LoadFromBytes(junk, &image_), -1);
  EXPECT_EQ(image_.pixels, nullptr);
  EXPECT_EQ(image_.width, 0);
  EXPECT_EQ(fixtures::LoadFromBytes({}, &image_), -1);
  EXPECT_EQ(LoadPixelImage(nullptr, nullptr, 0, 0, &image_, 0), -1);  // a file without a name
}

TEST_F(ImageLoaderTest, MirrorFlagMirrorsEvenDxt) {
  ASSERT_EQ(fixtures::LoadFromBytes(PatternBmp(), &image_, 1), 0);
  EXPECT_EQ(PixelAt(&image_, 0, 1).r, Pattern(kLoadWidth - 1, 1).r);
  EXPECT_EQ(PixelAt(&image_, kLoadWidth - 1, 3).g, Pattern(0, 3).g);
  ReleasePixelImage(&image_);
  ASSERT_EQ(fixtures::LoadFromBytes(TwoBlockDds(), &image_, 1), 0);
  EXPECT_EQ(image_.format.kind, 0);
  EXPECT_EQ(PixelAt(&image_, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(&image_, 7, 3), (Rgba{255, 0, 0, 255}));
}

TEST_F(ImageLoaderTest, AlphaCompanionFileGivesTheAlpha) {
  const std::string colour = Write("hero.png", PatternPng());
  Write("hero_a.png", AlphaPng());
  ASSERT_EQ(
      LoadPixelImageWithAlpha(colour.c_str(), nullptr, 0, 0, nullptr, 0, kAlphaFromCompanionFile, &image_, &alpha_, 0),
      0);
  ExpectRgb(&image_, false);
  for (int y = 0; y < kLoadHeight; ++y) {
    for (int x = 0; x < kLoadWidth; ++x) ASSERT_EQ(PixelAt(&alpha_, x, y).r, Pattern(x, y).a) << x << "," << y;
  }
}

TEST_F(ImageLoaderTest, AlphaFromTheSecondMemoryBlock) {
  const std::vector<uint8_t> colour = PatternBmp();
  const std::vector<uint8_t> alpha = AlphaPng();
  ASSERT_EQ(LoadPixelImageWithAlpha(nullptr, colour.data(), colour.size(), 1, alpha.data(), alpha.size(),
                                    kAlphaFromMemory, &image_, &alpha_, 1),
            0);
  // Both mirrored alike.
  EXPECT_EQ(PixelAt(&image_, 0, 2).b, Pattern(kLoadWidth - 1, 2).b);
  EXPECT_EQ(PixelAt(&alpha_, 0, 2).r, Pattern(kLoadWidth - 1, 2).a);
}

TEST_F(ImageLoaderTest, ColourWithoutAlpha) {
  const std::string colour = Write("title.bmp", PatternBmp());
  alpha_.width = 5;
  EXPECT_EQ(
      LoadPixelImageWithAlpha(colour.c_str(), nullptr, 0, 0, nullptr, 0, kAlphaFromCompanionFile, &image_, &alpha_, 0),
      1);
  EXPECT_EQ(alpha_.pixels, nullptr);
  EXPECT_EQ(alpha_.width, 0);
  ExpectRgb(&image_, false);
  ReleasePixelImage(&image_);

  const std::vector<uint8_t> junk(40, 1);
  const std::vector<uint8_t> bytes = PatternBmp();
  EXPECT_EQ(LoadPixelImageWithAlpha(nullptr, bytes.data(), bytes.size(), 1, junk.data(), junk.size(), kAlphaFromMemory,
                                    &image_, &alpha_, 0),
            1);
  ReleasePixelImage(&image_);
  EXPECT_EQ(LoadPixelImageWithAlpha(nullptr, bytes.data(), bytes.size(), 1, nullptr, 0, 2, &image_, &alpha_, 0), 1);
  ReleasePixelImage(&image_);
  // Mode 0 needs a file name.
  EXPECT_EQ(LoadPixelImageWithAlpha(nullptr, bytes.data(), bytes.size(), 1, nullptr, 0, kAlphaFromCompanionFile,
                                    &image_, &alpha_, 0),
            1);
}

TEST_F(ImageLoaderTest, MissingColourFileFails) {
  const std::string missing = Folder() + "/nothing.png";
  Write("nothing_a.png", AlphaPng());
  EXPECT_EQ(
      LoadPixelImageWithAlpha(missing.c_str(), nullptr, 0, 0, nullptr, 0, kAlphaFromCompanionFile, &image_, &alpha_, 0),
      -1);
  EXPECT_EQ(alpha_.pixels, nullptr);
}

TEST_F(ImageLoaderTest, LoadsGoThroughTheCapturedFileFunctions) {
  static std::vector<std::string> opened;
  opened.clear();
  ImageLoadParams params;
  CaptureImageLoadSettings(&params);
  static FileValue (*realOpen)(const char*, int, int, int);
  realOpen = params.files.open;
  params.files.open = [](const char* path, int cache, int block, int async) {
    opened.push_back(path);
    return realOpen(path, cache, block, async);
  };
  const std::string colour = Write("pic.tga", PatternTga());
  Write("pic_a.tga", PatternTga());
  EXPECT_EQ(LoadPixelImageWithAlphaParams(&params, colour.c_str(), nullptr, 0, 0, nullptr, 0, kAlphaFromCompanionFile,
                                          &image_, &alpha_, 0),
            0);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], colour);
  EXPECT_EQ(opened[1], Folder() + "/pic_a.tga");
}

struct NameCase {
  const char* name;
  const char* expected;
};

TEST(MakeAlphaFileNameTest, InsertsBeforeTheLastDot) {
  const NameCase cases[] = {
      {"chara/hero.png", "chara/hero_a.png"},
      {"title", "title_a"},
      {"data/ver.1/pic", "data/ver_a.1/pic"},
      {"a.b.c", "a.b_a.c"},
      {".hidden", "_a.hidden"},
      {"ソ.bmp", "ソ_a.bmp"},
      {"", "_a"},
  };
  for (const NameCase& c : cases) {
    char out[64];
    ASSERT_EQ(MakeAlphaFileName(out, sizeof(out), c.name), 0) << c.name;
    EXPECT_STREQ(out, c.expected) << c.name;
  }
}

TEST(MakeAlphaFileNameTest, StepsOverDoubleByteCharacters) {
  // Under a set where any byte with bit 7 leads, 0xB0 takes the '.' after it along.
  SetCharSet(kCharSetHangul);
  char out[32];
  ASSERT_EQ(MakeAlphaFileName(out, sizeof(out), "a.b\xB0.c"), 0);
  EXPECT_STREQ(out, "a_a.b\xB0.c");
  SetCharSet(kCharSetShiftJis);
  ASSERT_EQ(MakeAlphaFileName(out, sizeof(out), "a.b\xB0.c"), 0);  // 0xB0 is a single byte in Shift-JIS
  EXPECT_STREQ(out, "a.b\xB0_a.c");
}

TEST(MakeAlphaFileNameTest, RefusesANameThatDoesNotFit) {
  char out[8];
  EXPECT_EQ(MakeAlphaFileName(out, sizeof(out), "abcd.ef"), -1);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(MakeAlphaFileName(out, sizeof(out), "ab.ef"), 0);  // 7 bytes and the terminator
  EXPECT_STREQ(out, "ab_a.ef");
  // A colour file name too long for the loader's 260-byte buffer loads without alpha.
  const std::string longName(300, 'x');
  const std::vector<uint8_t> bytes = PatternBmp();
  PixelImage image{}, alpha{};
  EXPECT_EQ(LoadPixelImageWithAlpha(longName.c_str(), bytes.data(), bytes.size(), 1, nullptr, 0,
                                    kAlphaFromCompanionFile, &image, &alpha, 0),
            1);
  ReleasePixelImage(&image);
}

}  // namespace
