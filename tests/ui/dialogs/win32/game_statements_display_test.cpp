// A game played in the program's own main frame over the real library, the mouse handed
// to the frame through the interface's table of library calls (so every click goes
// through the windows' own hit tests and gestures, double clicks included):
//   - a new game on the first scenario map, started through the session as the new-map
//     dialog's start button does, its briefing closed by its button;
//   - a farm built beside the capital and a market in it; the farm's product chosen by a
//     double click in its facility window's goods list; the market's facility window
//     opened by a double click in the colony window's list, the wheat row chosen and the
//     farm linked by a double click on its supplier row: the link is in the model, the
//     row is marked, and the mark shows on the screen;
//   - weeks at fast speed, then paused;
//   - the balance sheet and the profit-and-loss statement opened by their info buttons,
//     every figure compared with what the firm's books give for that week (the current
//     week, then the week before, stepped to by the window's own control), the totals
//     computed here from the accounts and checked against the model's own totals;
//   - the invasion window opened and closed.
// Every window is read back and kept as a picture in the build tree's artefacts.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/library/game_library.h"
#include "game/model/base/string_utils.h"
#include "game/model/books/period.h"
#include "game/model/economy/facility.h"
#include "game/model/economy/facility_list.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/tables/settings.h"
#include "game/ui/dialogs/balance_sheet_dlg.h"
#include "game/ui/dialogs/colony_info_dlg.h"
#include "game/ui/dialogs/facility_info_dlg.h"
#include "game/ui/dialogs/game_dialogs.h"
#include "game/ui/dialogs/invasion_info_dlg.h"
#include "game/ui/dialogs/profit_loss_dlg.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/win32/library_binding.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/image_test_support.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

namespace fs = std::filesystem;
using graphics_test::Pixels;

const int kFarmType = 401;
const int kMarketType = 202;
const int kWheat = 101;
const char kFirm[] = "海風商会";
const char kPlayer[] = "太郎";

// The mouse as the frame reads it through the table of library calls.
struct ScriptedMouse {
  int x = 0, y = 0, buttons = 0;
};
ScriptedMouse g_mouse;

// The clock as the frame reads it: the library's, but held to steps of one frame while a
// double click is given, so that its two clicks are as close as a player's however slow
// the frames of a busy machine are.
struct ScriptedClock {
  int (*real)(int) = nullptr;
  bool stepping = false;
  int now = 0;     // while stepping
  int offset = 0;  // of the real clock after a stepped gesture
  int Read() const { return stepping ? now : real(0) - offset; }
  void Step(bool on) {
    if (on == stepping) return;
    if (on) {
      now = Read();
    } else {
      offset = real(0) - now;
    }
    stepping = on;
  }
};
ScriptedClock g_clock;

// The new-map dialog's choice: the first scenario map (under its number in the list of
// maps, which is not the tutorial's) and two names.
class ChosenMap : public CZVGameDialogs {
 public:
  std::string path;
  int number = -1;
  std::string GetNewMapPath() const override { return path; }
  int GetNewMapNumber() const override { return number; }
  std::string GetFirmName() const override { return kFirm; }
  std::string GetPlayerName() const override { return kPlayer; }
};

// An amount as a player reads it: comma groups of three digits, a leading minus.
std::string Grouped(int64_t value) {
  const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The number of colours inside a rectangle (left, top, right, bottom) of a read-back.
int Colours(const Pixels& p, const int* rect) {
  std::set<uint32_t> colours;
  for (int y = rect[1]; y < rect[3]; ++y)
    for (int x = rect[0]; x < rect[2]; ++x) colours.insert(p.rgb(x, y));
  return int(colours.size());
}

class GameStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped data in a folder of the test's own, the music and effects silent (the
    // frame writes its settings and log there).
    folder_ = fs::temp_directory_path() / ("zv_statements_" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder_);
    fs::copy(fs::path(ZV_TEST_SOURCE_DIR) / ".." / "data", folder_, fs::copy_options::recursive);
    std::string config = core_test::ReadFileBytes((folder_ / "config.ini").string());
    ReplaceAll(config, "bgmvolume=80", "bgmvolume=0");
    ReplaceAll(config, "sevolume=80", "sevolume=0");
    std::ofstream((folder_ / "config.ini").string(), std::ios::binary) << config;

    previousFolder_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.string().c_str()));
    SetLogFolder("");
    SetProgramFolderOverride(folder_.generic_string() + "/");

    ASSERT_EQ(BindToolkitLibrary(), 0);
    auto windows = std::make_unique<ChosenMap>();
    windows->path = (folder_ / "maps" / "map01.zvm").generic_string();
    CZVMapFile map;
    ASSERT_EQ(map.Load(windows->path.c_str()), 0);
    windows->number = map.GetListPosition();
    frame_ = std::make_unique<CMainFrame>();
    frame_->SetGameWindows(std::move(windows));
    frame_->PreInit(nullptr, nullptr, "", SW_SHOWNORMAL);
    // A title of this process alone: another program on the display is no second copy.
    SetMainWindowTitle(engine_test::ProcessTitle("zv決算書").c_str());
    ASSERT_EQ(EngineStartup(), 0) << "the library did not start";
    started_ = true;
    SetCloseButtonCloses(0);
    g_mouse = ScriptedMouse();
    g_UILibrary.GetCursorPosition = [](int* x, int* y) {
      *x = g_mouse.x;
      *y = g_mouse.y;
      return 0;
    };
    g_UILibrary.GetMouseButtons = [] { return g_mouse.buttons; };
    g_UILibrary.TakeWheelNotches = [](int) { return 0; };
    g_UILibrary.TakeMouseButtonEvents = [](int, int* presses, int* releases) {
      *presses = *releases = 0;
      return 0;
    };
    g_clock = ScriptedClock();
    g_clock.real = g_UILibrary.GetNowMilliseconds;
    g_UILibrary.GetNowMilliseconds = [](int) { return g_clock.Read() & 0x7FFFFFFF; };
    ASSERT_EQ(frame_->Init(), 0);
    ASSERT_EQ(frame_->GetOffscreenTarget(), 0) << "the window is not of the logical size";
  }

  void TearDown() override {
    if (started_) frame_->Exit();
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    // The frame outlives the library, as in the program.
    frame_.reset();
    if (HasFailure()) {
      for (const std::string& line : engine_test::LogLinesOf((folder_ / "Log.txt").string()))
        std::printf("log: %s\n", line.c_str());
    }
    SetProgramFolderOverride("");
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // One frame of the program: messages, the frame's update and drawing, the present.
  // With a name the drawn screen is read back before the present and kept.
  Pixels Pass(const char* keep = nullptr) {
    Pixels screen;
    EXPECT_NE(ServiceWindowMessages(), -1);
    frame_->UpdateFrame();
    if (keep) {
      screen = graphics_test::ReadScreen(0, 0, LogicalScreenWidth, LogicalScreenHeight);
      EXPECT_EQ(screen.width, LogicalScreenWidth);
#ifdef ZV_TEST_ARTEFACT_DIR
      graphics_test::SavePng(screen, std::string(ZV_TEST_ARTEFACT_DIR) + "/ui_game_statements-" + keep + ".png");
#endif
    }
    g_UILibrary.PresentScreen();
    if (g_clock.stepping) g_clock.now += 16;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return screen;
  }
  // Frames for the time given: a click that follows is no double click.
  void PassFor(unsigned milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) Pass();
  }
  void Press(int x, int y) {
    g_mouse = {x, y, 0};
    Pass();
    g_mouse.buttons = 1;
    Pass();
    g_mouse.buttons = 0;
    Pass();
  }
  // A click, and frames past the double-click time; a double click is two clicks at once.
  void ClickAt(int x, int y, bool isDouble = false) {
    g_clock.Step(isDouble);
    Press(x, y);
    if (isDouble) Press(x, y);
    g_clock.Step(false);
    PassFor(GetDoubleClickTime() + 100);
  }
  CUI_DialogBox* Window(int id) {
    CUI_DialogBox* window = frame_->FindDialog(id);
    EXPECT_NE(window, nullptr) << "no window " << id;
    return window;
  }
  void Click(int window, int id) {
    CUI_DialogBox* box = Window(window);
    ASSERT_NE(box, nullptr);
    const CUI_Control* child = box->GetChildByID(id);
    ASSERT_NE(child, nullptr) << "no control " << id << " in " << window;
    ASSERT_TRUE(box->IsVisible() && child->IsVisible()) << "control " << id << " of " << window << " is hidden";
    ClickAt(child->GetX() + child->GetWidth() / 2, child->GetY() + child->GetHeight() / 2);
  }
  CUI_ListView* List(int window, int id) {
    CUI_DialogBox* box = Window(window);
    return box ? dynamic_cast<CUI_ListView*>(box->GetChildByID(id)) : nullptr;
  }
  // The screen point inside the row of the key, found through the list's own hit test.
  bool RowPoint(CUI_ListView* list, int key, int* x, int* y) {
    const int position = list ? list->FindRow(key) : -1;
    if (position < 0) return false;
    *x = list->GetX() + 12;
    for (*y = list->GetY(); *y < list->GetY() + list->GetHeight(); ++*y)
      if (list->RowAt(*x, *y) == position) {
        *y += list->GetRowHeight() / 2;
        return list->RowAt(*x, *y) == position;
      }
    return false;
  }
  void ClickRow(int window, int id, int key, bool isDouble) {
    int x = 0, y = 0;
    ASSERT_TRUE(RowPoint(List(window, id), key, &x, &y)) << "no row " << key << " in view in " << id;
    ClickAt(x, y, isDouble);
  }
  void DoubleClickTile(int column, int row) {
    const CZVMapView& view = frame_->GetMapView();
    const int w = ZoomTileWidth[view.GetZoom()], h = ZoomTileHeight[view.GetZoom()];
    ClickAt((column - view.GetScrollColumn()) * w + w / 2, (row - view.GetScrollRow()) * h + h / 2, true);
  }
  std::string Text(int window, int id) {
    CUI_DialogBox* box = Window(window);
    const CUI_Control* child = box ? box->GetChildByID(id) : nullptr;
    return child ? child->GetText() : "<no control " + std::to_string(id) + ">";
  }
  // A text of several lines as the control holds it, its lines joined by line feeds.
  std::string Lines(int window, int id) {
    CUI_DialogBox* box = Window(window);
    const CUI_Control* child = box ? box->GetChildByID(id) : nullptr;
    if (!child) return "<no control " + std::to_string(id) + ">";
    std::string joined;
    for (int i = 0; i < child->GetTextLines().GetLineCount(); ++i)
      joined += (i ? "\n" : "") + child->GetTextLines().GetLine(i);
    return joined;
  }
  CZVGameModel& Model() { return frame_->GetModel(); }
  int CurrentWeek() { return Model().GetDay() / 7 + 1; }

  // The balance sheet shown for the week against the firm's books of that week.
  void ExpectBalanceSheet(int week) {
    SCOPED_TRACE("balance sheet of week " + std::to_string(week));
    const CZVPeriod* period = Model().GetFirm().GetLedger().GetWeekStatements(week);
    ASSERT_NE(period, nullptr);
    const CZVAccountSet& set = *period->GetBalanceSheet();
    const auto a = [&set](int account) { return set.GetAmount(account); };
    EXPECT_EQ(Text(5000, 5012).rfind(std::to_string(week), 0), 0u) << Text(5000, 5012);
    EXPECT_EQ(Text(5000, 5014).rfind(std::to_string(week + 1), 0), week < CurrentWeek() ? 0u : std::string::npos)
        << Text(5000, 5014);
    const int accounts[] = {0, 1, 2, 6, 7};
    const int controls[] = {5030, 5031, 5032, 5051, 5052};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(5000, controls[i]), Grouped(a(accounts[i]))) << accounts[i];
    const int64_t assets = a(0) + a(1) + a(2) + a(4);
    const int64_t claims = a(5) + a(6) + a(7);
    EXPECT_EQ(Text(5000, 5034), Grouped(assets));
    EXPECT_EQ(Text(5000, 5053), Grouped(claims));
    // The books balance: what the firm has is what it owes and owns.
    EXPECT_EQ(assets, claims);
    const int weapons[] = {301, 351, 302, 352, 304, 354, 305, 355, 303, 353};
    const int daily[] = {101, 402, 403, 111};
    std::string figures;
    for (int goods : weapons) figures += (figures.empty() ? "" : "\n") + FigureOf(goods, week);
    EXPECT_EQ(Lines(5000, 5062), figures);
    figures.clear();
    for (int goods : daily) figures += (figures.empty() ? "" : "\n") + FigureOf(goods, week);
    EXPECT_EQ(Lines(5000, 5064), figures + "\n\n\n\n\n\n");
    EXPECT_EQ(Text(5000, 5091), kFirm);
    EXPECT_EQ(Text(5000, 5093), kPlayer);
  }
  std::string FigureOf(int goods, int week) { return std::to_string(Model().GetFirm().GetGoodsFigure(goods, week)); }

  // The profit and loss shown for the week against the firm's books of that week; the
  // net result, which is returned, computed here.
  int64_t ExpectProfitAndLoss(int week) {
    SCOPED_TRACE("profit and loss of week " + std::to_string(week));
    const CZVPeriod* period = Model().GetFirm().GetLedger().GetWeekStatements(week);
    EXPECT_NE(period, nullptr);
    if (!period) return 0;
    const CZVAccountSet& set = *period->GetIncome();
    const auto a = [&set](int account) { return set.GetAmount(account); };
    EXPECT_EQ(Text(5100, 5103).rfind(std::to_string(week), 0), 0u) << Text(5100, 5103);
    EXPECT_EQ(Text(5100, 5105).rfind(std::to_string(week + 1), 0), week < CurrentWeek() ? 0u : std::string::npos)
        << Text(5100, 5105);
    const int accounts[] = {8, 13, 14, 19, 21, 22, 24};
    const int controls[] = {5150, 5152, 5153, 5160, 5161, 5162, 5164};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(5100, controls[i]), Grouped(a(accounts[i]))) << accounts[i];
    const int64_t ordinary = a(8) + a(10) - a(13) - a(14) - a(15) - a(16) - a(17) - a(18);
    const int64_t extraordinary = a(12) - a(19) - a(21) - a(22) - a(23) - a(24);
    EXPECT_EQ(Text(5100, 5158), Grouped(ordinary));
    EXPECT_EQ(Text(5100, 5165), Grouped(extraordinary));
    EXPECT_EQ(Text(5100, 5166), Grouped(ordinary + extraordinary));
    return ordinary + extraordinary;
  }

  fs::path folder_;
  std::string previousFolder_;
  std::unique_ptr<CMainFrame> frame_;
  bool started_ = false;
};

TEST_F(GameStatementsTest, AFarmLinkedToAMarketAndTheWeeksStatementsAsTheBooksKeepThem) {
  // A new game, as the new-map dialog's start button starts it; its briefing closed.
  frame_->StopTitleTicker();
  Pass("title");
  CUI_DialogBox* newMap = Window(30000);
  ASSERT_NE(newMap, nullptr);
  CUI_Control* start = newMap->GetChildByID(30001);
  ASSERT_NE(start, nullptr);
  frame_->OnLButtonUp(start, 0, 0, 0, false);
  ASSERT_FALSE(frame_->IsTitleMode()) << "no game started";
  ASSERT_TRUE(Window(26000)->IsVisible()) << "no briefing";
  ASSERT_FALSE(frame_->GetWindows().IsTutorialRunning());
  Pass("briefing");
  Click(26000, 26001);
  ASSERT_FALSE(Window(26000)->IsVisible());
  ASSERT_TRUE(frame_->AreToolsEnabled());
  Click(CMainFrame::kMiniMapId, 2011);
  ASSERT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);

  // A farm on the first free tile beside the capital, a market in the capital.
  const CZVColony* capital = Model().GetColonyList().FindById(0);
  ASSERT_NE(capital, nullptr);
  int farmColumn = -1, farmRow = -1;
  for (int d = 2; d <= 4 && farmColumn < 0; ++d)
    for (int dy = -d; dy <= d && farmColumn < 0; ++dy)
      for (int dx = -d; dx <= d && farmColumn < 0; ++dx)
        if (Model().CanBuildFacilityAt(capital->column + dx, capital->row + dy, kFarmType)) {
          farmColumn = capital->column + dx;
          farmRow = capital->row + dy;
        }
  ASSERT_GE(farmColumn, 0) << "no tile for a farm near the capital";
  ASSERT_EQ(Model().BuildFacilityAt(farmColumn, farmRow, kFarmType), 0);
  const int farm = Model().GetFacilityList().FindAt(farmColumn, farmRow);
  ASSERT_GE(farm, 0);
  ASSERT_EQ(Model().BuildFacilityAt(capital->column, capital->row, kMarketType), 0);
  int market = -1;
  for (int id = 0; id < Model().GetFacilityList().GetSlotCount() && market < 0; ++id) {
    const CZVFacility* facility = Model().GetFacilityList().GetAt(id);
    if (facility && facility->GetType() && facility->GetType()->id == kMarketType) market = id;
  }
  ASSERT_GE(market, 0) << "no market built";
  frame_->RebuildMapView();
  Pass("built");

  // The farm's product: a double click on the wheat row of its window's goods list.
  DoubleClickTile(farmColumn, farmRow);
  auto* facilityWindow = dynamic_cast<CZVFacilityInfoDlg*>(Window(CZVFacilityInfoDlg::kDialogId));
  ASSERT_NE(facilityWindow, nullptr);
  ASSERT_TRUE(facilityWindow->IsVisible())
      << "no facility window on a double click on the farm at " << farmColumn << "," << farmRow << " (capital "
      << capital->column << "," << capital->row << "), the view at " << frame_->GetMapView().GetScrollColumn() << ","
      << frame_->GetMapView().GetScrollRow() << " zoom " << frame_->GetMapView().GetZoom() << ", the mouse at "
      << g_mouse.x << "," << g_mouse.y;
  ASSERT_EQ(facilityWindow->GetFacilityId(), farm);
  ClickRow(CZVFacilityInfoDlg::kDialogId, 25311, kWheat, true);
  EXPECT_EQ(Model().GetFacilityList().GetAt(farm)->GetOutputGoods(), kWheat);
  Pass("facility-farm");
  Click(CZVFacilityInfoDlg::kDialogId, CZVFacilityInfoDlg::kClose);
  ASSERT_FALSE(facilityWindow->IsVisible());

  // The market's window from the capital's colony window; the farm linked from it.
  DoubleClickTile(capital->column, capital->row);
  ASSERT_TRUE(Window(CZVColonyInfoDlg::kDialogId)->IsVisible()) << "no colony window";
  Pass("colony");
  ClickRow(CZVColonyInfoDlg::kDialogId, CZVColonyInfoDlg::kOwnedList, market, true);
  ASSERT_TRUE(facilityWindow->IsVisible()) << "no facility window from the colony's list";
  ASSERT_EQ(facilityWindow->GetFacilityId(), market);
  ClickRow(CZVFacilityInfoDlg::kDialogId, 25311, kWheat, false);
  CUI_ListView* suppliers = List(CZVFacilityInfoDlg::kDialogId, 25321);
  ASSERT_NE(suppliers, nullptr);
  ASSERT_GE(suppliers->FindRow(farm), 0) << "the farm is not among the wheat's suppliers";
  int rowX = 0, rowY = 0;
  ASSERT_TRUE(RowPoint(suppliers, farm, &rowX, &rowY));
  const Pixels before = Pass("facility-market");
  // A single click previews the farm (its row selected), a double click links it.
  ClickRow(CZVFacilityInfoDlg::kDialogId, 25321, farm, false);
  EXPECT_EQ(suppliers->GetSelectedKey(), farm);
  Pass("facility-preview");
  ClickRow(CZVFacilityInfoDlg::kDialogId, 25321, farm, true);
  const Pixels after = Pass("facility-linked");

  const CZVFacility& buyer = *Model().GetFacilityList().GetAt(market);
  bool linked = false;
  for (int i = 0; i < buyer.GetLinkCount(); ++i) {
    const CZVTradeLink* link = buyer.GetLinkAt(i);
    if (link && link->supplier == farm && link->buyer == market && link->goods == kWheat) linked = true;
  }
  EXPECT_TRUE(linked) << "no trade link from the farm to the market";
  const CUI_ListRow* row = suppliers->GetRow(farm);
  ASSERT_NE(row, nullptr);
  ASSERT_FALSE(row->cells.empty());
  EXPECT_EQ(row->cells[0].GetFullText(), ">");
  // The mark shows in the row's first column, empty before the link (the row was not yet
  // chosen then); filled again after the link, the list keeps the linked row chosen.
  EXPECT_EQ(suppliers->GetSelectedKey(), farm);
  const int rowTop = rowY - suppliers->GetRowHeight() / 2;
  const int cell[4] = {rowX - 8, rowTop + 2, rowX + 14, rowTop + suppliers->GetRowHeight() - 2};
  EXPECT_EQ(Colours(before, cell), 1) << "the first column is not empty before the link";
  EXPECT_GT(Colours(after, cell), 1) << "the link's mark does not show";
  Click(CZVFacilityInfoDlg::kDialogId, CZVFacilityInfoDlg::kClose);
  Click(CZVColonyInfoDlg::kDialogId, CZVColonyInfoDlg::kClose);
  ASSERT_TRUE(frame_->GetModalStack().empty());

  // Two weeks and more at fast speed.
  const int firstWeek = CurrentWeek();
  Click(CMainFrame::kMiniMapId, 2013);
  ASSERT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedFast);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (CurrentWeek() < firstWeek + 2 || Model().GetDay() % 7 < 2) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the days did not pass: day " << Model().GetDay();
    Pass();
  }
  Click(CMainFrame::kMiniMapId, 2011);
  ASSERT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPause);
  const int week = CurrentWeek();
  const int pausedDay = Model().GetDay();
  Pass("weeks-later");
  // Wheat came to the market through the link.
  EXPECT_GT(Model().GetFirm().GetGoodsFigure(kWheat, week - 1), 0) << "no wheat sold in the week before";

  // The balance sheet: this week, then the week before.
  Click(CMainFrame::kInfoToolId, 4001);
  auto* sheet = dynamic_cast<CZVBSDlg*>(Window(CZVBSDlg::kDialogId));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->IsVisible());
  Pass("balance-sheet");
  ExpectBalanceSheet(week);
  // Today's cash and the claims' total are the model's own figures.
  EXPECT_EQ(Text(5000, 5030), Grouped(Model().GetCash()));
  EXPECT_EQ(Text(5000, 5053), Grouped(Model().GetTotalAssets()));
  Click(CZVBSDlg::kDialogId, 5013);
  ASSERT_EQ(sheet->GetShownWeek(), week - 1);
  Pass("balance-sheet-week-before");
  ExpectBalanceSheet(week - 1);
  Click(CZVBSDlg::kDialogId, CZVBSDlg::kClose);
  ASSERT_FALSE(sheet->IsVisible());

  // The profit and loss: this week, then the week before.
  Click(CMainFrame::kInfoToolId, 4002);
  auto* income = dynamic_cast<CZVPLDlg*>(Window(CZVPLDlg::kDialogId));
  ASSERT_NE(income, nullptr);
  ASSERT_TRUE(income->IsVisible());
  Pass("profit-and-loss");
  ExpectProfitAndLoss(week);
  Click(CZVPLDlg::kDialogId, 5104);
  ASSERT_EQ(income->GetShownWeek(), week - 1);
  Pass("profit-and-loss-week-before");
  const int64_t net = ExpectProfitAndLoss(week - 1);
  // The week's sales are the market's wheat: never nothing once the farm delivers.
  EXPECT_NE(Text(5100, 5150), "0");
  // A closed week's result went into the retained earnings.
  const int64_t retainedBefore =
      Model().GetFirm().GetLedger().GetWeekStatements(week - 2)->GetBalanceSheet()->GetAmount(7);
  const int64_t retainedAfter =
      Model().GetFirm().GetLedger().GetWeekStatements(week - 1)->GetBalanceSheet()->GetAmount(7);
  EXPECT_EQ(retainedAfter - retainedBefore, net) << "the week's result is not what the retained earnings grew by";
  Click(CZVPLDlg::kDialogId, CZVPLDlg::kClose);
  ASSERT_FALSE(income->IsVisible());
  ASSERT_TRUE(frame_->GetModalStack().empty());

  EXPECT_EQ(Model().GetDay(), pausedDay) << "a day passed in the pause";

  // The invasion window, kept beside the others.
  Click(CMainFrame::kInfoToolId, 4003);
  ASSERT_TRUE(Window(CZVInvasionInfoDlg::kDialogId)->IsVisible());
  Pass("invasion");
  Click(CZVInvasionInfoDlg::kDialogId, CZVInvasionInfoDlg::kClose);
  EXPECT_FALSE(Window(CZVInvasionInfoDlg::kDialogId)->IsVisible());
  EXPECT_TRUE(frame_->GetModalStack().empty());
  EXPECT_EQ(Model().GetDay(), pausedDay) << "a day passed in the pause";
}

}  // namespace
