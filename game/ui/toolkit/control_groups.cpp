// The "controlgroup" table: the plain controls of a manager (the main frame's map
// surface, guide lines and title controls), made once at start-up.
#include <string>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/layout_rows.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/table_cells.h"

namespace {

const char kTable[] = "controlgroup";

enum Column { kId = 0, kStyle = 1, kX = 2, kY = 3, kWidth = 4, kHeight = 5, kAlign = 6, kText = 7 };
// An alignment is left, centre or right, or -1 to keep the control's own.
constexpr ZVColumnRange kAlignRange[] = {{kAlign, kAlign, -1, 2}};

}  // namespace

int CUI_ControlManager::CreateControlGroups() {
  const CZVCsvTable& table = *FindDataTable(kTable);
  int result = 0;
  const int rows = table.GetRowCount();
  // The group the rows being read belong to; empty outside any.
  std::string group;
  // Whether the control rows now read, which belong to no group, have been told of: the
  // rows of a group whose name was used up are told of with that name.
  bool lostGroupTold = false;
  for (int row = 0; row < rows; ++row) {
    const CZVTableRow cells(table, kTable, row);
    switch (ClassifyLayoutRow(table, row)) {
      case ZVLayoutRow::kEmpty:
        // An empty row ends a group.
        group.clear();
        lostGroupTold = false;
        continue;
      case ZVLayoutRow::kName:
        if (group.empty()) {
          group = cells.GetText(0);
          lostGroupTold = false;
          continue;
        }
        // The name row right after a group's controls only ends that group: its own
        // controls would be lost without a word.
        lostGroupTold = true;
        cells.Report("グループ「%s」は前のグループの直後にあるため作られません (前に空の行が必要です)",
                     cells.GetText(0));
        result = -1;
        group.clear();
        continue;
      case ZVLayoutRow::kControl:
        break;
    }
    if (group.empty()) {
      // A control row after an empty row (a blank line left inside a group) belongs to
      // none: it is said, not dropped unread.
      if (!lostGroupTold) {
        cells.Report("コントロール (id %s) はどのグループにも属さないため作られません (空の行がグループを終えます)",
                     cells.GetText(0));
        result = -1;
      }
      continue;
    }
    const std::string who = "グループ「" + group + "」のコントロール (id " + cells.GetText(0) + ")";
    // The id first: a row whose id is written wrongly is named by it, whatever else it lacks.
    int values[kAlign + 1] = {};
    const bool idOk = ReadLayoutControlId(cells, who.c_str(), &values[kId]);
    if (!cells.HasColumns(kAlign + 1, who.c_str())) {
      result = -1;
      continue;
    }
    bool ok = idOk;
    for (int column : {kX, kY, kWidth, kHeight, kAlign}) {
      if (ParseIntCell(cells.GetText(column), &values[column])) continue;
      cells.Report("%sの%d列目が整数ではありません: \"%s\"", who.c_str(), column + 1, cells.GetText(column));
      ok = false;
    }
    for (int column : {kX, kY, kWidth, kHeight}) {
      const int low = column == kX || column == kY ? -kMaxLayoutExtent : 0;
      if (!ok || (low <= values[column] && values[column] <= kMaxLayoutExtent)) continue;
      cells.Report("%sの%d列目 %d が%dから%dの範囲にありません", who.c_str(), column + 1, values[column], low,
                   kMaxLayoutExtent);
      ok = false;
    }
    if (ok) ok = cells.InRanges(kAlignRange, who.c_str());
    const std::string style = cells.GetText(kStyle);
    const CUI_ControlStyle* found = m_resources ? m_resources->FindStyle(style) : nullptr;
    if (!found) {
      cells.Report("%sのスタイル「%s」は「controls」にありません", who.c_str(), style.c_str());
      ok = false;
    }
    if (!ok) {
      result = -1;
      continue;
    }
    const int handle =
        CreateControl(style, values[kId], values[kX], values[kY], values[kWidth], values[kHeight], group.c_str());
    CUI_Control* control = GetControlAt(FindIndexByHandle(handle));
    if (!control) {
      result = -1;
      continue;
    }
    const char* text = cells.GetText(kText);
    if (found->type != kControlDialogBox) {
      control->SetText(text ? text : "", values[kAlign], -1);
    } else if (m_layoutTable) {
      if (auto* dialog = dynamic_cast<CUI_DialogBox*>(control))
        dialog->ApplyLayout(m_layoutTable->Find(text ? text : ""));
    }
  }
  return result;
}
