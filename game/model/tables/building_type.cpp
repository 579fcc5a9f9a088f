#include "game/model/tables/building_type.h"

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

constexpr int kColumns = 10;

CZVTypeRegistry<CZVBuildingType> g_registry;

}  // namespace

CZVTypeRegistry<CZVBuildingType>& CZVBuildingType::GetRegistry() { return g_registry; }

int CZVBuildingType::LoadAll() {
  g_registry.Clear();
  const CZVCsvTable& table = *FindDataTable("buildings");
  int result = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    if (IsNumberString(table.GetCell(0, row)) != 0) continue;  // headings, notes and decimals are not records
    if (!RowHasColumns(table, "buildings", row, kColumns, "建物")) {
      result = -1;
      continue;
    }
    // Cells 4 and 5 are not used.
    auto building = std::make_unique<CZVBuildingType>();
    building->id = CellInt(table, 0, row);
    building->name = GetText(table.GetCell(1, row));
    building->x = CellInt(table, 2, row);
    building->y = CellInt(table, 3, row);
    building->red = CellInt(table, 6, row);
    building->green = CellInt(table, 7, row);
    building->blue = CellInt(table, 8, row);
    building->classMask = CellInt(table, 9, row);
    building->sourceRow = row;
    building->index = g_registry.GetCount();
    g_registry.Append(std::move(building));
  }
  return result;
}

int CZVBuildingType::FindIndex(int id) { return g_registry.FindIndexById(id); }

const CZVBuildingType* CZVBuildingType::Find(int id) { return g_registry.FindById(id); }

const CZVBuildingType* CZVBuildingType::GetAt(int index) { return g_registry.GetAt(index); }
