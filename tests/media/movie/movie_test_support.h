// What the movie tests share: the log read back, the decoder's stock entries as planes,
// and a time limit that turns a hang into a failure.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/media_startup.h"
#include "engine/media/movie/theora_decoder.h"
#include "tests/core/core_test_support.h"
#include "tests/media/movie_fixtures.h"

namespace movie_test {

using movie_fixtures::Bytes;
using movie_fixtures::MovieSpec;
using movie_fixtures::Planes;

class MovieLogFixture : public core_test::LogFixture {
 protected:
  void SetUp() override {
    core_test::LogFixture::SetUp();
    InitYuvTables();
  }
  bool Logged(const char* text) const { return LogText().find(text) != std::string::npos; }
  // The allocator's count of live blocks, as its totals line in the log gives it.
  int LiveBlocks() {
    MemLogTotals();
    const std::vector<std::string> lines = LogLines();
    const size_t at = lines.empty() ? std::string::npos : lines.back().find("Alloc num:");
    return at == std::string::npos ? -1 : std::atoi(lines.back().c_str() + at + 10);
  }
};

inline Planes PlanesOf(const TheoraFrameStockEntry& entry) {
  Planes planes;
  const int widths[3] = {entry.yWidth, entry.uvWidth, entry.uvWidth};
  const int heights[3] = {entry.yHeight, entry.uvHeight, entry.uvHeight};
  for (int p = 0; p < 3; ++p) {
    planes.width[p] = widths[p];
    planes.height[p] = heights[p];
    planes.plane[p].assign(entry.planes[p], entry.planes[p] + widths[p] * heights[p]);
  }
  return planes;
}

// Runs the work on a thread of its own; a work that has not ended after the limit ends the
// test program with a message instead of hanging it.
inline void WithinSeconds(int seconds, const char* what, const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread runner([&] {
    work();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!done) {
    std::fprintf(stderr, "%s did not end within %d s\n", what, seconds);
    std::fflush(stderr);
    std::_Exit(3);
  }
  runner.join();
}

}  // namespace movie_test
