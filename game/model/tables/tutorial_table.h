#pragma once
// The checks of the tutorial's table "tutorialdata": row 0 names the tutorial's map, every
// further row is a step of twelve cells (dialog x and y, the map tile the view is centred
// on, the flags of what shows, the markers' place, the expected control, its values A
// and B, the click code and the text). A step that puts its window off the screen or
// waits for a control no window has would leave the player stuck, so a table with one
// is not used: only the tutorial then cannot start.
#include <set>
#include <string>
#include <vector>

class CZVCsvTable;

// The ids of the controls the layout tables make: the children of the program-wide
// "dialogs" table and the controls of "controlgroup" (the rows whose first cell is a
// whole number).
std::set<int> FindLayoutControlIds();

// Checks every step row of twelve cells or more (shorter rows are the reader's to
// refuse): the dialog and the markers inside the logical screen, the view tile a tile
// some map may have, the flags' six bits, the values A and B -1 or a place or key, the
// click code 0 to 3, and the expected control 0 (none) or one of controls. Each fault is
// reported naming the file, the row and the column, as a line of problems or, without a
// list, as a model message. True when every step holds.
bool CheckTutorialSteps(const CZVCsvTable& table, const std::set<int>& controls,
                        std::vector<std::string>* problems = nullptr);
