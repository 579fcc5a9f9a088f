#pragma once
// Row checks shared by the readers of the data tables.
#include "game/model/files/csv_table.h"

// The name a message gives a table: its path, or its key when it has none.
const char* TableDisplayName(const CZVCsvTable& table, const char* key);

// True when the row has at least the given number of cells; otherwise reports
// the table and the row (as a 1-based line number) and answers false.
bool RowHasColumns(const CZVCsvTable& table, const char* key, int row, int needed, const char* what);

// The cell as an int / a double by the "C" rules; 0 for a missing cell.
int CellInt(const CZVCsvTable& table, int column, int row);
double CellDouble(const CZVCsvTable& table, int column, int row);
