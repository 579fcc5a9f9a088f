#include "engine/core/files/lz_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tools/gla_writer/lz_encode.h"  // the writer's encoder, for round trips

namespace {

std::vector<uint8_t> Block(uint32_t unpacked, uint8_t escape, const std::vector<uint8_t>& tokens) {
  std::vector<uint8_t> b(9);
  const uint32_t size = static_cast<uint32_t>(9 + tokens.size());
  for (int i = 0; i < 4; ++i) {
    b[i] = static_cast<uint8_t>(unpacked >> (8 * i));
    b[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  b[8] = escape;
  b.insert(b.end(), tokens.begin(), tokens.end());
  return b;
}

std::string Decode(const std::vector<uint8_t>& block, size_t capacity, int64_t* result) {
  std::vector<uint8_t> out(capacity + 1, 0xEE);
  *result = DecodeLZ(block.data(), block.size(), out.data(), capacity);
  EXPECT_EQ(out[capacity], 0xEE) << "wrote past the capacity";
  return *result < 0 ? std::string() : std::string(out.begin(), out.begin() + *result);
}

TEST(DecodeLZ, WorkedExampleRepeatsThePeriod) {
  const std::vector<uint8_t> block = {0x0C, 0, 0, 0, 0x0F, 0, 0, 0, 0x01, 0x61, 0x62, 0x63, 0x01, 0x29, 0x02};
  int64_t result;
  EXPECT_EQ(Decode(block, 12, &result), "abcabcabcabc");
  EXPECT_EQ(result, 12);
  EXPECT_EQ(DecodeLZ(block.data(), block.size(), nullptr, 0), 12) << "null output gives the size";
}

struct GoodCase {
  const char* what;
  uint8_t escape;
  std::vector<uint8_t> tokens;
  std::string expected;
};

TEST(DecodeLZ, TokenForms) {
  const GoodCase cases[] = {
      {"escape twice is the escape byte", 0x01, {0x01, 0x01}, std::string("\x01", 1)},
      // v = 0x20: length 8, width 1, offset 0 -> distance 1.
      {"distance 1 length 8 repeats the last byte", 0x80, {'q', 0x80, 0x20, 0x00}, std::string(9, 'q')},
      // c < E: v = c. v = 0x08: length 5, offset width 1.
      {"code below the escape",
       0xF0,
       {'a', 'b', 0xF0, 0x08, 0x01},
       "ababab"
       "a"},
      // c > E: v = c - 1 = 0x09 -> length 5, width 2 (offset 0x0001 -> distance 2).
      {"two-byte offset", 0x00, {'x', 'y', 0x00, 0x0A, 0x01, 0x00}, "xyxyxyx"},
      // v = 0xFC | 2: length (31 + 255 * 32) + 4 = 8195 with the extra byte, width 3.
      {"longest match, three-byte offset", 0x01, {'z', 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x00}, std::string(8196, 'z')},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> block = Block(static_cast<uint32_t>(c.expected.size()), c.escape, c.tokens);
    int64_t result;
    EXPECT_EQ(Decode(block, c.expected.size(), &result), c.expected);
    EXPECT_EQ(result, static_cast<int64_t>(c.expected.size()));
  }
}

struct BadCase {
  const char* what;
  uint32_t unpacked;
  size_t capacity;
  std::vector<uint8_t> tokens;
};

TEST(DecodeLZ, CorruptBlocksFailWithoutOverrun) {
  const BadCase cases[] = {
      {"output capacity below the unpacked size", 12, 11, {'a'}},
      {"distance before the first byte", 8, 8, {'a', 0x01, 0x21, 0x01}},
      {"match passes the unpacked size", 5, 5, {'a', 0x01, 0x21, 0x00}},
      {"literal passes the unpacked size", 1, 1, {'a', 'b'}},
      {"offset width 3", 8, 8, {'a', 0x01, 0x04, 0, 0, 0, 0}},
      {"escape at the end", 2, 2, {'a', 0x01}},
      {"length byte missing", 40, 40, {'a', 0x01, 0x05}},
      {"offset bytes missing", 8, 8, {'a', 0x01, 0x22, 0x00}},
      {"tokens end before the unpacked size", 4, 4, {'a', 'b'}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t result;
    Decode(Block(c.unpacked, 0x01, c.tokens), c.capacity, &result);
    EXPECT_EQ(result, -1);
  }
}

TEST(DecodeLZ, HeaderMustFitTheGivenBytes) {
  std::vector<uint8_t> block = Block(1, 0x01, {'a'});
  uint8_t out[4];
  EXPECT_EQ(DecodeLZ(block.data(), 8, out, sizeof out), -1) << "shorter than a header";
  EXPECT_EQ(DecodeLZ(block.data(), block.size() - 1, out, sizeof out), -1) << "block size beyond the bytes";
  block[4] = 8;  // block size below the header
  EXPECT_EQ(DecodeLZ(block.data(), block.size(), out, sizeof out), -1);
  EXPECT_EQ(DecodeLZ(block.data(), block.size(), nullptr, 0), -1);
}

std::vector<uint8_t> Sample(size_t size, unsigned seed, int alphabet) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data;
  while (data.size() < size) {
    if (!data.empty() && rng() % 3 == 0) {  // repeat an earlier stretch
      const size_t from = rng() % data.size();
      const size_t n = 1 + rng() % 300;
      for (size_t i = 0; i < n && data.size() < size; ++i) data.push_back(data[from + i]);
    } else {
      data.push_back(static_cast<uint8_t>(rng() % alphabet));
    }
  }
  return data;
}

TEST(DecodeLZ, EncoderRoundTrips) {
  std::vector<std::vector<uint8_t>> inputs = {
      {}, {7}, std::vector<uint8_t>(100000, 0), Sample(70000, 1, 256), Sample(300000, 2, 4), Sample(5000, 3, 256),
  };
  // Every byte value present: the escape byte itself occurs as a literal.
  std::vector<uint8_t> all;
  for (int r = 0; r < 3; ++r) {
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
  }
  inputs.push_back(all);
  // A repeat 70000 bytes back needs a three-byte offset.
  std::vector<uint8_t> far = Sample(70000, 4, 256);
  std::vector<uint8_t> head(far.begin(), far.begin() + 500);
  far.insert(far.end(), head.begin(), head.end());
  inputs.push_back(far);
  for (const std::vector<uint8_t>& input : inputs) {
    SCOPED_TRACE(input.size());
    const std::vector<uint8_t> block = EncodeLZ(input.data(), input.size());
    std::vector<uint8_t> out(input.size() + 1);
    ASSERT_EQ(DecodeLZ(block.data(), block.size(), out.data(), input.size()), static_cast<int64_t>(input.size()));
    out.resize(input.size());
    EXPECT_EQ(out, input);
  }
  const std::vector<uint8_t> zeros(100000, 0);
  EXPECT_LT(EncodeLZ(zeros.data(), zeros.size()).size(), 200u) << "long runs pack";
}

}  // namespace
