// The save and load dialog: the name and extension rules, the save dates, which files of
// the save folder are listed, and saving and loading through the frame as the player
// does it, with a name that would leave the save folder refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/os_seam.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/save_header.h"
#include "game/model/game_model.h"
#include "game/model/tables/transaction_code.h"
#include "game/ui/dialogs/log_box_dlg.h"
#include "game/ui/dialogs/save_load_dlg.h"
#include "game/ui/map/map_view.h"
#include "game/ui/toolkit/edit.h"
#include "tests/ui/dialogs/menus_fixture.h"
#include "tests/ui/native_edit_box_fake.h"
#include "tests/ui/one_line_check.h"

namespace {

using namespace ui_test;

std::string ScratchRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct NameCase {
  const char* typed;
  const char* saved;
};

TEST(SaveNameTest, TheExtensionIsAppendedUnlessItIsExactlyZvs) {
  const NameCase cases[] =
      {
          {"game", "game.zvs"},           {"game.zvs", "game.zvs"},
          {"game.ZVS", "game.ZVS.zvs"},   {"", ".zvs"},
          {"week3.bak", "week3.bak.zvs"}, {"old.zvs.bak", "old.zvs.bak.zvs"},
          {"\x95\x5C", "\x95\x5C.zvs"},  // a double-byte name whose second byte is "\"'s code
      };
  for (const NameCase& c : cases) EXPECT_EQ(AppendSaveExtension(c.typed), c.saved) << c.typed;
}

TEST(SaveNameTest, OnlyNamesOfTheSaveFolderItselfPass) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {
      {"game", true},
      {"", false},
      {"\x96\xBC\x91\x4F", true},  // 名前
      {" ", false},
      {" \t ", false},
      {"\x81\x40\x81\x40", false},  // two full-width spaces
      {" a ", true},
      {"\x81\x40"
       "a",
       true},
      {"\x95\x5C", true},  // 表: its second byte is "\"'s code, no separator
      {"first.save", true},
      {"..", false},
      {"../game", false},
      {"a..b", false},
      {"sub/game", false},
      {"sub\\game", false},
      {"/game", false},
      {"C:game", false},
      {"C:\\game", false},
      {"game:stream", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeSaveName(c.name), c.safe) << c.name;
}

TEST(SaveNameTest, SaveDatesShowWithoutLeadingZeros) {
  EXPECT_EQ(FormatSaveDate(20240105), "2024/1/5");
  EXPECT_EQ(FormatSaveDate(20261231), "2026/12/31");
  EXPECT_EQ(FormatSaveDate(19991001), "1999/10/1");
}

class SaveLoadTest : public MenusTest {
 protected:
  std::string SaveFolder() { return folder_ + "sav/"; }
  CZVSaveLoadDlg* SaveLoad() { return dialogs_->GetSaveLoad(); }

  // A file that starts with a save header of the date and title (version patched when
  // given), then a few body bytes.
  void WriteHeaderFile(const std::string& name, int date, const char* title, int version = kSaveVersion) {
    std::filesystem::create_directories(SaveFolder());
    uint8_t header[kSaveHeaderSize];
    FillSaveHeader(header, date, true, title, 4);
    for (int i = 0; i < 4; ++i) header[132 + i] = uint8_t(version >> (8 * i));
    FILE* file = std::fopen((SaveFolder() + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(header, 1, sizeof header, file);
    std::fwrite("body", 1, 4, file);
    std::fclose(file);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(SaveFolder());
    FILE* file = std::fopen((SaveFolder() + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  std::vector<std::string> SortedRows() {
    std::vector<std::string> rows = Rows(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void SetTypedName(const std::string& name) {
    CUI_Control* edit = Dialog(CZVSaveLoadDlg::kDialogId)->GetChildByID(CZVSaveLoadDlg::kNameEdit);
    ASSERT_NE(edit, nullptr);
    edit->SetText(name.c_str(), -1, -1);
  }
  void OpenFromMenu(int button) {
    Release(4004);
    ASSERT_TRUE(Dialog(7000)->IsVisible());
    ClickChild(7000, button);
    ASSERT_TRUE(SaveLoad()->IsVisible());
  }
};

TEST_F(SaveLoadTest, OnlyFilesWithAReadableHeaderOfThisVersionOrOlderAreListed) {
  WriteHeaderFile("good.zvs", 20240105, "north");
  WriteHeaderFile("older.zvs", 20231130, "south", 10000);
  WriteHeaderFile("other name.dat", 20250101, "east");
  WriteHeaderFile("newer.zvs", 20240105, "west", kSaveVersion + 1);
  WriteFile("garbage.zvs", std::string(400, 'x'));
  WriteFile("short.zvs", "zvs");
  std::filesystem::create_directories(SaveFolder() + "folder.zvs");
  ASSERT_EQ(SaveLoad()->Open(false), 0);
  EXPECT_EQ(SortedRows(), (std::vector<std::string>{"good.zvs|north|2024/1/5", "older.zvs|south|2023/11/30",
                                                    "other name.dat|east|2025/1/1"}));
  // The saves that are not listed are counted (the folder is no save).
  std::string notice = GetText("save_unreadable_count");
  ReplaceAll(notice, "%d", "3");
  EXPECT_EQ(SaveLoad()->GetNotice(), notice);
  EXPECT_NE(notice.find('3'), std::string::npos);
  // The three lists stay in step: each row's key names its entry.
  const std::vector<CZVSaveLoadDlg::Entry>& entries = SaveLoad()->GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  const CUI_ListView* list = List(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList);
  for (int key = 0; key < 3; ++key) {
    EXPECT_EQ(list->GetRow(key)->cells[0].GetFullText(), entries[size_t(key)].name);
    EXPECT_EQ(entries[size_t(key)].path, SaveFolder() + entries[size_t(key)].name);
  }
}

TEST_F(SaveLoadTest, OpeningOverAFolderOfGoodSavesAndFoldersLogsNothing) {
  WriteHeaderFile("good.zvs", 20240105, "north");
  WriteHeaderFile("セーブ.zvs", 20231130, "south");
  std::filesystem::create_directories(SaveFolder() + "older saves");
  std::filesystem::create_directories(SaveFolder() + "folder.zvs");
  // Japanese names are the game's narrow text, made as the game makes its folders.
  ASSERT_EQ(OsMakeFolder(SaveFolder() + "サブフォルダ"), 0);
  ASSERT_EQ(OsMakeFolder(SaveFolder() + "表"), 0);  // its second byte is "\"'s code
  for (const bool saveMode : {false, true}) {
    CZVModelMessageCapture messages;
    ASSERT_EQ(SaveLoad()->Open(saveMode), 0);
    // The folder's own entries ("." and "..") and its folders are no saves to read.
    EXPECT_EQ(messages.GetMessages(), std::vector<std::string>{}) << (saveMode ? "save" : "load");
    EXPECT_EQ(SortedRows(), (std::vector<std::string>{"good.zvs|north|2024/1/5", "セーブ.zvs|south|2023/11/30"}));
    EXPECT_EQ(SaveLoad()->GetNotice(), "");  // no damaged save to tell of
  }
}

TEST_F(SaveLoadTest, AMissingSaveFolderGivesAnEmptyListAndOpeningTwiceAddsTheColumnsOnce) {
  ASSERT_EQ(SaveLoad()->Open(true), 0);
  ASSERT_EQ(SaveLoad()->Open(false), 0);
  EXPECT_EQ(Rows(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList), std::vector<std::string>{});
  const CUI_ListView* list = List(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList);
  ASSERT_NE(list->GetHeader(), nullptr);
  EXPECT_EQ(list->GetHeader()->GetColumnCount(), 3);
  EXPECT_EQ(list->GetHeader()->GetTitle(0).GetFullText(), GetText("file_name"));
  EXPECT_EQ(SaveLoad()->GetSelectedFile(), "");
}

TEST_F(SaveLoadTest, TheModesSetTheirTextsAndTheNameEdit) {
  ASSERT_EQ(SaveLoad()->Open(true), 0);
  EXPECT_EQ(Text(31000, 31003), GetText("save"));
  EXPECT_EQ(Text(31000, 31002), GetText("save"));
  EXPECT_EQ(Text(31000, 31001), GetText("close"));
  EXPECT_EQ(Text(31000, 31011), "セーブデータ1");
  EXPECT_TRUE(Shown(31000, 31011));
  ASSERT_EQ(SaveLoad()->Open(false), 0);
  EXPECT_EQ(Text(31000, 31003), GetText("load"));
  EXPECT_EQ(Text(31000, 31002), GetText("load"));
  EXPECT_FALSE(Shown(31000, 31011));
}

TEST_F(SaveLoadTest, ChoosingASaveInSaveModeTakesItsNameSoOkOverwritesIt) {
  WriteHeaderFile("week 3.zvs", 20240105, "north");
  StartShippedGame("map01.zvm");
  OpenFromMenu(7003);
  ClickRow(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList, 0);
  EXPECT_EQ(SaveLoad()->GetSelection(), 0);
  EXPECT_EQ(Text(31000, 31011), "week 3.zvs");
  ClickChild(31000, 31002);
  EXPECT_FALSE(SaveLoad()->IsVisible());
  EXPECT_EQ(SaveLoad()->GetSelectedFile(), SaveFolder() + "week 3.zvs");
  uint8_t header[kSaveHeaderSize];
  ASSERT_EQ(ReadSaveHeader((SaveFolder() + "week 3.zvs").c_str(), header), 0);
  EXPECT_STREQ(GetSaveHeaderTitle(header), Model().GetVictoryConditions().GetText(0));
}

TEST_F(SaveLoadTest, ATypedNameIsSavedInTheSaveFolderAndLoadsBack) {
  StartShippedGame("map01.zvm");
  int column = -1, row = 0;
  for (int c = 0; c < Model().GetTileMap().GetWidth() && column < 0; ++c)
    for (int r = 0; r < Model().GetTileMap().GetHeight() && column < 0; ++r)
      if (Model().CanBuildRoadAt(c, r, false)) column = c, row = r;
  ASSERT_GE(column, 0);
  ASSERT_EQ(Model().BuildRoadAt(column, row), 0);
  OpenFromMenu(7003);
  SetTypedName("first");
  ClickChild(31000, 31002);
  const std::string path = SaveFolder() + "first.zvs";
  ASSERT_TRUE(std::filesystem::exists(path));
  uint8_t header[kSaveHeaderSize];
  ASSERT_EQ(ReadSaveHeader(path.c_str(), header), 0);
  EXPECT_EQ(GetSaveHeaderVersion(header), kSaveVersion);
  EXPECT_EQ(GetSaveHeaderDate(header), GetSaveDateCode());
  EXPECT_TRUE(GetSaveHeaderUndecided(header));

  // The road goes, then the load brings it back.
  ASSERT_EQ(Model().RemoveTransportAt(column, row), 0);
  ASSERT_EQ(Model().GetTileMap().GetTransportAt(column, row), -1);
  OpenFromMenu(7004);
  EXPECT_EQ(Rows(31000, 31010).size(), 1u);
  ClickRow(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList, 0);
  EXPECT_EQ(SaveLoad()->GetSelectedFile(), path);
  ClickChild(31000, 31002);
  EXPECT_FALSE(SaveLoad()->IsVisible());
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(column, row), 201);
}

TEST_F(SaveLoadTest, ANameThatLeavesTheSaveFolderIsRefusedAndTheDialogStaysOpen) {
  StartShippedGame("map01.zvm");
  for (const char* name : {"../escaped", "sub/inner", "C:\\root"}) {
    SCOPED_TRACE(name);
    OpenFromMenu(7003);
    SetTypedName(name);
    Fake().calls.clear();
    ClickChild(31000, 31002);
    EXPECT_TRUE(SaveLoad()->WasNameRefused());
    EXPECT_TRUE(SaveLoad()->IsVisible());
    EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
    EXPECT_EQ(LineText(1101), GetText("save_name_refused"));
    ClickChild(31000, 31001);
    EXPECT_FALSE(SaveLoad()->IsVisible());
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ + "escaped.zvs"));
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "sub"));
  // Nothing was written anywhere under the program's folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
    EXPECT_NE(entry.path().extension(), ".zvs") << entry.path();
}

// The player types into the name box and presses OK. The press ends the typing; when the
// name is refused, the box is open again over the name edit with the refused name
// selected, so that the next keys type a new name (not into the game behind). A name
// being typed ends with the dialog, also when Escape closes it.
TEST_F(SaveLoadTest, ARefusedNameLeavesTheNameBoxTakingTheTyping) {
  FakeNativeEditBox box;
  CUI_NativeEditBox* previous = SetNativeEditBox(&box);
  StartShippedGame("map01.zvm");
  OpenFromMenu(7003);
  auto* edit = dynamic_cast<CUI_Edit*>(Dialog(31000)->GetChildByID(CZVSaveLoadDlg::kNameEdit));
  ASSERT_NE(edit, nullptr);
  ClickChild(31000, CZVSaveLoadDlg::kNameEdit);
  ASSERT_TRUE(box.shown);
  for (const char* typed : {"../escaped", "   "}) {
    SCOPED_TRACE(typed);
    box.text = typed;
    const int opens = box.opens;
    ClickChild(31000, 31002);
    EXPECT_TRUE(SaveLoad()->WasNameRefused());
    EXPECT_TRUE(SaveLoad()->IsVisible());
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.opens, opens + 1);
    EXPECT_TRUE(edit->IsActiveEdit());
    EXPECT_EQ(box.text, typed);
    EXPECT_EQ(box.x, edit->GetClientX());
    EXPECT_EQ(box.width, edit->GetClientWidth());
  }
  box.text = "second";
  ClickChild(31000, 31002);
  EXPECT_FALSE(SaveLoad()->IsVisible());
  EXPECT_FALSE(box.shown);
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "second.zvs"));
  // Escape closes the window, the box with it.
  OpenFromMenu(7003);
  ClickChild(31000, CZVSaveLoadDlg::kNameEdit);
  ASSERT_TRUE(box.shown);
  ASSERT_TRUE(frame_->CloseTopWindow());
  EXPECT_FALSE(SaveLoad()->IsVisible());
  EXPECT_FALSE(box.shown);
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  SetNativeEditBox(previous);
}

TEST_F(SaveLoadTest, TheOfferedNameIsTheFirstNumberNoSaveHas) {
  EXPECT_EQ(DefaultSaveName({}), "セーブデータ1");
  EXPECT_EQ(DefaultSaveName({"セーブデータ1.zvs", "other.zvs", "セーブデータ3.zvs"}), "セーブデータ2");
  EXPECT_EQ(DefaultSaveName({"セーブデータ1", "セーブデータ2.zvs"}), "セーブデータ3");
}

TEST_F(SaveLoadTest, AnEmptyOrBlankNameIsRefusedWithTheSoundAndAGuideText) {
  StartShippedGame("map01.zvm");
  for (const char* name : {"", "   ", "\x81\x40"}) {
    SCOPED_TRACE(name);
    OpenFromMenu(7003);
    SetTypedName(name);
    Fake().calls.clear();
    ClickChild(31000, 31002);
    EXPECT_TRUE(SaveLoad()->WasNameRefused());
    EXPECT_TRUE(SaveLoad()->IsVisible());
    EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
    EXPECT_EQ(LineText(1101), GetText("save_name_refused"));
    // The refusal outlasts the hover texts of the next frames, then gives way.
    Frame(kQuietX, kQuietY);
    View().SetGuideText("");
    EXPECT_EQ(LineText(1101), GetText("save_name_refused"));
    Fake().now += CZVMapView::kMessageMilliseconds;
    View().SetGuideText("");
    EXPECT_EQ(LineText(1101), "");
    ClickChild(31000, 31001);
  }
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() + ".zvs"));
  // The offered name saves at once, and the guide line says where.
  OpenFromMenu(7003);
  ClickChild(31000, 31002);
  EXPECT_FALSE(SaveLoad()->IsVisible());
  // Opened as the game writes it: the name is the game's narrow text, which only the
  // C library reads as the system's code page on Windows.
  std::FILE* saved = std::fopen((SaveFolder() + "セーブデータ1.zvs").c_str(), "rb");
  EXPECT_NE(saved, nullptr);
  if (saved) std::fclose(saved);
  EXPECT_EQ(LineText(1101), "「セーブデータ1.zvs」に保存しました");
  // The next offer keeps that save.
  OpenFromMenu(7003);
  EXPECT_EQ(Text(31000, 31011), "セーブデータ2");
}

// A name longer than the guide line: the message keeps to its one line, above the line
// that names the terrain, with the name cut (marked with ".") and its own words whole; the
// file has the whole name.
TEST_F(SaveLoadTest, TheMessageForALongNameKeepsToTheGuideLine) {
  StartShippedGame("map01.zvm");
  std::string name;
  for (int i = 0; i < 60; ++i) name += "海";
  OpenFromMenu(7003);
  SetTypedName(name);
  ClickChild(31000, 31002);
  std::FILE* saved = std::fopen((SaveFolder() + name + ".zvs").c_str(), "rb");
  EXPECT_NE(saved, nullptr);
  if (saved) std::fclose(saved);
  const std::string format = GetText("save_done");
  const size_t at = format.find("%s");
  ASSERT_NE(at, std::string::npos);
  ExpectNameCut(*frame_->GetControls().GetControlByID(CZVMapView::kGuideLine), format.substr(0, at), name,
                format.substr(at + 2));
}

// The log's lines are not part of a save: a loaded game's log starts with one line, dated
// with the loaded game's day, naming the save it came from, and the lines of the game
// before are gone. A long name is cut so that the line stays on the log box's one line.
TEST_F(SaveLoadTest, ALoadedGamesLogStartsWithTheSaveItCameFrom) {
  StartShippedGame("map01.zvm");
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "海";
  Release(2011);  // paused: no day passes between the saves
  *GetDayCounter() = 9;
  for (const std::string& name : {std::string("first"), longName}) {
    OpenFromMenu(7003);
    SetTypedName(name);
    ClickChild(31000, 31002);
  }
  frame_->LogEvent(1006, 0, 0);
  const CZVLogBoxDlg* log = dialogs_->GetLogBox();
  ASSERT_EQ(log->GetLines().size(), 1u);
  const CUI_Control* latest = Dialog(6000)->GetChildByID(6011);
  for (const std::string& name : {std::string("first"), longName}) {
    SCOPED_TRACE(name);
    *GetDayCounter() = 20;
    OpenFromMenu(7004);
    const std::vector<std::string> rows = Rows(31000, 31010);
    const int row = int(
        std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(name + ".zvs|", 0) == 0; }) -
        rows.begin());
    ASSERT_LT(row, int(rows.size()));
    ClickRow(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList, row);
    ClickChild(31000, 31002);
    ASSERT_FALSE(SaveLoad()->IsVisible());
    EXPECT_EQ(Model().GetDay(), 9);
    ASSERT_EQ(log->GetLines().size(), 1u);
    const std::string line = log->GetLines()[0];
    EXPECT_EQ(Text(6000, 6011), line);
    const std::string head = "2週目 3日目 : 「", tail = "」から再開した。";
    if (name == "first") {
      EXPECT_EQ(line, head + "first.zvs" + tail);
      ExpectOneLine(*latest);
    } else {
      ExpectNameCut(*latest, head, name, tail);
    }
  }
  *GetDayCounter() = 0;
}

// The log's lines are not saved, but the scenario's outcome is: a decided game loaded
// again shows its outcome in the log box's title as it did before the save, and an
// undecided one the plain title, whichever was played before the load. The games are
// decided by the day itself: map01's cash goal unmet in its limit week is a defeat, met
// in its target week a victory.
TEST_F(SaveLoadTest, ALoadedGameShowsItsScenarioOutcomeInTheLogBoxTitle) {
  enum Week { kNone, kTarget, kLimit };
  struct Case {
    const char* name;
    int64_t extraCash;  // booked as a sale before the deciding day
    Week week;          // the deciding day is the first of this week
    const char* title;
  };
  const Case cases[] = {
      {"open", 0, kNone, "できごと"},
      {"lost", 0, kLimit, "できごと（シナリオ：敗北）"},
      {"won", 200000, kTarget, "できごと（シナリオ：勝利）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartShippedGame("map01.zvm");
    Release(2011);  // paused: the test steps the day itself
    if (c.week != kNone) {
      CZVLedger& ledger = Model().GetFirm().GetLedger();
      if (c.extraCash) {
        ASSERT_EQ(ledger.PostEntry(ledger.CreateEntry(kTransactionSales, c.extraCash)), 0);
      }
      const CZVVictoryConditions& goals = Model().GetVictoryConditions();
      *GetDayCounter() = LastDayOfWeek((c.week == kLimit ? goals.GetLimitWeek() : goals.GetTargetWeek()) - 1) + 1;
      frame_->GetSession().StepDay();
      ASSERT_FALSE(Model().GetVictoryConditions().IsUndecided());
      ClickChild(25600, 25601);
    }
    ASSERT_EQ(Dialog(6000)->GetTitle().GetFullText(), c.title);
    OpenFromMenu(7003);
    SetTypedName(c.name);
    ClickChild(31000, 31002);
  }
  // Each save loaded after the others, the last decided one played before the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFromMenu(7004);
    const std::vector<std::string> rows = Rows(31000, 31010);
    const std::string prefix = std::string(c.name) + ".zvs|";
    const int row =
        int(std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }) -
            rows.begin());
    ASSERT_LT(row, int(rows.size()));
    ClickRow(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList, row);
    ClickChild(31000, 31002);
    ASSERT_FALSE(SaveLoad()->IsVisible());
    EXPECT_EQ(dialogs_->GetLogBox()->GetLines().size(), 1u);  // the line naming the save
    EXPECT_EQ(Dialog(6000)->GetTitle().GetFullText(), c.title);
  }
  *GetDayCounter() = 0;
  std::filesystem::remove(folder_ + "result.zvr");
}

// A save cut short, picked from the title: the load is refused with the refusal sound,
// and the dialog stays, saying so; the title and its start menu are still there.
TEST_F(SaveLoadTest, ARefusedLoadIsToldInTheDialog) {
  StartShippedGame("map01.zvm");
  OpenFromMenu(7003);
  SetTypedName("whole");
  ClickChild(31000, 31002);
  const std::string whole = ScratchRead(SaveFolder() + "whole.zvs");
  ASSERT_GT(whole.size(), 1000u);
  WriteFile("cut.zvs", whole.substr(0, whole.size() / 2));
  const CZVGameModel* before = &Model();

  OpenFromMenu(7004);
  ASSERT_TRUE(SaveLoad()->GetNotice().empty());
  const std::vector<std::string> rows = Rows(31000, 31010);
  const int cut =
      int(std::find_if(rows.begin(), rows.end(), [](const std::string& row) { return row.rfind("cut.zvs|", 0) == 0; }) -
          rows.begin());
  ASSERT_LT(cut, int(rows.size()));
  ClickRow(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList, cut);
  Fake().calls.clear();
  ClickChild(31000, 31002);
  EXPECT_TRUE(SaveLoad()->IsVisible());
  EXPECT_EQ(SaveLoad()->GetNotice(), GetText("load_damaged"));
  EXPECT_NE(GetText("load_damaged"), "load_damaged");
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_EQ(&Model(), before);
  // The notice is drawn in the dialog.
  g_UILibrary.DrawTextWithFont = [](int x, int y, const char* text, int color, int font, int edge, int vertical) {
    return Record("DrawTextWithFont", {x, y, color, font, edge, vertical}, text);
  };
  bool drawn = false;
  for (int i = 0; i < 3; ++i) Frame(kQuietX, kQuietY);
  for (const Call& call : CallsNamed("DrawTextWithFont")) drawn = drawn || call.text == GetText("load_damaged");
  EXPECT_TRUE(drawn);
  // Opening it again starts without the old refusal.
  ClickChild(31000, 31001);
  OpenFromMenu(7004);
  EXPECT_TRUE(SaveLoad()->GetNotice().empty());
}

// A save folder that is a file: the save is refused in the dialog, with the name kept.
TEST_F(SaveLoadTest, AFailedSaveIsToldInTheDialog) {
  StartShippedGame("map01.zvm");
  std::filesystem::remove_all(SaveFolder());
  {
    std::ofstream blocker(folder_ + "sav");
    blocker << "not a folder";
  }
  OpenFromMenu(7003);
  SetTypedName("blocked");
  Fake().calls.clear();
  ClickChild(31000, 31002);
  EXPECT_TRUE(SaveLoad()->IsVisible());
  EXPECT_EQ(SaveLoad()->GetNotice(), GetText("save_refused"));
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_EQ(ScratchRead(folder_ + "sav"), "not a folder");
  std::filesystem::remove(folder_ + "sav");
}

TEST_F(SaveLoadTest, LoadWithoutAChosenSaveLoadsNothing) {
  WriteHeaderFile("good.zvs", 20240105, "north");
  StopTicker();
  Release(7102);
  ASSERT_TRUE(SaveLoad()->IsVisible());
  ClickChild(31000, 31002);
  EXPECT_FALSE(SaveLoad()->IsVisible());
  EXPECT_TRUE(frame_->IsTitleMode());
}

}  // namespace
