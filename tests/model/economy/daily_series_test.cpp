#include "game/model/economy/daily_series.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/model/base/day_counter.h"
#include "game/model/base/le_bytes.h"
#include "game/model/files/chunk_node.h"

namespace {

class DailySeriesTest : public ::testing::Test {
 protected:
  void SetUp() override { *GetDayCounter() = 0; }
  void TearDown() override { *GetDayCounter() = 0; }

  // Writes the value into today's slot, closes the day and advances the counter, as
  // the daily step does.
  static void Day(CZVDailySeries& s, int value) {
    s.TodaySlot() = value;
    s.EndDay();
    ++*GetDayCounter();
  }
};

}  // namespace

TEST_F(DailySeriesTest, SumModeWeekRolls) {
  CZVDailySeries s;
  s.Init(true);
  for (int d = 0; d < 6; ++d) Day(s, 10);
  EXPECT_EQ(s.GetValue(false), 60);
  s.TodaySlot() = 10;
  s.EndDay();
  ASSERT_EQ(s.GetHistory().size(), 1u);
  EXPECT_EQ(s.GetHistory()[0], 70);
  ++*GetDayCounter();
  for (int v : s.GetSlots()) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.GetValue(true), 0);
}

TEST_F(DailySeriesTest, LevelSeriesKeepsLastDay) {
  CZVDailySeries s;
  s.Init(false);
  for (int d = 0; d < 6; ++d) Day(s, d + 1);
  EXPECT_EQ(s.GetValue(false), 6);  // yesterday's slot (day 5)
  EXPECT_EQ(s.GetLastValue(), 6);
  Day(s, 5);  // day 6 closes the week with 5
  ASSERT_EQ(s.GetHistory().size(), 1u);
  EXPECT_EQ(s.GetHistory()[0], 5);
  EXPECT_EQ(s.GetValue(false), 5);  // day 7, weekday 0: last week's entry
  s.TodaySlot() = 9;
  EXPECT_EQ(s.GetValue(true), 9);
}

TEST_F(DailySeriesTest, LevelSeriesWithoutHistoryOnWeekdayZero) {
  CZVDailySeries s;
  s.Init(false);
  EXPECT_EQ(s.GetValue(false), 0);
}

TEST_F(DailySeriesTest, LastWeekAndWeekNumbers) {
  CZVDailySeries s;
  s.Init(true);
  EXPECT_EQ(s.GetLastWeek(), 0);
  const int weeks[3] = {70, 80, 90};
  for (int w = 0; w < 3; ++w) {
    for (int d = 0; d < 6; ++d) Day(s, 10);
    Day(s, weeks[w] - 60);
    if (w == 0) {
      EXPECT_EQ(s.GetLastWeek(), 70);
    }
  }
  EXPECT_EQ(s.GetLastWeek(), 80);
  EXPECT_EQ(s.GetWeek(1), 70);
  EXPECT_EQ(s.GetWeek(3), 90);
  Day(s, 4);
  Day(s, 5);
  EXPECT_EQ(s.GetWeek(4), 9);  // the running week, summed so far
  EXPECT_EQ(s.GetWeek(5), 0);  // past the running week
  EXPECT_EQ(s.GetWeek(0), 0);  // before the first week
}

TEST_F(DailySeriesTest, FirstWeekFollowsTheDayOfInit) {
  *GetDayCounter() = 10;
  CZVDailySeries s;
  s.Init(true);
  EXPECT_EQ(s.GetFirstWeek(), 2);
  EXPECT_EQ(s.GetWeek(1), 0);
  while (DayOfWeek(*GetDayCounter()) != 0) Day(s, 3);
  EXPECT_EQ(s.GetWeek(2), 12);  // days 10-13
}

TEST_F(DailySeriesTest, SumWrapsLikeThirtyTwoBitAmounts) {
  CZVDailySeries s;
  s.Init(true);
  Day(s, 0x7FFFFFFF);
  Day(s, 1);
  EXPECT_EQ(s.GetValue(false), int(0x80000000u));
}

TEST_F(DailySeriesTest, NegativeDayCounterStillNamesASlot) {
  CZVDailySeries s;
  s.Init(false);
  *GetDayCounter() = -3;
  s.TodaySlot() = 4;
  EXPECT_EQ(s.GetValue(true), 4);
  EXPECT_EQ(s.GetSlots()[4], 4);
}

TEST_F(DailySeriesTest, SaveLayoutAndRoundTrip) {
  *GetDayCounter() = 3;
  CZVDailySeries s;
  s.Init(true);
  for (int d = 3; d < 9; ++d) Day(s, d * 10);
  auto node = s.SaveToNode();
  ASSERT_EQ(node->GetDataLength(), 21 + 4 * (7 + 1));
  ASSERT_EQ(node->GetChildCount(), 0u);
  const uint8_t* p = node->GetData();
  EXPECT_EQ(LoadLEInt32(p), 10000);
  EXPECT_EQ(p[4], 1);
  EXPECT_EQ(LoadLEInt32(p + 5), 1);
  EXPECT_EQ(LoadLEInt32(p + 9), 80);
  EXPECT_EQ(LoadLEInt32(p + 13), 7);
  EXPECT_EQ(LoadLEInt32(p + 17 + 4 * 1), 80);  // slot 1: day 8
  EXPECT_EQ(LoadLEInt32(p + 45), 1);           // history count
  EXPECT_EQ(LoadLEInt32(p + 49), 30 + 40 + 50 + 60);

  CZVDailySeries back;
  back.Init(false);
  ASSERT_EQ(back.LoadFromNode(node.get()), 0);
  EXPECT_TRUE(back.IsSumMode());
  EXPECT_EQ(back.GetFirstWeek(), 1);
  EXPECT_EQ(back.GetLastValue(), 80);
  EXPECT_EQ(back.GetSlots(), s.GetSlots());
  EXPECT_EQ(back.GetHistory(), s.GetHistory());
}

TEST_F(DailySeriesTest, NewerVersionOrBrokenSlotsLeaveSeriesUnchanged) {
  CZVDailySeries s;
  s.Init(true);
  Day(s, 5);

  auto newer = s.SaveToNode();
  int cursor = 0;
  newer->WriteInt(&cursor, 10001);

  // A node whose slot record holds three values instead of seven.
  auto shortWeek = std::make_unique<CZVChunkNode>(13 + 4 + 12 + 4);
  cursor = 0;
  shortWeek->WriteInt(&cursor, 10000);
  shortWeek->WriteByte(&cursor, 0);
  shortWeek->WriteInt(&cursor, 9);
  shortWeek->WriteInt(&cursor, 9);
  WriteIntVectorToNode(&cursor, shortWeek.get(), {1, 2, 3});
  WriteIntVectorToNode(&cursor, shortWeek.get(), {});

  for (CZVChunkNode* n : {newer.get(), shortWeek.get()}) {
    EXPECT_EQ(s.LoadFromNode(n), -1);
    EXPECT_TRUE(s.IsSumMode());
    EXPECT_EQ(s.GetFirstWeek(), 1);
    EXPECT_EQ(s.GetSlots()[0], 5);
    EXPECT_EQ(s.GetSlots().size(), 7u);
  }
}
