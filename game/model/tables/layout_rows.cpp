#include "game/model/tables/layout_rows.h"

#include <climits>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

constexpr ZVColumnRange kControlIdRange[] = {{0, 0, 0, INT_MAX, ZVCellForm::kId}};

void AddControlIds(const CZVCsvTable* table, std::set<int>& ids) {
  if (!table) return;
  for (int row = 0; row < table->GetRowCount(); ++row) {
    int id = 0;
    if (ClassifyLayoutRow(*table, row) == ZVLayoutRow::kControl && ParseIdCell(table->GetCell(0, row), &id))
      ids.insert(id);
  }
}

}  // namespace

ZVLayoutRow ClassifyLayoutRow(const CZVCsvTable& table, int row) {
  if (table.IsRowEmpty(row)) return ZVLayoutRow::kEmpty;
  const char* first = table.GetCell(0, row);
  return table.IsCellEmpty(0, row) || IsIdLikeCell(first) ? ZVLayoutRow::kControl : ZVLayoutRow::kName;
}

bool ReadLayoutControlId(const CZVTableRow& row, const char* what, int* id) {
  if (!row.InRanges(kControlIdRange, what)) return false;
  return ParseIdCell(row.GetText(0), id);
}

std::set<int> FindLayoutControlIds() {
  std::set<int> ids;
  AddControlIds(FindDataTable("dialogs"), ids);
  AddControlIds(FindDataTable("controlgroup"), ids);
  return ids;
}
