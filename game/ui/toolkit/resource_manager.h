// The toolkit's resources: the skins of the "graphbox" table, the styles of the
// "controls" table and the font cache. The main frame owns one and loads it once, after
// the skin picture, before any control is created; every control manager finds its
// styles here by name. Names compare as exact byte strings; a later row of a table
// replaces an earlier one of the same name.
//
// The "graphbox" table is read in skin_table.cpp (LoadSkins), the "controls" table in
// style_table.cpp (ReadStyle, CheckStyleParts); the rest is in resource_manager.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/ui/toolkit/control_style.h"
#include "game/ui/toolkit/font_cache.h"
#include "game/ui/toolkit/skin.h"

class CUI_ResourceManager {
 public:
  CUI_ResourceManager() = default;
  CUI_ResourceManager(const CUI_ResourceManager&) = delete;
  CUI_ResourceManager& operator=(const CUI_ResourceManager&) = delete;

  // Rebuilds everything from the two program-wide tables: the styles and fonts are
  // dropped, the default font made, then the skins read (with the picture) and then the
  // styles. Every style, skin and font taken earlier is invalid afterwards. 0, or -1 when
  // a row was refused (with a message naming the table and the row); the rows that
  // passed are loaded.
  int Load(int picture);
  // Empties the skin map and reads "graphbox". 0, or -1 when a block was refused.
  int LoadSkins(int picture);
  // Fills the style from one row of "controls": its font comes from the cache, its four
  // skins must be known (as must the skins its extras name). 0, or -1 when the row is
  // refused (with a message); nothing is made for a refused row.
  int ReadStyle(int row, CUI_ControlStyle& style);
  // Once every style is read: the parts a list view or a dialog box is built of (a list
  // view's header and scroll-bar styles, row height and insets; a dialog box's title
  // height and close button) must be there and of the right kind. 0, or -1 with a
  // message naming the row; the caller drops a refused style.
  int CheckStyleParts(int row, const CUI_ControlStyle& style) const;

  // The skin or style of the name, or null.
  const CUI_Skin* FindSkin(const std::string& name) const;
  const CUI_ControlStyle* FindStyle(const std::string& name) const;
  int GetSkinCount() const { return int(m_skins.size()); }
  int GetStyleCount() const { return int(m_styles.size()); }

  void ClearSkins() { m_skins.clear(); }
  void ClearStyles() { m_styles.clear(); }

  CUI_FontCache& GetFontCache() { return m_fonts; }

 private:
  std::map<std::string, std::unique_ptr<CUI_ControlStyle>> m_styles;
  CUI_FontCache m_fonts;
  std::map<std::string, std::unique_ptr<CUI_Skin>> m_skins;
};
