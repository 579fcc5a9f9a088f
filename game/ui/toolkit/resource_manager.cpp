#include "game/ui/toolkit/resource_manager.h"

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"

int CUI_ResourceManager::Load(int picture) {
  ClearStyles();
  m_fonts.Clear();
  m_fonts.CreateDefaultFont();
  // Styles name skins, so the skins come first.
  int result = LoadSkins(picture);
  const CZVCsvTable& table = *FindDataTable("controls");
  std::map<std::string, int> rows;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    const char* name = table.GetCell(0, row);
    if (!name || !*name || (name[0] == '0' && name[1] == 0)) continue;
    auto style = std::make_unique<CUI_ControlStyle>();
    if (ReadStyle(row, *style) != 0) {
      result = -1;
      continue;
    }
    rows[style->name] = row;
    m_styles[style->name] = std::move(style);
  }
  // Containers name the styles of their parts, which may stand anywhere in the table.
  for (auto it = m_styles.begin(); it != m_styles.end();) {
    if (CheckStyleParts(rows[it->first], *it->second) == 0) {
      ++it;
      continue;
    }
    it = m_styles.erase(it);
    result = -1;
  }
  return result;
}

const CUI_Skin* CUI_ResourceManager::FindSkin(const std::string& name) const {
  auto found = m_skins.find(name);
  return found == m_skins.end() ? nullptr : found->second.get();
}

const CUI_ControlStyle* CUI_ResourceManager::FindStyle(const std::string& name) const {
  auto found = m_styles.find(name);
  return found == m_styles.end() ? nullptr : found->second.get();
}
