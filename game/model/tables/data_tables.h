#pragma once
// The sixteen program-wide data tables, one per entry of "files.ini", in the
// order they are loaded. Each is referred to by its key.
#include "game/model/files/csv_table.h"

struct ZVDataTableEntry {
  const char* section;  // section of "files.ini"
  const char* key;      // key naming the file, and the table's name
};

constexpr int kDataTableCount = 16;
extern const ZVDataTableEntry kDataTableEntries[kDataTableCount];

// The table at a position of the list above (0-15); any other index gets an
// empty table that belongs to no key.
CZVCsvTable& GetDataTable(int index);
// The table of a key ("land", "goods", ...), or null for an unknown key.
CZVCsvTable* FindDataTable(const char* key);
