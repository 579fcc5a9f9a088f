#include "engine/media/image/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::MakeBmp;
using fixtures::Pattern;
using fixtures::PixelAt;
using fixtures::Rgba;

constexpr int kW = 7;
constexpr int kH = 5;

int ReadBmp(const std::vector<uint8_t>& file, PixelImage* image) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return -2;
  const int result = LoadBmpImage(&stream, image);
  stream.ops.close(stream.data);
  return result;
}

std::vector<Rgba> TableColours(int count) {
  std::vector<Rgba> colours;
  for (int i = 0; i < count; ++i)
    colours.push_back(Rgba{(i * 37 + 5) & 255, (i * 91 + 3) & 255, (i * 11 + 200) & 255, 0});
  return colours;
}

class BmpReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBlocks_ = MemGetLiveBlockCount(); }
  void TearDown() override {
    ReleasePixelImage(&image_);
    EXPECT_EQ(MemGetLiveBlockCount(), liveBlocks_);
  }
  // Every pixel equals expected(x, y); alpha only where the format has it.
  template <typename Fn>
  void ExpectPixels(Fn expected, bool compareAlpha) {
    ASSERT_EQ(image_.width, kW);
    ASSERT_EQ(image_.height, kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        Rgba want = expected(x, y);
        Rgba got = PixelAt(&image_, x, y);
        if (!compareAlpha) want.a = got.a;
        ASSERT_EQ(got, want) << "at " << x << "," << y << " got " << fixtures::ToString(got) << " want "
                             << fixtures::ToString(want);
      }
    }
  }
  // Channels of fewer bits than 8: their top bits are the pattern's (how the low bits
  // are filled is the conversion's own affair).
  void ExpectTopBits(int redBits, int greenBits, int blueBits) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Rgba got = PixelAt(&image_, x, y);
        const Rgba want = Pattern(x, y);
        ASSERT_EQ(got.r >> (8 - redBits), want.r >> (8 - redBits)) << x << "," << y;
        ASSERT_EQ(got.g >> (8 - greenBits), want.g >> (8 - greenBits)) << x << "," << y;
        ASSERT_EQ(got.b >> (8 - blueBits), want.b >> (8 - blueBits)) << x << "," << y;
      }
    }
  }
  PixelImage image_{};
  int liveBlocks_ = 0;
};

TEST_F(BmpReaderTest, TwentyFourBitBottomUp) {
  const auto rows = fixtures::BmpRows(kW, kH, 24, false, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(c.b | (c.g << 8) | (c.r << 16));
  });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 24, 0, {}, rows), &image_), 0);
  EXPECT_EQ(image_.format.colorBits, 24);
  EXPECT_EQ(image_.pitch, 24);  // the file's pitch
  ExpectPixels(Pattern, false);
}

TEST_F(BmpReaderTest, TwentyFourBitTopDown) {
  const auto rows = fixtures::BmpRows(kW, kH, 24, true, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(c.b | (c.g << 8) | (c.r << 16));
  });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, -kH, 24, 0, {}, rows), &image_), 0);
  ExpectPixels(Pattern, false);
}

TEST_F(BmpReaderTest, ThirtyTwoBitKeepsTheFourthByteAsAlpha) {
  const auto rows = fixtures::BmpRows(kW, kH, 32, false, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(c.b | (c.g << 8) | (c.r << 16) | (c.a << 24));
  });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 32, 0, {}, rows), &image_), 0);
  EXPECT_EQ(image_.format.alphaMask, 0xFF000000u);
  ExpectPixels(Pattern, true);
  ReleasePixelImage(&image_);

  // Even when every fourth byte is 0.
  const auto opaque = fixtures::BmpRows(kW, kH, 32, false, [](int, int) { return 0x00FFFFFFu; });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 32, 0, {}, opaque), &image_), 0);
  ExpectPixels([](int, int) { return Rgba{255, 255, 255, 0}; }, true);
}

TEST_F(BmpReaderTest, EightBitPaletteImage) {
  const std::vector<Rgba> table = TableColours(256);
  auto index = [](int x, int y) { return (x * 7 + y * 31) & 255; };
  const auto rows =
      fixtures::BmpRows(kW, kH, 8, false, [&](int x, int y) { return static_cast<uint32_t>(index(x, y)); });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 8, 0, fixtures::BmpTable(table), rows), &image_), 0);
  EXPECT_EQ(image_.format.pixelBytes, 1);
  EXPECT_EQ(image_.format.colorBits, 8);
  EXPECT_EQ(image_.pitch, 8);
  EXPECT_EQ(image_.pixels[0], index(0, 0));
  ExpectPixels([&](int x, int y) { return table[index(x, y)]; }, true);  // reserved bytes read back as 0
}

TEST_F(BmpReaderTest, ShortColourTableOfColoursUsed) {
  const std::vector<Rgba> table = TableColours(3);
  const auto rows =
      fixtures::BmpRows(kW, kH, 8, false, [](int x, int y) { return static_cast<uint32_t>((x + y) % 3); });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 8, 0, fixtures::BmpTable(table), rows, 3), &image_), 0);
  ExpectPixels([&](int x, int y) { return table[(x + y) % 3]; }, true);
  EXPECT_EQ(image_.format.palette[3].red, 0);
}

TEST_F(BmpReaderTest, FourBitBecomesAnEightBitPaletteImage) {
  const std::vector<Rgba> table = TableColours(16);
  auto index = [](int x, int y) { return (x + 3 * y) % 16; };
  const auto rows =
      fixtures::BmpRows(kW, kH, 4, false, [&](int x, int y) { return static_cast<uint32_t>(index(x, y)); });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 4, 0, fixtures::BmpTable(table), rows), &image_), 0);
  EXPECT_EQ(image_.format.pixelBytes, 1);
  EXPECT_EQ(image_.pitch, 8);
  ExpectPixels([&](int x, int y) { return table[index(x, y)]; }, true);
  for (int i = 16; i < 256; ++i) {
    ASSERT_EQ(PaletteEntryValue(image_.format.palette[i]), 0u) << i;
  }
}

TEST_F(BmpReaderTest, OneBitBecomesTwentyFourBit) {
  const std::vector<Rgba> table = {{10, 20, 30, 0}, {200, 150, 100, 0}};
  const auto rows =
      fixtures::BmpRows(kW, kH, 1, false, [](int x, int y) { return static_cast<uint32_t>((x * y + x) & 1); });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 1, 0, fixtures::BmpTable(table), rows), &image_), 0);
  EXPECT_EQ(image_.format.colorBits, 24);
  EXPECT_EQ(image_.pitch % 4, 0);
  ExpectPixels([&](int x, int y) { return table[(x * y + x) & 1]; }, false);
}

TEST_F(BmpReaderTest, SixteenBitFiveFiveFive) {
  // The top 5 bits of each decoded channel are the file's.
  const auto rows = fixtures::BmpRows(kW, kH, 16, false, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
  });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 16, 0, {}, rows), &image_), 0);
  EXPECT_EQ(image_.format.colorBits, 24);
  ExpectTopBits(5, 5, 5);
  // White stays white.
  const auto white = fixtures::BmpRows(kW, kH, 16, false, [](int, int) { return 0x7FFFu; });
  ReleasePixelImage(&image_);
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 16, 0, {}, white), &image_), 0);
  ExpectPixels([](int, int) { return Rgba{255, 255, 255, 0}; }, false);
}

TEST_F(BmpReaderTest, SixteenBitBitFields) {
  const auto masks = Bytes().U32(0xF800).U32(0x07E0).U32(0x001F).data;
  const auto rows = fixtures::BmpRows(kW, kH, 16, false, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
  });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 16, 3, masks, rows), &image_), 0);
  ExpectTopBits(5, 6, 5);
}

TEST_F(BmpReaderTest, ThirtyTwoBitBitFields) {
  // Blue and red swapped by the masks; no alpha survives the conversion.
  const auto masks = Bytes().U32(0x000000FF).U32(0x0000FF00).U32(0x00FF0000).data;
  const auto rows = fixtures::BmpRows(kW, kH, 32, true, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(c.r | (c.g << 8) | (c.b << 16) | (c.a << 24));
  });
  ASSERT_EQ(ReadBmp(MakeBmp(kW, -kH, 32, 3, masks, rows), &image_), 0);
  EXPECT_EQ(image_.format.alphaWidth, 0);
  ExpectPixels(Pattern, false);
}

TEST_F(BmpReaderTest, LongerInfoHeaderCarriesItsTableBehindIt) {
  const std::vector<Rgba> table = TableColours(16);
  const auto rows = fixtures::BmpRows(kW, kH, 4, false, [](int x, int) { return static_cast<uint32_t>(x); });
  // A 108-byte header: 68 bytes of further fields before the table.
  std::vector<uint8_t> file = MakeBmp(kW, kH, 4, 0, fixtures::BmpTable(table), rows);
  file.insert(file.begin() + 54, 68, 0);
  file[14] = 108;
  file[10] = static_cast<uint8_t>(file[10] + 68);
  ASSERT_EQ(ReadBmp(file, &image_), 0);
  ExpectPixels([&](int x, int) { return table[x]; }, true);
}

TEST_F(BmpReaderTest, MissingPaddingAfterTheLastRowIsAccepted) {
  const auto rows = fixtures::BmpRows(kW, kH, 24, false, [](int x, int y) {
    const Rgba c = Pattern(x, y);
    return static_cast<uint32_t>(c.b | (c.g << 8) | (c.r << 16));
  });
  std::vector<uint8_t> file = MakeBmp(kW, kH, 24, 0, {}, rows);
  file.resize(file.size() - 3);
  ASSERT_EQ(ReadBmp(file, &image_), 0);
  ExpectPixels(Pattern, false);
}

// RLE8: runs, a literal, a delta and an early end of line.
TEST_F(BmpReaderTest, RunLengthEightBit) {
  const std::vector<Rgba> table = TableColours(256);
  Bytes data;
  data.U8(3).U8(9).U8(0).U8(3).U8(4).U8(5).U8(6).U8(0);  // row 0: 9 9 9 4 5 6, literal padded
  data.U8(0).U8(0);                                      // end of line
  data.U8(2).U8(7).U8(0).U8(2).U8(3).U8(1);              // row 1: 7 7, then 3 right and 1 down
  data.U8(2).U8(8).U8(0).U8(0);                          // row 2 from x = 5: 8 8, end of line
  data.U8(9).U8(1);                                      // row 3
  data.U8(0).U8(1);                                      // end of bitmap
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 8, 1, fixtures::BmpTable(table), data.data), &image_), 0);
  const int expected[kH][kW] = {
      {0, 0, 0, 0, 0, 0, 0},  // top row = stored row 4: untouched
      {1, 1, 1, 1, 1, 1, 1},  // stored row 3: a run of 9 cut at the row's end
      {0, 0, 0, 0, 0, 8, 8},  // stored row 2
      {7, 7, 0, 0, 0, 0, 0},  // stored row 1
      {9, 9, 9, 4, 5, 6, 0},  // stored row 0
  };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) EXPECT_EQ(image_.pixels[y * image_.pitch + x], expected[y][x]) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(&image_, 5, 2), table[8]);
}

TEST_F(BmpReaderTest, RunLengthEightBitRunPastTheRowIsCut) {
  Bytes data;
  data.U8(2).U8(1).U8(0).U8(2).U8(3).U8(1).U8(0).U8(0);  // 1 1, delta (3, 1), end of line
  data.U8(20).U8(5).U8(0).U8(1);                         // a run far past the row's end
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 8, 1, fixtures::BmpTable(TableColours(256)), data.data), &image_), 0);
  // The delta lands on stored row 1; its end of line moves to stored row 2.
  for (int x = 0; x < kW; ++x) EXPECT_EQ(image_.pixels[(kH - 3) * image_.pitch + x], 5) << x;
  EXPECT_EQ(image_.pixels[(kH - 1) * image_.pitch + 1], 1);
  EXPECT_EQ(image_.pixels[(kH - 2) * image_.pitch + 5], 0);
}

TEST_F(BmpReaderTest, RunLengthFourBit) {
  const std::vector<Rgba> table = TableColours(16);
  Bytes data;
  data.U8(5).U8(0x12).U8(0).U8(3).U8(0xAB).U8(0xC0);  // 1 2 1 2 1, then literal A B C
  data.U8(0).U8(1);
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 4, 2, fixtures::BmpTable(table), data.data), &image_), 0);
  const uint8_t* bottom = image_.pixels + (kH - 1) * image_.pitch;
  const int expected[kW] = {1, 2, 1, 2, 1, 0xA, 0xB};
  for (int x = 0; x < kW; ++x) EXPECT_EQ(bottom[x], expected[x]) << x;
  EXPECT_EQ(image_.pitch, 8);
  EXPECT_EQ(PixelAt(&image_, 5, kH - 1), table[0xA]);
}

TEST_F(BmpReaderTest, RunLengthDataThatEndsEarlyLeavesTheRestClear) {
  Bytes data;
  data.U8(4).U8(3).U8(0).U8(5).U8(1);  // a literal of 5 with only one byte left
  ASSERT_EQ(ReadBmp(MakeBmp(kW, kH, 8, 1, fixtures::BmpTable(TableColours(256)), data.data), &image_), 0);
  const uint8_t* bottom = image_.pixels + (kH - 1) * image_.pitch;
  EXPECT_EQ(bottom[3], 3);
  EXPECT_EQ(bottom[4], 1);
  EXPECT_EQ(bottom[5], 0);
}

TEST_F(BmpReaderTest, BrokenFilesAreRefused) {
  const auto rows = fixtures::BmpRows(kW, kH, 24, false, [](int, int) { return 0u; });
  const std::vector<uint8_t> good = MakeBmp(kW, kH, 24, 0, {}, rows);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  cases.push_back({"not a BMP", std::vector<uint8_t>(good.begin(), good.end())});
  cases.back().file[0] = 'P';
  cases.push_back({"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
  cases.push_back({"pixels cut", std::vector<uint8_t>(good.begin(), good.end() - 30)});
  cases.push_back({"width 0", MakeBmp(0, kH, 24, 0, {}, rows)});
  cases.push_back({"negative width", MakeBmp(-kW, kH, 24, 0, {}, rows)});
  cases.push_back({"height 0", MakeBmp(kW, 0, 24, 0, {}, rows)});
  cases.push_back({"huge", MakeBmp(100000, 100000, 24, 0, {}, rows)});
  cases.push_back({"most negative height", MakeBmp(kW, INT32_MIN, 24, 0, {}, rows)});
  cases.push_back({"2 bits", MakeBmp(kW, kH, 2, 0, fixtures::BmpTable(TableColours(4)), rows)});
  cases.push_back({"JPEG inside", MakeBmp(kW, kH, 24, 4, {}, rows)});
  cases.push_back({"RLE8 with 4 bits", MakeBmp(kW, kH, 4, 1, fixtures::BmpTable(TableColours(16)), rows)});
  cases.push_back({"bit fields of 24 bits", MakeBmp(kW, kH, 24, 3, Bytes().U32(1).U32(2).U32(4).data, rows)});
  cases.push_back({"table cut", MakeBmp(kW, kH, 8, 0, fixtures::BmpTable(TableColours(10)), {})});
  cases.push_back({"data offset past the end", good});
  cases.back().file[12] = 0x7F;
  cases.push_back({"core header", good});
  cases.back().file[14] = 12;
  for (const Case& c : cases) {
    PixelImage image{};
    EXPECT_EQ(ReadBmp(c.file, &image), -1) << c.name;
    EXPECT_EQ(image.pixels, nullptr) << c.name;
  }
}

}  // namespace
