#include "game/model/tables/land_type.h"

#include "game/model/files/text_table.h"
#include "game/model/tables/table_rows.h"

namespace {

// Nine cells a kind; three a picture row (pattern number, x, y).
const ZVTypeTableRule kLandRule = {"land",     "地形", ZVRecordRows::kBlocks, ZVRowRefusal::kSkipRow, 9, false,
                                   "地形の絵", 3};

// The land price; a picture row's autotile pattern (0-4) and place on the land sheet.
constexpr ZVColumnRange kLandPriceRange[] = {{8, 8, 0, kMaxTableMoney}};
constexpr ZVColumnRange kLandPictureRanges[] = {{0, 0, 0, 4}, {1, 2, 0, kMaxSheetExtent}};

CZVTypeRegistry<CZVLandType> g_landTypes;

bool ReadLandRow(CZVLandType& land, const CZVTableRow& row) {
  const bool kindOk = row.InRanges(kTileKindRanges, "地形");
  if (!row.InRanges(kLandPriceRange, "地形") || !kindOk) return false;
  land.name = GetText(row.GetText(0));
  ReadTileKindCells(land, row);
  land.landPrice = row.GetInt(8);
  return true;
}

bool ReadLandPictureRow(CZVLandType& land, const CZVTableRow& row) {
  if (!row.InRanges(kLandPictureRanges, "地形の絵")) return false;
  land.patterns.push_back({row.GetInt(0), row.GetInt(1), row.GetInt(2), row.GetRow()});
  return true;
}

}  // namespace

CZVTypeRegistry<CZVLandType>& CZVLandType::GetRegistry() { return g_landTypes; }

int CZVLandType::LoadAll() { return LoadTypeTable(g_landTypes, kLandRule, ReadLandRow, ReadLandPictureRow); }

int CZVLandType::FindIndex(int id) { return g_landTypes.FindIndexById(id); }

const CZVLandType* CZVLandType::Find(int id) { return g_landTypes.FindById(id); }

const CZVLandType* CZVLandType::GetAt(int index) { return g_landTypes.GetAt(index); }
