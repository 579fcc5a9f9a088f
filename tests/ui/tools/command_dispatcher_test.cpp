// The command dispatcher as a table of (mode, control, click) to what happens: the tool
// made current, the windows opened, the modal stack; then the commands with effects of
// their own (zoom, speed, help, web site, double clicks on the map, new game and load),
// the ticker and the tutorial's gate, right clicks and the arrow keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/model/files/text_table.h"
#include "game/model/tables/transaction_code.h"
#include "game/ui/tools/state.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;
const int kFarm = 401;

// A 100 x 80 plain with two towns and a castle; colony 0 is the town at (50, 40), far
// enough from the edges for the view to centre on it at any zoom.
const int kFirstColumn = 50, kFirstRow = 40;
CZVMapFile TestMap() {
  return MakeMap(
      100, 80, kPlain,
      {{kFirstColumn, kFirstRow, 1, 100, "first"}, {60, 45, 1, 200, "second"}, {90, 70, 2 | 16, 900, "castle"}});
}

class DispatcherTest : public FrameTest {
 protected:
  // The windows closed (which empties the modal stack), the tool of the index current,
  // nothing written down.
  void Reset(int state) {
    for (int id : FakeWindows::kIds)
      if (CUI_DialogBox* dialog = frame_->FindDialog(id)) dialog->SetVisible(false);
    ASSERT_TRUE(frame_->GetModalStack().empty());
    frame_->SelectState(state);
    frame_->GetCurrentState()->HighlightToolButton(CZVState::kToolButtons[state]);
    windows_->log.clear();
    ClearCalls();
  }
  std::vector<int> ModalIds() {
    std::vector<int> ids;
    for (CUI_DialogBox* dialog : frame_->GetModalStack()) ids.push_back(dialog ? dialog->GetID() : 0);
    return ids;
  }
};

struct Row {
  bool title;
  int id;
  int startState;
  int state;                     // the current tool afterwards
  std::vector<std::string> log;  // the windows' operations
  std::vector<int> modal;        // the modal stack afterwards
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Title mode: the start menu's commands, and any other click brings it back.
      {true, 7101, 0, 0, {"open 30000"}, {30000}},
      {true, 7102, 0, 0, {"open 31000"}, {}},
      {true, 31001, 0, 0, {"open 7100"}, {}},
      {true, 4001, 0, 0, {"open 7100"}, {}},
      {true, 1, 0, 0, {"open 7100"}, {}},
      {true, 30001, 0, 0, {}, {}},  // no map chosen
      // Game mode: the tools.
      {false, 3001, 5, 0, {}, {}},
      {false, 3002, 0, 1, {}, {}},
      {false, 3003, 0, 2, {}, {}},
      {false, 3004, 0, 3, {}, {}},
      {false, 3005, 0, 4, {}, {}},
      {false, 3006, 0, 5, {}, {}},
      {false, 3007, 0, 6, {}, {}},
      {false, 3008, 0, 7, {}, {}},
      {false, 2003, 0, 8, {}, {}},
      {false, 2005, 0, 9, {}, {}},
      {false, 2004, 0, 10, {}, {}},
      {false, 2006, 0, 11, {}, {}},
      // The windows, each from the default tool.
      {false, 4001, 1, 0, {"open 5000"}, {5000}},
      {false, 4101, 1, 0, {"open 5000"}, {5000}},
      {false, 4002, 3, 0, {"open 5100"}, {5100}},
      {false, 4102, 3, 0, {"open 5100"}, {5100}},
      {false, 4003, 8, 0, {"open 5400"}, {5400}},
      {false, 4103, 8, 0, {"open 5400"}, {5400}},
      {false, 4004, 6, 0, {"open 7000"}, {}},
      {false, 7001, 2, 0, {"open 26000"}, {26000}},
      {false, 7002, 2, 0, {"open 30000"}, {30000}},
      {false, 7003, 2, 0, {"open 31000"}, {}},
      {false, 7004, 2, 0, {"open 31000"}, {}},
      {false, 7007, 4, 0, {}, {}},
      // Commands valid in both modes keep working in a game.
      {false, 7101, 4, 0, {"open 30000"}, {30000}},
      {false, 31001, 0, 0, {}, {}},
      // Anything else does nothing.
      {false, 9999, 4, 4, {}, {}},
      {false, 1, 0, 0, {}, {}},  // a single click on the map
  };
  return rows;
}

TEST_F(DispatcherTest, EachCommandSelectsItsToolAndOpensItsWindow) {
  StopTicker();
  for (const Row& row : Rows()) {
    if (!row.title) continue;
    SCOPED_TRACE("title, id " + std::to_string(row.id));
    Reset(row.startState);
    EXPECT_EQ(Release(row.id), 0);
    EXPECT_EQ(frame_->GetCurrentStateIndex(), row.state);
    EXPECT_EQ(windows_->log, row.log);
    EXPECT_EQ(ModalIds(), row.modal);
    EXPECT_TRUE(frame_->IsTitleMode());
  }
  StartGame(TestMap());
  for (const Row& row : Rows()) {
    if (row.title) continue;
    SCOPED_TRACE("game, id " + std::to_string(row.id));
    Reset(row.startState);
    EXPECT_EQ(Release(row.id), 0);
    EXPECT_EQ(frame_->GetCurrentStateIndex(), row.state);
    EXPECT_EQ(windows_->log, row.log);
    EXPECT_EQ(ModalIds(), row.modal);
    // The tool's button is the one switched on, and no other.
    const int on = CZVState::kToolButtons[frame_->GetCurrentStateIndex()];
    for (int button : CZVState::kToolButtons)
      EXPECT_EQ(IsOn(button >= 3001 ? 3000 : 2000, button), button == on) << "button " << button;
  }
}

TEST_F(DispatcherTest, AModalWindowDisablesTheToolsUntilItCloses) {
  StartGame(TestMap());
  Reset(0);
  Release(4001);
  EXPECT_FALSE(frame_->AreToolsEnabled());
  for (int id : {2000, 3000, 4000}) EXPECT_FALSE(frame_->FindDialog(id)->IsEnabled()) << id;
  frame_->FindDialog(5000)->SetVisible(false);
  EXPECT_TRUE(frame_->AreToolsEnabled());
  for (int id : {2000, 3000, 4000}) EXPECT_TRUE(frame_->FindDialog(id)->IsEnabled()) << id;
}

TEST_F(DispatcherTest, AWindowThatRefusesToOpenLeavesTheToolsEnabled) {
  StartGame(TestMap());
  for (int id : {5000, 5100, 5400, 26000, 30000}) windows_->answers[id] = -1;
  for (int command : {4001, 4002, 4003, 7001, 7002}) {
    SCOPED_TRACE(command);
    Reset(0);
    Release(command);
    EXPECT_EQ(windows_->log.size(), 1u);
    EXPECT_TRUE(frame_->GetModalStack().empty());
    EXPECT_TRUE(frame_->AreToolsEnabled());
    EXPECT_TRUE(frame_->FindDialog(3000)->IsEnabled());
  }
}

TEST_F(DispatcherTest, TwoModalWindowsKeepTheToolsDisabledUntilBothClose) {
  StartGame(TestMap());
  Reset(0);
  CUI_DialogBox* first = frame_->FindDialog(5000);
  CUI_DialogBox* second = frame_->FindDialog(25300);
  frame_->PushModal(first);
  first->SetVisible(true);
  frame_->PushModal(second);
  second->SetVisible(true);
  // Closing the first empties its entry; the second keeps the tools disabled.
  first->SetVisible(false);
  EXPECT_EQ(ModalIds(), (std::vector<int>{0, 25300}));
  EXPECT_FALSE(frame_->AreToolsEnabled());
  // A window that was never pushed changes nothing.
  frame_->FindDialog(7000)->SetVisible(true);
  frame_->FindDialog(7000)->SetVisible(false);
  EXPECT_EQ(ModalIds(), (std::vector<int>{0, 25300}));
  // The second closes: its entry and the emptied one below go.
  second->SetVisible(false);
  EXPECT_TRUE(frame_->GetModalStack().empty());
  EXPECT_TRUE(frame_->AreToolsEnabled());
}

TEST_F(DispatcherTest, TheGameMenuButtonOpensAndClosesTheMenu) {
  StartGame(TestMap());
  Reset(0);
  Release(4004);
  EXPECT_TRUE(frame_->FindDialog(7000)->IsVisible());
  Wait();
  Release(4004);
  EXPECT_FALSE(frame_->FindDialog(7000)->IsVisible());
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
}

// A statement window passes the game-menu button on to the frame besides forwarding the
// release as every window does; the command must run once, or the menu would open and
// close in the same click.
class PassingWindow : public CUI_DialogBox {
 protected:
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override {
    if (sender && sender->GetID() == 4004)
      return GetInnerManager().GetParent()->GetOwner()->OnLButtonUp(sender, x, y, buttons, isDouble);
    return -1;
  }
};

TEST_F(DispatcherTest, TheGameMenuButtonInsideAStatementWindowRunsOnce) {
  StartGame(TestMap());
  Reset(0);
  auto window = std::make_unique<PassingWindow>();
  CUI_DialogBox* made = window.get();
  ASSERT_GE(frame_->GetControls().AddDialog(std::move(window), "frame_asdialog", 5001), 0);
  made->SetRect(300, 200, 300, 200);
  ASSERT_GE(made->GetInnerManager().CreateControl("button", 4004, 320, 240, 100, 30, nullptr), 0);
  frame_->PushModal(made);
  Click(350, 250);
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
  EXPECT_TRUE(frame_->FindDialog(7000)->IsVisible());
}

TEST_F(DispatcherTest, ZoomSpeedAndWebSite) {
  StopTicker();
  Release(7104);
  ASSERT_EQ(CallsNamed("OpenWebAddress").size(), 1u);
  EXPECT_EQ(CallsNamed("OpenWebAddress")[0].text, GetText("website_url"));
  StartGame(TestMap());
  Reset(0);
  const int zoom = View().GetZoom();
  Release(2001);
  EXPECT_EQ(View().GetZoom(), zoom - 1);
  Release(2002);
  Wait();
  Release(2002);
  EXPECT_EQ(View().GetZoom(), zoom + 1);
  // The speed buttons, with their icons.
  const struct { int id, interval, iconX; } speeds[] = {{2011, -1, 320}, {2013, 200, 400}, {2012, 5000, 360}};
  for (const auto& speed : speeds) {
    Wait();
    Release(speed.id);
    EXPECT_EQ(frame_->GetTickInterval(), speed.interval) << speed.id;
    EXPECT_EQ(windows_->log.back(), "speed icon " + std::to_string(speed.iconX) + " 160");
  }
}

TEST_F(DispatcherTest, HelpOpensTheFileOrTellsThePlayerWhyNot) {
  StartGame(TestMap());
  const std::string file = folder_ + "zvhelp.chm";
  std::filesystem::remove(file);
  const struct {
    bool present;
    int viewerAnswer;
    const char* guideKey;  // null: opened
  } cases[] = {{false, 0, "help_missing"}, {true, -1, "help_failed"}, {true, 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guideKey ? c.guideKey : "opened");
    if (c.present) std::fclose(std::fopen(file.c_str(), "wb"));
    static int answer;
    answer = c.viewerAnswer;
    g_UILibrary.OpenHelpFile = [](const char* path) {
      Record("OpenHelpFile", {}, path);
      return answer;
    };
    Fake().calls.clear();
    // Past the last case's message.
    Fake().now += CZVMapView::kMessageMilliseconds;
    Release(7008);
    const std::vector<Call> opened = CallsNamed("OpenHelpFile");
    ASSERT_EQ(opened.size(), c.present ? 1u : 0u);
    if (c.present) {
      EXPECT_EQ(opened[0].text, file);
    }
    EXPECT_EQ(EffectsPlayed(), c.guideKey ? std::vector<int>{CMainFrame::kEffectError} : std::vector<int>{});
    if (c.guideKey) {
      EXPECT_EQ(LineText(1101), GetText(c.guideKey));
    } else {
      EXPECT_NE(LineText(1101), GetText("help_missing"));
      EXPECT_NE(LineText(1101), GetText("help_failed"));
    }
  }
  std::filesystem::remove(file);
}

TEST_F(DispatcherTest, TheSpeedButtonsWorkWhateverTheTool) {
  StartGame(TestMap());
  for (int state = 0; state < CMainFrame::kStateCount; ++state) {
    SCOPED_TRACE(state);
    Reset(state);
    Wait();
    Release(2011);
    EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
    Wait();
    Release(2013);
    EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedFast);
    EXPECT_EQ(frame_->GetCurrentStateIndex(), state);
  }
}

TEST_F(DispatcherTest, ADoubleClickOnTheMapOpensTheColonyOrTheFacilityWindow) {
  StartGame(TestMap());
  Reset(0);
  ASSERT_EQ(Model().BuildFacilityAt(52, 42, kFarm), 0);
  int x = 0, y = 0;
  // A single click does nothing.
  CellPoint(kFirstColumn, kFirstRow, &x, &y);
  Release(1, x, y, false);
  EXPECT_TRUE(windows_->log.empty());
  // The colony's tile.
  Release(1, x, y, true);
  EXPECT_EQ(windows_->log, (std::vector<std::string>{"colony 0", "open 25200"}));
  EXPECT_EQ(ModalIds(), std::vector<int>{25200});
  // The facility's tile.
  Reset(0);
  CellPoint(52, 42, &x, &y);
  Release(1, x, y, true);
  const int facility = Model().GetFacilityList().FindAt(52, 42);
  EXPECT_EQ(windows_->log, (std::vector<std::string>{"facility " + std::to_string(facility), "open 25300"}));
  // An empty tile.
  Reset(0);
  CellPoint(54, 42, &x, &y);
  Release(1, x, y, true);
  EXPECT_TRUE(windows_->log.empty());
}

TEST_F(DispatcherTest, ADoubleClickOneTileOutsideTheCornerBooksOpeningCapital) {
  StartGame(TestMap());
  Reset(0);
  View().Scroll(-100, -100, true);
  int x = 0, y = 0;
  CellPoint(-1, -1, &x, &y);
  ASSERT_GE(x, 0);
  ASSERT_GE(y, 0);
  const int64_t cash = Model().GetCash();
  Release(1, x, y, true);
  EXPECT_EQ(Model().GetCash(), cash + 100000);
  EXPECT_TRUE(windows_->log.empty());
}

TEST_F(DispatcherTest, ANewGameStartsOnTheChosenMap) {
  StopTicker();
  const std::string path = WriteMapFile(TestMap(), folder_ + "new.zvm");
  windows_->newMapPath = path;
  windows_->firmName = "ACME";
  windows_->playerName = "Taro";
  Release(30001);
  EXPECT_FALSE(frame_->IsTitleMode());
  EXPECT_EQ(Model().GetTileMap().GetWidth(), 100);
  EXPECT_EQ(windows_->log, (std::vector<std::string>{"open 26000", "clear log", "speed icon 360 160"}));
  EXPECT_EQ(ModalIds(), std::vector<int>{26000});
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPlay);
  // The game screen shows, the minimap holds the new map.
  for (int id : {2000, 3000, 4000}) EXPECT_TRUE(frame_->FindDialog(id)->IsVisible()) << id;
  EXPECT_EQ(frame_->GetMiniMap()->GetImage().GetWidth(), 100);
  // Centred on colony 0.
  const int zoom = View().GetZoom();
  EXPECT_EQ(View().GetScrollColumn(), kFirstColumn - (LogicalScreenWidth / 2) / ZoomTileWidth[zoom]);
  EXPECT_EQ(View().GetScrollRow(), kFirstRow - (LogicalScreenHeight / 2) / ZoomTileHeight[zoom]);
  // The names are kept for the next game.
  std::string firm;
  EXPECT_EQ(frame_->GetSession().GetSettings().GetConfig().GetValueRaw(kConfigSection, kConfigKeyFirmName, firm), 0);
  EXPECT_EQ(firm, "ACME");
  EXPECT_EQ(Model().GetFirm().GetFirmName(), std::string("ACME"));
}

TEST_F(DispatcherTest, TheTutorialMapStartsTheTutorialPaused) {
  StopTicker();
  windows_->newMapPath = WriteMapFile(TestMap(), folder_ + "tutorial.zvm");
  windows_->newMapNumber = 7;
  windows_->tutorialMap = 7;
  Release(30001);
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  EXPECT_EQ(windows_->Lines("tutorial"), std::vector<std::string>{"tutorial start"});
}

TEST_F(DispatcherTest, AFailedNewGameKeepsTheTitleOrTheGame) {
  StopTicker();
  windows_->newMapPath = folder_ + "no such map.zvm";
  Release(30001);
  EXPECT_TRUE(frame_->IsTitleMode());
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_EQ(LineText(1101), GetText("newgame_failed"));
  EXPECT_EQ(windows_->log, std::vector<std::string>{"open 7100"});

  StartGame(TestMap());
  Reset(0);
  ASSERT_EQ(Model().BuildRoadAt(3, 3), 0);
  const CZVGameModel* before = &Model();
  const int column = View().GetScrollColumn(), row = View().GetScrollRow();
  windows_->newMapPath = folder_ + "no such map.zvm";
  Release(30001);
  EXPECT_EQ(&Model(), before);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(3, 3), 201);
  EXPECT_EQ(View().GetScrollColumn(), column);
  EXPECT_EQ(View().GetScrollRow(), row);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_TRUE(windows_->log.empty());
}

// A map or a save that names what the tables lack is refused with the reason shown where
// the player chose it: the new-game list opens again, or the load dialog says it. The
// title or the game stays.
TEST_F(DispatcherTest, AMapOrSaveNamingIdsTheTablesLackIsRefusedWhereItWasChosen) {
  StopTicker();
  CZVMapFile map = TestMap();
  map.SetCondition(0, 299, 0, 50, 9999);
  windows_->newMapPath = WriteMapFile(map, folder_ + "odd.zvm");
  Release(30001);
  EXPECT_TRUE(frame_->IsTitleMode());
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  const std::string& reason = frame_->GetSession().GetTableIdRefusal();
  EXPECT_NE(reason.find("物資ID 9999"), std::string::npos) << reason;
  EXPECT_EQ(windows_->log, (std::vector<std::string>{"open 30000", "reason 30000 " + reason}));
  EXPECT_EQ(ModalIds(), std::vector<int>{30000});

  StartGame(TestMap());
  Reset(0);
  ASSERT_EQ(Model().GetTileMap().SetBuilding(999, 3, 3), 0);
  const std::string save = folder_ + "odd.zvs";
  ASSERT_EQ(frame_->GetSession().Save(save.c_str(), Model()), 0);
  ASSERT_EQ(Model().GetTileMap().SetBuilding(-1, 3, 3), 0);
  const CZVGameModel* before = &Model();
  windows_->saveMode = false;
  windows_->selectedFile = save;
  Wait();
  Release(31002);
  EXPECT_EQ(&Model(), before);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_NE(frame_->GetSession().GetTableIdRefusal().find("建物ID 999"), std::string::npos);
  EXPECT_EQ(windows_->log,
            (std::vector<std::string>{"refused " + save, "reason 31000 " + frame_->GetSession().GetTableIdRefusal()}));
}

TEST_F(DispatcherTest, AMapWithoutColoniesStartsWithoutCentring) {
  StopTicker();
  windows_->newMapPath = WriteMapFile(MakeMap(40, 30, kPlain, {}), folder_ + "empty.zvm");
  Release(30001);
  EXPECT_FALSE(frame_->IsTitleMode());
  EXPECT_EQ(Model().GetColonyList().FindById(0), nullptr);
}

TEST_F(DispatcherTest, SaveAndLoadGoThroughTheSession) {
  StartGame(TestMap());
  Reset(0);
  ASSERT_EQ(Model().BuildRoadAt(4, 4), 0);
  // Save mode.
  windows_->saveMode = true;
  windows_->selectedFile = folder_ + "game.zvs";
  frame_->FindDialog(31000)->SetVisible(true);
  Release(31002);
  EXPECT_FALSE(frame_->FindDialog(31000)->IsVisible());
  EXPECT_TRUE(EffectsPlayed().empty());
  // A save that cannot be written is told in the dialog, which comes back.
  windows_->selectedFile = folder_ + "no such folder/game.zvs";
  Wait();
  windows_->log.clear();
  Release(31002);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_EQ(windows_->log, std::vector<std::string>{"refused " + windows_->selectedFile});
  // The road goes; loading brings it back.
  ASSERT_EQ(Model().RemoveTransportAt(4, 4), 0);
  Reset(3);
  windows_->saveMode = false;
  windows_->selectedFile = folder_ + "game.zvs";
  Release(31002);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(4, 4), 201);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 0);
  EXPECT_EQ(windows_->log, (std::vector<std::string>{"clear log", "speed icon 360 160"}));
  // A load that fails keeps the game; the dialog comes back saying why.
  Reset(0);
  const CZVGameModel* before = &Model();
  windows_->selectedFile = folder_ + "no such save.zvs";
  windows_->log.clear();
  Release(31002);
  EXPECT_EQ(&Model(), before);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_EQ(windows_->log, std::vector<std::string>{"refused " + windows_->selectedFile});
}

TEST_F(DispatcherTest, AnyReleaseWhileTheTickerRunsOnlyStopsIt) {
  ASSERT_TRUE(frame_->IsTitleTickerRunning());
  Release(7101);
  EXPECT_FALSE(frame_->IsTitleTickerRunning());
  EXPECT_TRUE(windows_->log.empty());
  EXPECT_TRUE(frame_->GetControls().GetControlByID(1201)->IsVisible());
  EXPECT_TRUE(frame_->GetControls().GetControlByID(1202)->IsVisible());
  EXPECT_FALSE(frame_->GetControls().GetControlByID(1301)->IsVisible());
  // A right release does the same.
  frame_ = std::make_unique<CMainFrame>();
  frame_->SetGameWindows(std::make_unique<FakeWindows>());
  frame_->PreInit(nullptr, nullptr, "", 0);
  frame_->Init();
  ASSERT_TRUE(frame_->IsTitleTickerRunning());
  EXPECT_EQ(frame_->OnRButtonUp(Sender(1), 0, 0, 0, false), 0);
  EXPECT_FALSE(frame_->IsTitleTickerRunning());
}

TEST_F(DispatcherTest, TheTutorialLetsThroughOnlyTheStepsAction) {
  StartGame(TestMap());
  Reset(0);
  windows_->tutorialRunning = true;
  // Step 0: the balance sheet button; step 1: the road tool; then tiles to centre on.
  windows_->steps = {{0, 4001, 0, 0, 30, 30}, {0, 3002, 0, 0, 45, 35}, {0, 9999, 0, 0, 55, 42}};
  Release(4002);
  EXPECT_TRUE(windows_->log.empty());
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 0);
  Wait();
  Release(4001);
  EXPECT_EQ(windows_->log, (std::vector<std::string>{"tutorial step 1", "speed icon 320 160", "open 5000"}));
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  const int zoom = View().GetZoom();
  EXPECT_EQ(View().GetScrollColumn() + (LogicalScreenWidth / 2) / ZoomTileWidth[zoom], 45);
  EXPECT_EQ(View().GetScrollRow() + (LogicalScreenHeight / 2) / ZoomTileHeight[zoom], 35);
  // The centring button shows the step's tile and does nothing else.
  Reset(0);
  Release(91002);
  EXPECT_EQ(windows_->log, std::vector<std::string>{"speed icon 320 160"});
  // The road tool is the step's action: selected once, the step taken once.
  Wait();
  Release(3002);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 1);
  EXPECT_EQ(windows_->Lines("tutorial"), std::vector<std::string>{"tutorial step 2"});
}

TEST_F(DispatcherTest, AFacilityToolPassesTheTutorialsGateOnce) {
  StartGame(TestMap());
  Reset(CZVState::kFarm);
  windows_->tutorialRunning = true;
  windows_->steps = {{0, 4001, 0, 0, 3, 4}, {0, 4001, 0, 0, 3, 4}};
  Release(4001);
  EXPECT_EQ(windows_->Lines("tutorial"), std::vector<std::string>{"tutorial step 1"});
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 5000"});
}

TEST_F(DispatcherTest, ARightClickOnTheMapReturnsToTheDefaultTool) {
  StartGame(TestMap());
  for (int state = 1; state < CMainFrame::kStateCount; ++state) {
    SCOPED_TRACE(state);
    Reset(state);
    RightClick(500, 400);
    EXPECT_EQ(frame_->GetCurrentStateIndex(), 0);
    EXPECT_TRUE(IsOn(3000, 3001));
  }
  // Not on another control.
  Reset(1);
  EXPECT_EQ(frame_->OnRButtonUp(Sender(4001), 0, 0, 0, false), -1);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 1);
}

TEST_F(DispatcherTest, ArrowKeysScrollByTheZoomStepWhenPressedAndRepeating) {
  StartGame(MakeMap(120, 120, kPlain, {{60, 60, 1, 100, "middle"}}));
  Reset(0);
  ASSERT_EQ(View().GetZoom(), 2);
  const int column = View().GetScrollColumn(), row = View().GetScrollRow();
  Fake().keys[CZVState::kKeyRight] = 1;
  Fake().keys[CZVState::kKeyDown] = 1;
  Fake().anyInput = CZVState::kKeyDown;
  std::vector<int> moves;  // the frames in which the view moved
  for (int frame = 1; frame <= 100; ++frame) {
    const int before = View().GetScrollColumn();
    Frame(500, 400);
    if (View().GetScrollColumn() != before) moves.push_back(frame);
  }
  // At once, then after "keyhit_interval1" (60) frames and every "keyhit_interval" (30).
  EXPECT_EQ(moves, (std::vector<int>{1, 61, 91}));
  EXPECT_EQ(View().GetScrollColumn(), column + 9);
  EXPECT_EQ(View().GetScrollRow(), row + 9);
  // While a modal window disables the tools the keys do nothing.
  Fake().keys[CZVState::kKeyRight] = Fake().keys[CZVState::kKeyDown] = 0;
  Frame(500, 400);
  frame_->PushModal(frame_->FindDialog(5000));
  Fake().keys[CZVState::kKeyLeft] = 1;
  for (int i = 0; i < 5; ++i) Frame(500, 400);
  EXPECT_EQ(View().GetScrollColumn(), column + 9);
}

}  // namespace
