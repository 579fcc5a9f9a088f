// Data tables: the comma-separated reader, the block convention and every
// type registry built from whatever the table holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_registries.h"

namespace {

void Quiet(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);
  CZVCsvTable table;
  table.LoadFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.csv");

  size_t total = 0;
  for (int row = -1; row <= table.GetRowCount(); ++row) {
    for (int column = -1; column <= table.GetColumnCount(row) + 1; ++column) {
      if (const char* cell = table.GetCell(column, row)) total += cell[0] != '\0';
      total += static_cast<size_t>(table.IsCellEmpty(column, row) + table.IsOutOfRange(row, column));
    }
  }
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  for (const CZVCsvBlock& block : blocks)
    if (block.headRow < 0 || block.firstMemberRow + block.memberCount > table.GetRowCount()) __builtin_trap();

  for (const char* key : {"land", "transport", "buildings", "pictgraph", "goods", "facility"})
    *FindDataTable(key) = table;
  LoadTypeRegistries();
  const CZVGoodsRegistry& goods = CZVGoodsType::GetRegistry();
  for (int i = 0; i < goods.GetCount(); ++i) total += CZVGoodsType::Find(goods.GetAt(i)->id) != nullptr;
  for (int terrain = 100; terrain < 114; ++terrain)
    total += static_cast<size_t>(CZVTransportType::GetTerrainCost(terrain, CZVTransportType::GetAt(0)) & 1);
  return total == static_cast<size_t>(-1) ? 1 : 0;
}
