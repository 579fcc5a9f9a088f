#include "game/model/tables/skin_block.h"

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/table_rows.h"

namespace {

const char kSkinKey[] = "graphbox";
const int kSkinBlockRows = 6;

// The cells of one row of a block as whole numbers from 0 to high; false (with a message
// naming the row and each column at fault) when the row is short or a cell is no such
// number.
bool ReadSkinNumbers(const CZVTableRow& row, const std::string& what, int count, int high, int* values) {
  const ZVColumnRange range[] = {{0, count - 1, 0, double(high)}};
  if (!row.HasColumns(count, what.c_str()) || !row.InRanges(range, what.c_str())) return false;
  for (int column = 0; column < count; ++column) ParseIntCell(row.GetText(column), &values[column]);
  return true;
}

}  // namespace

bool IsSkinNameCell(const char* cell) { return cell && *cell && IsNumberString(cell) == -1; }

bool ReadSkinBlock(const CZVCsvTable& table, int nameRow, ZVSkinBlock* block, std::vector<std::string>* problems) {
  const CZVTableRow head(table, kSkinKey, nameRow, problems);
  const std::string what = std::string("スキン「") + head.GetText(0) + "」";
  // The block's rows after the name; an empty line among them is passed over, as in
  // every table, and is not read as a row of zeros or a short row.
  int rows[kSkinBlockRows] = {nameRow};
  for (int i = 1; i < kSkinBlockRows; ++i) {
    rows[i] = table.NextFilledRow(rows[i - 1] + 1);
    if (rows[i] < 0) {
      head.Report("%sのブロックが表の終わりで切れています (名前の行のあとに%d行必要です)", what.c_str(),
                  kSkinBlockRows - 1);
      return false;
    }
  }
  ZVSkinBlock read;
  if (!ReadSkinNumbers(CZVTableRow(table, kSkinKey, rows[1], problems), what + "の色", 6, 255, read.colours))
    return false;
  int* const parts[4] = {read.x, read.y, read.w, read.h};
  static const char* const kPartNames[4] = {"x", "y", "幅", "高さ"};
  for (int part = 0; part < 4; ++part) {
    const CZVTableRow row(table, kSkinKey, rows[2 + part], problems);
    if (!ReadSkinNumbers(row, what + "の切片の" + kPartNames[part], ZVSkinBlock::kSliceCount, kMaxSkinPixels,
                         parts[part]))
      return false;
  }
  *block = read;
  return true;
}
