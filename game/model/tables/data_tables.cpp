#include "game/model/tables/data_tables.h"

#include <cstring>

const ZVDataTableEntry kDataTableEntries[kDataTableCount] = {
    {"data", "land"},         {"data", "transport"},  {"data", "buildings"},      {"data", "pictgraph"},
    {"data", "invasion"},     {"data", "bgm"},        {"data", "facility"},       {"data", "goods"},
    {"data", "invasiondata"}, {"acc", "accdata"},     {"acc", "transactiondata"}, {"ui", "graphbox"},
    {"ui", "controls"},       {"ui", "controlgroup"}, {"ui", "dialogs"},          {"ui", "tutorialdata"},
};

namespace {

CZVCsvTable g_tables[kDataTableCount];

}  // namespace

CZVCsvTable& GetDataTable(int index) {
  static CZVCsvTable outOfRange;
  if (index < 0 || index >= kDataTableCount) {
    outOfRange.Clear();
    return outOfRange;
  }
  return g_tables[index];
}

CZVCsvTable* FindDataTable(const char* key) {
  if (!key) return nullptr;
  for (int i = 0; i < kDataTableCount; ++i)
    if (std::strcmp(kDataTableEntries[i].key, key) == 0) return &g_tables[i];
  return nullptr;
}
