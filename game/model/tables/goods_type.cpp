#include "game/model/tables/goods_type.h"

#include <cmath>

#include "game/model/base/model_messages.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

CZVGoodsRegistry g_registry;

// Thresholds and prices of steps 0, 1 and 2 (table columns).
constexpr int kStepThresholdColumns[3] = {18, 16, 14};
constexpr int kStepPriceColumns[3] = {19, 17, 15};
constexpr int kFirstPriceColumn = 14;

bool IsRecordRow(const CZVCsvTable& table, int row) {
  return !table.IsCellEmpty(0, row) && CellInt(table, 0, row) != 0;
}

// The row check of a goods record: 25 cells, all but the name non-empty, and
// an id the id table can hold.
bool CheckRow(const CZVCsvTable& table, int row) {
  const char* name = TableDisplayName(table, "goods");
  if (!RowHasColumns(table, "goods", row, CZVGoodsType::kMinColumns, "物資")) return false;
  for (int column = 0; column < CZVGoodsType::kMinColumns; ++column) {
    if (column != 1 && table.IsCellEmpty(column, row)) {
      ReportModelMessage("%s(%d): 物資の%d列目が空です", name, row + 1, column + 1);
      return false;
    }
  }
  int id = CellInt(table, 0, row);
  if (id <= 0 || id > CZVGoodsType::kMaxId) {
    ReportModelMessage("%s(%d): 物資のID %d は 1から%d の範囲にありません", name, row + 1, id, CZVGoodsType::kMaxId);
    return false;
  }
  return true;
}

}  // namespace

void CZVGoodsRegistry::BuildIdTable() {
  int largest = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->id > largest) largest = GetAt(i)->id;
  m_idToIndex.assign(static_cast<size_t>(largest) + 1, -1);
  for (int i = 0; i < GetCount(); ++i) m_idToIndex[static_cast<size_t>(GetAt(i)->id)] = i;  // a later row wins
}

CZVGoodsRegistry& CZVGoodsType::GetRegistry() { return g_registry; }

int CZVGoodsType::LoadAll() {
  g_registry.Clear();
  const CZVCsvTable& table = *FindDataTable("goods");
  if (table.GetRowCount() < 0) {
    ReportModelMessage("%s: 物資テーブルに行がありません", TableDisplayName(table, "goods"));
    return -1;
  }
  for (int row = 0; row < table.GetRowCount(); ++row) {
    if (!IsRecordRow(table, row)) continue;
    if (!CheckRow(table, row)) {
      g_registry.Clear();
      return -1;
    }
    // Cells 8 and 9 are not used.
    auto goods = std::make_unique<CZVGoodsType>();
    goods->id = CellInt(table, 0, row);
    goods->name = table.GetCell(1, row);
    goods->inputA = CellInt(table, 2, row);
    goods->inputB = CellInt(table, 3, row);
    goods->flags = CellInt(table, 4, row);
    goods->baseOutput = CellInt(table, 5, row);
    goods->unitCost = CellInt(table, 6, row);
    goods->transportFactor = CellDouble(table, 7, row);
    goods->marketPercent = CellInt(table, 10, row);
    goods->attack = CellInt(table, 11, row);
    goods->defence = CellInt(table, 12, row);
    goods->levelThreshold = CellInt(table, 13, row);
    for (int i = 0; i < kPriceColumns; ++i) goods->priceTable[i] = CellInt(table, kFirstPriceColumn + i, row);
    goods->sourceRow = row;
    goods->index = g_registry.GetCount();
    g_registry.Append(std::move(goods));
  }
  g_registry.BuildIdTable();
  return 0;
}

const CZVGoodsType* CZVGoodsType::Find(int id, const CZVGoodsRegistry* registry) {
  if (!registry) return nullptr;
  return registry->GetAt(registry->IndexOfId(id));
}

const CZVGoodsType* CZVGoodsType::Find(int id) { return Find(id, &g_registry); }

int CZVGoodsType::GetPriceStep(double factor, const CZVGoodsType* record) {
  if (!record) return 3;
  for (int step = 0; step < 3; ++step) {
    double scaled = record->priceTable[kStepThresholdColumns[step] - kFirstPriceColumn] * factor;
    if (std::trunc(scaled) >= 0) return step;
  }
  return 3;
}

int CZVGoodsType::GetStepPrice(const CZVGoodsType* record, double factor) {
  int step = GetPriceStep(factor, record);
  if (step >= 3) return 0;
  return record->priceTable[kStepPriceColumns[step] - kFirstPriceColumn];
}
