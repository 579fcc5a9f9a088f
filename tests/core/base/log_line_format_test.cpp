#include "engine/core/base/log_line_format.h"

#include "engine/core/base/string_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Case {
  std::string in;
  std::string out;
};

TEST(LogLineFormatTest, ConvertsBareLineFeedsUntilTheFirstCrLf) {
  const Case cases[] = {
      {"", ""},
      {"no line end", "no line end"},
      {"one\n", "one\r\n"},
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"\n\n", "\r\n\r\n"},
      // From the first "\r\n" on, the rest stands as it is.
      {"a\r\nb\nc\n", "a\r\nb\nc\n"},
      {"a\nb\r\nc\n", "a\r\nb\r\nc\n"},
      {"\r\n", "\r\n"},
      {"lone\rcarriage\n", "lone\rcarriage\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<char> out(2 * c.in.size() + 1, 'X');
    const size_t length = LogConvertLineEnds(c.in.data(), c.in.size(), out.data());
    EXPECT_EQ(c.out.size(), length) << c.in;
    EXPECT_EQ(c.out, std::string(out.data())) << c.in;
  }
}

TEST(LogLineFormatTest, AllLineFeedsFillTheWorstCaseBufferExactly) {
  // 2n + 1 bytes: every byte doubled and the terminator. Sized exactly, so that ASan
  // catches a conversion that writes one byte more.
  const std::string in(100, '\n');
  std::vector<char> out(2 * in.size() + 1);
  EXPECT_EQ(200u, LogConvertLineEnds(in.data(), in.size(), out.data()));
  EXPECT_EQ(0, out[200]);
  EXPECT_EQ('\r', out[0]);
  EXPECT_EQ('\n', out[199]);
}

TEST(LogLineFormatTest, JoinPath) {
  SetCharSet(kCharSetShiftJis);
  const struct {
    const char* folder;
    char separator;
    const char* expected;
  } cases[] = {
      {"C:\\game", '\\', "C:\\game\\Log.txt"}, {"C:\\game\\", '\\', "C:\\game\\Log.txt"},
      {"C:\\ソ", '\\', "C:\\ソ\\Log.txt"},  // ends in the trail byte 0x5C: not a separator
      {"C:\\ソ\\", '\\', "C:\\ソ\\Log.txt"},   {"/tmp/run", '/', "/tmp/run/Log.txt"},
      {"/tmp/run/", '/', "/tmp/run/Log.txt"},  {"a", '/', "a/Log.txt"},
  };
  for (const auto& c : cases) {
    char out[64];
    ASSERT_EQ(0, LogJoinPath(c.folder, c.separator, "Log.txt", out, sizeof out)) << c.folder;
    EXPECT_STREQ(c.expected, out);
  }
  char out[12];
  EXPECT_EQ(-1, LogJoinPath("", '/', "Log.txt", out, sizeof out));
  EXPECT_EQ(0, LogJoinPath("abc", '/', "Log.txt", out, sizeof out));  // 11 bytes and the terminator
  EXPECT_EQ(-1, LogJoinPath("abcd", '/', "Log.txt", out, sizeof out));
}

}  // namespace
