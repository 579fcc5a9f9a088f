#include "engine/media/image/tga_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Pattern;
using fixtures::PixelAt;
using fixtures::Rgba;

constexpr int kW = 5;
constexpr int kH = 4;

struct TgaLayout {
  int type = 2;
  int width = kW;
  int height = kH;
  int depth = 24;
  int descriptor = 0x20;  // top to bottom
  std::vector<uint8_t> id;
  int mapType = 0;
  int mapFirst = 0;
  int mapEntryBits = 0;
  std::vector<uint8_t> map;  // raw entries
  int xOrigin = 0;
  bool footer = false;
};

std::vector<uint8_t> MakeTga(const TgaLayout& s, const std::vector<uint8_t>& data) {
  Bytes b;
  const int entryBytes = (s.mapEntryBits + 7) / 8;
  const int mapLength = entryBytes ? static_cast<int>(s.map.size()) / entryBytes : 0;
  b.U8(static_cast<int>(s.id.size())).U8(s.mapType).U8(s.type).U16(s.mapFirst).U16(mapLength).U8(s.mapEntryBits);
  b.U16(s.xOrigin).U16(0).U16(s.width).U16(s.height).U8(s.depth).U8(s.descriptor);
  b.Append(s.id).Append(s.map).Append(data);
  if (s.footer) b.U32(0).U32(0).Text("TRUEVISION-XFILE").U8('.').U8(0);
  return b.data;
}

// A pixel of the pattern as the file stores it.
void PutPixel(Bytes* b, const Rgba& c, int depth) {
  if (depth == 16) {
    b->U16(0x8000 | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));  // top bit set, yet no alpha
  } else {
    b->U8(c.b).U8(c.g).U8(c.r);
    if (depth == 32) b->U8(c.a);
  }
}

// Rows in file order for the descriptor's orientation.
std::vector<uint8_t> PlainRows(int depth, int descriptor) {
  Bytes b;
  for (int row = 0; row < kH; ++row) {
    const int y = (descriptor & 0x20) ? row : kH - 1 - row;
    for (int col = 0; col < kW; ++col) {
      const int x = (descriptor & 0x10) ? kW - 1 - col : col;
      PutPixel(&b, Pattern(x, y), depth);
    }
  }
  return b.data;
}

int ReadTga(const std::vector<uint8_t>& file, PixelImage* image) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return -2;
  const int result = LoadTgaImage(&stream, image);
  stream.ops.close(stream.data);
  return result;
}

class TgaReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBlocks_ = MemGetLiveBlockCount(); }
  void TearDown() override {
    ReleasePixelImage(&image_);
    EXPECT_EQ(MemGetLiveBlockCount(), liveBlocks_);
  }
  void ExpectPattern(bool alpha) {
    ASSERT_EQ(image_.width, kW);
    ASSERT_EQ(image_.height, kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        Rgba want = Pattern(x, y);
        const Rgba got = PixelAt(&image_, x, y);
        if (!alpha) want.a = got.a;
        ASSERT_EQ(got, want) << x << "," << y << " got " << fixtures::ToString(got);
      }
    }
  }
  PixelImage image_{};
  int liveBlocks_ = 0;
};

TEST_F(TgaReaderTest, TrueColourInEveryOrder) {
  for (int descriptor : {0x00, 0x20, 0x10, 0x30}) {
    TgaLayout layout;
    layout.descriptor = descriptor;
    ASSERT_EQ(ReadTga(MakeTga(layout, PlainRows(24, descriptor)), &image_), 0) << descriptor;
    EXPECT_EQ(image_.pitch, kW * 3);
    EXPECT_EQ(image_.format.colorBits, 24);
    ExpectPattern(false);
    ReleasePixelImage(&image_);
  }
}

TEST_F(TgaReaderTest, ThirtyTwoBitHasAlpha) {
  TgaLayout layout;
  layout.depth = 32;
  layout.descriptor = 0x28;
  ASSERT_EQ(ReadTga(MakeTga(layout, PlainRows(32, layout.descriptor)), &image_), 0);
  EXPECT_EQ(image_.pitch, kW * 4);
  EXPECT_EQ(image_.format.alphaMask, 0xFF000000u);
  ExpectPattern(true);
}

TEST_F(TgaReaderTest, SixteenBitHasNoAlphaEvenWithTheTopBitSet) {
  TgaLayout layout;
  layout.depth = 16;
  ASSERT_EQ(ReadTga(MakeTga(layout, PlainRows(16, layout.descriptor)), &image_), 0);
  EXPECT_EQ(image_.format.alphaWidth, 0);
  EXPECT_EQ(image_.format.redMask, 0x7C00u);
  EXPECT_EQ(image_.format.spareMask, 0x8000u);
  EXPECT_EQ(image_.pitch, kW * 2);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Rgba got = PixelAt(&image_, x, y);
      const Rgba want = Pattern(x, y);
      EXPECT_EQ(got.r >> 3, want.r >> 3);
      EXPECT_EQ(got.g >> 3, want.g >> 3);
      EXPECT_EQ(got.b >> 3, want.b >> 3);
      EXPECT_EQ(got.a, 0);
    }
  }
}

TEST_F(TgaReaderTest, ImageIdAndATrueColourFilesMapAreSkipped) {
  TgaLayout layout;
  layout.id = {'h', 'e', 'l', 'l', 'o'};
  layout.mapType = 1;
  layout.mapEntryBits = 24;
  layout.map = std::vector<uint8_t>(9, 0x77);
  ASSERT_EQ(ReadTga(MakeTga(layout, PlainRows(24, layout.descriptor)), &image_), 0);
  ExpectPattern(false);
}

// Packets: alternating raw and repeated runs, one of them crossing rows.
std::vector<uint8_t> RlePackets(int depth, int* pixelsOut) {
  Bytes b;
  int done = 0;
  auto pixel = [](int i) { return Pattern(i % kW, i / kW); };
  // A raw packet of 3, then a run of 4 copies of pixel 3 (rows 0 and 1), then raw.
  b.U8(2);
  for (int i = 0; i < 3; ++i) PutPixel(&b, pixel(i), depth);
  b.U8(0x80 | 3);
  PutPixel(&b, pixel(3), depth);
  done = 7;
  const int rest = kW * kH - done;
  b.U8(rest - 1);
  for (int i = done; i < kW * kH; ++i) PutPixel(&b, pixel(i), depth);
  *pixelsOut = kW * kH;
  return b.data;
}

TEST_F(TgaReaderTest, RunLengthEncodedWithFooter) {
  TgaLayout layout;
  layout.type = 10;
  layout.depth = 32;
  layout.footer = true;
  int count = 0;
  ASSERT_EQ(ReadTga(MakeTga(layout, RlePackets(32, &count)), &image_), 0);
  for (int i = 0; i < kW * kH; ++i) {
    const int source = (i >= 3 && i < 7) ? 3 : i;
    Rgba want = Pattern(source % kW, source / kW);
    EXPECT_EQ(PixelAt(&image_, i % kW, i / kW), want) << i;
  }
}

TEST_F(TgaReaderTest, RunLengthStopsAtThePictureAndRefusesShortData) {
  TgaLayout layout;
  layout.type = 10;
  Bytes long_;
  long_.U8(0x80 | 127);
  PutPixel(&long_, Rgba{1, 2, 3, 0}, 24);
  ASSERT_EQ(ReadTga(MakeTga(layout, long_.data), &image_), 0);  // 128 pixels offered, 20 taken
  EXPECT_EQ(PixelAt(&image_, kW - 1, kH - 1), (Rgba{1, 2, 3, 0}));
  ReleasePixelImage(&image_);

  int count = 0;
  std::vector<uint8_t> packets = RlePackets(24, &count);
  packets.resize(packets.size() - 2);
  EXPECT_EQ(ReadTga(MakeTga(layout, packets), &image_), -1);
  EXPECT_EQ(image_.pixels, nullptr);
}

TEST_F(TgaReaderTest, ColourMappedFillsEntriesFromTheFirst) {
  // Ten 24-bit entries starting at entry 5; indices outside them read black.
  TgaLayout layout;
  layout.type = 1;
  layout.depth = 8;
  layout.mapType = 1;
  layout.mapFirst = 5;
  layout.mapEntryBits = 24;
  Bytes map;
  for (int i = 0; i < 10; ++i) map.U8(i * 20 + 1).U8(i * 20 + 2).U8(i * 20 + 3);
  layout.map = map.data;
  Bytes indices;
  for (int i = 0; i < kW * kH; ++i) indices.U8(i);
  ASSERT_EQ(ReadTga(MakeTga(layout, indices.data), &image_), 0);
  EXPECT_EQ(image_.format.colorBits, 24);
  for (int i = 0; i < kW * kH; ++i) {
    const Rgba got = PixelAt(&image_, i % kW, i / kW);
    if (i >= 5 && i < 15) {
      const int e = i - 5;
      EXPECT_EQ(got, (Rgba{e * 20 + 3, e * 20 + 2, e * 20 + 1, 0})) << i;
    } else {
      EXPECT_EQ(got, (Rgba{0, 0, 0, 0})) << i;
    }
  }
}

TEST_F(TgaReaderTest, ColourMappedRunLengthAndAMapPastEntry255) {
  TgaLayout layout;
  layout.type = 9;
  layout.depth = 8;
  layout.mapType = 1;
  layout.mapFirst = 250;
  layout.mapEntryBits = 32;
  layout.descriptor = 0;  // bottom to top
  Bytes map;
  for (int i = 0; i < 10; ++i) map.U8(i).U8(100 + i).U8(200 + i).U8(50 + i);  // entries 250..259
  layout.map = map.data;
  Bytes packets;
  packets.U8(0x80 | (kW * kH - 3)).U8(255);  // 18 pixels (count - 1 in the header): entry 255
  packets.U8(1).U8(250).U8(251);
  ASSERT_EQ(ReadTga(MakeTga(layout, packets.data), &image_), 0);
  EXPECT_EQ(PixelAt(&image_, 0, kH - 1), (Rgba{205, 105, 5, 55}));
  // The last two pixels of the file are the right end of the top row.
  EXPECT_EQ(PixelAt(&image_, kW - 2, 0), (Rgba{200, 100, 0, 50}));
  EXPECT_EQ(PixelAt(&image_, kW - 1, 0), (Rgba{201, 101, 1, 51}));
}

TEST_F(TgaReaderTest, RefusedFiles) {
  struct Case {
    const char* name;
    TgaLayout layout;
  };
  std::vector<Case> cases;
  TgaLayout grey;
  grey.type = 3;
  grey.depth = 8;
  cases.push_back({"grey", grey});
  TgaLayout eleven;
  eleven.type = 11;
  cases.push_back({"type 11", eleven});
  TgaLayout wide;
  wide.width = 8193;
  cases.push_back({"8193 wide", wide});
  TgaLayout origin;
  origin.xOrigin = 1;
  cases.push_back({"origin", origin});
  TgaLayout depth8;
  depth8.depth = 8;
  cases.push_back({"8-bit true colour", depth8});
  TgaLayout noMap;
  noMap.type = 1;
  noMap.depth = 8;
  noMap.mapEntryBits = 24;
  cases.push_back({"mapped without map", noMap});
  TgaLayout empty;
  empty.height = 0;
  cases.push_back({"height 0", empty});
  for (const Case& c : cases) {
    PixelImage image{};
    EXPECT_EQ(ReadTga(MakeTga(c.layout, PlainRows(24, 0x20)), &image), -1) << c.name;
  }
  TgaLayout plain;
  std::vector<uint8_t> cut = MakeTga(plain, PlainRows(24, plain.descriptor));
  cut.pop_back();
  PixelImage image{};
  EXPECT_EQ(ReadTga(cut, &image), -1);
  EXPECT_EQ(ReadTga(std::vector<uint8_t>(cut.begin(), cut.begin() + 10), &image), -1);
}

}  // namespace
