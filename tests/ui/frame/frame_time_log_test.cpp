#include "game/ui/frame/frame_time_log.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeLogTest, AGroupEndsWithItsMedianAndLongestFrameAndTheNextStartsAfresh) {
  CZVFrameTimeLog log;
  // Frames of 1..120 ms in a shuffled order: the median of an even count is the mean of
  // the two middle frames.
  for (int i = 0; i < CZVFrameTimeLog::kGroupFrames - 1; ++i) {
    EXPECT_FALSE(log.Add(((i * 37) % CZVFrameTimeLog::kGroupFrames) + 1.0));
  }
  EXPECT_TRUE(log.Add(((119 * 37) % CZVFrameTimeLog::kGroupFrames) + 1.0));
  EXPECT_DOUBLE_EQ(60.5, log.GetMedian());
  EXPECT_DOUBLE_EQ(120.0, log.GetLongest());

  // The next group knows nothing of the first.
  for (int i = 0; i < CZVFrameTimeLog::kGroupFrames - 1; ++i) EXPECT_FALSE(log.Add(2.0));
  EXPECT_TRUE(log.Add(9.0));
  EXPECT_DOUBLE_EQ(2.0, log.GetMedian());
  EXPECT_DOUBLE_EQ(9.0, log.GetLongest());
}

}  // namespace
