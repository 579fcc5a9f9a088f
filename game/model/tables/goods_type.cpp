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

// The flags' highest bit is the fixed demand; a link's cost per unit is at most this
// many times its path cost; a market sells at most at this percentage of the base price.
constexpr int kGoodsFlagBits = 0x1FF;
constexpr int kMaxTransportFactor = 1000;
constexpr int kMaxMarketPercent = 10000;
// Cells 8 and 9 are not used; the id must fit the id table. The price table alternates
// thresholds, which count by their sign (the first of zero or more gives the step), and
// prices.
constexpr ZVColumnRange kGoodsRanges[] = {
    {0, 0, 1, CZVGoodsType::kMaxId, ZVCellForm::kId},
    {2, 3, -1, CZVGoodsType::kMaxId, ZVCellForm::kIdOrNone},
    {4, 4, 0, kGoodsFlagBits},
    {5, 5, 0, kMaxTableQuantity},
    {6, 6, 0, kMaxTableMoney},
    {7, 7, 0, kMaxTransportFactor, ZVCellForm::kReal},
    {10, 10, 0, kMaxMarketPercent},
    {11, 13, 0, kMaxStrength},
    {14, 14, -kMaxTableMoney, kMaxTableMoney},
    {15, 15, 0, kMaxTableMoney},
    {16, 16, -kMaxTableMoney, kMaxTableMoney},
    {17, 17, 0, kMaxTableMoney},
    {18, 18, -kMaxTableMoney, kMaxTableMoney},
    {19, 19, 0, kMaxTableMoney},
    {20, 20, -kMaxTableMoney, kMaxTableMoney},
    {21, 21, 0, kMaxTableMoney},
    {22, 22, -kMaxTableMoney, kMaxTableMoney},
    {23, 23, 0, kMaxTableMoney},
    {24, 24, -kMaxTableMoney, kMaxTableMoney},
};

bool ReadGoodsRow(CZVGoodsType& goods, const CZVTableRow& row) {
  if (!row.InRanges(kGoodsRanges, "物資")) return false;
  goods.id = row.GetInt(0);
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
