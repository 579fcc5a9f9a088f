#include "game/model/tables/transport_type.h"

#include "game/model/files/text_table.h"
#include "game/model/tables/table_rows.h"

namespace {

constexpr int kFirstCostColumn = 8;

// A kind's cells end with its laying costs; a picture row has five cells (connection
// bits, variant, x, y, name key).
const ZVTypeTableRule kTransportRule = {"transport",
                                        "交通",
                                        ZVRecordRows::kBlocks,
                                        ZVRowRefusal::kSkipRow,
                                        kFirstCostColumn + CZVTransportType::kCostColumnCount,
                                        false,
                                        "交通の絵",
                                        5};

// The laying costs (-1: it cannot be laid there); a picture row's connection bits,
// variant and place on the transport sheet.
constexpr ZVColumnRange kLayingCostRange[] = {
    {kFirstCostColumn, kFirstCostColumn + CZVTransportType::kCostColumnCount - 1, -1, kMaxTableMoney}};
constexpr ZVColumnRange kTransportPictureRanges[] = {
    {0, 0, 0, INT_MAX}, {1, 1, 0, kMaxTypeId}, {2, 3, 0, kMaxSheetExtent}};

CZVTypeRegistry<CZVTransportType> g_transportTypes;

bool ReadTransportRow(CZVTransportType& transport, const CZVTableRow& row) {
  const bool kindOk = row.InRanges(kTileKindRanges, "交通");
  if (!row.InRanges(kLayingCostRange, "交通") || !kindOk) return false;
  // Cell 0 only names the block.
  ReadTileKindCells(transport, row);
  for (int i = 0; i < CZVTransportType::kCostColumnCount; ++i)
    transport.terrainCosts[i] = row.GetInt(kFirstCostColumn + i);
  return true;
}

bool ReadTransportPictureRow(CZVTransportType& transport, const CZVTableRow& row) {
  if (!row.InRanges(kTransportPictureRanges, "交通の絵")) return false;
  transport.pictures.push_back(
      {row.GetInt(0), row.GetInt(1), row.GetInt(2), row.GetInt(3), GetText(row.GetText(4)), row.GetRow()});
  return true;
}

}  // namespace

CZVTypeRegistry<CZVTransportType>& CZVTransportType::GetRegistry() { return g_transportTypes; }

int CZVTransportType::LoadAll() {
  return LoadTypeTable(g_transportTypes, kTransportRule, ReadTransportRow, ReadTransportPictureRow);
}

int CZVTransportType::FindIndex(int id) { return g_transportTypes.FindIndexById(id); }

const CZVTransportType* CZVTransportType::Find(int id) { return g_transportTypes.FindById(id); }

const CZVTransportType* CZVTransportType::GetAt(int index) { return g_transportTypes.GetAt(index); }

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
