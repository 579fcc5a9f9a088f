// Folders with Japanese names where the save and load dialog and the new-game dialog list
// files: a folder inside the save folder or the maps folder, and the whole game in a
// folder with a Japanese name. The folders are made through the system's wide calls, so
// that they bear the Japanese names whatever a narrow call would make of the bytes; the
// game reaches them through its own narrow (Shift-JIS) text.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/save_header.h"
#include "game/ui/dialogs/new_map_dlg.h"
#include "game/ui/dialogs/save_load_dlg.h"
#include "tests/ui/dialogs/menus_fixture.h"

namespace {

using namespace ui_test;

// The fixture's folder is plain ASCII, the same in any code page.
std::wstring WideFolder(const std::string& folder) {
  std::wstring wide(folder.begin(), folder.end());
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

bool IsWideFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsWideFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

class JapaneseFolderTest : public MenusTest {
 protected:
  void SetUp() override {
    // The game's narrow names below are Shift-JIS: the system must read narrow text so.
    ASSERT_EQ(GetACP(), 932u);
    MenusTest::SetUp();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(WideFolder(folder_) + L"ゲーム"), ignored);
    MenusTest::TearDown();
  }
  void MakeWideFolder(const std::wstring& relative) {
    const std::wstring path = WideFolder(folder_) + relative;
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(IsWideFolder(path));
  }
  // A save of the date and title under a file name of plain ASCII.
  void WriteSave(const std::string& path, int date, const char* title) {
    uint8_t header[kSaveHeaderSize];
    FillSaveHeader(header, date, true, title, 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(header, 1, sizeof header, file);
    std::fwrite("body", 1, 4, file);
    std::fclose(file);
  }
  std::vector<std::string> SortedSaveRows() {
    std::vector<std::string> rows = Rows(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kList);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  CZVSaveLoadDlg* SaveLoad() { return dialogs_->GetSaveLoad(); }
};

TEST_F(JapaneseFolderTest, AFolderWithAJapaneseNameInTheSaveFolderIsPassedOverQuietly) {
  MakeWideFolder(L"sav");
  MakeWideFolder(L"sav\\サブフォルダ");
  MakeWideFolder(L"sav\\表");  // its second byte in Shift-JIS is "\"'s code
  WriteSave(folder_ + "sav/good.zvs", 20240105, "north");
  // A save whose own name is Japanese is still a save.
  WriteSave(folder_ + "sav/セーブ.zvs", 20231130, "south");
  ASSERT_TRUE(IsWideFile(WideFolder(folder_) + L"sav\\セーブ.zvs"));
  for (const bool saveMode : {false, true}) {
    SCOPED_TRACE(saveMode ? "save" : "load");
    CZVModelMessageCapture messages;
    ASSERT_EQ(SaveLoad()->Open(saveMode), 0);
    EXPECT_EQ(messages.GetMessages(), std::vector<std::string>{});
    EXPECT_EQ(SortedSaveRows(), (std::vector<std::string>{"good.zvs|north|2024/1/5", "セーブ.zvs|south|2023/11/30"}));
    EXPECT_EQ(SaveLoad()->GetNotice(), "");
    ClickChild(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kCloseButton);
  }
}

// The game in a folder with a Japanese name, its save folder not made yet: the first save
// makes it, under the Japanese name, and the next opening lists the save.
TEST_F(JapaneseFolderTest, TheFirstSaveOfAGameInAJapaneseFolderMakesItsSaveFolder) {
  StartShippedGame("map01.zvm");
  MakeWideFolder(L"ゲーム");
  SetProgramFolderOverride(folder_ + "ゲーム/");
  Release(4004);
  ClickChild(7000, 7003);
  ASSERT_TRUE(SaveLoad()->IsVisible());
  CUI_Control* edit = Dialog(CZVSaveLoadDlg::kDialogId)->GetChildByID(CZVSaveLoadDlg::kNameEdit);
  ASSERT_NE(edit, nullptr);
  edit->SetText("first", -1, -1);
  ClickChild(CZVSaveLoadDlg::kDialogId, CZVSaveLoadDlg::kOkButton);
  EXPECT_FALSE(SaveLoad()->IsVisible()) << SaveLoad()->GetNotice();
  EXPECT_TRUE(IsWideFile(WideFolder(folder_) + L"ゲーム\\sav\\first.zvs"));

  CZVModelMessageCapture messages;
  Release(4004);
  ClickChild(7000, 7004);
  ASSERT_TRUE(SaveLoad()->IsVisible());
  EXPECT_EQ(messages.GetMessages(), std::vector<std::string>{});
  const std::vector<std::string> rows = SortedSaveRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rfind("first.zvs|", 0), 0u) << rows[0];
}

// The game in a folder with a Japanese name, a folder with a Japanese name among its maps:
// the maps folder's own entries and that folder are no unreadable maps.
TEST_F(JapaneseFolderTest, TheNewGameListOfAGameInAJapaneseFolderHoldsItsMapsOnly) {
  MakeWideFolder(L"ゲーム");
  MakeWideFolder(L"ゲーム\\maps");
  MakeWideFolder(L"ゲーム\\maps\\サブフォルダ");
  CZVMapFile map = MakeMap(20, 20, 101, {{2, 2, 1, 100, "Portia"}});
  map.SetTitle("only map");
  WriteMapFile(map, folder_ + "ゲーム/maps/only.zvm");
  ASSERT_TRUE(IsWideFile(WideFolder(folder_) + L"ゲーム\\maps\\only.zvm"));
  SetProgramFolderOverride(folder_ + "ゲーム/");

  CZVModelMessageCapture messages;
  StopTicker();
  Release(7101);
  CZVNewMapDlg* newMap = dialogs_->GetNewMap();
  ASSERT_TRUE(newMap->IsVisible());
  EXPECT_EQ(messages.GetMessages(), std::vector<std::string>{});
  EXPECT_EQ(newMap->GetUnreadableFiles(), std::vector<std::string>{});
  EXPECT_EQ(Rows(CZVNewMapDlg::kDialogId, CZVNewMapDlg::kMapList), std::vector<std::string>{"only map|||20×20"});
}

}  // namespace
