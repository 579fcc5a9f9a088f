#pragma once
// The tutorial's table "tutorialdata", read once for the check and the tutorial alike: the
// first row that is not empty names the tutorial's map (its number in the first cell, the
// other cells empty, as a spreadsheet pads them), and every later row that is not empty is
// a step of twelve cells (dialog x and y, the map tile the view is centred on, the flags
// of what shows, the markers' place, the expected control, its values A and B, the click
// code and the text). A step left out or read otherwise than it was written would leave
// the player stuck or skip what the next step builds on, so a table with any fault is not
// used at all: only the tutorial then cannot start.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

class CZVCsvTable;

struct CZVTutorialStep {
  int dialogX = 0, dialogY = 0;
  int viewColumn = 0, viewRow = 0;
  int flags = 0;
  int markerX = 0, markerY = 0;
  std::string text;
  int control = 0;
  int valueA = 0, valueB = 0;
  int clickCode = 0;
  int row = -1;  // the table's row (from 0)
};

// The cells of a step row; a step's text holds at most this many bytes.
constexpr int kTutorialStepCells = 12;
constexpr size_t kTutorialTextLimit = 1023;

// Reads the table into the map's number and its steps, holding every row to what the
// tutorial can run: a map row of one whole number from 0 up with nothing beside it; steps
// of twelve cells (more only when empty), the dialog and the markers inside the logical
// screen, the view tile a tile some map may have, the flags' six bits, the values A and B
// -1 or a place or key, the click code 0 to 3, the expected control written in digits
// alone, 0 (none) or one of controls (any, without a set: FindLayoutControlIds gives the
// layouts'), and a text of at most kTutorialTextLimit bytes; and one step at least. Each
// fault is reported naming the file and the row, and the column where one is at fault,
// as a line of problems or, without a list, as a model message. The map
// number is the map row's (-1 without a usable one) whatever the steps hold; steps are
// all the steps, or none when anything was found at fault. True when everything holds.
bool ParseTutorialTable(const CZVCsvTable& table, const std::set<int>* controls, int* mapNumber,
                        std::vector<CZVTutorialStep>* steps, std::vector<std::string>* problems = nullptr);

// The same check without the steps: true when the tutorial could run from the table.
bool CheckTutorialSteps(const CZVCsvTable& table, const std::set<int>& controls,
                        std::vector<std::string>* problems = nullptr);
