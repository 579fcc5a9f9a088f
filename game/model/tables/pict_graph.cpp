#include "game/model/tables/pict_graph.h"

#include "game/model/tables/table_rows.h"

namespace {

const ZVTypeTableRule kPictGraphRule = {"pictgraph", "絵記号", ZVRecordRows::kNonEmpty, ZVRowRefusal::kSkipRow, 3};

CZVTypeRegistry<CZVPictGraph> g_pictGraphs;

bool ReadPictGraphRow(CZVPictGraph& pictogram, const CZVTableRow& row) {
  pictogram.label = row.GetText(0);
  pictogram.x = row.GetInt(1);
  pictogram.y = row.GetInt(2);
  return true;
}

}  // namespace

CZVTypeRegistry<CZVPictGraph>& CZVPictGraph::GetRegistry() { return g_pictGraphs; }

int CZVPictGraph::LoadAll() { return LoadTypeTable(g_pictGraphs, kPictGraphRule, ReadPictGraphRow); }

const CZVPictGraph* CZVPictGraph::GetAt(int index) { return g_pictGraphs.GetAt(index); }
