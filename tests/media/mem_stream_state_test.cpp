// The memory stream behind the DirectShow reader: where it may be positioned, how much a
// read delivers, and when bytes arrive at a delivery rate.
#include "engine/media/dshow/mem_stream_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const uint8_t kData[100] = {};

TEST(MemStreamState, ThePositionMayBeAnywhereFromTheStartToTheLength) {
  MemStreamState s = MakeMemStreamState(kData, 100, 4294967295u, 0);
  struct Case {
    int64_t position;
    int result;
    int64_t after;
  };
  const Case cases[] = {{0, 0, 0}, {37, 0, 37}, {100, 0, 100}, {101, 1, 100}, {-1, 1, 100}, {50, 0, 50}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, SetMemStreamPosition(&s, c.position)) << c.position;
    EXPECT_EQ(c.after, s.position) << c.position;
  }
}

TEST(MemStreamState, AReadStopsAtTheEnd) {
  MemStreamState s = MakeMemStreamState(kData, 100, 1, 0);
  EXPECT_EQ(40, ClipMemStreamRead(&s, 40));
  ASSERT_EQ(0, SetMemStreamPosition(&s, 90));
  EXPECT_EQ(10, ClipMemStreamRead(&s, 40));
  ASSERT_EQ(0, SetMemStreamPosition(&s, 100));
  EXPECT_EQ(0, ClipMemStreamRead(&s, 40));
  EXPECT_EQ(0, ClipMemStreamRead(&s, -5));
}

TEST(MemStreamState, BytesArriveAtTheRate) {
  MemStreamState slow = MakeMemStreamState(kData, 100, 10, 0);  // 10 bytes a millisecond
  EXPECT_EQ(5, MemStreamArrivalWait(&slow, 50, 0));
  EXPECT_EQ(2, MemStreamArrivalWait(&slow, 50, 3));
  EXPECT_EQ(0, MemStreamArrivalWait(&slow, 50, 5));
  EXPECT_EQ(0, MemStreamAvailable(&slow, 0));
  EXPECT_EQ(30, MemStreamAvailable(&slow, 3));
  EXPECT_EQ(100, MemStreamAvailable(&slow, 1000000000000LL));  // no overflow
  // The largest rate serves everything at once; a rate of 0 is taken as 1.
  MemStreamState fast = MakeMemStreamState(kData, 100, 4294967295u, 0);
  EXPECT_EQ(0, MemStreamArrivalWait(&fast, 100, 0));
  EXPECT_EQ(100, MemStreamAvailable(&fast, 1));
  MemStreamState zero = MakeMemStreamState(kData, 100, 0, 0);
  EXPECT_EQ(100, MemStreamArrivalWait(&zero, 100, 0));
}

}  // namespace
