// The "controls" table: one style a row. Name, type code, font face, size, thickness and
// font type, the skins of the four visual states, then the type's extras.
#include <cstring>
#include <string>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/table_cells.h"

namespace {

const char kStyleTable[] = "controls";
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
  const CZVCsvTable& table = *FindDataTable(kStyleTable);
  const CZVTableRow cells(table, kStyleTable, row);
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

namespace {

// A whole number in an extra, at least low.
bool CheckExtraInt(const CZVTableRow& row, const CUI_ControlStyle& style, int extra, const char* what, int low) {
  int value = 0;
  const std::string text = style.GetExtra(extra);
  if (ParseIntCell(text.c_str(), &value) && value >= low) return true;
  row.Report("スタイル「%s」の%s (%d列目) が%d以上の整数ではありません: \"%s\"", style.name.c_str(), what,
             kFirstExtra + extra + 1, low, text.c_str());
  return false;
}

// An extra that names a style of the type.
bool CheckExtraStyle(const CUI_ResourceManager& resources, const CZVTableRow& row, const CUI_ControlStyle& style,
                     int extra, const char* what, int type) {
  const std::string name = style.GetExtra(extra);
  const CUI_ControlStyle* part = resources.FindStyle(name);
  if (part && part->type == type) return true;
  if (part)
    row.Report("スタイル「%s」の%s「%s」(%d列目) の型は%dでなければなりません (%dです)", style.name.c_str(), what,
               name.c_str(), kFirstExtra + extra + 1, type, part->type);
  else
    row.Report("スタイル「%s」の%s「%s」(%d列目) は「controls」にありません", style.name.c_str(), what, name.c_str(),
               kFirstExtra + extra + 1);
  return false;
}

}  // namespace

int CUI_ResourceManager::CheckStyleParts(int row, const CUI_ControlStyle& style) const {
  const CZVTableRow cells(*FindDataTable(kStyleTable), kStyleTable, row);
  bool ok = true;
  if (style.type == kControlListView) {
    ok &= CheckExtraStyle(*this, cells, style, 0, "見出しのスタイル", kControlColumnButton);
    ok &= CheckExtraStyle(*this, cells, style, 1, "スクロールバーのスタイル", kControlVScrollBar);
    ok &= CheckExtraInt(cells, style, 5, "行の高さ", 1);
    static const char* const kInsets[4] = {"左の余白", "上の余白", "右の余白", "下の余白"};
    for (int i = 0; i < 4; ++i) ok &= CheckExtraInt(cells, style, 6 + i, kInsets[i], 0);
  } else if (style.type == kControlDialogBox) {
    ok &= CheckExtraInt(cells, style, 0, "タイトル帯の高さ", 0);
    ok &= CheckExtraStyle(*this, cells, style, 1, "閉じるボタンのスタイル", kControlButton);
    static const char* const kClose[4] = {"閉じるボタンの右端からの距離", "閉じるボタンの上端からの距離",
                                          "閉じるボタンの幅", "閉じるボタンの高さ"};
    for (int i = 0; i < 4; ++i) ok &= CheckExtraInt(cells, style, 2 + i, kClose[i], 0);
  }
  return ok ? 0 : -1;
}
