#include "game/model/tables/land_type.h"

#include "game/model/files/text_table.h"
#include "game/model/tables/table_rows.h"

namespace {

// Nine cells a kind; three a picture row (pattern number, x, y).
const ZVTypeTableRule kRule = {"land", "地形", ZVRecordRows::kBlocks, ZVRowRefusal::kSkipRow, 9, false, "地形の絵", 3};

CZVTypeRegistry<CZVLandType> g_registry;

bool ReadRow(CZVLandType& land, const CZVTableRow& row) {
  land.name = GetText(row.GetText(0));
  ReadTileKindCells(land, row);
  land.landPrice = row.GetInt(8);
  return true;
}

void ReadPictureRow(CZVLandType& land, const CZVTableRow& row) {
  land.patterns.push_back({row.GetInt(0), row.GetInt(1), row.GetInt(2)});
}

}  // namespace

CZVTypeRegistry<CZVLandType>& CZVLandType::GetRegistry() { return g_registry; }

int CZVLandType::LoadAll() { return LoadTypeTable(g_registry, kRule, ReadRow, ReadPictureRow); }

int CZVLandType::FindIndex(int id) { return g_registry.FindIndexById(id); }

const CZVLandType* CZVLandType::Find(int id) { return g_registry.FindById(id); }

const CZVLandType* CZVLandType::GetAt(int index) { return g_registry.GetAt(index); }
