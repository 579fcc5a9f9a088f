#include "game/model/tables/land_type.h"

#include "game/model/files/text_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

constexpr int kHeadColumns = 9;
constexpr int kPictureColumns = 3;

CZVTypeRegistry<CZVLandType> g_registry;

}  // namespace

CZVTypeRegistry<CZVLandType>& CZVLandType::GetRegistry() { return g_registry; }

int CZVLandType::LoadAll() {
  g_registry.Clear();
  const CZVCsvTable& table = *FindDataTable("land");
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  int result = 0;
  for (const CZVCsvBlock& block : blocks) {
    const int row = block.headRow;
    if (!RowHasColumns(table, "land", row, kHeadColumns, "地形")) {
      result = -1;
      continue;
    }
    auto land = std::make_unique<CZVLandType>();
    land->name = GetText(table.GetCell(0, row));
    land->id = CellInt(table, 1, row);
    land->red = CellInt(table, 2, row);
    land->green = CellInt(table, 3, row);
    land->blue = CellInt(table, 4, row);
    land->classMask = CellInt(table, 5, row);
    land->armyCost = CellDouble(table, 6, row);
    land->goodsCost = CellDouble(table, 7, row);
    land->landPrice = CellInt(table, 8, row);
    land->sourceRow = row;
    for (int member = block.firstMemberRow; member < block.firstMemberRow + block.memberCount; ++member) {
      if (!RowHasColumns(table, "land", member, kPictureColumns, "地形の絵")) {
        result = -1;
        continue;
      }
      land->patterns.push_back({CellInt(table, 0, member), CellInt(table, 1, member), CellInt(table, 2, member)});
    }
    land->index = g_registry.GetCount();
    g_registry.Append(std::move(land));
  }
  return result;
}

int CZVLandType::FindIndex(int id) { return g_registry.FindIndexById(id); }

const CZVLandType* CZVLandType::Find(int id) { return g_registry.FindById(id); }

const CZVLandType* CZVLandType::GetAt(int index) { return g_registry.GetAt(index); }
