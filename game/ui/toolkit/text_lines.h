// A control's text as lines: split at line feeds and wrapped by pixel width, measured
// character by character in the control's font. A line holds at least one character
// however narrow the width, may be exactly as wide as the width, and never parts a
// double-byte pair. Lines break the Japanese way where the width allows: a character that
// may not begin a line (、。」 and the like) goes down with the one before it, and an
// opening bracket goes down with the character after it (line_breaking.h). There is
// always at least one line; a text that ends with a line feed ends with an empty line.
#pragma once

#include <string>
#include <vector>

class CUI_TextLines {
 public:
  // Rebuilds the lines (a null text counts as empty). 0.
  int SetText(int font, const char* text, int width);
  // All lines run together, without separators.
  std::string Join() const;
  // The joined text into a buffer of size bytes, always terminated. 0, or -1 when it had
  // to be cut (at a character boundary) to fit, or there is no room at all.
  int CopyTo(char* buffer, int size) const;

  int GetLineCount() const { return int(m_lines.size()); }
  const std::string& GetLine(int index) const { return m_lines[index]; }
  int GetLineWidth(int index) const { return m_widths[index]; }
  int GetWrapWidth() const { return m_wrapWidth; }
  int GetFont() const { return m_font; }

 private:
  std::vector<std::string> m_lines{std::string()};
  std::vector<int> m_widths{0};
  int m_wrapWidth = 0;
  int m_font = -1;
};

// The advance of one character (bytes of text) in the font; a measure the library
// refuses counts as 0.
int MeasureChars(const char* text, int bytes, int font);
