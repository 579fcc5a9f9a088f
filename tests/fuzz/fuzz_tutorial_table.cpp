// The tutorial's table "tutorialdata". Whatever it holds, its reading names each fault
// instead of reading outside the rows, and what it takes is what the tutorial can run:
// all the steps or none, every step inside its ranges, its control one of the layouts',
// its text within what a step keeps; taken, it names no fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/tutorial_table.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

void CheckTaken(bool taken, int mapNumber, const std::vector<CZVTutorialStep>& steps, const std::set<int>* controls) {
  Require(taken == !steps.empty());
  if (taken) Require(mapNumber >= 0);
  for (const CZVTutorialStep& step : steps) {
    Require(step.text.size() <= kTutorialTextLimit);
    Require(step.flags >= 0 && step.flags <= 63 && step.clickCode >= 0 && step.clickCode <= 3);
    Require(step.valueA >= -1 && step.valueB >= -1 && step.dialogX >= 0 && step.dialogY >= 0);
    Require(step.control == 0 || !controls || controls->count(step.control) == 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every input names its faults: written out, they would take the run's time.
  SetModelMessageHandler([](const char*) {});
  CZVCsvTable table;
  table.LoadFromMemory(reinterpret_cast<const char*>(data), size, "tutorialdata.csv");
  const std::set<int> controls = {1, 3001, 3002, 25311, 26001, 91002};
  for (const std::set<int>* set : {&controls, static_cast<const std::set<int>*>(nullptr)}) {
    int mapNumber = -2;
    std::vector<CZVTutorialStep> steps;
    std::vector<std::string> problems;
    const bool taken = ParseTutorialTable(table, set, &mapNumber, &steps, &problems);
    CheckTaken(taken, mapNumber, steps, set);
    Require(taken == problems.empty());
    Require(mapNumber >= -1);
    if (set) Require(CheckTutorialSteps(table, *set) == taken);
  }
  return 0;
}
