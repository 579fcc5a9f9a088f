#include "engine/core/base/wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchWildcard, Table) {
  struct Case {
    const char* name;
    const char* pattern;
    int expected;
  };
  const Case cases[] = {
      {"A.PNG", "*.PNG", 0},
      {"README", "*.*", -1},
      {"A.B", "*.*", 0},
      {"AC", "A*C", 0},
      {"ABC", "A*C", 0},
      {"ABD", "A*C", -1},
      {"AB", "AB*", -1},  // the pattern outlasts the name
      {"ABC", "AB*", 0},
      {"ABC", "AB", -1},  // the name outlasts the pattern
      {"ABC", "A?C", 0},
      {"AC", "A?C", -1},
      {"ABC", "*", 0},
      {"ABC", "**C", 0},
      {"", "", 0},
      {".", "*", 0},
      {"X.PNG", "*.JPG", -1},
      {"A.B.PNG", "*.PNG", -1},  // "*" stops at the first "." and does not backtrack
      {"ゲーム.PNG", "ゲ*.PNG", 0},
      {"ゲーム.PNG", "ゲ?*", 0},
      {"ソA", "ソ*", 0},       // 0x83 0x5C: the trail byte is not a separate character
      {"\x83\x5C", "?\\", 0},  // but "?" takes a single byte
      {"ソA", "\x83*", -1},    // a lead byte alone does not match half a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " / " << c.pattern);
    EXPECT_EQ(MatchWildcard(c.name, c.pattern, 1), c.expected);
  }
}

}  // namespace
