// The calendar of the day counter: weeks of seven days, day 0 the first of week 1.
#include "game/model/base/day_counter.h"

#include <gtest/gtest.h>

TEST(Calendar, WeeksOfDays) {
  const struct {
    int day;
    int week;
    int dayOfWeek;
    bool last;
    int dateCode;  // week x 10 + weekday 1-7
  } cases[] = {
      {0, 1, 0, false, 11},
      {5, 1, 5, false, 16},
      {6, 1, 6, true, 17},
      {7, 2, 0, false, 21},
      {16, 3, 2, false, 33},
      {174, 25, 6, true, 257},
      {175, 26, 0, false, 261},
      // A negative day, as only a test or a broken counter holds, never closes a week.
      {-1, 1, -1, false, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WeekOfDay(c.day), c.week) << c.day;
    EXPECT_EQ(DayOfWeek(c.day), c.dayOfWeek) << c.day;
    EXPECT_EQ(IsLastDayOfWeek(c.day), c.last) << c.day;
    EXPECT_EQ(WeekDateCode(c.day), c.dateCode) << c.day;
  }
}

TEST(Calendar, TheLastDayOfAWeekClosesIt) {
  EXPECT_EQ(LastDayOfWeek(1), 6);
  EXPECT_EQ(LastDayOfWeek(25), 174);
  for (int day = 0; day < 100; ++day) {
    const bool closes = WeekOfDay(day + 1) != WeekOfDay(day);
    EXPECT_EQ(IsLastDayOfWeek(day), closes) << day;
    EXPECT_EQ(LastDayOfWeek(WeekOfDay(day)) == day, closes) << day;
  }
}
