// The packed saturating add and subtract against their per-channel readings.
#include <gtest/gtest.h>

#include "engine/softrender/packed_saturate.h"
#include "tests/softrender/reference_model.h"
#include "tests/softrender/test_images.h"

namespace {

using namespace softrender;

struct Op2 {
  uint32_t s, d, want;
};

TEST(PackedSaturate, WorkedExamples32) {
  const Op2 add[] = {
      {0x000000, 0x12345678, 0x00345678},  // a zero source keeps the colour, clears byte 3
      {0x000001, 0x0000FF, 0x0001FF},      // blue saturates, its carry sets green's low bit
      {0x010101, 0x010101, 0x010102},      // green and red low bits are ORed, not added
      {0xFFFFFF, 0x020000, 0x01FFFFFF},    // red carry into byte 3
      {0xFFFFFF, 0x010000, 0x00FFFFFF},   {0x200000, 0xF00000, 0x01FF0000},  // red 32 + 240: 255, carry in byte 3
      {0x0064C8, 0xFFC864, 0x00FFFFFF},  // (blue 200, green 100, red 0) + (100, 200, 255)
  };
  for (const Op2& c : add) EXPECT_EQ(AddSaturate32(c.s, c.d), c.want) << std::hex << c.s << " + " << c.d;
  const Op2 sub[] = {
      {0x808080, 0x808080, 0x010100},     {0xFFFFFF, 0xFFFFFFFF, 0x010100}, {0xFFFFFF, 0x000000, 0x000000},
      {0x000000, 0x12345678, 0x00355778},  // blue 120, green 86, red 52 -> 120, 87, 53
      {0x000000, 0x00000000, 0x00010100},  // black from black: green 1, red 1
      {0x010101, 0x010101, 0x010100},
  };
  for (const Op2& c : sub) EXPECT_EQ(SubtractSaturate32(c.s, c.d), c.want) << std::hex << c.d << " - " << c.s;
  EXPECT_EQ(SubtractSaturateBytes32(0x40808080, 0xFF808080), 0xBF000000u);
  EXPECT_EQ(SubtractSaturateBytes32(0x010101, 0x010101), 0u);
  EXPECT_EQ(AddSaturateBytes32(0x1864AA, 0x6F1DAF), 0x8781FFu);  // (24,100,170)+(111,29,175)
  EXPECT_EQ(AddSaturate32Coarse(0x1864AA, 0x6F1DAF), 0x8681FFu);
}

TEST(PackedSaturate, WorkedExamples565) {
  const Op2 add[] = {
      {0x001F, 0x0001, 0x003F}, {0x07E0, 0x07E0, 0x0FE0}, {0xFFFF, 0x1234, 0xFFFF},
      {0x0000, 0xABCD, 0xABCD}, {(20u), (20u), 0x003F},  // blue 20 + 20: 31 and green 1
  };
  for (const Op2& c : add) EXPECT_EQ(AddSaturate565(c.s, c.d), c.want) << std::hex << c.s << " + " << c.d;
  const Op2 sub[] = {
      {0xFFFF, 0xFFFF, 0x0800},
      {0x0020, 0xFFFF, 0xFFDF},
      {0x0000, 0x0000, 0x0800},
      {0x0000, 0xFFFF, 0xFFDF},
      {(10u << 11) | (40u << 5) | 20u, (31u << 11) | (30u << 5) | 25u, (20u << 11) | 5u},
  };
  for (const Op2& c : sub) EXPECT_EQ(SubtractSaturate565(c.s, c.d), c.want) << std::hex << c.d << " - " << c.s;
}

TEST(PackedSaturate, MatchPerChannelReadings) {
  srtest::Rng rng(20240611);
  for (int i = 0; i < 400000; ++i) {
    const uint32_t s = rng.U32(), d = rng.U32();
    ASSERT_EQ(AddSaturate32(s, d), refmodel::RefAdd32(s, d, false)) << std::hex << s << " " << d;
    ASSERT_EQ(AddSaturate32Coarse(s, d), refmodel::RefAdd32(s, d, true)) << std::hex << s << " " << d;
    ASSERT_EQ(SubtractSaturate32(s, d), refmodel::RefSubtract32(s, d)) << std::hex << s << " " << d;
    ASSERT_EQ(AddSaturateBytes32(s, d), refmodel::RefBytes32(s, d, false)) << std::hex << s << " " << d;
    ASSERT_EQ(SubtractSaturateBytes32(s, d), refmodel::RefBytes32(s, d, true)) << std::hex << s << " " << d;
  }
  // The 16-bit forms on every destination against a spread of sources.
  for (uint32_t d = 0; d < 0x10000; ++d) {
    for (int k = 0; k < 24; ++k) {
      const uint32_t s = rng.U32() & 0xFFFF;
      ASSERT_EQ(AddSaturate565(s, d), refmodel::RefAdd565(s, d, false)) << std::hex << s << " " << d;
      ASSERT_EQ(AddSaturate565Coarse(s, d), refmodel::RefAdd565(s, d, true)) << std::hex << s << " " << d;
      ASSERT_EQ(SubtractSaturate565(s, d), refmodel::RefSubtract565(s, d)) << std::hex << s << " " << d;
    }
  }
}

}  // namespace
