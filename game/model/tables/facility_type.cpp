#include "game/model/tables/facility_type.h"

#include <cstring>

#include "game/model/tables/table_rows.h"

namespace {

constexpr int kCountColumn = 9;
constexpr int kFirstGoodsColumn = 10;

// All but the name must be filled in.
const ZVTypeTableRule kFacilityRule = {
    "facility", "施設", ZVRecordRows::kNonZeroId, ZVRowRefusal::kFailAll, CZVFacilityType::kMinColumns, true};

// The flags' highest bit is the evil side's own; a goods list longer than this is no
// list of a facility.
constexpr int kFacilityFlagBits = 0x3FF;
constexpr int kMaxFacilityGoods = 1024;
// Cells 4 and 8 are not used.
constexpr ZVColumnRange kFacilityRanges[] = {
    {0, 0, 1, kMaxTypeId, ZVCellForm::kId},
    {2, 2, -1, kMaxTypeId, ZVCellForm::kIdOrNone},
    {3, 3, 0, kFacilityFlagBits},
    {5, 5, 0, kMaxTableQuantity},
    {6, 7, 0, kMaxTableMoney},
    {kCountColumn, kCountColumn, 0, kMaxFacilityGoods},
};

CZVTypeRegistry<CZVFacilityType> g_facilityTypes;

// Refuses a name that does not fit, a number outside its column's range and a goods list
// that is not as long as cell 9 says or holds an empty or zero id.
bool ReadFacilityRow(CZVFacilityType& type, const CZVTableRow& row) {
  if (std::strlen(row.GetText(1)) > static_cast<size_t>(CZVFacilityType::kMaxNameBytes)) {
    row.Report("施設名が%dバイトを超えています", CZVFacilityType::kMaxNameBytes);
    return false;
  }
  if (!row.InRanges(kFacilityRanges, "施設")) return false;
  const int count = row.GetInt(kCountColumn);
  if (row.GetColumnCount() < kFirstGoodsColumn + count) {
    row.Report("施設の物資が%d個ありません (%d列しかありません)", count, row.GetColumnCount());
    return false;
  }
  for (int column = kFirstGoodsColumn; column < kFirstGoodsColumn + count; ++column) {
    if (row.IsEmpty(column) || row.GetInt(column) == 0) {
      row.Report("施設の%d列目に物資IDがありません", column + 1);
      return false;
    }
  }
  const ZVColumnRange goods[] = {{kFirstGoodsColumn, kFirstGoodsColumn + count - 1, 1, kMaxTypeId, ZVCellForm::kId}};
  if (!row.InRanges(goods, "施設")) return false;
  type.id = row.GetInt(0);
  type.name = row.GetText(1);
  type.buildingId = row.GetInt(2);
  type.flags = row.GetInt(3);
  type.capacity = row.GetInt(5);
  type.price = row.GetInt(6);
  type.upkeep = row.GetInt(7);
  for (int i = 0; i < count; ++i) type.goods.push_back(row.GetInt(kFirstGoodsColumn + i));
  return true;
}

}  // namespace

CZVTypeRegistry<CZVFacilityType>& CZVFacilityType::GetRegistry() { return g_facilityTypes; }

int CZVFacilityType::LoadAll() { return LoadTypeTable(g_facilityTypes, kFacilityRule, ReadFacilityRow); }

const CZVFacilityType* CZVFacilityType::Find(int id, const CZVTypeRegistry<CZVFacilityType>* registry) {
  return registry ? registry->FindById(id) : nullptr;
}

const CZVFacilityType* CZVFacilityType::Find(int id) { return g_facilityTypes.FindById(id); }
