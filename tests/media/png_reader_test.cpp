#include "engine/media/image/png_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::EncodePng;
using fixtures::Pattern;
using fixtures::PixelAt;
using fixtures::PngLayout;
using fixtures::Rgba;

int ReadPng(const std::vector<uint8_t>& file, PixelImage* image) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return -2;
  const int result = LoadPngImage(&stream, image);
  stream.ops.close(stream.data);
  return result;
}

// One PNG file and the 8-bit colour each of its pixels stands for.
struct PngCase {
  std::string name;
  PngLayout layout;
  std::vector<Rgba> truth;  // row by row
};

Rgba PaletteColour(int i) { return Rgba{(i * 53 + 7) & 255, (i * 29 + 100) & 255, (i * 97 + 31) & 255, 255}; }
int PaletteAlpha(int i) { return (i * 40 + 15) & 255; }

// Samples of one pixel, written into a row of bitDepth-sized samples.
void PutSample(std::vector<uint8_t>* row, int index, int bitDepth, int value) {
  if (bitDepth == 16) {
    (*row)[index * 2] = static_cast<uint8_t>(value >> 8);
    (*row)[index * 2 + 1] = static_cast<uint8_t>(value);
  } else if (bitDepth == 8) {
    (*row)[index] = static_cast<uint8_t>(value);
  } else {
    const int perByte = 8 / bitDepth;
    (*row)[index / perByte] |= static_cast<uint8_t>(value << (8 - bitDepth * (index % perByte + 1)));
  }
}

PngCase MakeCase(int colorType, int bitDepth, bool transparency, bool interlaced, int width = 7, int height = 5) {
  PngCase c;
  c.name = "type " + std::to_string(colorType) + " depth " + std::to_string(bitDepth) + (transparency ? " tRNS" : "") +
           (interlaced ? " interlaced" : "");
  PngLayout& s = c.layout;
  s.width = width;
  s.height = height;
  s.colorType = colorType;
  s.bitDepth = bitDepth;
  s.interlaced = interlaced;
  int channels = 1;
  if (colorType == PNG_COLOR_TYPE_RGB) channels = 3;
  if (colorType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
  if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  const int maxValue = (1 << bitDepth) - 1;
  const int paletteSize = bitDepth == 8 ? 16 : (1 << bitDepth);
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < paletteSize; ++i) {
      const Rgba p = PaletteColour(i);
      s.palette.push_back(
          png_color{static_cast<png_byte>(p.r), static_cast<png_byte>(p.g), static_cast<png_byte>(p.b)});
    }
    if (transparency) {
      for (int i = 0; i < paletteSize - 1; ++i) s.paletteAlpha.push_back(static_cast<uint8_t>(PaletteAlpha(i)));
    }
  }
  const Rgba key = Pattern(1, 1);
  if (transparency && colorType == PNG_COLOR_TYPE_RGB) {
    s.colourKey = true;
    // 16-bit samples are written as (v << 8) | (255 - v); the key matches them whole.
    s.key.red = static_cast<png_uint_16>(bitDepth == 16 ? (key.r << 8) | (255 - key.r) : key.r);
    s.key.green = static_cast<png_uint_16>(bitDepth == 16 ? (key.g << 8) | (255 - key.g) : key.g);
    s.key.blue = static_cast<png_uint_16>(bitDepth == 16 ? (key.b << 8) | (255 - key.b) : key.b);
  }
  if (transparency && colorType == PNG_COLOR_TYPE_GRAY) {
    s.colourKey = true;
    s.key.gray = 3;
  }
  const size_t rowBytes = (static_cast<size_t>(width) * channels * bitDepth + 7) / 8;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      const Rgba p = Pattern(x, y);
      Rgba truth{};
      if (colorType == PNG_COLOR_TYPE_PALETTE) {
        const int index = (x + 2 * y) % paletteSize;
        PutSample(&row, x, bitDepth, index);
        truth = PaletteColour(index);
        truth.a = transparency && index < paletteSize - 1 ? PaletteAlpha(index) : 255;
      } else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        int grey = (x * 5 + y * 3) % (maxValue + 1);
        if (bitDepth == 16) grey = (p.r << 8) | p.b;
        PutSample(&row, x * channels, bitDepth, grey);
        const int grey8 = bitDepth == 16 ? grey >> 8 : grey * 255 / maxValue;
        truth = Rgba{grey8, grey8, grey8, 255};
        if (transparency && grey == 3) truth.a = 0;
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
          PutSample(&row, x * channels + 1, bitDepth, bitDepth == 16 ? (p.a << 8) | p.g : p.a);
          truth.a = p.a;
        }
      } else {
        const int values[4] = {p.r, p.g, p.b, p.a};
        for (int ch = 0; ch < channels; ++ch) {
          PutSample(&row, x * channels + ch, bitDepth,
                    bitDepth == 16 ? (values[ch] << 8) | (255 - values[ch]) : values[ch]);
        }
        truth = Rgba{p.r, p.g, p.b, channels == 4 ? p.a : 255};
        if (transparency && p.r == key.r && p.g == key.g && p.b == key.b) truth.a = 0;
      }
      c.truth.push_back(truth);
    }
    s.rows.push_back(row);
  }
  return c;
}

class PngReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBlocks_ = MemGetLiveBlockCount(); }
  void TearDown() override { EXPECT_EQ(MemGetLiveBlockCount(), liveBlocks_); }
  int liveBlocks_ = 0;
};

// Every colour type and bit depth decodes to its source pixels and to what plain libpng
// makes of the same bytes.
TEST_F(PngReaderTest, EveryColourTypeMatchesItsSourceAndPlainLibpng) {
  std::vector<PngCase> cases;
  for (int depth : {1, 2, 4, 8, 16}) cases.push_back(MakeCase(PNG_COLOR_TYPE_GRAY, depth, false, false));
  for (int depth : {1, 2, 4, 8}) cases.push_back(MakeCase(PNG_COLOR_TYPE_PALETTE, depth, false, false));
  for (int depth : {8, 16}) {
    cases.push_back(MakeCase(PNG_COLOR_TYPE_RGB, depth, false, false));
    cases.push_back(MakeCase(PNG_COLOR_TYPE_RGB_ALPHA, depth, false, false));
    cases.push_back(MakeCase(PNG_COLOR_TYPE_GRAY_ALPHA, depth, false, false));
    cases.push_back(MakeCase(PNG_COLOR_TYPE_RGB, depth, true, false));
  }
  cases.push_back(MakeCase(PNG_COLOR_TYPE_PALETTE, 8, true, false));
  cases.push_back(MakeCase(PNG_COLOR_TYPE_PALETTE, 4, true, false));
  cases.push_back(MakeCase(PNG_COLOR_TYPE_GRAY, 8, true, false));
  cases.push_back(MakeCase(PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, 13, 11));
  cases.push_back(MakeCase(PNG_COLOR_TYPE_PALETTE, 2, false, true, 13, 11));

  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = EncodePng(c.layout);
    ASSERT_FALSE(file.empty());
    int refWidth = 0, refHeight = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(fixtures::DecodePngReference(file, &refWidth, &refHeight, &reference));

    PixelImage image{};
    ASSERT_EQ(ReadPng(file, &image), 0);
    ASSERT_EQ(image.width, c.layout.width);
    ASSERT_EQ(image.height, c.layout.height);
    const bool hasAlpha = image.format.alphaWidth != 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const Rgba got = PixelAt(&image, x, y);
        const Rgba& truth = c.truth[y * c.layout.width + x];
        const uint8_t* ref = reference.data() + (static_cast<size_t>(y) * refWidth + x) * 4;
        ASSERT_EQ(got.r, truth.r) << x << "," << y;
        ASSERT_EQ(got.g, truth.g) << x << "," << y;
        ASSERT_EQ(got.b, truth.b) << x << "," << y;
        ASSERT_EQ(got.r, ref[2]) << x << "," << y;
        ASSERT_EQ(got.g, ref[1]) << x << "," << y;
        ASSERT_EQ(got.b, ref[0]) << x << "," << y;
        if (hasAlpha) {
          ASSERT_EQ(got.a, truth.a) << x << "," << y;
          ASSERT_EQ(got.a, ref[3]) << x << "," << y;
        }
      }
    }
    ReleasePixelImage(&image);
  }
}

struct FormatCase {
  int colorType, bitDepth;
  bool transparency;
  int pixelBytes, colorBits, alphaWidth;
  int pitch;  // for 7 pixels
};

TEST_F(PngReaderTest, FormatsAndPitchByColourType) {
  const FormatCase cases[] = {
      {PNG_COLOR_TYPE_GRAY, 1, false, 1, 8, 0, 7},  // grey palette image
      {PNG_COLOR_TYPE_GRAY, 16, false, 1, 8, 0, 7},
      {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 2, 16, 0, 14},  // alpha byte unused
      {PNG_COLOR_TYPE_GRAY, 8, true, 2, 16, 0, 14},
      {PNG_COLOR_TYPE_PALETTE, 4, false, 1, 8, 0, 7},
      {PNG_COLOR_TYPE_PALETTE, 8, true, 4, 32, 8, 28},
      {PNG_COLOR_TYPE_RGB, 16, false, 3, 24, 0, 21},  // pitch not rounded
      {PNG_COLOR_TYPE_RGB, 8, true, 4, 32, 8, 28},
      {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, 4, 32, 8, 28},
  };
  for (const FormatCase& f : cases) {
    PixelImage image{};
    ASSERT_EQ(ReadPng(EncodePng(MakeCase(f.colorType, f.bitDepth, f.transparency, false).layout), &image), 0);
    EXPECT_EQ(image.format.pixelBytes, f.pixelBytes) << f.colorType << "/" << f.bitDepth;
    EXPECT_EQ(image.format.colorBits, f.colorBits) << f.colorType << "/" << f.bitDepth;
    EXPECT_EQ(image.format.alphaWidth, f.alphaWidth) << f.colorType << "/" << f.bitDepth;
    EXPECT_EQ(image.pitch, f.pitch) << f.colorType << "/" << f.bitDepth;
    ReleasePixelImage(&image);
  }
}

TEST_F(PngReaderTest, PaletteOfSixteenLeavesTheOtherEntriesBlack) {
  PixelImage image{};
  ASSERT_EQ(ReadPng(EncodePng(MakeCase(PNG_COLOR_TYPE_PALETTE, 8, false, false).layout), &image), 0);
  EXPECT_EQ(image.pixels[1], 1);  // indices are kept
  for (int i = 0; i < 16; ++i) {
    const Rgba p = PaletteColour(i);
    EXPECT_EQ(image.format.palette[i].red, p.r);
    EXPECT_EQ(image.format.palette[i].reserved, 0);
  }
  for (int i = 16; i < 256; ++i) ASSERT_EQ(PaletteEntryValue(image.format.palette[i]), 0u) << i;
  ReleasePixelImage(&image);
}

TEST_F(PngReaderTest, OneBitGreyIsAGreyPaletteImageOfZeroAnd255) {
  PixelImage image{};
  ASSERT_EQ(ReadPng(EncodePng(MakeCase(PNG_COLOR_TYPE_GRAY, 1, false, false).layout), &image), 0);
  for (int i = 0; i < 7 * 5; ++i) {
    const int v = image.pixels[(i / 7) * image.pitch + i % 7];
    EXPECT_TRUE(v == 0 || v == 255) << v;
  }
  EXPECT_EQ(image.format.palette[200].green, 200);
  ReleasePixelImage(&image);
}

TEST_F(PngReaderTest, BrokenFilesAreRefusedWithoutLeaks) {
  const std::vector<uint8_t> good = EncodePng(MakeCase(PNG_COLOR_TYPE_RGB, 8, false, false).layout);
  std::vector<std::vector<uint8_t>> files;
  files.emplace_back(good.begin(), good.end() - 20);    // cut inside the data
  files.emplace_back(good.begin(), good.begin() + 30);  // cut inside the header
  files.emplace_back(good.begin(), good.end() - 6);     // cut inside the closing chunk
  files.emplace_back(good);
  files.back()[good.size() / 2] ^= 0x55;  // damaged image data
  files.emplace_back(good);
  files.back()[1] = 'Q';  // no PNG signature
  files.emplace_back(good.begin(), good.begin() + 4);
  files.emplace_back();
  for (size_t i = 0; i < files.size(); ++i) {
    PixelImage image{};
    EXPECT_EQ(ReadPng(files[i], &image), -1) << i;
    EXPECT_EQ(image.pixels, nullptr) << i;
  }
}

TEST_F(PngReaderTest, TheStreamIsReadFromWhereItStands) {
  // The reader measures from the stream's current position.
  std::vector<uint8_t> file(5, 0xAA);
  const std::vector<uint8_t> png = EncodePng(MakeCase(PNG_COLOR_TYPE_RGB, 8, false, false).layout);
  file.insert(file.end(), png.begin(), png.end());
  StreamData stream;
  ASSERT_EQ(MakeMemoryStreamData(&stream, file.data(), file.size()), 0);
  stream.ops.seek(stream.data, 5, 0);
  PixelImage image{};
  EXPECT_EQ(LoadPngImage(&stream, &image), 0);
  const Rgba got = PixelAt(&image, 6, 4);
  const Rgba want = Pattern(6, 4);
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
  stream.ops.close(stream.data);
  ReleasePixelImage(&image);
}

}  // namespace
