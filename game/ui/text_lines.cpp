#include "game/ui/text_lines.h"

#include <cstring>

#include "game/ui/library_calls.h"
#include "game/ui/sjis_text.h"

int MeasureChars(const char* text, int bytes, int font) {
  const int width = g_UILibrary.GetTextWidthWithFont(text, bytes, font, 0);
  return width < 0 ? 0 : width;
}

int CUI_TextLines::SetText(int font, const char* text, int width) {
  m_font = font;
  m_wrapWidth = width;
  m_lines.clear();
  m_widths.clear();
  if (!text) text = "";
  std::string line;
  int lineWidth = 0;
  for (int length; (length = SjisCharLength(text)) != 0; text += length) {
    if (*text == '\n') {
      m_lines.push_back(line);
      m_widths.push_back(lineWidth);
      line.clear();
      lineWidth = 0;
      continue;
    }
    if (IsIgnoredControlChar(text)) continue;
    const int advance = MeasureChars(text, length, font);
    if (!line.empty() && lineWidth + advance > m_wrapWidth) {
      m_lines.push_back(line);
      m_widths.push_back(lineWidth);
      line.clear();
      lineWidth = 0;
    }
    line.append(text, length);
    lineWidth += advance;
  }
  m_lines.push_back(line);
  m_widths.push_back(lineWidth);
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
