// The toolkit's fonts: one library font per (face, size, thickness, font type), made on
// first request and kept until Clear. The face "null", in any letter case, means the
// library's own face; any other face, the empty one included, is passed on as it stands.
#pragma once

#include <map>
#include <string>
#include <tuple>

class CUI_FontCache {
 public:
  // The font of the key. When the library cannot make it, the default font, and nothing
  // is cached, so a later request tries again. A null face counts as empty.
  int GetFont(const char* face, int size, int thickness, int fontType);
  // Makes the default font (the library's face, size 16, thickness 6). Its handle, or -1.
  int CreateDefaultFont();
  int GetDefaultFont() const { return m_defaultFont; }
  // Deletes every cached font and the default font; the default becomes 0 (none).
  void Clear();
  int GetCount() const { return int(m_fonts.size()); }

 private:
  // Face by byte comparison, then size, thickness and font type.
  using Key = std::tuple<std::string, int, int, int>;
  std::map<Key, int> m_fonts;
  int m_defaultFont = 0;
};
