#include "game/model/base/string_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game/model/base/os_seam.h"

TEST(IsNumberString, RecognisesDigitsAndOneInnerPoint) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"12", 0},  {"0", 0},   {"007", 0}, {"1.5", 1}, {"10.25", 1}, {".5", -1},  {"5.", -1}, {"1.2.3", -1},
      {"-3", -1}, {"+3", -1}, {"", -1},   {" 1", -1}, {"1e5", -1},  {"12a", -1}, {".", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumberString(c.text), c.expected) << c.text;
  EXPECT_EQ(IsNumberString(nullptr), -1);
}

TEST(SplitKeyValue, SplitsAtTheFirstEqualsSign) {
  std::string key, value;
  EXPECT_EQ(SplitKeyValue("a=b=c", key, value), 0);
  EXPECT_EQ(key, "a");
  EXPECT_EQ(value, "b=c");
  EXPECT_EQ(SplitKeyValue("=x", key, value), 0);
  EXPECT_EQ(key, "");
  EXPECT_EQ(value, "x");
  EXPECT_EQ(SplitKeyValue("no equals", key, value), -1);
  EXPECT_EQ(key, "no equals");
  EXPECT_EQ(value, "");
}

TEST(ReplaceAll, ResumesAfterTheReplacement) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"}, {"one\\ntwo\\n", "\\n", "\n", "one\ntwo\n"},
      {"abcabc", "bc", "", "aa"},   {"xyz", "q", "r", "xyz"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReplaceAll(text, c.pattern, c.replacement), 0);
    EXPECT_EQ(text, c.expected) << c.text;
  }
  std::string text = "abc";
  EXPECT_EQ(ReplaceAll(text, "", "x"), -1);
  EXPECT_EQ(text, "abc");
}

TEST(TrimBlanks, RemovesSpacesAndTabsAtBothEnds) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {" x \t", "x"}, {"x  ", "x"},   {"\t\tx y", "x y"}, {"x", "x"},
      {"", ""},       {"   ", "   "}, {" \t ", " \t "},   {" a\nb ", "a\nb"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(TrimBlanks(text), 0);
    EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
  }
}

TEST(FormatGroupDigits, PadsToThreeDigits) {
  std::string out;
  FormatGroupDigits(0, out);
  EXPECT_EQ(out, "000");
  FormatGroupDigits(7, out);
  EXPECT_EQ(out, "007");
  FormatGroupDigits(123, out);
  EXPECT_EQ(out, "123");
}

TEST(FormatMoney, GroupsThreeDigitsWithCommas) {
  struct Case {
    int64_t value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {-1000, "-1,000"},
      {-999, "-999"},
      {1000000, "1,000,000"},
      {1005007, "1,005,007"},
      {-20000, "-20,000"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      // The magnitude of the most negative value does not fit a signed 64-bit int.
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(FormatMoney(out, c.value), 0);
    EXPECT_EQ(out, c.expected) << c.value;
  }
}

TEST(FormatString, FormatsIntoTheOutput) {
  std::string out;
  EXPECT_EQ(FormatString(out, "%s:%d", "week", 12), 0);
  EXPECT_EQ(out, "week:12");
}

TEST(FormatString, CutsLongResultsAt1023BytesWithoutSplittingACharacter) {
  std::string out;
  std::string longText(2000, 'x');
  FormatString(out, "%s", longText.c_str());
  EXPECT_EQ(out, std::string(1023, 'x'));

  // 1022 single bytes and then a double-byte character: the character would
  // straddle the cut, so it is dropped as a whole.
  std::string text(1022, 'y');
  text += "\x8A\xBF";
  FormatString(out, "%s", text.c_str());
  EXPECT_EQ(out, std::string(1022, 'y'));

  // 1021 bytes and the character fit.
  text = std::string(1021, 'y') + "\x8A\xBF";
  FormatString(out, "%s", text.c_str());
  EXPECT_EQ(out, text);
}

TEST(MakeExePath, PrefixesTheProgramFolderAndTurnsBackslashesIntoSlashes) {
  SetProgramFolderOverride("C:\\Games\\Trade\\");
  std::string path = "result.zvr";
  EXPECT_EQ(MakeExePath(path), 0);
  EXPECT_EQ(path, "C:/Games/Trade/result.zvr");

  path = "maps\\first.zvm";
  MakeExePath(path);
  EXPECT_EQ(path, "C:/Games/Trade/maps/first.zvm");

  path = "";
  MakeExePath(path);
  EXPECT_EQ(path, "C:/Games/Trade/");
  SetProgramFolderOverride("");
}

TEST(MakeExePath, LeavesTheTrailByteOfADoubleByteCharacterAlone) {
  // "表" is 0x95 0x5C in Shift-JIS: its second byte is a backslash.
  SetProgramFolderOverride("C:\\\x95\x5C\\");
  std::string path = "a\\b";
  MakeExePath(path);
  EXPECT_EQ(path, "C:/\x95\x5C/a/b");
  SetProgramFolderOverride("");
}

TEST(MakeExePath, UsesTheProgramsOwnFolder) {
  std::string folder;
  ASSERT_EQ(OsGetProgramFolder(folder), 0);
  std::string path = "x.ini";
  ASSERT_EQ(MakeExePath(path), 0);
  std::string expected = folder + "x.ini";
  for (char& c : expected)
    if (c == '\\') c = '/';
  EXPECT_EQ(path, expected);
}

TEST(PathParts, SplitNameExtensionAndFolder) {
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
    const char* folder;
  } cases[] = {
      {"C:/Games/sav/game1.zvs", "game1.zvs", ".zvs", "C:/Games/sav/"},
      {"C:\\Games\\maps\\m.tar.gz", "m.tar.gz", ".gz", "C:\\Games\\maps\\"},
      {"noext", "noext", "", ""},
      {"dir.d/noext", "noext", "", "dir.d/"},
      {"C:file.txt", "file.txt", ".txt", "C:"},
      // A backslash trail byte inside a name is not a separator.
      {"sav/\x95\x5C.zvs", "\x95\x5C.zvs", ".zvs", "sav/"},
  };
  for (const Case& c : cases) {
    std::string out;
    GetFileNamePart(out, c.path);
    EXPECT_EQ(out, c.name) << c.path;
    GetExtensionPart(out, c.path);
    EXPECT_EQ(out, c.extension) << c.path;
    GetFolderPart(out, c.path);
    EXPECT_EQ(out, c.folder) << c.path;
  }
}

TEST(TextToInt, ReadsLeadingDigitsLikeTheCLibrary) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},
      {"-17", -17},
      {"+8", 8},
      {"  12abc", 12},
      {"\t-3", -3},
      {"abc", 0},
      {"", 0},
      {"12.9", 12},
      {"+-3", 0},
      {"-", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.expected) << c.text;
  EXPECT_EQ(TextToInt(nullptr), 0);
}

TEST(TextToDouble, ReadsLeadingNumbersLikeTheCLibrary) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"2.5", 2.5},
      {"-0.25", -0.25},
      {"+3", 3.0},
      {" 1.5x", 1.5},
      {"7", 7.0},
      {"1e2", 100.0},
      {"abc", 0.0},
      {"", 0.0},
      {".5", 0.5},
      {"2,5", 2.0},
      {"+-1", 0.0},
      // Values that are not finite numbers would poison the path costs.
      {"inf", 0.0},
      {"nan", 0.0},
      {"1e999", 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.expected) << c.text;
  EXPECT_DOUBLE_EQ(TextToDouble(nullptr), 0.0);
}

// The reading behind TextToDouble, which the data checks share: a leading number in any
// form the C library writes one (an exponent, a sign, blanks before it and anything after
// it) is taken; a text without one, or with one no double holds, is refused, never read
// as 0 or as an infinity, and a refused text leaves the value alone. TextToDouble reads 0
// for exactly what is refused.
TEST(ReadLeadingDouble, TakesWhatTextToDoubleReadsAndRefusesWhatNoDoubleHolds) {
  const std::string huge = "1" + std::string(400, '0');
  const std::string tiny = "0." + std::string(400, '0') + "1";
  const struct {
    std::string text;
    bool taken;
    double value;
  } cases[] = {
      {"2.5", true, 2.5},      {" -0.25\t", true, -0.25},
      {"+3", true, 3.0},       {".5", true, 0.5},
      {"7.", true, 7.0},       {"1" + std::string(300, '0'), true, 1e300},
      {"1e2", true, 100.0},    {"2.5e1", true, 25.0},
      {"1E-1", true, 0.1},     {"-0", true, -0.0},
      {"\t 4 ", true, 4.0},    {"1.2.3", true, 1.2},
      {"0.5x", true, 0.5},     {"1e", true, 1.0},
      {"3e+", true, 3.0},      {"0x10", true, 0.0},
      {huge, false, 0},        {"-" + huge, false, 0},
      {huge + ".5", false, 0}, {tiny, false, 0},
      {"1e400", false, 0},     {"1e-400", false, 0},
      {"", false, 0},          {"-", false, 0},
      {"e5", false, 0},        {"x1", false, 0},
      {"+-1", false, 0},       {"inf", false, 0},
      {"nan", false, 0},
  };
  for (const auto& c : cases) {
    const std::string shown = c.text.substr(0, 40);
    double value = -123.0;
    EXPECT_EQ(ReadLeadingDouble(c.text.c_str(), &value), c.taken) << shown;
    const double expected = c.taken ? c.value : -123.0;
    EXPECT_DOUBLE_EQ(value, expected) << shown;
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << shown;  // "-0" is -0
    EXPECT_DOUBLE_EQ(TextToDouble(c.text.c_str()), c.taken ? c.value : 0.0) << shown;
  }
  double value = -123.0;
  EXPECT_FALSE(ReadLeadingDouble(nullptr, &value));
  EXPECT_DOUBLE_EQ(value, -123.0);
}

TEST(TextToDouble, IgnoresACommaDecimalLocale) {
  const char* candidates[] = {"de_DE.UTF-8",         "de_DE.utf8", "de_DE", "fr_FR.UTF-8",
                              "German_Germany.1252", "German",     "deu"};
  const char* chosen = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      chosen = name;
      break;
    }
  }
  if (!chosen) {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no comma-decimal locale is installed";
  }
  // The locale is in effect: the C library's own conversion now stops at the point.
  EXPECT_DOUBLE_EQ(std::atof("2.5"), 2.0) << chosen;
  EXPECT_DOUBLE_EQ(TextToDouble("2.5"), 2.5) << chosen;
  EXPECT_DOUBLE_EQ(TextToDouble("2,5"), 2.0) << chosen;
  std::setlocale(LC_ALL, "C");
}

TEST(NextLine, TakesLineFeedsCarriageReturnsAndBothTogetherAsLineEnds) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"\n\r\n", {"", ""}},
      {"a\r\r\nb\r", {"a", "", "b"}},
      {"a\rb\n", {"a", "b"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"\r\r", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    size_t position = 0;
    std::string line = "left over";
    while (NextLine(c.text.data(), c.text.size(), &position, line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_GE(position, c.text.size());
  }
}

TEST(SjisPrefixLength, NeverEndsInsideADoubleByteCharacter) {
  const struct {
    std::string text;
    size_t bytes, length;
  } cases[] = {
      {"abc", 2, 2},
      {"abc", 9, 3},
      {"a\x82\xA0"
       "b",
       2, 1},  // "あ" would be cut in half
      {"a\x82\xA0"
       "b",
       3, 3},
      {"\x82\xA0\x82\xA2", 3, 2},
      {"\x82", 5, 0},  // a lead byte without its trail byte
      {std::string("ab\0cd", 5), 5, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SjisPrefixLength(c.text.data(), c.text.size(), c.bytes), c.length) << c.text << " " << c.bytes;
}

TEST(EscapeNonSjisBytes, WritesEveryByteThatStartsNoCharacterInHexadecimal) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"land.csv", "land.csv"},
      {"\x82\xA0\xB1"
       "a",
       "\x82\xA0\xB1"
       "a"},                                                  // "あ", a half-width "ｱ" and "a" are Shift-JIS
      {"\x95\x5C", "\x95\x5C"},                               // a trail byte that is a backslash
      {"land.csv\x8A", "land.csv\\x8A"},                      // a lead byte at the end
      {"\x8A land", "\\x8A land"},                            // a lead byte before a byte no trail can be
      {"\x8A\x7F", "\\x8A\x7F"},                              // 0x7F is no trail byte
      {"\x80\xA0\xFD\xFE\xFF", "\\x80\\xA0\\xFD\\xFE\\xFF"},  // bytes Shift-JIS does not use
      {"\x81\x81\x81", "\x81\x81\\x81"},                      // the second 0x81 is the first one's trail
      {"a\\x8A", "a\\x8A"},                                   // escaped text stays as it is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeNonSjisBytes(c.text), c.escaped) << c.text;
    EXPECT_EQ(EscapeNonSjisBytes(c.escaped), c.escaped) << c.text;
  }
  // Character by character: a whole character, a lone lead byte, a byte beyond the text.
  EXPECT_EQ(SjisCharacterLength("\x82\xA0", 2, 0), 2u);
  EXPECT_EQ(SjisCharacterLength("\x82\xA0", 1, 0), 0u);
  EXPECT_EQ(SjisCharacterLength("a", 1, 1), 0u);
}
