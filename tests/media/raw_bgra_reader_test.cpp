#include "engine/media/image/raw_bgra_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/media/image_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Pattern;
using fixtures::PixelAt;
using fixtures::Rgba;

std::vector<uint8_t> MakeBgra(int width, int height, bool wide) {
  Bytes b;
  b.Text("BGRA")
      .U32(wide ? 0x10101010 : 0x08080808)
      .U32(static_cast<uint32_t>(width))
      .U32(static_cast<uint32_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = Pattern(x, y);
      for (int v : {c.b, c.g, c.r, c.a}) {
        if (wide) {
          b.U16((v << 8) | (255 - v));  // a low byte unlike the high one
        } else {
          b.U8(v);
        }
      }
    }
  }
  return b.data;
}

int ReadBgra(const std::vector<uint8_t>& file, PixelImage* image) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return -2;
  const int result = LoadBgraImage(&stream, image);
  stream.ops.close(stream.data);
  return result;
}

TEST(RawBgraReaderTest, EightAndSixteenBitChannels) {
  for (bool wide : {false, true}) {
    PixelImage image{};
    ASSERT_EQ(ReadBgra(MakeBgra(6, 3, wide), &image), 0) << wide;
    EXPECT_EQ(image.pitch, 24);
    EXPECT_EQ(image.format.alphaMask, 0xFF000000u);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(&image, x, y), Pattern(x, y)) << x << "," << y << " " << wide;
    }
    ReleasePixelImage(&image);
  }
}

TEST(RawBgraReaderTest, RefusedFiles) {
  const int before = MemGetLiveBlockCount();
  std::vector<uint8_t> depth = MakeBgra(2, 2, false);
  depth[4] = 0x10;  // mixed depths
  std::vector<uint8_t> cut = MakeBgra(2, 2, true);
  cut.pop_back();
  std::vector<uint8_t> magic = MakeBgra(2, 2, false);
  magic[3] = 'B';
  const std::vector<std::vector<uint8_t>> files = {
      depth,
      cut,
      magic,
      MakeBgra(0, 2, false),
      MakeBgra(-2, 2, false),
      Bytes().Text("BGRA").U32(0x08080808).U32(60000).U32(60000).U32(0).data,  // a tiny file claiming 14 GB
      Bytes().Text("BGRA").U32(0x08080808).data,
  };
  for (size_t i = 0; i < files.size(); ++i) {
    PixelImage image{};
    EXPECT_EQ(ReadBgra(files[i], &image), -1) << i;
    EXPECT_EQ(image.pixels, nullptr) << i;
  }
  EXPECT_EQ(MemGetLiveBlockCount(), before);
}

}  // namespace
