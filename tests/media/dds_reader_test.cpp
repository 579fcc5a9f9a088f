#include "engine/media/image/dds_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Pattern;
using fixtures::PixelAt;
using fixtures::Rgba;

constexpr uint32_t kPitchFlag = 0x8, kMipCountFlag = 0x20000;
constexpr uint32_t kFourCcFlag = 0x4, kRgbFlag = 0x40;
constexpr uint32_t kMipCaps = 0x400000 | 0x8;

uint32_t FourCc(const char* s) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

struct DdsLayout {
  uint32_t flags = 0x1007;
  uint32_t width = 8;
  uint32_t height = 8;
  uint32_t pitch = 0;
  uint32_t mips = 0;
  uint32_t pixelFlags = kFourCcFlag;
  uint32_t fourCc = 0;
  uint32_t bits = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  uint32_t caps = 0x1000;
};

std::vector<uint8_t> MakeDds(const DdsLayout& s, const std::vector<uint8_t>& data) {
  Bytes b;
  b.Text("DDS ").U32(124).U32(s.flags).U32(s.height).U32(s.width).U32(s.pitch).U32(0).U32(s.mips).Zeros(44);
  b.U32(32).U32(s.pixelFlags).U32(s.fourCc).U32(s.bits).U32(s.masks[0]).U32(s.masks[1]).U32(s.masks[2]).U32(s.masks[3]);
  b.U32(s.caps).Zeros(16);
  b.Append(data);
  return b.data;
}

// A DXT1 block of one solid 5-6-5 colour.
void SolidDxt1(Bytes* b, uint16_t colour) { b->U16(colour).U16(colour).U32(0); }

int ReadDds(const std::vector<uint8_t>& file, PixelImage* image) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return -2;
  const int result = LoadDdsImage(&stream, image);
  stream.ops.close(stream.data);
  return result;
}

class DdsReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBlocks_ = MemGetLiveBlockCount(); }
  void TearDown() override {
    ReleasePixelImage(&image_);
    EXPECT_EQ(MemGetLiveBlockCount(), liveBlocks_);
  }
  PixelImage image_{};
  int liveBlocks_ = 0;
};

TEST_F(DdsReaderTest, Dxt1StaysCompressedAndDecodesToItsBlocks) {
  DdsLayout layout;
  layout.fourCc = FourCc("DXT1");
  Bytes blocks;
  SolidDxt1(&blocks, 0xF800);
  SolidDxt1(&blocks, 0x07E0);
  SolidDxt1(&blocks, 0x001F);
  SolidDxt1(&blocks, 0xFFFF);
  ASSERT_EQ(ReadDds(MakeDds(layout, blocks.data), &image_), 0);
  EXPECT_EQ(image_.format.kind, 1);
  EXPECT_EQ(image_.format.colorBits, 4);
  EXPECT_EQ(image_.pitch, 0);
  EXPECT_EQ(image_.mipCount, 0);
  EXPECT_EQ(GetPixelImageDataSize(&image_), 32);
  EXPECT_EQ(std::memcmp(image_.pixels, blocks.data.data(), 32), 0);
  EXPECT_EQ(PixelAt(&image_, 1, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(&image_, 6, 2), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(&image_, 0, 7), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(&image_, 7, 7), (Rgba{255, 255, 255, 255}));
}

TEST_F(DdsReaderTest, Dxt3AndDxt5KeepTheirKind) {
  for (int kind : {3, 5}) {
    DdsLayout layout;
    layout.width = 4;
    layout.height = 4;
    layout.fourCc = FourCc(kind == 3 ? "DXT3" : "DXT5");
    Bytes block;
    if (kind == 3) {
      block.U32(0x33333333).U32(0x33333333);  // every alpha 3 -> 51
    } else {
      block.U8(51).U8(0).Zeros(6);  // every index 0 -> a0
    }
    block.U16(0x001F).U16(0x001F).U32(0);
    ASSERT_EQ(ReadDds(MakeDds(layout, block.data), &image_), 0);
    EXPECT_EQ(image_.format.kind, kind);
    EXPECT_EQ(image_.format.colorBits, 8);
    EXPECT_EQ(PixelAt(&image_, 2, 3), (Rgba{0, 0, 255, 51})) << kind;
    ReleasePixelImage(&image_);
  }
}

TEST_F(DdsReaderTest, MipLevelsAreReadWhenFlagsAndCapsSayBoth) {
  DdsLayout layout;
  layout.width = 16;
  layout.height = 16;
  layout.fourCc = FourCc("DXT5");
  layout.flags |= kMipCountFlag;
  layout.caps = kMipCaps;
  layout.mips = 3;
  std::vector<uint8_t> data(256 + 64 + 16);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(ReadDds(MakeDds(layout, data), &image_), 0);
  EXPECT_EQ(image_.mipCount, 3);
  ASSERT_EQ(GetPixelImageDataSize(&image_), static_cast<int64_t>(data.size()));
  EXPECT_EQ(std::memcmp(image_.pixels, data.data(), data.size()), 0);
  ReleasePixelImage(&image_);

  // Without the mip-map-count flag only the first level counts, whatever the caps say.
  layout.flags &= ~kMipCountFlag;
  ASSERT_EQ(ReadDds(MakeDds(layout, data), &image_), 0);
  EXPECT_EQ(image_.mipCount, 0);
  EXPECT_EQ(GetPixelImageDataSize(&image_), 256);
  ReleasePixelImage(&image_);

  // Nor without the complex cap.
  layout.flags |= kMipCountFlag;
  layout.caps = 0x400000;
  ASSERT_EQ(ReadDds(MakeDds(layout, data), &image_), 0);
  EXPECT_EQ(image_.mipCount, 0);
}

std::vector<uint8_t> PatternRows(int width, int height, int pitch) {
  std::vector<uint8_t> rows(static_cast<size_t>(pitch) * height, 0xEE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = Pattern(x, y);
      uint8_t* p = rows.data() + y * pitch + x * 4;
      p[0] = static_cast<uint8_t>(c.b);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.r);
      p[3] = static_cast<uint8_t>(c.a);
    }
  }
  return rows;
}

TEST_F(DdsReaderTest, FormatNumber21IsArgbWithTheFilesPitch) {
  DdsLayout layout;
  layout.width = 5;
  layout.height = 3;
  layout.flags |= kPitchFlag;
  layout.pitch = 24;
  layout.fourCc = 21;
  ASSERT_EQ(ReadDds(MakeDds(layout, PatternRows(5, 3, 24)), &image_), 0);
  EXPECT_EQ(image_.format.kind, 0);
  EXPECT_EQ(image_.format.alphaMask, 0xFF000000u);
  EXPECT_EQ(image_.pitch, 24);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(&image_, x, y), Pattern(x, y)) << x << "," << y;
  }
}

TEST_F(DdsReaderTest, FormatNumbersAndMasks) {
  struct Case {
    const char* name;
    uint32_t pixelFlags, fourCc, bits;
    uint32_t masks[4];
    uint32_t pixel;
    int bytes;
    Rgba expected;
  };
  const Case cases[] = {
      {"R8G8B8", kFourCcFlag, 20, 0, {}, 0x123456, 3, {0x12, 0x34, 0x56, 0}},
      {"X8R8G8B8", kFourCcFlag, 22, 0, {}, 0xAB123456, 4, {0x12, 0x34, 0x56, 0}},
      {"R5G6B5", kFourCcFlag, 23, 0, {}, 0xFFFF, 2, {255, 255, 255, 0}},
      {"A1R5G5B5", kFourCcFlag, 25, 0, {}, 0x801F, 2, {0, 0, 255, 255}},
      {"A4R4G4B4", kFourCcFlag, 26, 0, {}, 0x80F0, 2, {0, 255, 0, 136}},
      {"A8B8G8R8", kFourCcFlag, 32, 0, {}, 0x80563412, 4, {0x12, 0x34, 0x56, 0x80}},
      {"A2R10G10B10", kFourCcFlag, 35, 0, {}, 0xFFF00000, 4, {255, 0, 0, 255}},
      {"RGB masks", kRgbFlag, 0, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0x83E0, 2, {0, 255, 0, 255}},
      {"RGB masks, alpha without its flag",
       kRgbFlag,
       0,
       32,
       {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
       0x7F010203,
       4,
       {1, 2, 3, 0x7F}},
  };
  for (const Case& c : cases) {
    DdsLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.pixelFlags = c.pixelFlags;
    layout.fourCc = c.fourCc;
    layout.bits = c.bits;
    std::memcpy(layout.masks, c.masks, sizeof(layout.masks));
    Bytes data;
    for (int i = 0; i < c.bytes; ++i) data.U8(static_cast<int>((c.pixel >> (8 * i)) & 0xFF));
    ASSERT_EQ(ReadDds(MakeDds(layout, data.data), &image_), 0) << c.name;
    EXPECT_EQ(image_.format.pixelBytes, c.bytes) << c.name;
    EXPECT_EQ(image_.pitch, c.bytes) << c.name;
    EXPECT_EQ(PixelAt(&image_, 0, 0), c.expected) << c.name << " " << fixtures::ToString(PixelAt(&image_, 0, 0));
    ReleasePixelImage(&image_);
  }
}

TEST_F(DdsReaderTest, PlainMipLevelsWithoutMinimumAreCoveredByTheReportedSize) {
  // 4 x 4 A8R8G8B8 with three levels: the file holds 64 + 16 + 4 bytes; the image
  // reports its smallest level as 8 bytes, and the buffer covers that.
  DdsLayout layout;
  layout.width = 4;
  layout.height = 4;
  layout.fourCc = 21;
  layout.flags |= kMipCountFlag;
  layout.caps = kMipCaps;
  layout.mips = 3;
  std::vector<uint8_t> data(84, 0x5A);
  ASSERT_EQ(ReadDds(MakeDds(layout, data), &image_), 0);
  EXPECT_EQ(image_.mipCount, 3);
  ASSERT_EQ(GetPixelImageDataSize(&image_), 88);
  EXPECT_EQ(image_.pixels[83], 0x5A);
  for (int i = 84; i < 88; ++i) EXPECT_EQ(image_.pixels[i], 0) << i;
}

TEST_F(DdsReaderTest, RefusedFiles) {
  struct Case {
    const char* name;
    DdsLayout layout;
    size_t dataBytes;
  };
  std::vector<Case> cases;
  DdsLayout dxt;
  dxt.fourCc = FourCc("DXT1");
  cases.push_back({"data cut", dxt, 31});
  DdsLayout unknown = dxt;
  unknown.fourCc = FourCc("ATI2");
  cases.push_back({"unknown FourCC", unknown, 64});
  DdsLayout numberWithOtherFlags = dxt;
  numberWithOtherFlags.fourCc = 21;
  numberWithOtherFlags.pixelFlags = kFourCcFlag | 0x1;
  cases.push_back({"format number beside other flags", numberWithOtherFlags, 256});
  DdsLayout nothing = dxt;
  nothing.pixelFlags = 0x2;
  cases.push_back({"no pixel format", nothing, 256});
  DdsLayout zero = dxt;
  zero.width = 0;
  cases.push_back({"width 0", zero, 256});
  DdsLayout huge = dxt;
  huge.width = 1u << 20;
  cases.push_back({"huge", huge, 256});
  DdsLayout tiny = dxt;
  tiny.width = tiny.height = 2;
  cases.push_back({"no whole block", tiny, 8});
  DdsLayout manyMips = dxt;
  manyMips.flags |= kMipCountFlag;
  manyMips.caps = kMipCaps;
  manyMips.mips = 1000;
  cases.push_back({"mip count", manyMips, 100000});
  DdsLayout narrowPitch;
  narrowPitch.fourCc = 21;
  narrowPitch.flags |= kPitchFlag;
  narrowPitch.pitch = 8;
  cases.push_back({"pitch below the row", narrowPitch, 1024});
  DdsLayout oddBits;
  oddBits.pixelFlags = kRgbFlag;
  oddBits.bits = 12;
  oddBits.masks[0] = 0xF00;
  cases.push_back({"12 bits", oddBits, 1024});
  for (const Case& c : cases) {
    PixelImage image{};
    EXPECT_EQ(ReadDds(MakeDds(c.layout, std::vector<uint8_t>(c.dataBytes, 1)), &image), -1) << c.name;
    EXPECT_EQ(image.pixels, nullptr) << c.name;
  }
  PixelImage image{};
  std::vector<uint8_t> header = MakeDds(dxt, {});
  EXPECT_EQ(ReadDds(std::vector<uint8_t>(header.begin(), header.begin() + 60), &image), -1);
  header[2] = 'X';
  EXPECT_EQ(ReadDds(header, &image), -1);
}

}  // namespace
