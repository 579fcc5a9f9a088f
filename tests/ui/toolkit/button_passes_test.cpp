// The mouse passes of a frame from the buttons of the last pass, the buttons now and the
// presses and releases the window counted in between.
#include "game/ui/toolkit/button_passes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Passes(int previous, int current, std::vector<int> left, std::vector<int> right = {0, 0}) {
  CUI_ButtonEvents events;
  events.presses[0] = left[0];
  events.releases[0] = left[1];
  events.presses[1] = right[0];
  events.releases[1] = right[1];
  int passes[kMaxButtonPasses];
  const int count = MakeButtonPasses(previous, current, events, passes);
  return std::vector<int>(passes, passes + count);
}

TEST(ButtonPassesTest, EachPressAndReleaseCountsOnce) {
  struct Case {
    const char* what;
    int previous, current;
    std::vector<int> left, right;  // presses, releases
    std::vector<int> passes;
  } cases[] = {
      {"nothing", 0, 0, {0, 0}, {0, 0}, {0}},
      {"a press seen by the state", 0, 1, {1, 0}, {0, 0}, {1}},
      {"a release seen by the state", 1, 0, {0, 1}, {0, 0}, {0}},
      {"a held button", 1, 1, {0, 0}, {0, 0}, {1}},
      {"a click between two frames", 0, 0, {1, 1}, {0, 0}, {1, 0}},
      {"a double click between two frames", 0, 0, {2, 2}, {0, 0}, {1, 0, 1, 0}},
      {"a click, then a press still held", 0, 1, {2, 1}, {0, 0}, {1, 0, 1}},
      {"a release and a press while held", 1, 1, {1, 1}, {0, 0}, {0, 1}},
      {"a release, then a whole click", 1, 0, {1, 2}, {0, 0}, {0, 1, 0}},
      {"a right click with the left held", 1, 1, {0, 0}, {1, 1}, {3, 1}},
      {"more clicks than replayed", 0, 0, {5, 5}, {0, 0}, {1, 0, 1, 0}},
      {"counts that do not add up: only the state", 0, 0, {1, 0}, {0, 0}, {0}},
      {"other bits ride along", 4, 4, {1, 1}, {0, 0}, {5, 4}},
  };
  for (const Case& k : cases) EXPECT_EQ(Passes(k.previous, k.current, k.left, k.right), k.passes) << k.what;
}

}  // namespace
