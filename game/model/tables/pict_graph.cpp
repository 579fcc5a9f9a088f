#include "game/model/tables/pict_graph.h"

#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

namespace {

constexpr int kColumns = 3;

CZVTypeRegistry<CZVPictGraph> g_registry;

}  // namespace

CZVTypeRegistry<CZVPictGraph>& CZVPictGraph::GetRegistry() { return g_registry; }

int CZVPictGraph::LoadAll() {
  g_registry.Clear();
  const CZVCsvTable& table = *FindDataTable("pictgraph");
  int result = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    if (table.IsCellEmpty(0, row)) continue;
    if (!RowHasColumns(table, "pictgraph", row, kColumns, "絵記号")) {
      result = -1;
      continue;
    }
    auto pictogram = std::make_unique<CZVPictGraph>();
    pictogram->label = table.GetCell(0, row);
    pictogram->x = CellInt(table, 1, row);
    pictogram->y = CellInt(table, 2, row);
    pictogram->sourceRow = row;
    pictogram->index = g_registry.GetCount();
    g_registry.Append(std::move(pictogram));
  }
  return result;
}

const CZVPictGraph* CZVPictGraph::GetAt(int index) { return g_registry.GetAt(index); }
