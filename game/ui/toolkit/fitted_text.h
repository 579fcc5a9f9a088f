// One line of text cut to a pixel width and marked with a "." where it was cut: dialog
// titles, column titles and list cells. A character is kept only while the kept width,
// that character and one "." still fit, so a text shows whole only when its last
// character too leaves room for a "."; a cut text ends with a single "." (left out when
// not even "." fits). Line feeds are left out.
#pragma once

#include <functional>
#include <string>

class CUI_FittedText {
 public:
  // Stores the text and fits it to the width in the font. 0.
  int Set(const char* text, int width, int font);
  // Fits the same text again to a new width.
  int Refit(int width) { return Set(m_fullText.c_str(), width, m_font); }

  const std::string& GetFullText() const { return m_fullText; }
  const std::string& GetShownText() const { return m_shownText; }
  int GetWidth() const { return m_width; }
  int GetFullWidth() const { return m_fullWidth; }
  int GetShownWidth() const { return m_shownWidth; }
  int GetFont() const { return m_font; }

 private:
  std::string m_fullText;
  std::string m_shownText;
  int m_width = 0;
  int m_fullWidth = 0;
  int m_shownWidth = 0;
  int m_font = -1;
};

// The width of a text drawn on one line: its characters' advances added up, as wrapping
// adds them (line feeds and ignored control characters count nothing).
int OneLineWidth(const char* text, int font);

// The text that compose makes of a part (a name in a message), with the part cut as a
// fitted text is (ending in ".") as far as needed for the whole to stay on one line of the
// width in the font; the part whole when that fits. With compose giving the part itself,
// a text cut at its end.
std::string FitPartToLine(const std::function<std::string(const std::string&)>& compose, const std::string& part,
                          int width, int font);
