// Data tables: the comma-separated reader, the block convention and every
// type registry built from whatever the table holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/table_rows.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_registries.h"

namespace {

std::vector<std::string> g_messages;

void Collect(const char* message) { g_messages.push_back(message); }

// A record's id was read from a cell written in digits alone, and is what that cell says.
bool IdCellIs(const CZVCsvTable& table, int column, int row, int id) {
  int written = -1;
  return ParseIdCell(table.GetCell(column, row), &written) && written == id;
}

bool IsHead(const CZVCsvTable& table, int row) {
  const char* cell = table.GetCell(0, row);
  return cell && *cell && IsNumberString(cell) == -1;
}

bool IsMember(const CZVCsvTable& table, int row) {
  const char* cell = table.GetCell(0, row);
  return cell && *cell && IsNumberString(cell) != -1;
}

// The records as the land and transport readers take them: every head row, in order, and
// after each all the rows whose first cell is a number up to the next row that is neither
// empty nor such a row; the empty rows among them belong to no record. Nothing is
// skipped that would open a record, and no row is a member of two.
bool BlocksAreTheTablesRecords(const CZVCsvTable& table, const std::vector<CZVCsvBlock>& blocks) {
  const int rows = table.GetRowCount() > 0 ? table.GetRowCount() : 0;
  int next = 0;  // the first row no block has taken
  for (const CZVCsvBlock& block : blocks) {
    if (block.headRow < next || block.headRow >= rows || !IsHead(table, block.headRow)) return false;
    for (int row = next; row < block.headRow; ++row)
      if (IsHead(table, row)) return false;  // a record left out
    if (block.memberCount != static_cast<int>(block.memberRows.size())) return false;
    if (block.firstMemberRow != (block.memberRows.empty() ? block.headRow + 1 : block.memberRows.front())) return false;
    int last = block.headRow;
    for (int member : block.memberRows) {
      if (member <= last || member >= rows || !IsMember(table, member)) return false;
      for (int row = last + 1; row < member; ++row)
        if (!table.IsRowEmpty(row)) return false;
      last = member;
    }
    const int after = table.NextFilledRow(last + 1);
    if (after >= 0 && IsMember(table, after)) return false;  // a member row cut off
    next = last + 1;
  }
  for (int row = next; row < rows; ++row)
    if (IsHead(table, row)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Collect);
  g_messages.clear();
  CZVCsvTable table;
  const char* text = reinterpret_cast<const char*>(data);
  // UTF-8's byte order mark: passed over before ASCII alone, else the whole file refused.
  const bool marked = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
  bool ascii = true;
  for (size_t i = 3; marked && i < size; ++i) ascii = ascii && data[i] < 0x80;
  // UTF-16's marks, and any zero byte (UTF-16 without its mark, or one in a cell), refuse
  // the file too: no cell is read cut at a zero byte.
  const bool utf16Mark = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
  const bool zero = size > 0 && std::memchr(data, 0, size) != nullptr;
  const int loaded = table.LoadFromMemory(text, size, "fuzz.csv");
  if ((loaded == 0) != ((!marked || ascii) && !utf16Mark && !zero)) __builtin_trap();
  if (loaded != 0 && (table.GetRowCount() != -1 || table.GetRefusal().empty())) __builtin_trap();
  if (marked && loaded == 0 && table.GetCell(0, 0) && std::string(table.GetCell(0, 0)).rfind("\xEF\xBB\xBF", 0) == 0)
    __builtin_trap();

  size_t total = 0;
  for (int row = -1; row <= table.GetRowCount(); ++row) {
    for (int column = -1; column <= table.GetColumnCount(row) + 1; ++column) {
      if (const char* cell = table.GetCell(column, row)) total += cell[0] != '\0';
      total += static_cast<size_t>(table.IsCellEmpty(column, row) + table.IsOutOfRange(row, column));
    }
  }
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  if (!BlocksAreTheTablesRecords(table, blocks)) __builtin_trap();

  for (const char* key : {"land", "transport", "buildings", "pictgraph", "goods", "facility"})
    *FindDataTable(key) = table;
  LoadTypeRegistries();
  // A land or transport kind is read from a block's head, and takes a picture from no
  // row but that block's members.
  auto membersOf = [&](int headRow) {
    for (const CZVCsvBlock& block : blocks)
      if (block.headRow == headRow) return static_cast<int>(block.memberRows.size());
    __builtin_trap();
  };
  for (int i = 0; i < CZVLandType::GetRegistry().GetCount(); ++i)
    if (int(CZVLandType::GetAt(i)->patterns.size()) > membersOf(CZVLandType::GetAt(i)->sourceRow)) __builtin_trap();
  const auto& kinds = CZVTransportType::GetRegistry();
  for (int i = 0; i < kinds.GetCount(); ++i)
    if (int(kinds.GetAt(i)->pictures.size()) > membersOf(kinds.GetAt(i)->sourceRow)) __builtin_trap();
  const CZVGoodsRegistry& goods = CZVGoodsType::GetRegistry();
  for (int i = 0; i < goods.GetCount(); ++i) total += CZVGoodsType::Find(goods.GetAt(i)->id) != nullptr;

  // Every id taken is written in digits alone, in every table alike.
  for (int i = 0; i < CZVLandType::GetRegistry().GetCount(); ++i)
    if (!IdCellIs(table, 1, CZVLandType::GetAt(i)->sourceRow, CZVLandType::GetAt(i)->id)) __builtin_trap();
  for (int i = 0; i < kinds.GetCount(); ++i)
    if (!IdCellIs(table, 1, kinds.GetAt(i)->sourceRow, kinds.GetAt(i)->id)) __builtin_trap();
  for (int i = 0; i < goods.GetCount(); ++i)
    if (!IdCellIs(table, 0, goods.GetAt(i)->sourceRow, goods.GetAt(i)->id)) __builtin_trap();
  const auto& types = CZVFacilityType::GetRegistry();
  for (int i = 0; i < types.GetCount(); ++i)
    if (!IdCellIs(table, 0, types.GetAt(i)->sourceRow, types.GetAt(i)->id)) __builtin_trap();
  // A building row meant as one, whatever its id's form, is read or refused naming its
  // row: none is passed over unsaid.
  g_messages.clear();
  CZVBuildingType::LoadAll();
  const auto& buildings = CZVBuildingType::GetRegistry();
  std::vector<bool> read(static_cast<size_t>(table.GetRowCount() > 0 ? table.GetRowCount() : 0), false);
  for (int i = 0; i < buildings.GetCount(); ++i) {
    const CZVBuildingType& building = *buildings.GetAt(i);
    if (!IdCellIs(table, 0, building.sourceRow, building.id)) __builtin_trap();
    read[static_cast<size_t>(building.sourceRow)] = true;
  }
  for (int row = 0; row < static_cast<int>(read.size()); ++row) {
    if (read[static_cast<size_t>(row)] || !IsIdLikeCell(table.GetCell(0, row))) continue;
    const std::string where = "fuzz.csv(" + std::to_string(row + 1) + "):";
    bool told = false;
    for (const std::string& message : g_messages) told = told || message.compare(0, where.size(), where) == 0;
    if (!told) __builtin_trap();
  }
  for (int terrain = 100; terrain < 114; ++terrain)
    total += static_cast<size_t>(CZVTransportType::GetTerrainCost(terrain, CZVTransportType::GetAt(0)) & 1);
  return total == static_cast<size_t>(-1) ? 1 : 0;
}
