#include "game/model/tables/goods_type.h"

#include <cmath>

#include "game/model/tables/table_rows.h"

namespace {

// All but the name must be filled in.
const ZVTypeTableRule kGoodsRule = {
    "goods", "物資", ZVRecordRows::kNonZeroId, ZVRowRefusal::kFailAll, CZVGoodsType::kMinColumns, true};

CZVGoodsRegistry g_goodsTypes;

// Thresholds and prices of steps 0, 1 and 2 (table columns).
constexpr int kStepThresholdColumns[3] = {18, 16, 14};
constexpr int kStepPriceColumns[3] = {19, 17, 15};
constexpr int kFirstPriceColumn = 14;

// Refuses an id the id table cannot hold.
bool ReadGoodsRow(CZVGoodsType& goods, const CZVTableRow& row) {
  int id = row.GetInt(0);
  if (id <= 0 || id > CZVGoodsType::kMaxId) {
    row.Report("物資のID %d は 1から%d の範囲にありません", id, CZVGoodsType::kMaxId);
    return false;
  }
  // Cells 8 and 9 are not used.
  goods.id = id;
  goods.name = row.GetText(1);
  goods.inputA = row.GetInt(2);
  goods.inputB = row.GetInt(3);
  goods.flags = row.GetInt(4);
  goods.baseOutput = row.GetInt(5);
  goods.unitCost = row.GetInt(6);
  goods.transportFactor = row.GetDouble(7);
  goods.marketPercent = row.GetInt(10);
  goods.attack = row.GetInt(11);
  goods.defence = row.GetInt(12);
  goods.levelThreshold = row.GetInt(13);
  for (int i = 0; i < CZVGoodsType::kPriceColumns; ++i) goods.priceTable[i] = row.GetInt(kFirstPriceColumn + i);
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

CZVGoodsRegistry& CZVGoodsType::GetRegistry() { return g_goodsTypes; }

int CZVGoodsType::LoadAll() {
  if (LoadTypeTable(g_goodsTypes, kGoodsRule, ReadGoodsRow) != 0) return -1;
  g_goodsTypes.BuildIdTable();
  return 0;
}

const CZVGoodsType* CZVGoodsType::Find(int id, const CZVGoodsRegistry* registry) {
  if (!registry) return nullptr;
  return registry->GetAt(registry->IndexOfId(id));
}

const CZVGoodsType* CZVGoodsType::Find(int id) { return Find(id, &g_goodsTypes); }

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
