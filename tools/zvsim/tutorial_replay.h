// The tutorial played without a screen: each step of the "tutorialdata" table is the one
// action a player is told to do (a button, a tile of the map, a row of a list), and the
// replay carries it out on the game model the way the program's windows and map tools
// do: the road tool lays a road on the tile, the colony window's build button builds the
// type chosen in its list, a double click on a supplier links it, and so on. It also
// keeps what the program keeps between the actions (the tool, the open windows, the
// chosen rows), so that a step the program could not take at that point (a tool button
// under a modal window, a supplier that makes other goods) is refused with the reason.
// The road tool does not ask the tutorial: a page that teaches it waits for the next
// button, and the tile its text asks for stands in the step's values A and B (which the
// game reads only for steps on the map); the replay lays the road there.
#pragma once

#include <string>
#include <vector>

class CZVCsvTable;
class CZVGameModel;

struct TutorialStep {
  int row = 0;  // row of the table
  int control = 0;
  int valueA = 0;
  int valueB = 0;
  int clickCode = 0;  // 0 click, 1 double click, 2 right click, 3 right double click
  std::string text;
};

// The map number and the steps as the program reads them (ParseTutorialTable: the first
// row that is not empty names the map, the later ones are steps). 0, or -1 with the first
// fault found in the table.
int ReadTutorialSteps(const CZVCsvTable& table, int* mapNumber, std::vector<TutorialStep>* steps, std::string* error);

class TutorialReplay {
 public:
  // Ids of the controls the tutorial may name.
  static constexpr int kMapSurface = 1;
  static constexpr int kNormalTool = 3001, kRoadTool = 3002, kCanalTool = 3003, kFarmTool = 3004;
  static constexpr int kMineTool = 3005, kLumbermillTool = 3006, kRemoveTransportTool = 3007;
  static constexpr int kRemoveFacilityTool = 3008;
  static constexpr int kBalanceSheetButton = 4001, kProfitAndLossButton = 4002, kInvasionButton = 4003;
  static constexpr int kBalanceSheetClose = 5001, kProfitAndLossClose = 5101, kInvasionClose = 5401;
  static constexpr int kBriefingClose = 26001;
  static constexpr int kColonyClose = 25201, kOwnedList = 25212, kBuildableList = 25222, kBuildButton = 25223;
  static constexpr int kFacilityClose = 25301, kGoodsList = 25311, kSupplierListA = 25321, kSupplierListB = 25331;
  static constexpr int kTutorialNext = 91002, kTutorialHelp = 91004;

  // A new game on the tutorial map has just begun: the briefing is open.
  explicit TutorialReplay(CZVGameModel& model) : m_model(model) {}

  // Carries out the step's action. 0, or -1 with the reason in `error`: the action cannot
  // be taken now, the model refuses it, or it names something that is not there.
  int Do(const TutorialStep& step, std::string* error);

 private:
  enum Window { kNone, kBriefing, kColony, kFacility, kFacilityOverColony, kStatement, kInvasion };
  bool Fail(std::string* error, const std::string& why) const;
  int Map(const TutorialStep& step, std::string* error);
  int Colony(const TutorialStep& step, std::string* error);
  int Facility(const TutorialStep& step, std::string* error);

  CZVGameModel& m_model;
  Window m_window = kBriefing;
  int m_tool = kNormalTool;
  int m_statement = -1;  // the button that opened the statement on screen
  int m_colonyColumn = -1, m_colonyRow = -1;
  int m_chosenType = -1;   // the row chosen in the colony window's list of buildable types
  int m_facility = -1;     // the facility whose window is open
  int m_chosenGoods = -1;  // the goods row chosen in a market's window
};
