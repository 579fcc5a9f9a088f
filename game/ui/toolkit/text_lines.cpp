#include "game/ui/toolkit/text_lines.h"

#include <cstring>
#include <vector>

#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/line_breaking.h"
#include "game/ui/toolkit/sjis_text.h"

int MeasureChars(const char* text, int bytes, int font) {
  const int width = g_UILibrary.GetTextWidthWithFont(text, bytes, font, 0);
  return width < 0 ? 0 : width;
}

namespace {

// The line being filled: its text and where each character of it starts, with its width.
struct LineInProgress {
  std::string text;
  std::vector<int> starts;
  std::vector<int> advances;
  int width = 0;

  void Append(const char* character, int length, int advance) {
    starts.push_back(int(text.size()));
    advances.push_back(advance);
    text.append(character, length);
    width += advance;
  }
  int CharLength(int index) const {
    const int end = index + 1 < int(starts.size()) ? starts[index + 1] : int(text.size());
    return end - starts[index];
  }
  const char* CharAt(int index) const { return text.c_str() + starts[index]; }
  // Moves the characters from index on into a new line.
  LineInProgress SplitAt(int index) {
    LineInProgress tail;
    for (int i = index; i < int(starts.size()); ++i) tail.Append(CharAt(i), CharLength(i), advances[i]);
    if (index < int(starts.size())) text.resize(starts[index]);
    starts.resize(index);
    advances.resize(index);
    width -= tail.width;
    return tail;
  }
};

// How many characters of the full line stay on it when the next character (of the
// given width) must go to a new line: as many as keep the line rules, so that the new
// line does not begin with closing punctuation and the full one does not end with an
// opening bracket. The characters carried down, with the next one, must fit the width;
// when no split keeps the rules, every character stays.
int CharactersThatStay(const LineInProgress& line, const char* next, int nextLength, int nextAdvance, int wrap) {
  const int count = int(line.starts.size());
  int carried = nextAdvance;
  for (int stay = count; stay >= 1; --stay) {
    if (stay < count) carried += line.advances[stay];
    if (carried > wrap) break;
    const bool startsBadly =
        stay < count ? CannotStartLine(line.CharAt(stay), line.CharLength(stay)) : CannotStartLine(next, nextLength);
    if (!startsBadly && !CannotEndLine(line.CharAt(stay - 1), line.CharLength(stay - 1))) return stay;
  }
  return count;
}

}  // namespace

int CUI_TextLines::SetText(int font, const char* text, int width) {
  m_font = font;
  m_wrapWidth = width;
  m_lines.clear();
  m_widths.clear();
  if (!text) text = "";
  LineInProgress line;
  const auto push = [&] {
    m_lines.push_back(line.text);
    m_widths.push_back(line.width);
    line = LineInProgress();
  };
  for (int length; (length = SjisCharLength(text)) != 0; text += length) {
    if (*text == '\n') {
      push();
      continue;
    }
    if (IsIgnoredControlChar(text)) continue;
    const int advance = MeasureChars(text, length, font);
    if (!line.text.empty() && line.width + advance > m_wrapWidth) {
      LineInProgress carried = line.SplitAt(CharactersThatStay(line, text, length, advance, m_wrapWidth));
      push();
      line = carried;
    }
    line.Append(text, length, advance);
  }
  push();
  return 0;
}

std::string CUI_TextLines::Join() const {
  std::string joined;
  for (const std::string& line : m_lines) joined += line;
  return joined;
}

int CUI_TextLines::CopyTo(char* buffer, int size) const {
  if (!buffer || size <= 0) return -1;
  const std::string joined = Join();
  int used = 0;
  for (int length; (length = SjisCharLength(joined.c_str() + used)) != 0 && used + length < size;) used += length;
  std::memcpy(buffer, joined.data(), used);
  buffer[used] = 0;
  return used == int(joined.size()) ? 0 : -1;
}
