#include "game/ui/toolkit/fitted_text.h"

#include "game/ui/toolkit/sjis_text.h"
#include "game/ui/toolkit/text_lines.h"

int CUI_FittedText::Set(const char* text, int width, int font) {
  if (!text) text = "";
  const std::string full = text;  // text may be this object's own full text
  m_width = width;
  m_font = font;
  m_shownText.clear();
  const int dot = MeasureChars(".", 1, font);
  int kept = 0;
  for (const char* p = full.c_str(); int length = SjisCharLength(p); p += length) {
    if (IsIgnoredControlChar(p) || *p == '\n') continue;
    const int advance = MeasureChars(p, length, font);
    if (width < kept + advance + dot) {
      if (dot < width) m_shownText += '.';
      break;
    }
    m_shownText.append(p, length);
    kept += advance;
  }
  m_fullText = full;
  m_fullWidth = MeasureChars(m_fullText.c_str(), -1, font);
  m_shownWidth = MeasureChars(m_shownText.c_str(), -1, font);
  return 0;
}

int OneLineWidth(const char* text, int font) {
  int width = 0;
  for (const char* p = text ? text : ""; int length = SjisCharLength(p); p += length)
    if (!IsIgnoredControlChar(p) && *p != '\n') width += MeasureChars(p, length, font);
  return width;
}

std::string FitPartToLine(const std::function<std::string(const std::string&)>& compose, const std::string& part,
                          int width, int font) {
  std::string text = compose(part);
  if (OneLineWidth(text.c_str(), font) <= width) return text;
  CUI_FittedText cut;
  cut.Set(part.c_str(), width - OneLineWidth(compose("").c_str(), font), font);
  return compose(cut.GetShownText());
}
