#include "game/model/tables/table_rows.h"

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"

const char* TableDisplayName(const CZVCsvTable& table, const char* key) {
  return table.GetPath().empty() ? key : table.GetPath().c_str();
}

bool RowHasColumns(const CZVCsvTable& table, const char* key, int row, int needed, const char* what) {
  int have = table.GetColumnCount(row);
  if (have >= needed) return true;
  ReportModelMessage("%s(%d): %sの行の列が足りません (%d列必要、%d列しかありません)", TableDisplayName(table, key),
                     row + 1, what, needed, have < 0 ? 0 : have);
  return false;
}

int CellInt(const CZVCsvTable& table, int column, int row) { return TextToInt(table.GetCell(column, row)); }

double CellDouble(const CZVCsvTable& table, int column, int row) { return TextToDouble(table.GetCell(column, row)); }
