#include "engine/core/base/string_functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// "ソ" is 0x83 0x5C in Shift-JIS: its trail byte is a backslash.
const char kSo[] = "\x83\x5C";

class StringFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCharSet(kCharSetShiftJis); }
  void TearDown() override { SetCharSet(kCharSetShiftJis); }
};

TEST_F(StringFunctionsTest, SourceLiteralsReachTheProgramAsShiftJis) {
  // The build turns narrow literals into Shift-JIS; everything below relies on it.
  EXPECT_STREQ("ソ", kSo);
}

struct LeadCase {
  int charSet;
  unsigned byte;
  int expected;
};

TEST_F(StringFunctionsTest, IsDoubleByteLeadByCharSet) {
  const LeadCase cases[] = {
      {kCharSetShiftJis, 0x81, 1},
      {kCharSetShiftJis, 0x9F, 1},
      {kCharSetShiftJis, 0xE0, 1},
      {kCharSetShiftJis, 0xFC, 1},
      {kCharSetShiftJis, 0x80, 0},
      {kCharSetShiftJis, 0xA0, 0},
      {kCharSetShiftJis, 0xDF, 0},
      {kCharSetShiftJis, 0xFD, 0},
      {kCharSetShiftJis, 0x41, 0},
      {kCharSetShiftJis, 0x00, 0},
      {0, 0x81, 1},
      {0, 0xA0, 0},
      {kCharSetHangul, 0x80, 1},
      {kCharSetHangul, 0xA0, 1},
      {kCharSetHangul, 0xFF, 1},
      {kCharSetHangul, 0x7F, 0},
      {kCharSetBig5, 0xFD, 1},
      {kCharSetGb2312, 0x80, 1},
      {kCharSetGb2312, 0x5C, 0},
  };
  for (const LeadCase& c : cases) {
    EXPECT_EQ(c.expected, IsDoubleByteLead(static_cast<unsigned char>(c.byte), c.charSet))
        << "set " << c.charSet << " byte 0x" << std::hex << c.byte;
  }
}

TEST_F(StringFunctionsTest, IsDoubleByteLeadMatchesTheRangesForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const int inRange = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(inRange, IsDoubleByteLead(static_cast<unsigned char>(b), kCharSetShiftJis)) << b;
  }
}

TEST_F(StringFunctionsTest, ClassifyCharAtWalksFromTheStart) {
  const std::string text = std::string(kSo) + "a";
  const int expected[] = {1, 2, 0, -1, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], ClassifyCharAt(text.c_str(), i, kCharSetShiftJis)) << i;
  EXPECT_EQ(-1, ClassifyCharAt(text.c_str(), -1, kCharSetShiftJis));
  // A 0x5C after a single-byte character is a character of its own.
  EXPECT_EQ(0, ClassifyCharAt("a\\", 1, kCharSetShiftJis));
  // Under Hangul rules 0xA0 leads, so the next byte is a trail byte.
  EXPECT_EQ(2, ClassifyCharAt("\xA0\x41", 1, kCharSetHangul));
  EXPECT_EQ(0, ClassifyCharAt("\xA0\x41", 1, kCharSetShiftJis));
}

TEST_F(StringFunctionsTest, ClassifyCharAtLeadByteBeforeTheTerminatorStandsAlone) {
  EXPECT_EQ(0, ClassifyCharAt("a\x83", 1, kCharSetShiftJis));
  EXPECT_EQ(-1, ClassifyCharAt("a\x83", 2, kCharSetShiftJis));
}

TEST_F(StringFunctionsTest, FindCharSkipsTrailBytesThatLookLikeASeparator) {
  const std::string name = std::string("dir") + kSo + "\\file";  // the real separator is at 5
  const char* found = FindChar(name.c_str(), '\\');
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(5, found - name.c_str());

  const std::string onlyTrail = std::string(kSo) + kSo + "x";
  EXPECT_EQ(nullptr, FindChar(onlyTrail.c_str(), '\\'));
  EXPECT_EQ(nullptr, FindChar("abc", 'z'));
  EXPECT_EQ(nullptr, FindChar("abc", 0));
  // A lead byte right before the terminator must not carry the scan past it.
  const char truncated[] = {'a', '\x83', 0, '\\', 0};
  EXPECT_EQ(nullptr, FindChar(truncated, '\\'));
}

TEST_F(StringFunctionsTest, FindCharFollowsTheCurrentCharSet) {
  // 0xA0 0x5C: under Shift-JIS 0xA0 is a single byte, so 0x5C is a separator; under
  // Hangul 0xA0 leads and 0x5C is its trail byte.
  const char text[] = "\xA0\\";
  EXPECT_EQ(text + 1, FindChar(text, '\\'));
  SetCharSet(kCharSetHangul);
  EXPECT_EQ(nullptr, FindChar(text, '\\'));
}

TEST_F(StringFunctionsTest, UpperCaseStringLeavesDoubleByteCharactersAlone) {
  // 0x82 0x61 is a double-byte character whose trail byte is 'a'.
  char text[] =
      "ab\x82"
      "ac";
  UpperCaseString(text);
  EXPECT_STREQ(
      "AB\x82"
      "aC",
      text);
  char plain[] = "Hello, World 9";
  EXPECT_STREQ("HELLO, WORLD 9", UpperCaseString(plain));
}

TEST_F(StringFunctionsTest, CopyStringNCopiesAtMostNBytesAndTerminates) {
  struct Case {
    int n;
    const char* expected;
  } cases[] = {{-3, ""}, {0, ""}, {1, "a"}, {3, "abc"}, {5, "abcde"}, {10, "abcde"}};
  for (const Case& c : cases) {
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    CopyStringN(buffer, "abcde", c.n);
    EXPECT_STREQ(c.expected, buffer) << c.n;
    // Nothing past the terminator is touched.
    const size_t length = std::strlen(c.expected);
    EXPECT_EQ('X', buffer[length + 1]) << c.n;
  }
}

TEST_F(StringFunctionsTest, CopyAppendAndLength) {
  char buffer[32];
  CopyString(buffer, "ゲーム");
  AppendString(buffer, ".txt");
  EXPECT_EQ(10, StringLength(buffer));
  EXPECT_STREQ("ゲーム.txt", buffer);
  EXPECT_EQ(0, StringLength(""));
}

TEST_F(StringFunctionsTest, FindSubstring) {
  const char* text = "one two two";
  EXPECT_EQ(text + 4, FindSubstring(text, "two"));
  EXPECT_EQ(nullptr, FindSubstring(text, "three"));
  EXPECT_EQ(nullptr, FindSubstring(text, ""));
  EXPECT_EQ(nullptr, FindSubstring("", "a"));
}

TEST_F(StringFunctionsTest, ComparisonsGiveZeroOrOne) {
  EXPECT_EQ(0, CompareStrings("abc", "abc"));
  EXPECT_EQ(1, CompareStrings("abc", "abd"));
  EXPECT_EQ(1, CompareStrings("abd", "abc"));  // no ordering: never negative
  EXPECT_EQ(1, CompareStrings("abc", "ab"));

  EXPECT_EQ(0, CompareStringsN("abcX", "abcY", 3));
  EXPECT_EQ(1, CompareStringsN("abcX", "abcY", 4));
  // Bytes after the terminator count.
  const char a[] = {'a', 0, 'x'};
  const char b[] = {'a', 0, 'y'};
  EXPECT_EQ(0, CompareStringsN(a, b, 2));
  EXPECT_EQ(1, CompareStringsN(a, b, 3));

  EXPECT_EQ(0, CompareBytes("\x01\x02", "\x01\x02", 2));
  EXPECT_EQ(1, CompareBytes("\x01\x02", "\x01\x03", 2));
  EXPECT_EQ(0, CompareBytes("a", "b", 0));
}

TEST_F(StringFunctionsTest, FormatToBufferIsBoundedAndAlwaysTerminated) {
  char buffer[8];
  std::memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(7, FormatToBuffer(buffer, sizeof buffer, "%s-%d", "abcdef", 12345));
  EXPECT_STREQ("abcdef-", buffer);
  EXPECT_EQ(3, FormatToBuffer(buffer, sizeof buffer, "%d", -42));
  EXPECT_STREQ("-42", buffer);
  EXPECT_EQ(0, FormatToBuffer(buffer, 1, "%s", "anything"));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(-1, FormatToBuffer(buffer, 0, "%s", "anything"));
}

TEST_F(StringFunctionsTest, FillAndCopyBytes) {
  unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(0x34, FillBytes(bytes + 1, 0x1234, 3));
  const unsigned char afterFill[8] = {1, 0x34, 0x34, 0x34, 5, 6, 7, 8};
  EXPECT_EQ(0, std::memcmp(bytes, afterFill, 8));
  EXPECT_EQ(0, FillBytes(bytes, 0x55, 0));
  EXPECT_EQ(1, bytes[0]);

  int ints[4] = {0, 0, 0, 0};
  FillInts(ints + 1, -7, 2);
  EXPECT_EQ(0, ints[0]);
  EXPECT_EQ(-7, ints[1]);
  EXPECT_EQ(-7, ints[2]);
  EXPECT_EQ(0, ints[3]);

  char target[6] = "xxxxx";
  EXPECT_EQ(3u, CopyBytes(target, "abc", 3));
  EXPECT_STREQ("abcxx", target);
}

TEST_F(StringFunctionsTest, MoveBytesHandlesOverlapInBothDirections) {
  char up[] = "abcdefgh";
  EXPECT_EQ(5u, MoveBytes(up + 2, up, 5));  // destination above the source
  EXPECT_STREQ("ababcdeh", up);
  char down[] = "abcdefgh";
  EXPECT_EQ(5u, MoveBytes(down, down + 2, 5));
  EXPECT_STREQ("cdefgfgh", down);
  char same[] = "abc";
  EXPECT_EQ(3u, MoveBytes(same, same, 3));
  EXPECT_STREQ("abc", same);
}

TEST_F(StringFunctionsTest, IntToString) {
  struct Case {
    int value;
    int radix;
    const char* expected;
  } cases[] = {
      {-255, 16, "-ff"},
      {0, 10, "0"},
      {0, 2, "0"},
      {255, 2, "11111111"},
      {35, 36, "z"},
      {36, 36, "10"},
      {123, 10, "123"},
      {INT_MAX, 16, "7fffffff"},
      {INT_MIN, 10, "-2147483648"},
      {INT_MIN, 2, "-10000000000000000000000000000000"},
      {10, 1, ""},
      {10, 37, ""},
  };
  for (const Case& c : cases) {
    char buffer[40];
    EXPECT_STREQ(c.expected, IntToString(c.value, buffer, c.radix)) << c.value << " radix " << c.radix;
  }
}

TEST_F(StringFunctionsTest, CharSetAndCodePageAreStored) {
  SetCharSet(kCharSetBig5);
  EXPECT_EQ(kCharSetBig5, GetCharSet());
  const int before = GetCodePage();
  SetCodePage(950);
  EXPECT_EQ(950, GetCodePage());
  SetCodePage(before);
}

}  // namespace
