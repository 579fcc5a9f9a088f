#include "game/ui/toolkit/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/toolkit/fitted_text.h"
#include "tests/ui/ui_fake_library.h"

namespace {

// The fake measures 8 pixels for a single-byte character and 16 for a double-byte one.
class TextTest : public testing::Test {
 protected:
  void SetUp() override { ui_test::BindFake(); }

  std::vector<std::string> Lines(const char* text, int width) {
    lines_.SetText(3, text, width);
    std::vector<std::string> out;
    for (int i = 0; i < lines_.GetLineCount(); ++i) out.push_back(lines_.GetLine(i));
    return out;
  }
  CUI_TextLines lines_;
};

// Every line is as wide as the fake measures it, and no line cuts a double-byte pair:
// each line is whole Shift-JIS on its own.
void ExpectWholeLines(const CUI_TextLines& lines, int width) {
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::string& line = lines.GetLine(i);
    EXPECT_EQ(lines.GetLineWidth(i), ui_test::MeasureText(line.c_str(), -1)) << line;
    size_t at = 0;
    while (at < line.size()) at += IsSjisLeadByte(static_cast<unsigned char>(line[at])) ? 2 : 1;
    EXPECT_EQ(at, line.size()) << "a pair is cut at the end of line " << i;
    // A line is over the width only when it is one character.
    if (lines.GetLineWidth(i) > width) {
      EXPECT_LE(line.size(), 2u);
    }
  }
}

TEST_F(TextTest, WrappingHonoursTheWidthExactly) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcd", 32, {"abcd"}},        // exactly as wide as the width: one line
      {"abcde", 32, {"abcd", "e"}},  // one pixel too many... one character too many
      {"abcd", 31, {"abc", "d"}},
      {"ab", 0, {"a", "b"}},         // at least one character a line
      {"", 40, {""}},                // always a line
      {"a\n\n", 40, {"a", "", ""}},  // a final line feed gives an empty line
      {"ab\ncd", 100, {"ab", "cd"}},
      {"a\r\nb\tc", 100, {"a", "bc"}},     // other control characters are left out
      {"日本語", 32, {"日本", "語"}},      // 16 each
      {"a日本", 23, {"a", "日", "本"}},    // a pair that does not fit moves whole
      {"日本語", 10, {"日", "本", "語"}},  // a pair wider than the width sits alone
      {"ab日c", 40, {"ab日c"}},
      {"ソ表", 16, {"ソ", "表"}},  // trail bytes that look like backslashes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
    ExpectWholeLines(lines_, c.width);
    EXPECT_EQ(lines_.GetWrapWidth(), c.width);
  }
}

TEST_F(TextTest, ALongMixedTextNeverLosesOrSplitsACharacter) {
  const std::string text = "港町の富を行商人に託そう。Trade goods, build roads and 守る colonies!";
  for (int width = 0; width <= 120; width += 7) {
    lines_.SetText(3, text.c_str(), width);
    ExpectWholeLines(lines_, width);
    EXPECT_EQ(lines_.Join(), text) << width;
  }
}

// Japanese line breaking: closing punctuation never begins a line and an opening bracket
// never ends one; the character before (or the bracket) goes down instead, where the
// width allows.
TEST_F(TextTest, PunctuationNeverBeginsALineAndAnOpeningBracketNeverEndsOne) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"小麦,綿花", 32, {"小", "麦,", "綿花"}},  // the goods in demand, separated by commas
      {"港町です。", 64, {"港町で", "す。"}},    // a full stop goes down with its word
      {"港町です、船", 64, {"港町で", "す、船"}},
      {"言った。」次", 64, {"言っ", "た。」次"}},      // a run of closing marks goes down whole
      {"町の「港」", 48, {"町の", "「港」"}},          // an opening bracket goes down too
      {"コーヒー", 48, {"コー", "ヒー"}},              // nor the long-vowel mark
      {"ｱｲｳｴ｡", 32, {"ｱｲｳ", "ｴ｡"}},                    // half-width forms
      {"goods, roads", 40, {"good", "s, ro", "ads"}},  // and the narrow comma
      {"日。", 16, {"日", "。"}},                      // nothing can go down with it: at least one a line
      {"日本。", 24, {"日", "本", "。"}},              // what would go down does not fit the width
      {"ab\n、c", 100, {"ab", "、c"}},                 // a line feed the text asks for is kept
      {"港町です。", 80, {"港町です。"}},              // no break, nothing moves
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
    ExpectWholeLines(lines_, c.width);
    std::string joined = c.text;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    EXPECT_EQ(lines_.Join(), joined);
  }
}

TEST_F(TextTest, ALongJapaneseTextWrapsAtEveryWidthWithoutBadLineStartsOrEnds) {
  const std::string text =
      "港の倉庫は「小麦」と「綿花」でいっぱいです。次の船は、いつ来るのでしょう？"
      "需要:小麦,綿花,鉄鉱石,木材。Trade goods, build roads!";
  const std::vector<std::string> noStart = {"、", "。", "」", "？", ",", "っ", "ょ", "!", "ー"};
  const std::vector<std::string> noEnd = {"「"};
  for (int width = 48; width <= 200; width += 5) {
    lines_.SetText(3, text.c_str(), width);
    ExpectWholeLines(lines_, width);
    EXPECT_EQ(lines_.Join(), text) << width;
    for (int i = 0; i < lines_.GetLineCount(); ++i) {
      const std::string& line = lines_.GetLine(i);
      EXPECT_LE(lines_.GetLineWidth(i), width) << line;
      for (const std::string& mark : noStart) {
        EXPECT_FALSE(i > 0 && line.compare(0, mark.size(), mark) == 0) << "line " << i << " at " << width;
      }
      for (const std::string& mark : noEnd) {
        EXPECT_FALSE(i + 1 < lines_.GetLineCount() && line.size() >= mark.size() &&
                     line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
            << "line " << i << " at " << width;
      }
    }
  }
}

TEST_F(TextTest, ALeadByteWithoutItsPairEndsTheText) {
  const char text[] = {'a', static_cast<char>(0x93), 0};
  EXPECT_EQ(Lines(text, 100), (std::vector<std::string>{"a"}));
}

TEST_F(TextTest, CopyToCutsAtACharacterBoundaryAndSaysSo) {
  lines_.SetText(3, "ab\n日本", 100);
  char buffer[8];
  EXPECT_EQ(lines_.CopyTo(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "ab日本");
  EXPECT_EQ(lines_.CopyTo(buffer, 6), -1);  // "ab日" and the terminator; half of 本 is not copied
  EXPECT_STREQ(buffer, "ab日");
  EXPECT_EQ(lines_.CopyTo(buffer, 5), -1);
  EXPECT_STREQ(buffer, "ab日");
  EXPECT_EQ(lines_.CopyTo(buffer, 4), -1);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(lines_.CopyTo(buffer, 0), -1);
}

TEST_F(TextTest, FittingKeepsACharacterOnlyWithRoomForADotAfterIt) {
  struct Case {
    const char* text;
    int width;
    const char* shown;
  } cases[] = {
      {"abc", 24, "ab."},  // exactly its own width: the last character needs a dot's room
      {"abc", 32, "abc"},    {"abc", 31, "ab."}, {"abc", 8, ""},  // not wider than a dot: nothing
      {"abc", 9, "."},       {"", 100, ""},      {"日本語", 48, "日本."},
      {"日本語", 39, "日."},  // a pair is never halved
      {"a\nb", 100, "ab"},    // line feeds are left out
  };
  for (const Case& c : cases) {
    CUI_FittedText fitted;
    fitted.Set(c.text, c.width, 3);
    EXPECT_EQ(fitted.GetShownText(), c.shown) << c.text << " in " << c.width;
    EXPECT_EQ(fitted.GetShownWidth(), ui_test::MeasureText(c.shown, -1));
    EXPECT_EQ(fitted.GetFullText(), c.text);
  }
}

TEST_F(TextTest, RefitUsesTheSameTextAtANewWidth) {
  CUI_FittedText fitted;
  fitted.Set("column", 100, 3);
  EXPECT_EQ(fitted.GetShownText(), "column");
  fitted.Refit(30);
  EXPECT_EQ(fitted.GetShownText(), "co.");
  EXPECT_EQ(fitted.GetFullWidth(), 48);
  EXPECT_EQ(fitted.GetWidth(), 30);
}

}  // namespace
