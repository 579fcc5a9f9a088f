#include "game/model/tables/building_type.h"

#include "game/model/files/text_table.h"
#include "game/model/tables/table_rows.h"

namespace {

const ZVTypeTableRule kBuildingRule = {"buildings", "建物", ZVRecordRows::kIdLike, ZVRowRefusal::kSkipRow, 10};

// The id, the place on the buildings sheet, the minimap colour and the land classes it
// stands on.
constexpr ZVColumnRange kBuildingRanges[] = {{0, 0, 1, kMaxTypeId, ZVCellForm::kId},
                                             {2, 3, 0, kMaxSheetExtent},
                                             {6, 8, 0, kMaxColour},
                                             {9, 9, 0, INT_MAX, ZVCellForm::kId}};

CZVTypeRegistry<CZVBuildingType> g_buildingTypes;

bool ReadBuildingRow(CZVBuildingType& building, const CZVTableRow& row) {
  if (!row.InRanges(kBuildingRanges, "建物")) return false;
  // Cells 4 and 5 are not used.
  building.id = row.GetInt(0);
  building.name = GetText(row.GetText(1));
  building.x = row.GetInt(2);
  building.y = row.GetInt(3);
  building.red = row.GetInt(6);
  building.green = row.GetInt(7);
  building.blue = row.GetInt(8);
  building.classMask = row.GetInt(9);
  return true;
}

}  // namespace

CZVTypeRegistry<CZVBuildingType>& CZVBuildingType::GetRegistry() { return g_buildingTypes; }

int CZVBuildingType::LoadAll() { return LoadTypeTable(g_buildingTypes, kBuildingRule, ReadBuildingRow); }

int CZVBuildingType::FindIndex(int id) { return g_buildingTypes.FindIndexById(id); }

const CZVBuildingType* CZVBuildingType::Find(int id) { return g_buildingTypes.FindById(id); }

const CZVBuildingType* CZVBuildingType::GetAt(int index) { return g_buildingTypes.GetAt(index); }
