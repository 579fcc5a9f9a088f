#include "engine/graphics/device/vsync_timing.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::Direct3DRecorder;

// Vertical blanks at the given gaps (microseconds) from time 1000 on.
std::vector<int64_t> BlanksAt(const std::vector<int64_t>& gaps) {
  std::vector<int64_t> times = {1000};
  for (int64_t gap : gaps) times.push_back(times.back() + gap);
  return times;
}

class VSyncTimingTest : public ::testing::Test {
 protected:
  void SetUp() override { Graphics().direct3d.directDraw = recorder_.NewObject("directDraw"); }
  Direct3DRecorder recorder_;
};

TEST_F(VSyncTimingTest, TenSteadyIntervalsInARowGiveTheirMean) {
  recorder_.blankPeriod = 16667;
  MeasureVSyncInterval();
  EXPECT_EQ(16667, GetVSyncInterval());
  // The first blank, one more to have a first interval (it differs from "none yet"), ten
  // steady ones, and the closing wait.
  EXPECT_EQ(1 + 11 + 1, recorder_.waits);
}

TEST_F(VSyncTimingTest, AnUnsteadyIntervalStartsTheCountAgain) {
  // 16000 and 17500 differ by more than a millisecond; so do 17500 and 16500.
  std::vector<int64_t> gaps = {16000, 16000, 16000, 17500, 16500};
  for (int i = 0; i < 10; ++i) gaps.push_back(i % 2 == 0 ? 16600 : 16800);
  recorder_.blanks = BlanksAt(gaps);
  recorder_.blankPeriod = 16700;
  MeasureVSyncInterval();
  // The count restarts at 17500 and at 16500 (a change of exactly a millisecond is not
  // steady); the ten after alternate 16600 and 16800.
  EXPECT_EQ((5 * 16600 + 5 * 16800) / 10, GetVSyncInterval());
}

TEST_F(VSyncTimingTest, NoSteadyRunInSixtyBlanksLeavesItUnmeasured) {
  std::vector<int64_t> gaps;
  for (int i = 0; i < 70; ++i) gaps.push_back(i % 2 == 0 ? 10000 : 20000);
  recorder_.blanks = BlanksAt(gaps);
  MeasureVSyncInterval();
  EXPECT_EQ(-1, GetVSyncInterval());
  EXPECT_EQ(1 + 60 + 1, recorder_.waits);
}

TEST_F(VSyncTimingTest, WithoutDirectDrawNothingWaits) {
  Graphics().direct3d.directDraw = nullptr;
  MeasureVSyncInterval();
  EXPECT_EQ(-1, GetVSyncInterval());
  EXPECT_EQ(0, recorder_.waits);
}

TEST_F(VSyncTimingTest, AWaitSoonAfterABlankSleepsUntilTheThreshold) {
  recorder_.blankPeriod = 16667;
  MeasureVSyncInterval();  // interval 16667: threshold 13667
  const int64_t blank = recorder_.now;
  recorder_.now = blank + 5000;
  recorder_.sleeps = 0;
  recorder_.waits = 0;
  WaitVerticalSync();
  EXPECT_EQ(1, recorder_.waits);
  // Sleep(0), then 1 ms steps until 13667 have passed since the blank.
  EXPECT_EQ(1 + 9, recorder_.sleeps);
  EXPECT_EQ(blank + 16667, recorder_.now);

  // Long after a blank the wait starts at once.
  recorder_.now += 20000;
  recorder_.sleeps = 0;
  WaitVerticalSync();
  EXPECT_EQ(1, recorder_.sleeps);  // the Sleep(0) after the wait
  EXPECT_EQ(2, recorder_.waits);
}

}  // namespace
