#include "game/model/tables/tutorial_table.h"

#include <climits>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/table_rows.h"

namespace {

enum StepColumn {
  kDialogX = 0,
  kDialogY = 1,
  kViewColumn = 2,
  kViewRow = 3,
  kFlags = 4,
  kMarkerX = 5,
  kMarkerY = 6,
  kControl = 7,
  kValueA = 8,
  kValueB = 9,
  kClickCode = 10,
  kStepCells = 12,
};

// Next button, four markers, help button.
constexpr int kMaxFlags = 63;
// Left or right button, single or double click.
constexpr int kMaxClickCode = 3;

void AddIds(const CZVCsvTable* table, std::set<int>& ids) {
  if (!table) return;
  for (int row = 0; row < table->GetRowCount(); ++row) {
    int id = 0;
    if (ParseIntCell(table->GetCell(0, row), &id)) ids.insert(id);
  }
}

}  // namespace

std::set<int> FindLayoutControlIds() {
  std::set<int> ids;
  AddIds(FindDataTable("dialogs"), ids);
  AddIds(FindDataTable("controlgroup"), ids);
  return ids;
}

bool CheckTutorialSteps(const CZVCsvTable& table, const std::set<int>& controls, std::vector<std::string>* problems) {
  // The screen the game draws in: a window or a marker placed beyond it is never seen.
  const ZVColumnRange ranges[] = {
      {kDialogX, kDialogX, 0, double(LogicalScreenWidth - 1)},
      {kDialogY, kDialogY, 0, double(LogicalScreenHeight - 1)},
      {kViewColumn, kViewRow, 0, CZVMapFile::kMaxTiles - 1},
      {kFlags, kFlags, 0, kMaxFlags},
      {kMarkerX, kMarkerX, 0, double(LogicalScreenWidth - 1)},
      {kMarkerY, kMarkerY, 0, double(LogicalScreenHeight - 1)},
      {kControl, kControl, 0, INT_MAX},
      {kValueA, kValueB, -1, kMaxTypeId},
      {kClickCode, kClickCode, 0, kMaxClickCode},
  };
  bool ok = true;
  for (int row = 1; row < table.GetRowCount(); ++row) {
    if (table.GetColumnCount(row) < kStepCells) continue;
    const CZVTableRow cells(table, "tutorialdata", row, problems);
    if (!cells.InRanges(ranges, "チュートリアルの手順")) {
      ok = false;
      continue;
    }
    const int control = cells.GetInt(kControl);
    if (control != 0 && !controls.count(control)) {
      cells.Report("チュートリアルの手順の%d列目 \"%d\" はどのレイアウトのコントロールでもありません", kControl + 1,
                   control);
      ok = false;
    }
  }
  return ok;
}
