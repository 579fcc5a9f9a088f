// Reading the log back in the graphics tests: its lines without their time prefixes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/core/core_test_support.h"

namespace graphics_test {

class LogLinesFixture : public core_test::LogFixture {
 protected:
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) lines.push_back(core_test::WithoutPrefix(line));
    return lines;
  }
  bool Logged(const std::string& text) {
    for (const std::string& line : Lines()) {
      if (line == text) return true;
    }
    return false;
  }
  // The allocator's count of live blocks, as its totals line in the log gives it.
  int LiveBlocks() {
    MemLogTotals();
    const std::vector<std::string> lines = Lines();
    const size_t at = lines.empty() ? std::string::npos : lines.back().find("Alloc num:");
    return at == std::string::npos ? -1 : std::atoi(lines.back().c_str() + at + 10);
  }
  // Each text is a whole line after the one before it.
  void ExpectLinesInOrder(const std::vector<std::string>& texts) {
    const std::vector<std::string> lines = Lines();
    size_t at = 0;
    for (const std::string& text : texts) {
      while (at < lines.size() && lines[at] != text) ++at;
      ASSERT_LT(at, lines.size()) << "not found in order: " << text;
      ++at;
    }
  }
};

}  // namespace graphics_test
