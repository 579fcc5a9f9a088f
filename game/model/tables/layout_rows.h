#pragma once
// The rows of the two layout tables, as the toolkit's readers take them and as the
// tutorial finds the controls a step may wait for: "dialogs" (a layout's header row, then
// its controls) and "controlgroup" (a group's name row, then its controls, an empty row
// ending the group).
//
// A row whose first cell is meant as an id (IsIdLikeCell) is a control, and so is a row
// whose first cell is empty while another cell holds text (a control whose id was lost);
// any other row that is not empty names a layout or a group. A control's id is written as
// every table writes ids, in digits alone: one written with a blank, a sign or a point is
// refused naming its file, row and column, never taken for the name of a layout or a group
// (which would make the controls after it another layout's, or lose them). A control row
// that belongs to no layout or group is refused too, not passed over.
#include <set>

class CZVCsvTable;
class CZVTableRow;

enum class ZVLayoutRow {
  kEmpty,    // says nothing (CZVCsvTable::IsRowEmpty); in "controlgroup" it ends a group
  kName,     // opens a layout or a group
  kControl,  // a control of the layout or group it belongs to
};

ZVLayoutRow ClassifyLayoutRow(const CZVCsvTable& table, int row);

// The id of a control row (its first cell): true and the id, or false after reporting the
// cell as the row's problem (what names the control in the message).
bool ReadLayoutControlId(const CZVTableRow& row, const char* what, int* id);

// The ids of the controls the program-wide layout tables make: those of the control rows
// of "dialogs" and "controlgroup" whose id the readers take. A table its reader refuses
// stops the program's start, so over tables that start the game these are every control
// the layouts make, and no other.
std::set<int> FindLayoutControlIds();
