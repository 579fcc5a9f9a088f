#include "engine/core/files/full_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/string_functions.h"

namespace {

TEST(ToFullPath, Table) {
  struct Case {
    const char* path;
    const char* folder;
    const char* expected;
  };
  const Case cases[] = {
      {"a\\..\\b.png", "C:\\GAME", "C:\\GAME\\b.png"},
      {"\\x", "C:\\GAME", "C:\\x"},
      {"D:y", "C:\\GAME", "D:\\y"},
      {"D:\\y\\z", "C:\\GAME", "D:\\y\\z"},
      {"..\\..\\..", "C:\\GAME", "C:"},
      {"\\\\srv\\s\\f", "C:\\GAME", "\\\\srv\\s\\f"},
      {"//srv/s/f", "C:\\GAME", "\\\\srv\\s\\f"},
      {"a/./b//c/", "C:\\GAME\\", "C:\\GAME\\a\\b\\c"},
      {"data\\img\\a.png", "C:\\", "C:\\data\\img\\a.png"},
      {"..\\x", "C:\\GAME\\DATA", "C:\\GAME\\x"},
      {"ソフト\\..\\b", "C:\\GAME", "C:\\GAME\\b"},  // "ソ" ends in a backslash byte
      {"..", "C:\\ゲーム\\ソ", "C:\\ゲーム"},
      {"x\\..\\..", "C:\\表", "C:"},
  };
  SetCharSet(kCharSetShiftJis);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " in " << c.folder);
    char out[kFullPathCapacity];
    ASSERT_EQ(ToFullPath(c.path, out, sizeof out, c.folder), 0);
    EXPECT_STREQ(out, c.expected);
  }
  char out[kFullPathCapacity];
  ASSERT_EQ(ToFullPath(nullptr, out, sizeof out, "C:\\GAME"), 0);
  EXPECT_STREQ(out, "C:\\GAME") << "a null path gives the folder itself";
}

TEST(ToFullPath, OverLongResultFailsInsteadOfOverrunning) {
  const std::string longName(300, 'a');
  char out[64 + 1];
  out[64] = 'Z';
  EXPECT_EQ(ToFullPath(longName.c_str(), out, 64, "C:\\GAME"), -1);
  EXPECT_EQ(out[64], 'Z');
  EXPECT_STREQ(out, "");
  char exact[13];  // "C:\\GAME\\abcd" is 12 bytes
  EXPECT_EQ(ToFullPath("abcd", exact, sizeof exact, "C:\\GAME"), 0);
  EXPECT_STREQ(exact, "C:\\GAME\\abcd");
  EXPECT_EQ(ToFullPath("abcde", exact, sizeof exact, "C:\\GAME"), -1);
}

}  // namespace
