// The main frame over the recording fake, with the shipped data copied into a folder of
// the test's own (the frame writes "config.ini" into the program's folder), the mouse
// and the wheel driven by the test, and the game's windows played by a recording
// stand-in: plain dialogs under the windows' ids whose opening is written down and
// answered as the test says.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/tables/settings.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_dialog.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/on_off_button.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "game/ui/tools/state.h"
#include "tests/ui/map_fake_images.h"
#include "tests/ui/map_fixture.h"

namespace ui_test {

// The mouse as the frame reads it.
struct FakeMouse {
  int x = 0, y = 0, buttons = 0, wheel = 0;
  // Presses and releases of the left and right buttons the window received since the
  // frame before (a frame whose buttons changed counts its change too).
  int presses[2] = {0, 0}, releases[2] = {0, 0};
  // The library reads the buttons after pumping the window's messages: presses and
  // releases the window hears during that read, and the buttons after them (-1: as they
  // were).
  int pressesInRead[2] = {0, 0}, releasesInRead[2] = {0, 0};
  int buttonsAfterRead = -1;
};
inline FakeMouse& Mouse() {
  static FakeMouse mouse;
  return mouse;
}

// A game menu as the game's will be: its sliders tell the frame when they move.
class SliderMenu : public CUI_DialogBox {
 public:
  int OnScroll(CUI_Control* sender, int unused, int position) override {
    CUI_ControlManager* holder = GetInnerManager().GetParent();
    return holder && holder->GetOwner() ? holder->GetOwner()->OnScroll(sender, unused, position) : 0;
  }
};

// The game's windows, written down: "open <id>" for each window opened, and the other
// operations by name.
class FakeWindows : public CZVGameWindows {
 public:
  // The windows' ids, in the frame's order of creation.
  static constexpr int kIds[] = {7000,  7100,  31000, 15000, 6000,  5000,  5100, 5400,
                                 25300, 25200, 25500, 25600, 26000, 30000, 91000};

  // The statements and the invasion, facility and colony windows as the game makes
  // them, instead of stand-ins (their opens are written down all the same).
  static constexpr int kInfoWindowIds[] = {5000, 5100, 5400, 25300, 25200};
  bool realInfoWindows = false;

  std::vector<std::string> log;
  std::map<int, int> answers;  // what an open of the window answers (0 by default)
  std::string newMapPath, firmName = "firm", playerName = "player", selectedFile;
  int newMapNumber = 1;
  bool saveMode = false;
  // The tutorial: running, the step's expected (button, id, a, b) and its tile.
  bool tutorialRunning = false;
  int tutorialMap = -1;
  std::vector<std::vector<int>> steps;
  size_t step = 0;

  int CreateWindows(CZVGameWindowsHost& host) override {
    m_host = &host;
    CUI_ControlManager& controls = host.GetControls();
    if (realInfoWindows) CreateInfoWindows(host);
    for (int id : kIds) {
      if (realInfoWindows && std::count(std::begin(kInfoWindowIds), std::end(kInfoWindowIds), id)) continue;
      std::unique_ptr<CUI_DialogBox> dialog =
          id == CMainFrame::kGameMenuId ? std::make_unique<SliderMenu>() : std::make_unique<CUI_DialogBox>();
      CUI_DialogBox* made = dialog.get();
      if (controls.AddDialog(std::move(dialog), "frame_asdialog", id) < 0) continue;
      // Low on the screen, clear of the tool windows and of the map cells the tests use
      // (the info and log boxes show through a whole game).
      made->SetRect(140, 640, 240, 100);
      if (id == CMainFrame::kGameMenuId) {
        CUI_ControlManager& inner = made->GetInnerManager();
        inner.CreateControl("hscroll", CMainFrame::kMusicSliderId, 120, 140, 200, 16, nullptr);
        inner.CreateControl("hscroll", CMainFrame::kEffectSliderId, 120, 170, 200, 16, nullptr);
        inner.CreateControl("label", CMainFrame::kMusicLabelId, 330, 140, 40, 16, nullptr);
        inner.CreateControl("label", CMainFrame::kEffectLabelId, 330, 170, 40, 16, nullptr);
      }
      made->SetVisible(false);
    }
    return 0;
  }

  int Open(int id) {
    log.push_back("open " + std::to_string(id));
    const int answer = answers.count(id) ? answers[id] : 0;
    if (answer == 0)
      if (CUI_DialogBox* dialog = FindWindow(id)) dialog->SetVisible(true);
    return answer;
  }
  int OpenGameMenu() override { return Open(7000); }
  int OpenStartMenu() override { return Open(7100); }
  int OpenSaveLoad(bool save) override {
    saveMode = save;
    return Open(31000);
  }
  int ShowSaveLoadRefusal(const std::string& path) override {
    log.push_back("refused " + path);
    return 0;
  }
  int ShowRefusalReason(int id, const std::string& reason) override {
    log.push_back("reason " + std::to_string(id) + " " + reason);
    return 0;
  }
  int OpenNewMap(CZVSettings&, CZVResultFile&) override { return Open(30000); }
  int OpenBriefing(CZVGameModel&) override { return Open(26000); }
  // A real window's open, written down.
  int Opened(int id, int result) {
    log.push_back("open " + std::to_string(id));
    return result;
  }
  int OpenBalanceSheet(CZVGameModel& m) override {
    return realInfoWindows ? Opened(5000, CZVGameWindows::OpenBalanceSheet(m)) : Open(5000);
  }
  int OpenProfitAndLoss(CZVGameModel& m) override {
    return realInfoWindows ? Opened(5100, CZVGameWindows::OpenProfitAndLoss(m)) : Open(5100);
  }
  int OpenInvasion(CZVGameModel& m) override {
    return realInfoWindows ? Opened(5400, CZVGameWindows::OpenInvasion(m)) : Open(5400);
  }
  int OpenFacility(int index, CZVGameModel& m) override {
    log.push_back("facility " + std::to_string(index));
    return realInfoWindows ? Opened(25300, CZVGameWindows::OpenFacility(index, m)) : Open(25300);
  }
  int OpenColony(int colonyId) override {
    log.push_back("colony " + std::to_string(colonyId));
    return realInfoWindows ? Opened(25200, CZVGameWindows::OpenColony(colonyId)) : Open(25200);
  }
  int OpenScenarioResult(CZVGameModel&, int result) override {
    log.push_back("result " + std::to_string(result));
    return Open(25600);
  }
  int OpenGameOver(CZVGameModel&, bool heroWon, bool bankrupt) override {
    log.push_back(std::string("gameover ") + (heroWon ? "hero" : "") + (bankrupt ? "bankrupt" : ""));
    return Open(25500);
  }
  int AddLogEvent(int day, int code, int first, int second) override {
    log.push_back("event " + std::to_string(day) + " " + std::to_string(code) + " " + std::to_string(first) + " " +
                  std::to_string(second));
    return 0;
  }
  int ClearLog() override {
    log.push_back("clear log");
    return 0;
  }
  int SetSpeedIcon(int x, int y) override {
    log.push_back("speed icon " + std::to_string(x) + " " + std::to_string(y));
    return 0;
  }
  std::string GetNewMapPath() const override { return newMapPath; }
  int GetNewMapNumber() const override { return newMapNumber; }
  std::string GetFirmName() const override { return firmName; }
  std::string GetPlayerName() const override { return playerName; }
  bool IsSaveMode() const override { return saveMode; }
  std::string GetSelectedFile() const override { return selectedFile; }

  bool IsTutorialRunning() const override { return tutorialRunning; }
  bool MatchesTutorialStep(int button, int id, int a, int b, bool) const override {
    if (step >= steps.size()) return false;
    const std::vector<int>& s = steps[step];
    return s[0] == button && s[1] == id && (s[1] != 1 || (s[2] == a && s[3] == b));
  }
  int AdvanceTutorialStep() override {
    log.push_back("tutorial step " + std::to_string(++step));
    return 0;
  }
  int GetTutorialStepColumn() const override { return step < steps.size() ? steps[step][4] : 0; }
  int GetTutorialStepRow() const override { return step < steps.size() ? steps[step][5] : 0; }
  int StartTutorial() override {
    log.push_back("tutorial start");
    tutorialRunning = true;
    return 0;
  }
  int GetTutorialMapNumber() const override { return tutorialMap; }

  // The lines of the log that start with the prefix.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : log)
      if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
  }
};

// A folder the test only reads: a link to it, or a copy where links cannot be made.
// Not hard links under Wine: its server keeps one sharing state for all of a file's
// names, so one test deleting its folder made another's open of the same file fail
// (delete pending) and its own delete fail while the other held the file open.
inline void LinkOrCopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::create_directory_symlink(std::filesystem::absolute(from), to, error);
  if (error) std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// The shipped data's settings, tables, texts and maps in a folder of the test's own, its
// pictures and sounds linked.
inline std::string CopyDataFolder() {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(ZV_TEST_SOURCE_DIR) / ".." / "data";
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path folder = fs::temp_directory_path() / ("zv_frame_test_" + std::to_string(stamp));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* sub : {"table", "maps"}) fs::copy(source / sub, folder / sub, fs::copy_options::recursive);
  // The pictures and sounds are only read, and the start checks them: the shipped ones,
  // linked where the system can (Wine cannot: there they are copied).
  LinkOrCopyFolder(source / "res", folder / "res");
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().extension() == ".ini") fs::copy_file(entry.path(), folder / entry.path().filename());
  // With forward slashes, as the program writes its folder on every system.
  return folder.generic_string() + "/";
}

// The mouse and the wheel as the test sets them; every sound file loaded gets a handle
// of its own; the map's part draws and the texts are not written down (a frame makes
// thousands).
inline void BindFakeMouse() {
  Mouse() = FakeMouse();
  g_UILibrary.DrawImagePartStretched = [](int, int, int, int, int, int, int, int, int, int) { return 0; };
  g_UILibrary.DrawTextWithFont = [](int, int, const char*, int, int, int, int) { return 0; };
  g_UILibrary.DrawImagePart = [](int, int, int, int, int, int, int, int, int) { return 0; };
  g_UILibrary.LoadSoundFile = [](const char* path, int count, int share) {
    static int next = 300;
    Record("LoadSoundFile", {count, share}, path);
    return next++;
  };
  g_UILibrary.GetCursorPosition = [](int* x, int* y) {
    *x = Mouse().x;
    *y = Mouse().y;
    return 0;
  };
  g_UILibrary.GetMouseButtons = [] {
    FakeMouse& mouse = Mouse();
    for (int b = 0; b < 2; ++b) {
      mouse.presses[b] += mouse.pressesInRead[b];
      mouse.releases[b] += mouse.releasesInRead[b];
      mouse.pressesInRead[b] = mouse.releasesInRead[b] = 0;
    }
    if (mouse.buttonsAfterRead >= 0) mouse.buttons = mouse.buttonsAfterRead;
    mouse.buttonsAfterRead = -1;
    return mouse.buttons;
  };
  g_UILibrary.TakeWheelNotches = [](int) {
    const int wheel = Mouse().wheel;
    Mouse().wheel = 0;
    return wheel;
  };
  g_UILibrary.TakeMouseButtonEvents = [](int button, int* presses, int* releases) {
    if (button < 0 || button > 2) return -1;
    *presses = button < 2 ? Mouse().presses[button] : 0;
    *releases = button < 2 ? Mouse().releases[button] : 0;
    if (button < 2) Mouse().presses[button] = Mouse().releases[button] = 0;
    return 0;
  };
}

// A map file written for a test (the session starts games from files).
inline std::string WriteMapFile(const CZVMapFile& map, const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(map.Serialize(&bytes), 0);
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

class FrameTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { folder_ = CopyDataFolder(); }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  void SetUp() override {
    BindFakeImages();
    BindFakeMouse();
    previousFolder_ = GetProgramFolderOverride();
    SetProgramFolderOverride(folder_);
    frame_ = std::make_unique<CMainFrame>();
    auto windows = std::make_unique<FakeWindows>();
    windows_ = windows.get();
    ConfigureWindows(*windows_);
    frame_->SetGameWindows(std::move(windows));
    frame_->PreInit(nullptr, nullptr, "", 0);
    ASSERT_EQ(frame_->Init(), 0);
    ASSERT_TRUE(Fake().messages.empty()) << Fake().messages[0];
    windows_->log.clear();
  }
  // Before Init makes the windows.
  virtual void ConfigureWindows(FakeWindows&) {}
  void TearDown() override {
    frame_.reset();
    SetProgramFolderOverride(previousFolder_);
  }

  // One frame with the mouse at (x, y) and the buttons held; the window heard each change
  // of a button since the frame before.
  void Frame(int x, int y, int buttons = 0) {
    for (int b = 0; b < 2; ++b) {
      const int bit = 1 << b;
      if (!(Mouse().buttons & bit) && (buttons & bit)) ++Mouse().presses[b];
      if ((Mouse().buttons & bit) && !(buttons & bit)) ++Mouse().releases[b];
    }
    Mouse().x = x;
    Mouse().y = y;
    Mouse().buttons = buttons;
    frame_->UpdateFrame();
    Fake().now += 16;
  }
  // One frame in which the left button went down and up again the times given, all
  // between this frame and the one before; the button is up at the frame.
  void QuickClicks(int x, int y, int clicks) {
    Mouse().presses[0] += clicks;
    Mouse().releases[0] += clicks;
    Frame(x, y);
  }
  // A click: a frame pressed, a frame released (moved there first).
  void Click(int x, int y) {
    Frame(x, y);
    Frame(x, y, 1);
    Frame(x, y);
  }
  void RightClick(int x, int y) {
    Frame(x, y);
    Frame(x, y, 2);
    Frame(x, y);
  }
  // Past the double-click time of the last click.
  void Wait() { Fake().now += 2000; }
  // The title ticker scrolled away.
  void StopTicker() {
    while (frame_->IsTitleTickerRunning()) Frame(0, 0);
  }

  // A new game on the map, started as the new-map dialog's start button does.
  void StartGame(const CZVMapFile& map) {
    windows_->newMapPath = WriteMapFile(map, folder_ + "test.zvm");
    StopTicker();
    Release(30001);
    ASSERT_FALSE(frame_->IsTitleMode());
    // The briefing comes up first; it is closed as the player would.
    if (CUI_DialogBox* briefing = frame_->FindDialog(26000)) briefing->SetVisible(false);
    windows_->log.clear();
  }

  // A control with the id for releases the test hands the frame: the real one where the
  // screen has it, else one made for the test.
  CUI_Control* Sender(int id) {
    if (CUI_Control* control = frame_->GetControls().GetControlByID(id)) return control;
    for (int dialog : {2000, 3000, 4000, 7000, 7100, 31000, 30000})
      if (CUI_DialogBox* box = frame_->FindDialog(dialog))
        if (CUI_Control* child = box->GetChildByID(id)) return child;
    auto& made = senders_[id];
    if (!made) {
      made = std::make_unique<CUI_Control>();
      made->Create(nullptr, -1, id, 0, 0, 10, 10, nullptr, nullptr, nullptr);
    }
    return made.get();
  }
  // A left release of the control as the frame hears it, in a frame of its own (the
  // frame runs a control's release once a frame).
  // A release on the map surface follows a press on it.
  int Release(int id, int x = 0, int y = 0, bool isDouble = false) {
    Frame(kQuietX, kQuietY);
    if (id == CMainFrame::kMapSurfaceId) frame_->OnLButtonDown(Sender(id), x, y, 1, isDouble);
    return frame_->OnLButtonUp(Sender(id), x, y, 0, isDouble);
  }
  // A point over the map surface away from the screen's edges and every window.
  static constexpr int kQuietX = 600;
  static constexpr int kQuietY = 300;

  // The screen point of a cell's centre at the view's zoom and scroll.
  void CellPoint(int column, int row, int* x, int* y) {
    const CZVMapView& view = frame_->GetMapView();
    const int tw = ZoomTileWidth[view.GetZoom()], th = ZoomTileHeight[view.GetZoom()];
    *x = (column - view.GetScrollColumn()) * tw + tw / 2;
    *y = (row - view.GetScrollRow()) * th + th / 2;
  }

  std::string LineText(int id) { return frame_->GetControls().GetControlByID(id)->GetText(); }
  CZVGameModel& Model() { return frame_->GetModel(); }
  CZVMapView& View() { return frame_->GetMapView(); }
  // Sound effects played, by effect number (0-4), in order.
  std::vector<int> EffectsPlayed() {
    std::vector<int> played;
    for (const Call& call : CallsNamed("PlaySoundHandle"))
      for (int e = 0; e < CMainFrame::kEffectCount; ++e)
        if (frame_->GetEffect(e) == call.args[0]) played.push_back(e);
    return played;
  }
  bool IsOn(int dialog, int id) {
    auto* button = dynamic_cast<CUI_OnOffButton*>(frame_->FindDialog(dialog)->GetChildByID(id));
    return button && button->IsOn();
  }

  static std::string folder_;
  std::string previousFolder_;
  std::unique_ptr<CMainFrame> frame_;
  FakeWindows* windows_ = nullptr;
  std::map<int, std::unique_ptr<CUI_Control>> senders_;
};

inline std::string FrameTest::folder_;

}  // namespace ui_test
