// The tutorial: which actions a step accepts, what a step shows, starting, moving on and
// ending, the rows of its table that are refused, the briefing closed during it, and the
// shipped script played on the tutorial map through the frame: only the expected action
// moves it on, step by step, and the steps name tiles and facilities the game really has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/colonies/colony.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/economy/facility.h"
#include "game/model/economy/facility_list.h"
#include "game/model/economy/trade_link.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "tests/ui/dialogs/menus_fixture.h"

namespace {

using namespace ui_test;

// Steps of the cells (dialog x, y, view column, row, flags, marker x, y, control, A, B,
// click code, text), after the map number 7.
CZVCsvTable TableOf(const std::vector<std::string>& rows) {
  std::string text = "7\n";
  for (const std::string& row : rows) text += row + "\n";
  CZVCsvTable table;
  table.LoadFromMemory(text.data(), text.size(), "tutorialdata.csv");
  return table;
}

class TutorialTest : public MenusTest {
 protected:
  CZVTutorialDlg* Tutorial() { return dialogs_->GetTutorial(); }
  void Load(const std::vector<std::string>& rows) { ASSERT_EQ(Tutorial()->SetupFrom(TableOf(rows)), 0); }
  void GoToStep(int index) {
    ASSERT_EQ(Tutorial()->Start(), 0);
    for (int i = 0; i < index; ++i) Tutorial()->AdvanceStep();
    ASSERT_EQ(Tutorial()->GetStepIndex(), index);
  }
};

TEST_F(TutorialTest, AStepAcceptsOnlyItsControlClickAndValues) {
  Load({"0,0,12,7,0,0,0,1,12,7,0,a tile", "0,0,0,0,0,0,0,1,-1,5,0,any column", "0,0,0,0,0,0,0,25311,4,-1,1,a row",
        "0,0,0,0,0,0,0,3002,0,0,0,a button", "0,0,0,0,0,0,0,1,3,-1,2,any row, right"});
  struct Case {
    int step, button, id, a, b;
    bool isDouble, matches;
  };
  const Case cases[] = {
      {0, 0, 1, 12, 7, false, true},       {0, 0, 1, 12, 8, false, false},     {0, 0, 1, 11, 7, false, false},
      {0, 1, 1, 12, 7, false, false},      {0, 0, 1, 12, 7, true, false},      {0, 0, 3002, 12, 7, false, false},
      {1, 0, 1, 99, 0, false, true},       {1, 0, 1, 0, 6, false, true},       {2, 0, 25311, 4, -1, true, true},
      {2, 0, 25311, 5, -1, true, false},   {2, 0, 25311, 4, -1, false, false}, {2, 0, 25321, 4, -1, true, false},
      {3, 0, 3002, 555, 666, false, true}, {3, 1, 3002, 0, 0, false, false},   {3, 0, 3002, 0, 0, true, false},
      {4, 1, 1, 0, 0, false, true},        {4, 0, 1, 3, 0, false, false},      {4, 1, 1, 3, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " control " + std::to_string(c.id));
    GoToStep(c.step);
    EXPECT_EQ(Tutorial()->MatchesStep(c.button, c.id, c.a, c.b, c.isDouble), c.matches);
    EXPECT_EQ(dialogs_->MatchesTutorialStep(c.button, c.id, c.a, c.b, c.isDouble), c.matches);
  }
  // Not running, every action passes.
  Tutorial()->Stop();
  EXPECT_TRUE(Tutorial()->MatchesStep(1, 77, 0, 0, true));
}

TEST_F(TutorialTest, AStepShowsWhatItsFlagsSay) {
  Load({"300,200,4,5,35,610,420,0,0,0,0,first", "10,20,0,0,20,50,60,0,0,0,0,second"});
  GoToStep(0);
  CUI_DialogBox* box = Dialog(91000);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->GetX(), 300);
  EXPECT_EQ(box->GetY(), 200);
  EXPECT_EQ(Text(91000, 91003), "first");
  // 0x23: the next button, the first marker and the help button.
  EXPECT_TRUE(Shown(91000, 91002) && Shown(91000, 91010) && Shown(91000, 91004));
  EXPECT_FALSE(Shown(91000, 91011) || Shown(91000, 91012) || Shown(91000, 91013));
  EXPECT_EQ(box->GetChildByID(91010)->GetX(), 610);
  EXPECT_EQ(box->GetChildByID(91010)->GetY(), 420);
  EXPECT_EQ(Tutorial()->GetStepCol(), 4);
  EXPECT_EQ(Tutorial()->GetStepRow(), 5);

  Tutorial()->AdvanceStep();
  // 0x14: the second and fourth markers.
  EXPECT_TRUE(Shown(91000, 91011) && Shown(91000, 91013));
  EXPECT_FALSE(Shown(91000, 91002) || Shown(91000, 91010) || Shown(91000, 91012) || Shown(91000, 91004));
  EXPECT_EQ(box->GetChildByID(91013)->GetX(), 50);
  EXPECT_EQ(box->GetX(), 10);
}

TEST_F(TutorialTest, NextOnTheLastStepAndTheEndButtonEndIt) {
  Load({"100,100,0,0,1,0,0,0,0,0,0,first", "100,100,0,0,1,0,0,0,0,0,0,last"});
  GoToStep(0);
  Tutorial()->AdvanceStep();
  ClickChild(91000, 91002);
  EXPECT_FALSE(Tutorial()->IsTutorialRunning());
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  EXPECT_EQ(Tutorial()->GetStepIndex(), 0);

  GoToStep(1);
  ClickChild(91000, 91001);
  EXPECT_FALSE(Tutorial()->IsTutorialRunning());
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  // A new start begins at the first step again.
  ASSERT_EQ(Tutorial()->Start(), 0);
  EXPECT_EQ(Text(91000, 91003), "first");
}

TEST_F(TutorialTest, WithoutStepsItDoesNotStartAndEveryActionPasses) {
  Load({});
  EXPECT_EQ(Tutorial()->Start(), -1);
  EXPECT_FALSE(Tutorial()->IsTutorialRunning());
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  EXPECT_EQ(Tutorial()->AdvanceStep(), -1);
  EXPECT_EQ(Tutorial()->GetStepCol(), -1);
  EXPECT_TRUE(Tutorial()->MatchesStep(0, 5, 0, 0, false));
  EXPECT_EQ(Tutorial()->GetMapNumber(), 7);
}

TEST_F(TutorialTest, RowsWithoutTwelveCellsOrWithTooLongATextAreRefused) {
  const std::string tooLong(1024, 'x');
  const CZVCsvTable table = TableOf({"0,0,0,0,0,0,0,0,0,0,0,kept", "0,0,0,0,0,0,0,0,0,0,short",
                                     "0,0,0,0,0,0,0,0,0,0,0," + tooLong, "0,0,0,0,0,0,0,0,0,0,0," + tooLong.substr(1)});
  int mapNumber = 0;
  std::vector<CZVTutorialStep> steps;
  Fake().messages.clear();
  EXPECT_EQ(ReadTutorialTable(table, &mapNumber, &steps), -1);
  EXPECT_EQ(Fake().messages.size(), 2u);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].text, "kept");
  EXPECT_EQ(steps[1].text.size(), 1023u);
  EXPECT_EQ(mapNumber, 7);
}

TEST_F(TutorialTest, TheBriefingClosesOnlyWhenTheStepExpectsIt) {
  StartShippedGame("map01.zvm");
  Load({"100,100,0,0,0,0,0,3002,0,0,0,road first", "100,100,0,0,0,0,0,26001,0,0,0,close it",
        "100,100,0,0,1,0,0,0,0,0,0,done"});
  GoToStep(0);
  CUI_DialogBox* briefing = Dialog(26000);
  ASSERT_EQ(frame_->OpenModal(briefing, [&] { return dialogs_->OpenBriefing(Model()); }), 0);
  ClickChild(26000, 26001);
  EXPECT_TRUE(briefing->IsVisible());
  EXPECT_EQ(Tutorial()->GetStepIndex(), 0);

  Tutorial()->AdvanceStep();
  ClickChild(26000, 26001);
  EXPECT_FALSE(briefing->IsVisible());
  EXPECT_EQ(Tutorial()->GetStepIndex(), 2);  // the dispatcher moved it on
  EXPECT_TRUE(frame_->AreToolsEnabled());
}

// The shipped script on the tutorial map.
class ShippedTutorialTest : public TutorialTest {
 protected:
  const CZVTutorialStep& Step(int index) { return *Steps()[size_t(index)]; }
  std::vector<const CZVTutorialStep*> Steps() {
    std::vector<const CZVTutorialStep*> steps;
    ReadTutorialTable(*FindDataTable("tutorialdata"), &mapNumber_, &steps_);
    for (const CZVTutorialStep& s : steps_) steps.push_back(&s);
    return steps;
  }
  // The first step expecting the control (and, for the map, the click code).
  int FindStep(int control, int clickCode = 0) {
    for (size_t i = 0; i < steps_.size(); ++i)
      if (steps_[i].control == control && steps_[i].clickCode == clickCode) return int(i);
    return -1;
  }
  // The double click that opens the colony window: the one on a colony's tile.
  int FindColonyStep() {
    for (size_t i = 0; i < steps_.size(); ++i)
      if (steps_[i].control == 1 && steps_[i].clickCode == 1 && steps_[i].valueA == 14 && steps_[i].valueB == 7)
        return int(i);
    return -1;
  }
  // The id of the facility of the type on the tile, -1.
  static int FacilityOf(const CZVGameModel& model, int typeId, int column, int row) {
    const CZVFacilityList& list = model.GetFacilityList();
    for (int id = 0; id < list.GetSlotCount(); ++id) {
      const CZVFacility* f = list.GetAt(id);
      if (f && f->GetType() && f->GetType()->id == typeId && f->GetColumn() == column && f->GetRow() == row) return id;
    }
    return -1;
  }

  int mapNumber_ = -1;
  std::vector<CZVTutorialStep> steps_;
};

TEST_F(ShippedTutorialTest, TheScriptTeachesRoadsAFarmATradeLinkAndTheStatementsOnTheTutorialMap) {
  const std::vector<const CZVTutorialStep*> steps = Steps();
  ASSERT_GE(steps.size(), 6u);
  CZVMapFile tutorialMap;
  ASSERT_EQ(tutorialMap.Load((folder_ + "maps/tutorial.zvm").c_str()), 0);
  EXPECT_EQ(mapNumber_, tutorialMap.GetListPosition());
  for (const CZVTutorialStep* step : steps) {
    EXPECT_FALSE(step->text.empty());
    EXPECT_GE(step->dialogX, 0);
    EXPECT_LE(step->dialogX + Dialog(91000)->GetWidth(), LogicalScreenWidth);
    EXPECT_LE(step->dialogY + Dialog(91000)->GetHeight(), LogicalScreenHeight);
  }
  // Roads, a farm, a trade link (a supplier double-clicked), the two statements; the
  // cursor chosen again before the double click on the colony (the farm tool would take
  // it for a build).
  for (int control : {3002, 3004, 4001, 4002}) EXPECT_GE(FindStep(control), 0) << control;
  EXPECT_LT(FindStep(3004), FindStep(3001));
  EXPECT_LT(FindStep(3001), FindColonyStep());
  const int farmStep = FindStep(1, 0);
  const int linkStep = FindStep(25321, 1);
  const int ownedStep = FindStep(25212, 1);
  const int buildStep = FindStep(25222, 0);
  const int colonyStep = FindColonyStep();
  ASSERT_TRUE(farmStep >= 0 && linkStep > farmStep && ownedStep >= 0 && buildStep >= 0 && colonyStep >= 0);

  // The steps' tiles and keys are the game's: the farm stands where the step says, the
  // colony step names a colony, and the bakery and the farm have the facility ids the
  // lists show.
  CZVGameModel& model = Model();
  ASSERT_EQ(model.NewGame(tutorialMap), 0);
  const CZVTutorialStep& farm = Step(farmStep);
  EXPECT_TRUE(model.CanBuildRoadAt(15, 7, false));
  ASSERT_EQ(model.BuildFacilityAt(farm.valueA, farm.valueB, 401), 0);
  const int farmId = FacilityOf(model, 401, farm.valueA, farm.valueB);
  const CZVColony* colony = model.GetColonyList().FindAt(Step(colonyStep).valueA, Step(colonyStep).valueB);
  ASSERT_NE(colony, nullptr);
  ASSERT_EQ(model.BuildFacilityAt(colony->column, colony->row, Step(buildStep).valueA), 0);
  const int bakeryId = FacilityOf(model, Step(buildStep).valueA, colony->column, colony->row);
  EXPECT_EQ(Step(ownedStep).valueA, bakeryId);
  EXPECT_EQ(Step(linkStep).valueA, farmId);
}

TEST_F(ShippedTutorialTest, ItTakesOnlyTheExpectedActionsStepByStep) {
  Steps();
  StartShippedGame("tutorial.zvm");
  ASSERT_TRUE(Tutorial()->IsTutorialRunning());
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  // The briefing's close was the first step.
  EXPECT_EQ(Tutorial()->GetStepIndex(), 1);
  ClickChild(91000, 91002);
  const int roadStep = FindStep(3002);
  ASSERT_EQ(Tutorial()->GetStepIndex(), roadStep);

  // Another tool's button does nothing; the road button selects the road tool.
  ClickChild(3000, 3004);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 0);
  EXPECT_EQ(Tutorial()->GetStepIndex(), roadStep);
  ClickChild(3000, 3002);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 1);
  EXPECT_EQ(Tutorial()->GetStepIndex(), roadStep + 1);
  ClickChild(91000, 91002);
  ClickChild(3000, 3004);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 3);

  // The farm only on the step's tile.
  const int farmStep = FindStep(1, 0);
  ASSERT_EQ(Tutorial()->GetStepIndex(), farmStep);
  const CZVTutorialStep& farm = steps_[size_t(farmStep)];
  int x = 0, y = 0;
  CellPoint(farm.valueA + 1, farm.valueB, &x, &y);
  Wait();
  Click(x, y);
  EXPECT_EQ(Model().GetFacilityList().FindAt(farm.valueA + 1, farm.valueB), -1);
  EXPECT_EQ(Model().GetFacilityList().FindAt(farm.valueA, farm.valueB), -1);
  EXPECT_EQ(Tutorial()->GetStepIndex(), farmStep);
  CellPoint(farm.valueA, farm.valueB, &x, &y);
  Wait();
  Click(x, y);
  EXPECT_GE(Model().GetFacilityList().FindAt(farm.valueA, farm.valueB), 0);
  EXPECT_EQ(Tutorial()->GetStepIndex(), farmStep + 1);
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  const int farmId = Model().GetFacilityList().FindAt(farm.valueA, farm.valueB);

  // Back to the cursor, whose double click opens windows.
  ClickChild(3000, 3001);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 0);

  // The farm's crop: its window by a double click on it, wheat chosen, the window closed.
  const CZVTutorialStep& farmWindow = steps_[size_t(FindStep(1, 1))];
  EXPECT_EQ(farmWindow.valueA, farm.valueA);
  EXPECT_EQ(farmWindow.valueB, farm.valueB);
  CellPoint(farm.valueA, farm.valueB, &x, &y);
  Wait();
  Click(x, y);
  Click(x, y);
  ASSERT_TRUE(Dialog(25300)->IsVisible());
  const int cropStep = FindStep(25311, 1);
  ASSERT_EQ(Tutorial()->GetStepIndex(), cropStep);
  ClickRow(25300, 25311, steps_[size_t(cropStep)].valueA, true);
  EXPECT_EQ(Model().GetFacilityList().GetAt(farmId)->GetOutputGoods(), steps_[size_t(cropStep)].valueA);
  ClickChild(25300, 25301);
  EXPECT_FALSE(Dialog(25300)->IsVisible());

  // The trade link: the colony window by a double click on the colony, the bakery built
  // from its list, its window from the owned list, the farm linked as its supplier.
  ClickChild(91000, 91002);
  const CZVTutorialStep& colony = steps_[size_t(FindColonyStep())];
  CellPoint(colony.valueA, colony.valueB, &x, &y);
  Wait();
  Click(x, y);
  EXPECT_FALSE(Dialog(25200)->IsVisible());  // a single click is not the step's
  Click(x, y);
  ASSERT_TRUE(Dialog(25200)->IsVisible());
  ClickRow(25200, 25222, 501);  // the brewery: not the step's row
  ClickChild(25200, 25223);
  EXPECT_EQ(Tutorial()->GetStepIndex(), FindStep(25222));
  ClickRow(25200, 25222, steps_[size_t(FindStep(25222))].valueA);
  ClickChild(25200, 25223);
  const int ownedStep = FindStep(25212, 1);
  ASSERT_EQ(Tutorial()->GetStepIndex(), ownedStep);
  ClickRow(25200, 25212, steps_[size_t(ownedStep)].valueA, true);
  ASSERT_TRUE(Dialog(25300)->IsVisible());
  const int linkStep = FindStep(25321, 1);
  // The bakery's product first: then its supplier list shows the farm.
  ASSERT_EQ(Tutorial()->GetStepIndex(), linkStep - 1);
  ClickRow(25300, 25311, steps_[size_t(linkStep - 1)].valueA, true);
  ASSERT_EQ(Tutorial()->GetStepIndex(), linkStep);
  ClickRow(25300, 25321, farmId, true);
  EXPECT_EQ(Tutorial()->GetStepIndex(), linkStep + 1);
  const CZVFacility* bakery = Model().GetFacilityList().GetAt(steps_[size_t(ownedStep)].valueA);
  ASSERT_NE(bakery, nullptr);
  bool linked = false;
  for (int i = 0; i < bakery->GetLinkCount(); ++i)
    if (const CZVTradeLink* link = bakery->GetLinkAt(i)) linked = linked || link->supplier == farmId;
  EXPECT_TRUE(linked);

  // Both windows closed, then the two statements opened and closed, then the last step.
  ClickChild(25300, 25301);
  ClickChild(25200, 25201);
  EXPECT_FALSE(Dialog(25300)->IsVisible() || Dialog(25200)->IsVisible());
  ClickChild(4000, 4002);  // not yet: the balance sheet comes first
  EXPECT_FALSE(Dialog(5100)->IsVisible());
  ClickChild(4000, 4001);
  ASSERT_TRUE(Dialog(5000)->IsVisible());
  ClickChild(5000, 5001);
  ClickChild(4000, 4002);
  ASSERT_TRUE(Dialog(5100)->IsVisible());
  ClickChild(5100, 5101);
  EXPECT_EQ(Tutorial()->GetStepIndex(), Tutorial()->GetStepCount() - 1);
  ClickChild(91000, 91002);
  EXPECT_FALSE(Tutorial()->IsTutorialRunning());
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  EXPECT_TRUE(frame_->AreToolsEnabled());
}

}  // namespace
