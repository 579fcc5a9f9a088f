// The wait for work on a movie's graph: given up after the stall limit without progress
// or at the ceiling, and never while the work keeps progressing below the ceiling.
#include "engine/media/movie/graph_progress_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Look {
  int64_t at;
  uint64_t progress;
  GraphWatchVerdict verdict;
};

TEST(GraphProgressWatch, AVerdictForEachLookOfAWorkThatProgressesStopsOrRunsLong) {
  const struct {
    const char* name;
    std::vector<Look> looks;
  } cases[] = {
      {"no progress at all: stalled at the stall limit",
       {{100, 0, kGraphWatchGoOn}, {999, 0, kGraphWatchGoOn}, {1000, 0, kGraphWatchStalled}}},
      {"progress keeps it going past the stall limit",
       {{900, 1, kGraphWatchGoOn}, {1800, 2, kGraphWatchGoOn}, {2700, 3, kGraphWatchGoOn}}},
      {"stalled a stall limit after its last progress",
       {{900, 1, kGraphWatchGoOn}, {1899, 1, kGraphWatchGoOn}, {1900, 1, kGraphWatchStalled}}},
      {"progressing for ever: given up at the ceiling",
       {{900, 1, kGraphWatchGoOn},
        {1800, 2, kGraphWatchGoOn},
        {2700, 3, kGraphWatchGoOn},
        {3600, 4, kGraphWatchGoOn},
        {4499, 5, kGraphWatchGoOn},
        {4500, 6, kGraphWatchPastCeiling}}},
  };
  for (const auto& c : cases) {
    GraphProgressWatch watch = StartGraphProgressWatch(0, 0, 1000, 4500);
    for (const Look& look : c.looks) {
      EXPECT_EQ(look.verdict, UpdateGraphProgressWatch(&watch, look.at, look.progress)) << c.name << " at " << look.at;
    }
  }
}

TEST(GraphProgressWatch, TheNextLookComesNoLaterThanTheLimitThatComesFirst) {
  GraphProgressWatch watch = StartGraphProgressWatch(1000, 7, 1000, 4500);
  EXPECT_EQ(100, GraphWatchNextLook(watch, 1000, 100));
  EXPECT_EQ(50, GraphWatchNextLook(watch, 1950, 100));  // the stall limit at 2000
  EXPECT_EQ(0, GraphWatchNextLook(watch, 2100, 100));   // past it
  ASSERT_EQ(kGraphWatchGoOn, UpdateGraphProgressWatch(&watch, 5400, 8));
  EXPECT_EQ(100, GraphWatchNextLook(watch, 5400, 500));  // the ceiling at 5500
}

}  // namespace
