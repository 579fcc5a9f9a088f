// The "graphbox" table: a skin is a block of six rows. The name row (a first cell that
// is not a number), then the text colour and edge colour (red, green, blue each), then
// the x, y, width and height of the nine slices, one row each. Empty lines between
// them are not rows of the block.
#include <cstring>
#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/table_cells.h"

namespace {

const char kSkinTable[] = "graphbox";
const int kBlockRows = 6;
// No picture is larger: slices beyond it are a mistake of the table.
const int kMaxPicturePixels = 65535;

// The cells of one row of a block as whole numbers; false (with a message naming the
// row) when the row is short or a cell is no number.
bool ReadNumbers(const CZVTableRow& row, const std::string& what, int count, int* values) {
  if (!row.HasColumns(count, what.c_str())) return false;
  for (int column = 0; column < count; ++column) {
    if (!ParseIntCell(row.GetText(column), &values[column])) {
      row.Report("%sの%d列目が整数ではありません: \"%s\"", what.c_str(), column + 1, row.GetText(column));
      return false;
    }
  }
  return true;
}

bool ReadSkinBlock(const CZVCsvTable& table, int nameRow, CUI_Skin& skin) {
  const CZVTableRow head(table, kSkinTable, nameRow);
  const std::string what = std::string("スキン「") + head.GetText(0) + "」";
  // The block's rows after the name; an empty line among them is passed over, as in
  // every table, and is not read as a row of zeros or a short row.
  int rows[kBlockRows] = {nameRow};
  for (int i = 1; i < kBlockRows; ++i) {
    rows[i] = table.NextFilledRow(rows[i - 1] + 1);
    if (rows[i] < 0) {
      head.Report("%sのブロックが表の終わりで切れています (名前の行のあとに%d行必要です)", what.c_str(),
                  kBlockRows - 1);
      return false;
    }
  }
  int colours[6];
  const CZVTableRow colourRow(table, kSkinTable, rows[1]);
  if (!ReadNumbers(colourRow, what, 6, colours)) return false;
  for (int i = 0; i < 6; ++i) {
    if (colours[i] < 0 || colours[i] > 255) {
      colourRow.Report("%sの色の%d列目が0から255の範囲にありません: %d", what.c_str(), i + 1, colours[i]);
      return false;
    }
  }
  int* const rects[4] = {skin.x, skin.y, skin.w, skin.h};
  static const char* const kPartNames[4] = {"x", "y", "幅", "高さ"};
  for (int part = 0; part < 4; ++part) {
    const CZVTableRow row(table, kSkinTable, rows[2 + part]);
    if (!ReadNumbers(row, what, CUI_Skin::kSliceCount, rects[part])) return false;
    for (int i = 0; i < CUI_Skin::kSliceCount; ++i) {
      if (rects[part][i] < 0 || rects[part][i] > kMaxPicturePixels) {
        row.Report("%sの切片%dの%sが0から%dの範囲にありません: %d", what.c_str(), i, kPartNames[part],
                   kMaxPicturePixels, rects[part][i]);
        return false;
      }
    }
  }
  skin.textRed = colours[0];
  skin.textGreen = colours[1];
  skin.textBlue = colours[2];
  skin.edgeRed = colours[3];
  skin.edgeGreen = colours[4];
  skin.edgeBlue = colours[5];
  return true;
}

}  // namespace

int CUI_ResourceManager::LoadSkins(int picture) {
  ClearSkins();
  const CZVCsvTable& table = *FindDataTable(kSkinTable);
  int result = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    const char* name = table.GetCell(0, row);
    // A name is any text that is not a number ("-1" is a name). Reading goes on with the
    // row after the name row, so a name inside a refused block still starts its own.
    if (!name || !*name || IsNumberString(name) != -1) continue;
    auto skin = std::make_unique<CUI_Skin>();
    skin->picture = picture;
    if (!ReadSkinBlock(table, row, *skin)) {
      result = -1;
      continue;
    }
    m_skins[name] = std::move(skin);
  }
  return result;
}
