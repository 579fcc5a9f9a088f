#include "game/model/tables/facility_type.h"

#include <cstring>

#include "game/model/base/model_messages.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

CZVTypeRegistry<CZVFacilityType> g_registry;

constexpr int kCountColumn = 9;
constexpr int kFirstGoodsColumn = 10;

bool IsRecordRow(const CZVCsvTable& table, int row) {
  return !table.IsCellEmpty(0, row) && CellInt(table, 0, row) != 0;
}

// The row check of a facility-type record: ten cells, all but the name
// non-empty, a name that fits, and as many non-zero goods ids as cell 9 says.
bool CheckRow(const CZVCsvTable& table, int row) {
  const char* name = TableDisplayName(table, "facility");
  if (!RowHasColumns(table, "facility", row, CZVFacilityType::kMinColumns, "施設")) return false;
  for (int column = 0; column < CZVFacilityType::kMinColumns; ++column) {
    if (column != 1 && table.IsCellEmpty(column, row)) {
      ReportModelMessage("%s(%d): 施設の%d列目が空です", name, row + 1, column + 1);
      return false;
    }
  }
  if (std::strlen(table.GetCell(1, row)) > static_cast<size_t>(CZVFacilityType::kMaxNameBytes)) {
    ReportModelMessage("%s(%d): 施設名が%dバイトを超えています", name, row + 1, CZVFacilityType::kMaxNameBytes);
    return false;
  }
  int count = CellInt(table, kCountColumn, row);
  if (count < 0) {
    ReportModelMessage("%s(%d): 施設の物資数 %d が負です", name, row + 1, count);
    return false;
  }
  if (static_cast<long long>(table.GetColumnCount(row)) < static_cast<long long>(kFirstGoodsColumn) + count) {
    ReportModelMessage("%s(%d): 施設の物資が%d個ありません (%d列しかありません)", name, row + 1, count,
                       table.GetColumnCount(row));
    return false;
  }
  for (int column = kFirstGoodsColumn; column < kFirstGoodsColumn + count; ++column) {
    if (table.IsCellEmpty(column, row) || CellInt(table, column, row) == 0) {
      ReportModelMessage("%s(%d): 施設の%d列目に物資IDがありません", name, row + 1, column + 1);
      return false;
    }
  }
  return true;
}

}  // namespace

CZVTypeRegistry<CZVFacilityType>& CZVFacilityType::GetRegistry() { return g_registry; }

int CZVFacilityType::LoadAll() {
  g_registry.Clear();
  const CZVCsvTable& table = *FindDataTable("facility");
  if (table.GetRowCount() < 0) {
    ReportModelMessage("%s: 施設テーブルに行がありません", TableDisplayName(table, "facility"));
    return -1;
  }
  for (int row = 0; row < table.GetRowCount(); ++row) {
    if (!IsRecordRow(table, row)) continue;
    if (!CheckRow(table, row)) {
      g_registry.Clear();
      return -1;
    }
    // Cells 4 and 8 are not used.
    auto type = std::make_unique<CZVFacilityType>();
    type->id = CellInt(table, 0, row);
    type->name = table.GetCell(1, row);
    type->buildingId = CellInt(table, 2, row);
    type->flags = CellInt(table, 3, row);
    type->capacity = CellInt(table, 5, row);
    type->price = CellInt(table, 6, row);
    type->upkeep = CellInt(table, 7, row);
    int count = CellInt(table, kCountColumn, row);
    for (int i = 0; i < count; ++i) type->goods.push_back(CellInt(table, kFirstGoodsColumn + i, row));
    type->sourceRow = row;
    type->index = g_registry.GetCount();
    g_registry.Append(std::move(type));
  }
  return 0;
}

const CZVFacilityType* CZVFacilityType::Find(int id, const CZVTypeRegistry<CZVFacilityType>* registry) {
  return registry ? registry->FindById(id) : nullptr;
}

const CZVFacilityType* CZVFacilityType::Find(int id) { return g_registry.FindById(id); }
