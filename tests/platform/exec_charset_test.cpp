// Narrow literals must reach the program as Shift-JIS: data files and the log are
// Shift-JIS, and comparisons against them are byte-wise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ExecCharset, JapaneseLiteralIsShiftJis) {
  const char* text = "ゲーム終了";
  const unsigned char expected[] = {0x83, 0x51, 0x81, 0x5B, 0x83, 0x80, 0x8F, 0x49, 0x97, 0xB9};
  ASSERT_EQ(std::strlen(text), sizeof expected);
  EXPECT_EQ(0, std::memcmp(text, expected, sizeof expected));
}

TEST(ExecCharset, TrailByteBackslashSurvives) {
  // "ソ" is 0x83 0x5C: its trail byte is a backslash and must not be taken as an escape.
  const std::string so = "ソ";
  ASSERT_EQ(so.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(so[0]), 0x83);
  EXPECT_EQ(so[1], '\\');
}
