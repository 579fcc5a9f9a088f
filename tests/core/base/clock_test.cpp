#include "engine/core/base/clock.h"

#include <gtest/gtest.h>

#include "engine/core/base/system_dlls.h"
#include "engine/core/base/thread_functions.h"

namespace {

TEST(ClockTest, ElapsedMillisecondsSurvivesTheWrapOfThe31BitClock) {
  struct Case {
    int then, now, elapsed;
  } cases[] = {
      {0, 0, 0},
      {100, 250, 150},
      {0x7FFFFFFF, 0, 1},  // the clock wraps from 0x7FFFFFFF to 0
      {0x7FFFFFF0, 0x10, 0x20},
      {0x7FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFF},  // a reading just behind: almost a full turn
      {0x40000000, 0x3FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(c.elapsed, ElapsedMilliseconds(c.then, c.now)) << c.then << " " << c.now;
}

TEST(ClockTest, CounterTicksToMicrosecondsDoesNotOverflow) {
  EXPECT_EQ(1000000, CounterTicksToMicroseconds(3579545, 3579545));
  EXPECT_EQ(0, CounterTicksToMicroseconds(12345, 0));
  // Ten years of a 10 MHz counter: ticks x 1,000,000 overflows 64 bits.
  const uint64_t ticks = 10ull * 365 * 24 * 3600 * 10000000ull;
  EXPECT_EQ(static_cast<int64_t>(ticks / 10), CounterTicksToMicroseconds(ticks, 10000000));
}

TEST(ClockTest, ClocksGiveMinusOneOutsideTheSystemDlls) {
  FreeSystemDlls();
  EXPECT_EQ(-1, GetNowMilliseconds());
  EXPECT_EQ(-1, GetNowMicroseconds());
  LoadSystemDlls();
  const int now = GetNowMilliseconds();
  EXPECT_GE(now, 0);
  EXPECT_GE(GetNowMicroseconds(), 0);
  FreeSystemDlls();
  EXPECT_EQ(-1, GetNowMilliseconds(0));
  LoadSystemDlls();
}

TEST(ClockTest, ClocksAdvanceTogether) {
  LoadSystemDlls();
  for (int useCounter = 0; useCounter < 2; ++useCounter) {
    if (useCounter) {
      ASSERT_EQ(1, QueryHighResolutionCounter());
      EXPECT_NE(0u, GetHighResolutionCounterFrequency());
    } else {
      SetHighResolutionCounterFlag(0);
    }
    const int ms0 = GetNowMilliseconds();
    const int64_t us0 = GetNowMicroseconds();
    SleepMs(50);
    const int ms = ElapsedMilliseconds(ms0, GetNowMilliseconds());
    const int64_t us = GetNowMicroseconds() - us0;
    EXPECT_GE(ms, 40) << useCounter;
    EXPECT_LT(ms, 5000) << useCounter;
    EXPECT_GE(us, 40000) << useCounter;
    EXPECT_LT(us, 5000000) << useCounter;
  }
  EXPECT_EQ(1, GetHighResolutionCounterFlag());
}

}  // namespace
