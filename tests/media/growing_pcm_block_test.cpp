// The block that collects decoded PCM grows in 1 MB steps and keeps what it collected; the
// PCM format handed out for what a platform decoder delivered.
#include "engine/media/sound/growing_pcm_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/media/sound/sound_format.h"

namespace {

std::vector<uint8_t> PieceBytes(int size, int seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

TEST(GrowingPcmBlock, GrowsByWholeStepsAndKeepsWhatItHas) {
  GrowingPcmBlock block;
  ASSERT_EQ(0, OpenGrowingPcmBlock(&block, 1000));
  std::vector<uint8_t> expected;
  // Pieces that fit, one that needs one step, one that needs three at once.
  const int pieces[] = {600, 400, 1, kPcmBlockGrowthStep - 500, 3 * kPcmBlockGrowthStep - 100};
  const int capacities[] = {1000, 1000, 1000 + kPcmBlockGrowthStep, 1000 + kPcmBlockGrowthStep,
                            1000 + 4 * kPcmBlockGrowthStep};
  for (int i = 0; i < 5; ++i) {
    const std::vector<uint8_t> piece = PieceBytes(pieces[i], i);
    ASSERT_EQ(0, AppendToGrowingPcmBlock(&block, piece.data(), pieces[i]));
    expected.insert(expected.end(), piece.begin(), piece.end());
    EXPECT_EQ(capacities[i], block.capacity) << i;
    ASSERT_EQ(static_cast<int>(expected.size()), block.size);
  }
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.data));
  FreeGrowingPcmBlock(&block);
  EXPECT_EQ(nullptr, block.data);
  EXPECT_EQ(0, block.size);
}

TEST(GrowingPcmBlock, ALostBlockTakesNothingMore) {
  GrowingPcmBlock block;
  ASSERT_EQ(0, OpenGrowingPcmBlock(&block, 16));
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // More than an int can hold is refused, and the block is given up rather than overrun.
  block.size = 0x7FFFFFFF - 4;
  EXPECT_EQ(-1, AppendToGrowingPcmBlock(&block, bytes, 8));
  EXPECT_EQ(nullptr, block.data);
  EXPECT_EQ(-1, AppendToGrowingPcmBlock(&block, bytes, 8));
  EXPECT_EQ(0, block.size);
}

TEST(PcmOutputFormat, FollowsTheDeliveredBlockAlign) {
  SoundFormat delivered = MakePcmSoundFormat(2, 44100, 16);
  delivered.avgBytesPerSec = 12345;  // what a decoder said, not what the block align makes
  delivered.bitsPerSample = 0;
  delivered.extraSize = 22;
  SoundFormat out{};
  ASSERT_EQ(0, PcmOutputFormatOf(delivered, &out));
  EXPECT_EQ(2, out.channels);
  EXPECT_EQ(44100u, out.samplesPerSec);
  EXPECT_EQ(4, out.blockAlign);
  EXPECT_EQ(4u * 44100u, out.avgBytesPerSec);
  EXPECT_EQ(16, out.bitsPerSample);
  EXPECT_EQ(0, out.extraSize);

  SoundFormat bad = delivered;
  bad.formatTag = kSoundFormatFloat;
  EXPECT_EQ(-1, PcmOutputFormatOf(bad, &out));
  bad = delivered;
  bad.channels = 0;
  EXPECT_EQ(-1, PcmOutputFormatOf(bad, &out));
  bad = delivered;
  bad.blockAlign = 0;
  EXPECT_EQ(-1, PcmOutputFormatOf(bad, &out));
}

}  // namespace
