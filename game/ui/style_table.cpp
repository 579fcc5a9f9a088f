// The "controls" table: one style a row. Name, type code, font face, size, thickness and
// font type, the skins of the four visual states, then the type's extras.
#include <cstring>
#include <string>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/resource_manager.h"
#include "game/ui/table_cells.h"

namespace {

const char kTable[] = "controls";
const int kFirstExtra = 10;
// Text taller than any screen is a mistake of the table (and its line height would
// overflow the layout arithmetic).
const int kMaxFontSize = 1000;

// The extras that name skins, by type: an on/off button's four "on" skins and a list
// view's skins of odd, even and selected rows.
struct SkinExtras {
  int type;
  int first;
  int count;
};
const SkinExtras kSkinExtras[] = {{kControlOnOffButton, 0, 4}, {kControlListView, 2, 3}};

bool ReadInt(const CZVTableRow& row, int column, const char* what, const std::string& name, int* value) {
  if (ParseIntCell(row.GetText(column), value)) return true;
  row.Report("スタイル「%s」の%s (%d列目) が整数ではありません: \"%s\"", name.c_str(), what, column + 1,
             row.GetText(column));
  return false;
}

bool IsKnownSkin(const CUI_ResourceManager& resources, const CZVTableRow& row, int column, const std::string& name) {
  const char* skin = row.GetText(column);
  if (skin && resources.FindSkin(skin)) return true;
  row.Report("スタイル「%s」の%d列目のスキン「%s」は「graphbox」にありません", name.c_str(), column + 1,
             skin ? skin : "");
  return false;
}

}  // namespace

int CUI_ResourceManager::ReadStyle(int row, CUI_ControlStyle& style) {
  const CZVCsvTable& table = *FindDataTable(kTable);
  const CZVTableRow cells(table, kTable, row);
  if (!cells.HasColumns(kFirstExtra, "スタイル")) return -1;
  const std::string name = cells.GetText(0);
  if (int(name.size()) > kStyleNameMax) {
    cells.Report("スタイル名が%dバイトを超えています: %s", kStyleNameMax, name.c_str());
    return -1;
  }
  int type = 0, size = 0, thickness = 0, fontType = 0;
  if (!ReadInt(cells, 1, "型", name, &type)) return -1;
  if (type < 0 || type >= kControlTypeCount) {
    cells.Report("スタイル「%s」の型 %d は0から%dのどれでもありません", name.c_str(), type, kControlTypeCount - 1);
    return -1;
  }
  const char* face = cells.GetText(2);
  if (int(std::strlen(face)) > kStyleNameMax) {
    cells.Report("スタイル「%s」のフォント名が%dバイトを超えています: %s", name.c_str(), kStyleNameMax, face);
    return -1;
  }
  if (!ReadInt(cells, 3, "文字の大きさ", name, &size) || !ReadInt(cells, 4, "文字の太さ", name, &thickness) ||
      !ReadInt(cells, 5, "フォントの種類", name, &fontType))
    return -1;
  if (size < -1 || size > kMaxFontSize) {
    cells.Report("スタイル「%s」の文字の大きさ %d は-1から%dの範囲にありません", name.c_str(), size, kMaxFontSize);
    return -1;
  }
  // A control draws with the skins of its style and takes its margins from the normal
  // one: a style whose skins are not all known is refused here, never used.
  for (int state = 0; state < 4; ++state)
    if (!IsKnownSkin(*this, cells, 6 + state, name)) return -1;
  for (const SkinExtras& extras : kSkinExtras) {
    if (extras.type != type) continue;
    for (int i = 0; i < extras.count; ++i)
      if (!IsKnownSkin(*this, cells, kFirstExtra + extras.first + i, name)) return -1;
  }

  style.resources = this;
  style.name = name;
  style.type = type;
  style.font = m_fonts.GetFont(face, size, thickness, fontType);
  for (int state = 0; state < 4; ++state) style.skins[state] = FindSkin(cells.GetText(6 + state));
  style.extras.clear();
  for (int column = kFirstExtra; column < cells.GetColumnCount(); ++column)
    style.extras.push_back(cells.GetText(column));
  return 0;
}
