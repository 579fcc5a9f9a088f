// The check of a glyph drawn from GDI's gray levels: the intensities read back on the
// glyph's pixels, gathered by the level GDI gave each pixel.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace graphics_test {

// Each level shows as one intensity; levels 0 and 1 show nothing and every higher level
// is brighter than the one below. At least four levels must have been drawn.
inline void ExpectOneRisingIntensityPerGrayLevel(const std::map<int, std::set<int>>& byLevel) {
  ASSERT_GE(byLevel.size(), 4u);
  int previous = -1;
  for (const auto& level : byLevel) {
    SCOPED_TRACE(level.first);
    ASSERT_EQ(1u, level.second.size());
    const int intensity = *level.second.begin();
    if (level.first <= 1) {
      EXPECT_EQ(0, intensity);
    } else {
      EXPECT_GT(intensity, previous);
    }
    previous = intensity;
  }
}

}  // namespace graphics_test
