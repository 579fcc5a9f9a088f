// The tutorial: which actions a step accepts, what a step shows, starting, moving on and
// ending, the rows of its table that are refused, the briefing closed during it, and the
// shipped script played on the tutorial map through the frame: only the expected action
// moves it on, step by step, the steps name tiles and facilities the game really has, and
// their arrows point at them as the screen shows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/books/period.h"
#include "game/model/colonies/colony.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/economy/facility.h"
#include "game/model/economy/facility_list.h"
#include "game/model/economy/trade_link.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/layout_rows.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/tutorial_table.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/dialogs/profit_loss_dlg.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/dialogs/window_controls.h"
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
        "0,0,0,0,0,0,0,3002,0,0,0,a button", "0,0,0,0,0,0,0,1,3,-1,2,any row\\c right"});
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
  EXPECT_EQ(Tutorial()->SetupFrom(TableOf({})), -1);
  EXPECT_EQ(Tutorial()->Start(), -1);
  EXPECT_FALSE(Tutorial()->IsTutorialRunning());
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  EXPECT_EQ(Tutorial()->AdvanceStep(), -1);
  EXPECT_EQ(Tutorial()->GetStepCol(), -1);
  EXPECT_TRUE(Tutorial()->MatchesStep(0, 5, 0, 0, false));
  EXPECT_EQ(Tutorial()->GetMapNumber(), 7);
}

// Whether one of the messages holds every one of the texts.
bool AnyMessageHas(const std::vector<std::string>& messages, const std::vector<std::string>& texts) {
  for (const std::string& message : messages) {
    bool all = true;
    for (const std::string& text : texts) all = all && message.find(text) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// A row the tutorial could not take whole, or would take otherwise than it was written: a
// step short of a cell, a text longer than a step keeps (in single and in double bytes),
// a text cut at a comma written as itself, a number with a word after it, a map row that
// is a step (the map's own row left out), a map number that is a word. The reader refuses
// the whole table (no step, as without it) and the check alike, the same fault named
// with its row and column; the texts of 1023 bytes are taken.
TEST_F(TutorialTest, ARowTheTutorialCannotTakeAsWrittenRefusesTheTableInTheReaderAndTheCheckAlike) {
  const std::string first = "140,90,0,0,1,0,0,0,0,0,0,first\n";
  const std::string step = "140,90,0,0,1,0,0,0,0,0,0,";
  const std::string sjis = "\x82\xa0";  // a double-byte character (あ)
  std::string sjisLong;
  for (int i = 0; i < 512; ++i) sjisLong += sjis;
  const std::string sjisLimit = "x" + sjisLong.substr(0, 1022);
  const struct {
    const char* what;
    std::string table;
    std::vector<std::string> named;  // in one message; empty: taken
  } cases[] = {
      {"a step of eleven cells", "7\n" + first + "140,90,0,0,1,0,0,0,0,0,0\n", {"tutorialdata.csv(3)", "12列必要"}},
      {"a text of 1024 bytes",
       "7\n" + first + step + std::string(1024, 'x') + "\nlast\n",
       {"tutorialdata.csv(3)", "12列目", "1024バイト"}},
      {"a text of 512 double-byte characters",
       "7\n" + first + step + sjisLong + "\n",
       {"tutorialdata.csv(3)", "12列目", "1024バイト"}},
      {"a text cut at a comma", "7\n" + first + step + "left, right\n", {"tutorialdata.csv(3)", "13列目"}},
      {"a number with a word after it",
       "7\n" + first + "140,90,0,0,1,0,0,3002x,0,0,0,word\n",
       {"tutorialdata.csv(3)", "8列目", "3002x"}},
      {"a step where the map row belongs", first + step + "second\n", {"tutorialdata.csv(1)", "2列目"}},
      {"a map number that is a word", "seven\n" + first, {"tutorialdata.csv(1)", "1列目", "seven"}},
      {"a text of 1023 bytes", "7\n" + first + step + std::string(1023, 'x') + "\n", {}},
      {"a text of 1023 bytes ending in a double-byte character", "7\n" + first + step + sjisLimit + "\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CZVCsvTable table;
    table.LoadFromMemory(c.table.data(), c.table.size(), "tutorialdata.csv");
    int mapNumber = 0;
    std::vector<CZVTutorialStep> steps;
    Fake().messages.clear();
    const int read = ReadTutorialTable(table, &mapNumber, &steps);
    std::vector<std::string> problems;
    const bool checked = CheckTutorialSteps(table, FindLayoutControlIds(), &problems);
    if (c.named.empty()) {
      EXPECT_EQ(read, 0);
      EXPECT_TRUE(checked) << testing::PrintToString(problems);
      EXPECT_TRUE(Fake().messages.empty()) << testing::PrintToString(Fake().messages);
      ASSERT_EQ(steps.size(), 2u);
      EXPECT_EQ(steps[1].text.size(), 1023u);
      EXPECT_EQ(steps[1].text, c.table.substr(c.table.rfind(',') + 1, 1023));
      continue;
    }
    EXPECT_EQ(read, -1);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(checked);
    std::vector<std::string> named = c.named;
    EXPECT_TRUE(AnyMessageHas(problems, named)) << testing::PrintToString(problems);
    named.push_back("チュートリアルは始められません");
    EXPECT_TRUE(AnyMessageHas(Fake().messages, named)) << testing::PrintToString(Fake().messages);
    // The tutorial cannot start, and says why by the first fault.
    EXPECT_EQ(Tutorial()->SetupFrom(table), -1);
    EXPECT_EQ(Tutorial()->Start(), -1);
    EXPECT_EQ(Tutorial()->GetRefusal(), problems.empty() ? "" : problems.front());
  }
}

// The tester's case: a long text on the second of three steps. The tutorial does not
// start with its first step and then show the third in the second's place.
TEST_F(TutorialTest, ALongTextOnTheSecondStepIsNoTutorialThatSkipsIt) {
  Fake().messages.clear();
  EXPECT_EQ(Tutorial()->SetupFrom(
                TableOf({"100,100,0,0,1,0,0,0,0,0,0,first", "100,100,0,0,1,0,0,0,0,0,0," + std::string(1500, 'x'),
                         "100,100,0,0,1,0,0,0,0,0,0,third"})),
            -1);
  EXPECT_EQ(Tutorial()->GetStepCount(), 0);
  EXPECT_EQ(Tutorial()->Start(), -1);
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  EXPECT_NE(Tutorial()->GetRefusal().find("tutorialdata.csv(3)"), std::string::npos) << Tutorial()->GetRefusal();
}

// Empty lines, or rows of commas only, before the map's number, between the steps and at
// the end are no steps and nothing wrong.
TEST_F(TutorialTest, EmptyRowsAreNoSteps) {
  const std::string text = "\r\n7\r\n\r\n0,0,0,0,0,0,0,0,0,0,0,first\r\n,,,\r\n0,0,0,0,0,0,0,0,0,0,0,second\r\n\r\n";
  CZVCsvTable table;
  table.LoadFromMemory(text.data(), text.size(), "tutorialdata.csv");
  int mapNumber = 0;
  std::vector<CZVTutorialStep> steps;
  Fake().messages.clear();
  EXPECT_EQ(ReadTutorialTable(table, &mapNumber, &steps), 0);
  EXPECT_TRUE(Fake().messages.empty()) << Fake().messages.front();
  EXPECT_EQ(mapNumber, 7);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].text, "first");
  EXPECT_EQ(steps[1].text, "second");
}

// A table as a spreadsheet saves it: an empty first line, or one of commas only, and the
// map's row padded to the cells of a step or beyond, the steps padded too, an empty row of
// commas between them. The first row that is not empty names the map, as in every table,
// and the steps follow it: the reader and the check take it alike, and the tutorial
// starts at its first step.
TEST_F(TutorialTest, ATableSavedByASpreadsheetIsTakenByTheReaderAndTheCheckAlike) {
  const std::string steps =
      "140,90,0,0,1,0,0,0,0,0,0,first,,,\r\n,,,,,,,,,,,\r\n140,90,0,0,1,0,0,3002,0,0,0,second\r\n";
  for (const std::string firstLine : {"", "\r\n", ",,,,,,,,,,,\r\n", ",,,,,,,,,,,,,,\r\n"}) {
    for (const std::string mapRow : {"7", "7,,,,,,,,,,,", "7,,,,,,,,,,,,,,"}) {
      SCOPED_TRACE("first line " + testing::PrintToString(firstLine) + ", map row " + mapRow);
      const std::string text = firstLine + mapRow + "\r\n" + steps;
      CZVCsvTable table;
      table.LoadFromMemory(text.data(), text.size(), "tutorialdata.csv");
      int mapNumber = 0;
      std::vector<CZVTutorialStep> read;
      Fake().messages.clear();
      EXPECT_EQ(ReadTutorialTable(table, &mapNumber, &read), 0);
      std::vector<std::string> problems;
      EXPECT_TRUE(CheckTutorialSteps(table, FindLayoutControlIds(), &problems)) << testing::PrintToString(problems);
      EXPECT_TRUE(Fake().messages.empty()) << testing::PrintToString(Fake().messages);
      EXPECT_EQ(mapNumber, 7);
      ASSERT_EQ(read.size(), 2u);
      EXPECT_EQ(read[0].text, "first");
      EXPECT_EQ(read[1].text, "second");
      EXPECT_EQ(read[1].control, 3002);
      ASSERT_EQ(Tutorial()->SetupFrom(table), 0);
      EXPECT_EQ(Tutorial()->GetRefusal(), "");
      ASSERT_EQ(Tutorial()->Start(), 0);
      EXPECT_EQ(Text(91000, 91003), "first");
      Tutorial()->AdvanceStep();
      EXPECT_EQ(Text(91000, 91003), "second");
      Tutorial()->Stop();
    }
  }
}

// A step that opens its window off the screen, shows what there is not, or waits for a
// control no window has would hold the player: the whole table is refused, each fault
// named with its row and column, and the tutorial does not start.
TEST_F(TutorialTest, AStepOutsideItsRangesOrWaitingForNoControlRefusesTheTable) {
  const struct {
    const char* step;
    const char* column;
  } cases[] = {
      {"99999999999,90,32,24,1,0,0,0,0,0,0,off the screen", "1列目"},
      {"140,-1,32,24,1,0,0,0,0,0,0,above the screen", "2列目"},
      {"140,90,32,24,1,0,99999,0,0,0,0,a marker below the screen", "7列目"},
      {"140,90,32,24,128,0,0,0,0,0,0,flags of nothing", "5列目"},
      {"140,90,32,24,0,0,0,1,-2,0,0,a tile left of every map", "9列目"},
      {"140,90,32,24,0,0,0,26999,0,0,0,a control no window has", "8列目"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    Fake().messages.clear();
    EXPECT_EQ(Tutorial()->SetupFrom(TableOf({"140,90,32,24,1,0,0,0,0,0,0,fine", c.step})), -1);
    EXPECT_EQ(Tutorial()->GetStepCount(), 0);
    EXPECT_EQ(Tutorial()->GetMapNumber(), 7);
    EXPECT_EQ(Tutorial()->Start(), -1);
    bool named = false, told = false;
    for (const std::string& message : Fake().messages) {
      named = named ||
              (message.find("tutorialdata.csv(3)") != std::string::npos && message.find(c.column) != std::string::npos);
      told = told || message.find("チュートリアルは始められません") != std::string::npos;
    }
    EXPECT_TRUE(named && told) << testing::PrintToString(Fake().messages);
  }
  // The edges of the screen and the controls of the windows are taken.
  EXPECT_EQ(Tutorial()->SetupFrom(TableOf({"0,767,0,0,63,1023,0,25311,-1,-1,3,edges", "1,1,1,1,1,1,1,1,1,1,1,map"})),
            0);
  EXPECT_EQ(Tutorial()->GetStepCount(), 2);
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
  const CZVTutorialStep& Step(int index) { return steps_[size_t(index)]; }
  void ReadSteps() { ASSERT_EQ(ReadTutorialTable(*FindDataTable("tutorialdata"), &mapNumber_, &steps_), 0); }
  // The first step from `from` on expecting the control (and, for a map or a list, the
  // click code: 0 a click, 1 a double click).
  int FindStep(int control, int clickCode = 0, int from = 0) const {
    for (size_t i = size_t(from); i < steps_.size(); ++i)
      if (steps_[i].control == control && steps_[i].clickCode == clickCode) return int(i);
    return -1;
  }
  // The double click that opens the colony window: the one on a colony's tile.
  int FindColonyStep(const CZVGameModel& model) const {
    for (size_t i = 0; i < steps_.size(); ++i)
      if (steps_[i].control == 1 && steps_[i].clickCode == 1 &&
          model.GetColonyList().FindAt(steps_[i].valueA, steps_[i].valueB) != nullptr)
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
  static bool Supplies(const CZVFacility& customer, int supplierId) {
    for (int i = 0; i < customer.GetLinkCount(); ++i)
      if (const CZVTradeLink* link = customer.GetLinkAt(i))
        if (link->supplier == supplierId) return true;
    return false;
  }
  // A page's tile (the road it asks for) and the map clicks, through the frame's mouse.
  void ClickCell(int column, int row, bool isDouble) {
    int x = 0, y = 0;
    CellPoint(column, row, &x, &y);
    Wait();
    Click(x, y);
    if (isDouble) Click(x, y);
  }
  // The point a step's arrow points at: beyond the middle of the marker's edge on the side
  // its glyph points to, by the few pixels an arrow keeps from what it points at.
  struct Arrow {
    int x, y;
  };
  static constexpr int kArrowReach = 8;
  std::vector<Arrow> Arrows() {
    std::vector<Arrow> arrows;
    const CUI_DialogBox* box = Dialog(CZVTutorialDlg::kDialogId);
    for (int id : CZVTutorialDlg::kMarkers) {
      const CUI_Control* marker = box->GetChildByID(id);
      if (!marker || !marker->IsVisible()) continue;
      const std::string glyph = marker->GetText();
      int dx = 0, dy = 0;
      if (glyph == "▼") {
        dy = 1;
      } else if (glyph == "▲") {
        dy = -1;
      } else if (glyph == "←") {
        dx = -1;
      } else if (glyph == "→") {
        dx = 1;
      } else {
        ADD_FAILURE() << "marker " << id << " shows no arrow";
        continue;
      }
      const int halfW = marker->GetWidth() / 2, halfH = marker->GetHeight() / 2;
      arrows.push_back(
          {marker->GetX() + halfW + dx * (halfW + kArrowReach), marker->GetY() + halfH + dy * (halfH + kArrowReach)});
    }
    return arrows;
  }
  // The control a click at the point reaches: the topmost window's child under it, the
  // window itself, or a control of the screen (the map surface lies under them all).
  const CUI_Control* ControlAt(int x, int y) {
    const CUI_ControlManager& screen = frame_->GetControls();
    for (int i = screen.GetControlCount() - 1; i >= 0; --i) {
      const CUI_Control* control = screen.GetControlAt(i);
      if (!control || !control->IsActive() || !control->HitTest(x, y)) continue;
      if (const auto* box = dynamic_cast<const CUI_DialogBox*>(control)) {
        const CUI_ControlManager& inside = box->GetInnerManager();
        for (int k = inside.GetControlCount() - 1; k >= 0; --k) {
          const CUI_Control* child = inside.GetControlAt(k);
          if (child && child->IsActive() && child->HitTest(x, y)) return child;
        }
      }
      return control;
    }
    return nullptr;
  }
  // Every arrow of the step points at what the step waits for, as the screen shows it at
  // the default zoom: the tile it names (a tile step, or a page that names a tile), the
  // control it waits for, or on a page the control its text names between 「」; a control
  // pointed at with a caption is the one the text names. The arrows' points (none when
  // the step shows no arrow).
  std::vector<Arrow> ExpectArrowsOnTarget(const CZVTutorialStep& step) {
    const std::vector<Arrow> arrows = Arrows();
    for (const Arrow& arrow : arrows) {
      SCOPED_TRACE("the arrow's point (" + std::to_string(arrow.x) + "," + std::to_string(arrow.y) + ")");
      const CUI_Control* target = ControlAt(arrow.x, arrow.y);
      if (!target) {
        ADD_FAILURE() << "the arrow points at nothing";
        continue;
      }
      const bool namesTile = step.control == 1 || (step.control == 0 && step.valueA >= 0 && step.valueB >= 0);
      if (namesTile) {
        EXPECT_EQ(target->GetID(), CMainFrame::kMapSurfaceId) << "the arrow points at control " << target->GetID();
        EXPECT_EQ(View().GetZoom(), CZVMapView::kDefaultZoom);
        const int tw = ZoomTileWidth[View().GetZoom()], th = ZoomTileHeight[View().GetZoom()];
        const int column = arrow.x / tw + View().GetScrollColumn(), row = arrow.y / th + View().GetScrollRow();
        EXPECT_EQ(column, step.valueA) << "row " << row;
        EXPECT_EQ(row, step.valueB) << "column " << column;
        continue;
      }
      const std::string caption = target->GetText();
      if (step.control != 0) {
        EXPECT_EQ(target->GetID(), step.control) << "the arrow points at control " << target->GetID();
      } else {
        EXPECT_FALSE(caption.empty()) << "the page's arrow points at control " << target->GetID();
      }
      if (!caption.empty()) {
        EXPECT_NE(step.text.find("「" + caption + "」"), std::string::npos)
            << "the text does not name control " << target->GetID() << " by its caption";
      }
    }
    return arrows;
  }
  // A week at the speed the page set, as its text asks: the day counter runs to the first
  // day of the next week, and the pause button stops it there.
  void RunAWeekAndPause() {
    const int next = (Model().GetDay() / 7 + 1) * 7;
    for (int frame = 0; frame < 100000 && Model().GetDay() < next; ++frame) {
      Fake().now += 50;
      Frame(kQuietX, kQuietY);
    }
    const CUI_Control* pause = Dialog(kMiniMapDialog)->GetChildByID(kPauseButton);
    ASSERT_NE(pause, nullptr);
    Click(pause->GetX() + pause->GetWidth() / 2, pause->GetY() + pause->GetHeight() / 2);
    ASSERT_EQ(Model().GetDay(), next);
    ASSERT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  }
  static constexpr int kMiniMapDialog = 2000;
  static constexpr int kPauseButton = 2011;
  // What the player does for the step, as its text tells: a page (its tile first, when it
  // names one) read with the next button, a tile clicked, a row or a button clicked. Every
  // control lives in the window whose id is its own rounded down to the hundred. A step
  // that shows an arrow is done where the arrow points.
  void Perform(const CZVTutorialStep& step, const std::vector<Arrow>& arrows) {
    const bool isDouble = step.clickCode == 1;
    if (!arrows.empty()) {
      const Arrow& arrow = arrows.front();
      Wait();
      Click(arrow.x, arrow.y);
      if (step.control != 0) {
        if (isDouble) Click(arrow.x, arrow.y);
        return;
      }
      if (step.valueA >= 0 && step.valueB >= 0) {
        const CZVTransportType* road = Model().GetTileMap().GetTransportTypeAt(step.valueA, step.valueB);
        EXPECT_TRUE(road && road->id == kRoadTransportId) << "no road on the page's tile";
      } else if (frame_->GetTickInterval() != CMainFrame::kSpeedPause) {
        RunAWeekAndPause();
      }
      ClickChild(91000, 91002);
      return;
    }
    switch (step.control) {
      case 0:
        if (step.valueA >= 0 && step.valueB >= 0) ClickCell(step.valueA, step.valueB, false);
        ClickChild(91000, 91002);
        return;
      case 1:
        ClickCell(step.valueA, step.valueB, isDouble);
        return;
      case 25212:
      case 25222:
      case 25311:
      case 25321:
        ClickRow(step.control / 100 * 100, step.control, step.valueA, isDouble);
        return;
      default:
        ClickChild(step.control / 100 * 100, step.control, isDouble);
    }
  }
  // The profit-and-loss statement as the tutorial opens it, a week after the chain was
  // built: the week that has just closed, with its sales as the books hold them.
  void ExpectTheWeekJustClosed() {
    const auto* statement = dynamic_cast<const CZVPLDlg*>(Dialog(CZVPLDlg::kDialogId));
    ASSERT_NE(statement, nullptr);
    ASSERT_TRUE(statement->IsVisible());
    ASSERT_EQ(statement->GetCurrentWeek(), 2);
    EXPECT_EQ(statement->GetShownWeek(), 1);
    const CZVPeriod* week = Model().GetFirm().GetLedger().GetWeekStatements(1);
    ASSERT_NE(week, nullptr);
    const int64_t sales = week->GetIncome()->GetAmount(kSalesAccount);
    EXPECT_GT(sales, 0);
    EXPECT_EQ(Text(CZVPLDlg::kDialogId, kSalesFigure), MoneyText(sales));
  }
  static constexpr int kSalesAccount = 8;
  static constexpr int kSalesFigure = 5150;
  // A near miss of the step that must leave it where it is: another tool's button, the
  // tile beside a build (where nothing is built), half of a double click, the profit and
  // loss statement before the balance sheet.
  void TryNearMiss(const CZVTutorialStep& step) {
    const int index = Tutorial()->GetStepIndex();
    if (step.control > 3001 && step.control <= 3013) {
      const int state = frame_->GetCurrentStateIndex();
      ClickChild(3000, step.control == 3004 ? 3002 : 3004);
      EXPECT_EQ(frame_->GetCurrentStateIndex(), state);
    } else if (step.control == 1 && step.clickCode == 0) {
      ClickCell(step.valueA + 1, step.valueB, false);
      EXPECT_EQ(Model().GetFacilityList().FindAt(step.valueA + 1, step.valueB), -1);
    } else if (step.control == 1 && step.clickCode == 1) {
      ClickCell(step.valueA, step.valueB, false);
      EXPECT_FALSE(Dialog(25200)->IsVisible() || Dialog(25300)->IsVisible());
    } else if (step.control == 4001) {
      ClickChild(4000, 4002);
      EXPECT_FALSE(Dialog(5100)->IsVisible());
    } else {
      return;
    }
    EXPECT_EQ(Tutorial()->GetStepIndex(), index);
  }

  int mapNumber_ = -1;
  std::vector<CZVTutorialStep> steps_;
};

TEST_F(ShippedTutorialTest, TheScriptTeachesTheFirstChainAndTheStatementsOnTheTutorialMap) {
  ReadSteps();
  ASSERT_GE(steps_.size(), 6u);
  CZVMapFile tutorialMap;
  ASSERT_EQ(tutorialMap.Load((folder_ + "maps/tutorial.zvm").c_str()), 0);
  EXPECT_EQ(mapNumber_, tutorialMap.GetListPosition());
  for (const CZVTutorialStep& step : steps_) {
    EXPECT_FALSE(step.text.empty());
    EXPECT_GE(step.dialogX, 0);
    EXPECT_LE(step.dialogX + Dialog(91000)->GetWidth(), LogicalScreenWidth);
    EXPECT_LE(step.dialogY + Dialog(91000)->GetHeight(), LogicalScreenHeight);
  }
  CZVGameModel& model = Model();
  ASSERT_EQ(model.NewGame(tutorialMap), 0);

  // Roads, a farm, the colony's window, two buildings from it, trade links, the two
  // statements; the cursor chosen again before the double click on the colony (the farm
  // tool would take it for a build).
  for (int control : {3002, 3004, 3001, 4001, 4002}) EXPECT_GE(FindStep(control), 0) << control;
  const int colonyStep = FindColonyStep(model);
  const int farmStep = FindStep(1, 0);
  const int firstBuild = FindStep(25222), secondBuild = FindStep(25222, 0, firstBuild + 1);
  const int firstLink = FindStep(25321, 1), secondLink = FindStep(25321, 1, firstLink + 1);
  const int ownedStep = FindStep(25212, 1);
  ASSERT_TRUE(colonyStep >= 0 && farmStep >= 0 && firstBuild >= 0 && secondBuild >= 0 && firstLink > farmStep &&
              secondLink >= 0 && ownedStep >= 0);
  EXPECT_LT(FindStep(3004), FindStep(3001));
  EXPECT_LT(FindStep(3001), colonyStep);

  // The steps' tiles and keys are the game's: the road page names a tile a road can take,
  // the farm stands where its step says, the colony step names a colony, and the
  // buildings and the farm have the facility ids the lists show.
  const CZVTutorialStep& roadPage = Step(FindStep(3002) + 1);
  EXPECT_TRUE(model.CanBuildRoadAt(roadPage.valueA, roadPage.valueB, false));
  ASSERT_EQ(model.BuildRoadAt(roadPage.valueA, roadPage.valueB), 0);
  const CZVTutorialStep& farm = Step(farmStep);
  ASSERT_EQ(model.BuildFacilityAt(farm.valueA, farm.valueB, kFarmFacilityTypeId), 0);
  const int farmId = FacilityOf(model, kFarmFacilityTypeId, farm.valueA, farm.valueB);
  const CZVColony* colony = model.GetColonyList().FindAt(Step(colonyStep).valueA, Step(colonyStep).valueB);
  ASSERT_NE(colony, nullptr);
  ASSERT_EQ(model.BuildFacilityAt(colony->column, colony->row, Step(firstBuild).valueA), 0);
  const int bakeryId = FacilityOf(model, Step(firstBuild).valueA, colony->column, colony->row);
  ASSERT_EQ(model.BuildFacilityAt(colony->column, colony->row, Step(secondBuild).valueA), 0);
  EXPECT_EQ(Step(ownedStep).valueA, bakeryId);
  EXPECT_EQ(Step(firstLink).valueA, farmId);
  EXPECT_EQ(Step(secondLink).valueA, bakeryId);
}

// The player may zoom and scroll while a step waits: every arrow of a step that names a
// tile keeps pointing at that tile, as the screen shows it at each zoom and scroll.
TEST_F(ShippedTutorialTest, TheArrowsOfATileStepFollowTheirTileAtEveryZoomAndScroll) {
  ReadSteps();
  StartShippedGame("tutorial.zvm");
  ASSERT_TRUE(Tutorial()->IsTutorialRunning());
  int tileSteps = 0;
  for (int index = Tutorial()->GetStepIndex(); index < int(steps_.size()); ++index) {
    const CZVTutorialStep& step = Step(index);
    while (Tutorial()->GetStepIndex() < index) ASSERT_EQ(Tutorial()->AdvanceStep(), 0);
    const bool namesTile = (step.control == 1 || step.control == 0) && step.valueA >= 0 && step.valueB >= 0;
    if (!namesTile || (step.flags & 0x1E) == 0) continue;
    ++tileSteps;
    SCOPED_TRACE("step " + std::to_string(index + 1));
    // Zoom steps about the tile itself, and scrolls of a few cells each way.
    struct Move {
      int zoom;    // steps from the default (+ smaller tiles)
      int dx, dy;  // cells scrolled after the zoom
    };
    const Move moves[] = {{0, 0, 0}, {-2, 0, 0}, {-1, 1, 0}, {1, 0, -1}, {0, -2, 2}, {-2, 1, 1}, {1, 3, 0}};
    for (const Move& move : moves) {
      SCOPED_TRACE("zoom " + std::to_string(move.zoom) + " scroll " + std::to_string(move.dx) + "," +
                   std::to_string(move.dy));
      View().ResetZoom();
      View().Scroll(step.viewColumn, step.viewRow, false);
      int x = 0, y = 0;
      CellPoint(step.valueA, step.valueB, &x, &y);
      for (int i = 0; i < (move.zoom < 0 ? -move.zoom : move.zoom); ++i) View().Zoom(move.zoom < 0 ? -1 : 1, x, y);
      ASSERT_EQ(View().GetZoom(), CZVMapView::kDefaultZoom + move.zoom);
      View().Scroll(move.dx, move.dy, true);
      Frame(kQuietX, kQuietY);
      const std::vector<Arrow> arrows = Arrows();
      EXPECT_FALSE(arrows.empty());
      const int tw = ZoomTileWidth[View().GetZoom()], th = ZoomTileHeight[View().GetZoom()];
      for (const Arrow& arrow : arrows) {
        const CUI_Control* target = ControlAt(arrow.x, arrow.y);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetID(), CMainFrame::kMapSurfaceId) << "the arrow points at control " << target->GetID();
        EXPECT_EQ(arrow.x / tw + View().GetScrollColumn(), step.valueA) << "at " << arrow.x << "," << arrow.y;
        EXPECT_EQ(arrow.y / th + View().GetScrollRow(), step.valueB) << "at " << arrow.x << "," << arrow.y;
      }
    }
  }
  EXPECT_GE(tileSteps, 3);
}

// Every step played through the frame's mouse as its text tells, each after a near miss
// that must not move it on; a step that shows an arrow is done where the arrow points, at
// the tile or the control the step names, and a week is run where the text asks for one;
// the profit-and-loss statement the tutorial opens then shows the week that has just
// closed. At the end the chain stands: the farm grows the crop, the first building buys
// it, the second buys the first's product.
TEST_F(ShippedTutorialTest, ItTakesOnlyTheExpectedActionsStepByStep) {
  ReadSteps();
  StartShippedGame("tutorial.zvm");
  ASSERT_TRUE(Tutorial()->IsTutorialRunning());
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  // The briefing's close was the first step.
  EXPECT_EQ(Tutorial()->GetStepIndex(), 1);
  ASSERT_EQ(Tutorial()->GetStepCount(), int(steps_.size()));

  for (int index = 1; index < int(steps_.size()); ++index) {
    const CZVTutorialStep& step = Step(index);
    SCOPED_TRACE("step " + std::to_string(index + 1) + " control " + std::to_string(step.control));
    ASSERT_EQ(Tutorial()->GetStepIndex(), index);
    TryNearMiss(step);
    const std::vector<Arrow> arrows = ExpectArrowsOnTarget(step);
    if (step.control == CZVPLDlg::kClose) ExpectTheWeekJustClosed();
    Perform(step, arrows);
    if (HasFatalFailure()) return;
    if (index + 1 < int(steps_.size())) {
      ASSERT_EQ(Tutorial()->GetStepIndex(), index + 1);
    }
  }
  EXPECT_FALSE(Tutorial()->IsTutorialRunning());
  EXPECT_FALSE(Dialog(91000)->IsVisible());
  EXPECT_TRUE(frame_->AreToolsEnabled());
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);

  const CZVTutorialStep& farm = Step(FindStep(1, 0));
  const int farmId = Model().GetFacilityList().FindAt(farm.valueA, farm.valueB);
  ASSERT_GE(farmId, 0);
  EXPECT_EQ(Model().GetFacilityList().GetAt(farmId)->GetOutputGoods(), Step(FindStep(25311, 1)).valueA);
  const int firstLink = FindStep(25321, 1), secondLink = FindStep(25321, 1, firstLink + 1);
  // The first link's supplier is the farm, the second's the building the farm supplies.
  EXPECT_EQ(Step(firstLink).valueA, farmId);
  const int middleId = Step(secondLink).valueA;
  const CZVFacility* middle = Model().GetFacilityList().GetAt(middleId);
  ASSERT_NE(middle, nullptr);
  EXPECT_TRUE(Supplies(*middle, farmId));
  int customers = 0;
  const CZVFacilityList& list = Model().GetFacilityList();
  for (int id = 0; id < list.GetSlotCount(); ++id)
    if (id != middleId && list.GetAt(id) && Supplies(*list.GetAt(id), middleId)) ++customers;
  EXPECT_EQ(customers, 1);
}

}  // namespace
