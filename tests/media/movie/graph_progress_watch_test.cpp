// The wait for work on a movie's graph: given up after the stall limit without progress
// or at the ceiling, and never while the work keeps progressing below the ceiling; and
// the processor time of threads known only as a sum, counted as progress when it runs
// at a tenth of a processor or more, never for the trickle of unrelated threads.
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

struct ShareLook {
  int64_t at;
  int64_t processorTime;
  uint64_t busy;
};

TEST(ProcessorShareMeter, CountsWorkOfATenthOfAProcessorOrMoreAndNothingLess) {
  const struct {
    const char* name;
    std::vector<ShareLook> looks;
  } cases[] = {
      {"a whole processor: one count each 100 ms of it",
       {{100, 100, 1}, {200, 200, 2}, {250, 290, 2}, {300, 300, 3}, {400, 400, 4}}},
      {"a tenth of a processor: one count a second",
       {{500, 50, 0}, {999, 99, 0}, {1000, 100, 1}, {1500, 150, 1}, {2000, 200, 2}}},
      {"a twentieth: never, however long",
       {{1000, 50, 0}, {2000, 100, 0}, {3000, 150, 0}, {4000, 200, 0}, {5000, 250, 0}}},
      {"the times read a tick apart, up and down, and a trickle of threads",
       {{100, 30, 0}, {200, -20, 0}, {300, 40, 0}, {400, 10, 0}, {1100, 60, 0}, {1200, 20, 0}, {2200, 90, 0}}},
      // What a window had gained is not carried into the next.
      {"90 ms in one window and 90 in the next", {{900, 90, 0}, {1000, 90, 0}, {1900, 180, 0}, {2000, 180, 0}}},
      {"a burst after a quiet while", {{3000, 20, 0}, {3100, 60, 0}, {3200, 130, 1}, {3300, 230, 2}}},
  };
  for (const auto& c : cases) {
    ProcessorShareMeter meter = StartProcessorShareMeter(0, 0, 1000, 100);
    for (const ShareLook& look : c.looks) {
      EXPECT_EQ(look.busy, UpdateProcessorShareMeter(&meter, look.at, look.processorTime))
          << c.name << " at " << look.at;
    }
  }
}

}  // namespace
