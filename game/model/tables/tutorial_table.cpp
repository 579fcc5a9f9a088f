#include "game/model/tables/tutorial_table.h"

#include <climits>
#include <cstring>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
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
  kText = 11,
};

const char kKey[] = "tutorialdata";

// Next button, four markers, help button.
constexpr int kMaxFlags = 63;
// Left or right button, single or double click.
constexpr int kMaxClickCode = 3;

// A problem of the table as a whole (no row to name).
void ReportTable(const CZVCsvTable& table, std::vector<std::string>* problems, const char* text) {
  if (problems)
    AddProblem(*problems, "%s: %s", TableDisplayName(table, kKey), text);
  else
    ReportModelMessage("%s: %s", TableDisplayName(table, kKey), text);
}

// A cell InRanges has taken, read by the same rule it was checked with.
int IntCell(const CZVTableRow& cells, int column) {
  int value = 0;
  ParseIntCell(cells.GetText(column), &value);
  return value;
}

// Cells after the last a row uses hold nothing: a spreadsheet pads every row to the
// widest, but text there would be lost (a comma in a step's text, written as itself and
// not as \c, splits it there).
bool OnlyEmptyAfter(const CZVTableRow& cells, int used, const char* what) {
  for (int column = used; column < cells.GetColumnCount(); ++column) {
    if (cells.IsEmpty(column)) continue;
    cells.Report("%sの%d列目が空ではありません (%d列目までしか読みません)", what, column + 1, used);
    return false;
  }
  return true;
}

bool ReadMapRow(const CZVTableRow& cells, int* mapNumber) {
  // A step in its place, its map row left out, would be taken for the map and lost.
  static const ZVColumnRange kMapNumber[] = {{0, 0, 0, INT_MAX}};
  if (!cells.InRanges(kMapNumber, "チュートリアルの地図番号") ||
      !OnlyEmptyAfter(cells, 1, "チュートリアルの地図番号の行"))
    return false;
  *mapNumber = IntCell(cells, 0);
  return true;
}

bool ReadStep(const CZVTableRow& cells, const std::set<int>* controls, CZVTutorialStep* step) {
  // The screen the game draws in (its size is the settings'): a window or a marker placed
  // beyond it is never seen.
  const ZVColumnRange ranges[] = {
      {kDialogX, kDialogX, 0, double(LogicalScreenWidth - 1)},
      {kDialogY, kDialogY, 0, double(LogicalScreenHeight - 1)},
      {kViewColumn, kViewRow, 0, CZVMapFile::kMaxTiles - 1},
      {kFlags, kFlags, 0, kMaxFlags},
      {kMarkerX, kMarkerX, 0, double(LogicalScreenWidth - 1)},
      {kMarkerY, kMarkerY, 0, double(LogicalScreenHeight - 1)},
      // A control's id, written as the layouts write it, in digits alone (0: none).
      {kControl, kControl, 0, INT_MAX, ZVCellForm::kId},
      {kValueA, kValueB, -1, kMaxTypeId},
      {kClickCode, kClickCode, 0, kMaxClickCode},
  };
  const char* what = "チュートリアルの手順";
  if (!cells.HasColumns(kTutorialStepCells, what)) return false;
  bool ok = cells.InRanges(ranges, what);
  if (ok) {
    const int control = IntCell(cells, kControl);
    if (control != 0 && controls && !controls->count(control)) {
      cells.Report("%sの%d列目 \"%d\" はどのレイアウトのコントロールでもありません", what, kControl + 1, control);
      ok = false;
    }
  }
  // The step's window shows a few lines, and its record keeps no more than this: a longer
  // text is refused rather than cut, as whatever the cut lost may be what the step asks.
  const size_t length = std::strlen(cells.GetText(kText));
  if (length > kTutorialTextLimit) {
    cells.Report("%sの%d列目の文が長すぎます (%lluバイト、%lluバイトまでです)", what, kText + 1,
                 static_cast<unsigned long long>(length), static_cast<unsigned long long>(kTutorialTextLimit));
    ok = false;
  }
  if (!OnlyEmptyAfter(cells, kTutorialStepCells, what) || !ok) return false;
  step->dialogX = IntCell(cells, kDialogX);
  step->dialogY = IntCell(cells, kDialogY);
  step->viewColumn = IntCell(cells, kViewColumn);
  step->viewRow = IntCell(cells, kViewRow);
  step->flags = IntCell(cells, kFlags);
  step->markerX = IntCell(cells, kMarkerX);
  step->markerY = IntCell(cells, kMarkerY);
  step->control = IntCell(cells, kControl);
  step->valueA = IntCell(cells, kValueA);
  step->valueB = IntCell(cells, kValueB);
  step->clickCode = IntCell(cells, kClickCode);
  step->text = cells.GetText(kText);
  step->row = cells.GetRow();
  return true;
}

}  // namespace

bool ParseTutorialTable(const CZVCsvTable& table, const std::set<int>* controls, int* mapNumber,
                        std::vector<CZVTutorialStep>* steps, std::vector<std::string>* problems) {
  *mapNumber = -1;
  steps->clear();
  // The first row that is not empty names the map, as every table's first row is found.
  const int first = table.NextFilledRow(0);
  if (first < 0) {
    if (!table.GetRefusal().empty()) {
      // The reader refused the file's bytes: its own words name the file and why.
      if (problems)
        AddProblem(*problems, "%s", table.GetRefusal().c_str());
      else
        ReportModelMessage("%s", table.GetRefusal().c_str());
    } else {
      ReportTable(table, problems,
                  table.GetPath().empty() ? "チュートリアルの表を読み込めません" : "チュートリアルの表が空です");
    }
    return false;
  }
  bool ok = ReadMapRow(CZVTableRow(table, kKey, first, problems), mapNumber);
  std::vector<CZVTutorialStep> read;
  for (int row = table.NextFilledRow(first + 1); row >= 0; row = table.NextFilledRow(row + 1)) {
    CZVTutorialStep step;
    if (ReadStep(CZVTableRow(table, kKey, row, problems), controls, &step))
      read.push_back(std::move(step));
    else
      ok = false;
  }
  if (ok && read.empty()) {
    ReportTable(table, problems, "チュートリアルの手順の行がありません (最初の行は地図番号、手順はその後の行です)");
    ok = false;
  }
  if (ok) steps->swap(read);
  return ok;
}

bool CheckTutorialSteps(const CZVCsvTable& table, const std::set<int>& controls, std::vector<std::string>* problems) {
  int mapNumber = -1;
  std::vector<CZVTutorialStep> steps;
  return ParseTutorialTable(table, &controls, &mapNumber, &steps, problems);
}
