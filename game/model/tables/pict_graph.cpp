#include "game/model/tables/pict_graph.h"

#include "game/model/tables/table_rows.h"

namespace {

const ZVTypeTableRule kPictGraphRule = {"pictgraph", "絵記号", ZVRecordRows::kNonEmpty, ZVRowRefusal::kSkipRow, 3};

// The place on the pictogram sheet.
constexpr ZVColumnRange kPictGraphRanges[] = {{1, 2, 0, kMaxSheetExtent}};

CZVTypeRegistry<CZVPictGraph> g_pictGraphs;

bool ReadPictGraphRow(CZVPictGraph& pictogram, const CZVTableRow& row) {
  // Every row with a first cell is a pictogram, a heading row too (its words read as the
  // place 0, 0); a number must lie on the sheet.
  const bool heading = !IsSignedNumber(row.GetText(1)) && !IsSignedNumber(row.GetText(2));
  if (!heading && !row.InRanges(kPictGraphRanges, "絵記号")) return false;
  pictogram.label = row.GetText(0);
  pictogram.x = row.GetInt(1);
  pictogram.y = row.GetInt(2);
  return true;
}

}  // namespace

CZVTypeRegistry<CZVPictGraph>& CZVPictGraph::GetRegistry() { return g_pictGraphs; }

int CZVPictGraph::LoadAll() { return LoadTypeTable(g_pictGraphs, kPictGraphRule, ReadPictGraphRow); }

const CZVPictGraph* CZVPictGraph::GetAt(int index) { return g_pictGraphs.GetAt(index); }
