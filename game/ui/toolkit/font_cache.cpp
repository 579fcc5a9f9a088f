#include "game/ui/toolkit/font_cache.h"

#include "game/ui/toolkit/library_calls.h"

namespace {

bool IsDefaultFace(const std::string& face) {
  static const char kNull[] = "null";
  if (face.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    char c = face[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != kNull[i]) return false;
  }
  return true;
}

}  // namespace

int CUI_FontCache::GetFont(const char* face, int size, int thickness, int fontType) {
  Key key(face ? face : "", size, thickness, fontType);
  auto found = m_fonts.find(key);
  if (found != m_fonts.end()) return found->second;
  const std::string& name = std::get<0>(key);
  int font = g_UILibrary.CreateFontToHandle(IsDefaultFace(name) ? nullptr : name.c_str(), size, thickness, fontType, -1,
                                            -1, 0, -1);
  if (font == -1) return m_defaultFont;
  m_fonts.emplace(std::move(key), font);
  return font;
}

int CUI_FontCache::CreateDefaultFont() {
  m_defaultFont = g_UILibrary.CreateFontToHandle(nullptr, 16, 6, -1, -1, -1, 0, -1);
  return m_defaultFont;
}

void CUI_FontCache::Clear() {
  for (const auto& entry : m_fonts) g_UILibrary.DeleteFontHandle(entry.second);
  m_fonts.clear();
  if (m_defaultFont > 0) g_UILibrary.DeleteFontHandle(m_defaultFont);
  m_defaultFont = 0;
}
