#include "game/model/tables/facility_type.h"

#include <cstring>

#include "game/model/tables/table_rows.h"

namespace {

constexpr int kCountColumn = 9;
constexpr int kFirstGoodsColumn = 10;

// All but the name must be filled in.
const ZVTypeTableRule kFacilityRule = {
    "facility", "施設", ZVRecordRows::kNonZeroId, ZVRowRefusal::kFailAll, CZVFacilityType::kMinColumns, true};

CZVTypeRegistry<CZVFacilityType> g_facilityTypes;

// Refuses a name that does not fit and a goods list that is not as long as cell 9
// says or holds an empty or zero id.
bool ReadFacilityRow(CZVFacilityType& type, const CZVTableRow& row) {
  if (std::strlen(row.GetText(1)) > static_cast<size_t>(CZVFacilityType::kMaxNameBytes)) {
    row.Report("施設名が%dバイトを超えています", CZVFacilityType::kMaxNameBytes);
    return false;
  }
  int count = row.GetInt(kCountColumn);
  if (count < 0) {
    row.Report("施設の物資数 %d が負です", count);
    return false;
  }
  if (static_cast<long long>(row.GetColumnCount()) < static_cast<long long>(kFirstGoodsColumn) + count) {
    row.Report("施設の物資が%d個ありません (%d列しかありません)", count, row.GetColumnCount());
    return false;
  }
  for (int column = kFirstGoodsColumn; column < kFirstGoodsColumn + count; ++column) {
    if (row.IsEmpty(column) || row.GetInt(column) == 0) {
      row.Report("施設の%d列目に物資IDがありません", column + 1);
      return false;
    }
  }
  // Cells 4 and 8 are not used.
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
