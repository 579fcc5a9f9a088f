#include "game/model/tables/transport_type.h"

#include "game/model/files/text_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

constexpr int kFirstCostColumn = 8;
constexpr int kHeadColumns = kFirstCostColumn + CZVTransportType::kCostColumnCount;
constexpr int kPictureColumns = 5;

CZVTypeRegistry<CZVTransportType> g_registry;

}  // namespace

CZVTypeRegistry<CZVTransportType>& CZVTransportType::GetRegistry() { return g_registry; }

int CZVTransportType::LoadAll() {
  g_registry.Clear();
  const CZVCsvTable& table = *FindDataTable("transport");
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  int result = 0;
  for (const CZVCsvBlock& block : blocks) {
    const int row = block.headRow;
    if (!RowHasColumns(table, "transport", row, kHeadColumns, "交通")) {
      result = -1;
      continue;
    }
    // Cell 0 only names the block.
    auto transport = std::make_unique<CZVTransportType>();
    transport->id = CellInt(table, 1, row);
    transport->red = CellInt(table, 2, row);
    transport->green = CellInt(table, 3, row);
    transport->blue = CellInt(table, 4, row);
    transport->classMask = CellInt(table, 5, row);
    transport->armyCost = CellDouble(table, 6, row);
    transport->goodsCost = CellDouble(table, 7, row);
    for (int i = 0; i < kCostColumnCount; ++i) transport->terrainCosts[i] = CellInt(table, kFirstCostColumn + i, row);
    transport->sourceRow = row;
    for (int member = block.firstMemberRow; member < block.firstMemberRow + block.memberCount; ++member) {
      if (!RowHasColumns(table, "transport", member, kPictureColumns, "交通の絵")) {
        result = -1;
        continue;
      }
      transport->pictures.push_back({CellInt(table, 0, member), CellInt(table, 1, member), CellInt(table, 2, member),
                                     CellInt(table, 3, member), GetText(table.GetCell(4, member))});
    }
    transport->index = g_registry.GetCount();
    g_registry.Append(std::move(transport));
  }
  return result;
}

int CZVTransportType::FindIndex(int id) { return g_registry.FindIndexById(id); }

const CZVTransportType* CZVTransportType::Find(int id) { return g_registry.FindById(id); }

const CZVTransportType* CZVTransportType::GetAt(int index) { return g_registry.GetAt(index); }

int CZVTransportType::GetTerrainCostColumn(int terrainId) {
  switch (terrainId) {
    case 101:
      return 8;
    case 102:
      return 9;
    case 103:
      return 10;
    case 104:
    case 108:
    case 109:
    case 110:
    case 112:
      return 11;
    case 105:
      return 12;
    case 106:
      return 13;
    case 107:
      return 14;
    case 111:
      return 15;
    default:
      return -1;
  }
}

int CZVTransportType::GetTerrainCost(int terrainId, const CZVTransportType* record) {
  int column = GetTerrainCostColumn(terrainId);
  if (!record || column < 0) return -1;
  return record->terrainCosts[column - kFirstCostColumn];
}
