// The new-game dialog: the maps in map-number order with the best result on each, the
// chosen map's file name, description and picture, the names preset from "config.ini",
// and the start button.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/model/files/config_names.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
#include "game/model/files/results_file.h"
#include "game/model/tables/land_type.h"
#include "game/ui/dialogs/new_map_dlg.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/edit.h"
#include "tests/ui/dialogs/menus_fixture.h"
#include "tests/ui/native_edit_box_fake.h"

namespace {

using namespace ui_test;

class NewMapTest : public MenusTest {
 protected:
  void TearDown() override {
    for (const std::string& path : made_) std::filesystem::remove_all(path);
    MenusTest::TearDown();
  }
  // A map in the program's maps folder with the title and list position.
  std::string AddMap(const std::string& fileName, const char* title, int position, int width = 20, int height = 20) {
    CZVMapFile map = MakeMap(width, height, 101, {{2, 2, 1, 100, "Portia"}});
    map.SetTitle(title);
    map.SetListPosition(position);
    map.SetText(0, "a map made by the test");
    made_.push_back(folder_ + "maps/" + fileName);
    return WriteMapFile(map, made_.back());
  }
  CZVNewMapDlg* NewMap() { return dialogs_->GetNewMap(); }
  void OpenNewMap() {
    StopTicker();
    Release(7101);
    ASSERT_TRUE(NewMap()->IsVisible());
  }
  int KeyOf(const std::string& fileName) {
    for (int i = 0; i < NewMap()->GetMapCount(); ++i)
      if (NewMap()->GetMapFileName(i) == fileName) return i;
    return -1;
  }
  std::vector<std::string> made_;
};

TEST_F(NewMapTest, MapsAreListedByMapNumberWithTheirBestResults) {
  AddMap("zz_first.zvm", "first of all", 0);
  AddMap("aa_last.zvm", "last of all", 9999);
  made_.push_back(folder_ + "maps/folder.zvm");
  std::filesystem::create_directories(made_.back());
  made_.push_back(folder_ + "maps/broken.zvm");
  FILE* broken = std::fopen(made_.back().c_str(), "wb");
  ASSERT_NE(broken, nullptr);
  std::fputs("zvm but nothing else", broken);
  std::fclose(broken);

  // The shipped maps' titles, by map number.
  // The shipped maps' titles and sizes ("64×48"), by map number.
  std::vector<std::pair<int, std::string>> shipped;
  std::map<std::string, std::string> sizes;
  for (const char* name :
       {"tutorial.zvm", "map01.zvm", "map02.zvm", "map03.zvm", "map04.zvm", "map05.zvm", "map06.zvm"}) {
    CZVMapFile map;
    ASSERT_EQ(map.Load((folder_ + "maps/" + name).c_str()), 0);
    shipped.push_back({map.GetListPosition(), map.GetTitle()});
    sizes[map.GetTitle()] = std::to_string(map.GetWidth()) + "×" + std::to_string(map.GetHeight());
  }
  std::sort(shipped.begin(), shipped.end());
  CZVResultFile& results = frame_->GetSession().GetResults();
  results.Clear();
  ASSERT_GE(results.AddResult(shipped[1].second.c_str(), 2, 124, 0), 0);    // week 12
  ASSERT_GE(results.AddResult(shipped[2].second.c_str(), 1, 1003, 10), 0);  // week 100
  ASSERT_GE(results.AddResult(shipped[3].second.c_str(), -1, 35, 0), 0);    // a defeat

  OpenNewMap();
  std::vector<std::string> expected = {"first of all|||20×20"};
  for (size_t i = 0; i < shipped.size(); ++i) {
    std::string row = shipped[i].second + "|";
    if (i == 1) row += GetText("perfect_victory") + "|12";
    if (i == 2) row += GetText("victory") + "|100";
    if (i != 1 && i != 2) row += "|";
    expected.push_back(row + "|" + sizes[shipped[i].second]);
  }
  expected.push_back("last of all|||20×20");
  // A file that is no map stays in the list, last, marked: the player sees it is there.
  expected.push_back("broken.zvm|" + GetText("map_unreadable") + "||");
  EXPECT_EQ(Rows(30000, 30010), expected);
  // Every column has its heading.
  const CUI_ColumnButton* header = List(30000, 30010)->GetHeader();
  ASSERT_EQ(header->GetColumnCount(), 4);
  EXPECT_EQ(header->GetTitle(3).GetFullText(), "広さ");
  EXPECT_EQ(NewMap()->GetMapCount(), 9);
  ASSERT_EQ(NewMap()->GetUnreadableFiles().size(), 1u);
  // Choosing it says why and chooses no map, so the start button starts nothing.
  NewMap()->OnListSelect(List(30000, 30010), CZVNewMapDlg::kUnreadableKeys, false);
  EXPECT_EQ(NewMap()->GetChosenPath(), "");
  EXPECT_EQ(Text(30000, 30011), "broken.zvm");
  EXPECT_EQ(Text(30000, 30021), GetText("map_unreadable_note"));
  EXPECT_NE(GetText("map_unreadable_note"), "map_unreadable_note");
  EXPECT_EQ(NewMap()->GetMapFileName(-1), "");
  EXPECT_EQ(NewMap()->GetMapFileName(9), "");
  results.Clear();
}

TEST_F(NewMapTest, AChosenMapShowsItsTitleDescriptionAndACentredPictureOfItsLand) {
  g_UILibrary.DrawImageStretched = [](int x1, int y1, int x2, int y2, int image, int t) {
    return Record("DrawImageStretched", {x1, y1, x2, y2, image, t});
  };
  AddMap("wide.zvm", "wide", 500, 40, 30);
  OpenNewMap();
  const int key = KeyOf("wide.zvm");
  ASSERT_GE(key, 0);
  ClickRow(30000, 30010, key);
  EXPECT_EQ(NewMap()->GetChosenPath(), folder_ + "maps/wide.zvm");
  EXPECT_EQ(NewMap()->GetChosenMapNumber(), 500);
  // The chosen map by its title, not its file's name.
  EXPECT_EQ(Text(30000, 30011), "wide");
  EXPECT_EQ(Text(30000, 30021), "a map made by the test");

  // 40 x 30 tiles: a 40 x 40 picture with five black rows above and below.
  const int soft = NewMap()->GetPreviewSoftImage();
  ASSERT_NE(soft, -1);
  EXPECT_EQ(NewMap()->GetPreviewSize(), 40);
  const CZVLandType* plain = CZVLandType::Find(101);
  ASSERT_NE(plain, nullptr);
  for (int y : {0, 4, 35, 39}) EXPECT_EQ(SoftPixel(soft, 20, y), Rgba(0, 0, 0)) << y;
  for (int y : {5, 20, 34}) EXPECT_EQ(SoftPixel(soft, 0, y), Rgba(plain->red, plain->green, plain->blue)) << y;

  Fake().calls.clear();
  Dialog(30000)->Draw();
  const CUI_Control* area = Dialog(30000)->GetChildByID(30020);
  const std::vector<Call> draws = CallsNamed("DrawImageStretched");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args,
            (std::vector<int>{area->GetClientX(), area->GetClientY(), area->GetClientX() + area->GetClientWidth(),
                              area->GetClientY() + area->GetClientHeight(), NewMap()->GetPreviewImage(), 0}));

  // Another choice frees the picture it replaces.
  const int image = NewMap()->GetPreviewImage();
  ClickRow(30000, 30010, KeyOf("map01.zvm"));
  EXPECT_EQ(CallsNamed("FreeSoftImage").size(), 1u);
  ASSERT_EQ(CallsNamed("DeleteHandle").size(), 1u);
  EXPECT_EQ(CallsNamed("DeleteHandle")[0].args[0], image);
}

TEST_F(NewMapTest, TheTutorialMapsDescriptionSaysSo) {
  OpenNewMap();
  ClickRow(30000, 30010, KeyOf("tutorial.zvm"));
  const CUI_TextLines& lines = Dialog(30000)->GetChildByID(30021)->GetTextLines();
  ASSERT_GE(lines.GetLineCount(), 3);
  EXPECT_EQ(lines.GetLine(0), "<" + GetText("tutorial") + ">");
  EXPECT_EQ(lines.GetLine(1), "");
  ClickRow(30000, 30010, KeyOf("map01.zvm"));
  EXPECT_NE(Text(30000, 30021).substr(0, 1), "<");
}

// A tutorial without steps (its table missing, empty or refused) cannot start: its map is
// listed, marked, and choosing it chooses nothing; the other maps play. A table that
// names the map but holds no step it can take marks that map; without any table, the map
// titled as the tutorial is marked. The description says why, by the table's first fault.
TEST_F(NewMapTest, TheTutorialsRowSaysItCannotStartWithoutItsSteps) {
  CZVMapFile shipped;
  ASSERT_EQ(shipped.Load((folder_ + "maps/tutorial.zvm").c_str()), 0);
  AddMap("other.zvm", "another map", 500);
  const std::string longStep =
      "500\n140,90,0,0,1,0,0,0,0,0,0,first\n140,90,0,0,1,0,0,0,0,0,0," + std::string(1024, 'x');
  const struct {
    const char* what;
    std::string table;  // of the tutorial
    const char* marked;
    std::vector<std::string> reason;  // what the description's reason holds
  } cases[] = {
      {"no table", "", "tutorial.zvm", {"tutorialdata.csv: ", "空です"}},
      {"a table naming map 500 without steps", "500\n", "other.zvm", {"tutorialdata.csv: ", "手順の行がありません"}},
      {"a step's text of 1024 bytes", longStep, "other.zvm", {"tutorialdata.csv(3): ", "12列目", "1024バイト"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CZVCsvTable table;
    table.LoadFromMemory(c.table.data(), c.table.size(), "tutorialdata.csv");
    dialogs_->GetTutorial()->SetupFrom(table);
    OpenNewMap();
    for (const std::string& row : Rows(30000, 30010)) {
      const bool marked = row.find(GetText("tutorial_unavailable")) != std::string::npos;
      const std::string title = std::string(c.marked) == "tutorial.zvm" ? shipped.GetTitle() : "another map";
      EXPECT_EQ(marked, row.rfind(title + "|", 0) == 0) << row;
    }
    // Another map is chosen as ever; the marked one chooses nothing, and the start button
    // then only closes the dialog.
    ClickRow(30000, 30010, KeyOf("map01.zvm"));
    EXPECT_EQ(NewMap()->GetChosenPath(), folder_ + "maps/map01.zvm");
    ClickRow(30000, 30010, KeyOf(c.marked));
    EXPECT_EQ(NewMap()->GetChosenPath(), "");
    // The note, then the reason below it (the label keeps the lines, its text joins them).
    const std::string note = GetText("tutorial_unavailable_note");
    EXPECT_NE(note, "tutorial_unavailable_note");
    const std::string description = Text(30000, 30021);
    EXPECT_EQ(description.substr(0, note.size()), note);
    for (const std::string& text : c.reason)
      EXPECT_NE(description.find(text, note.size()), std::string::npos) << text << " in " << description;
    EXPECT_EQ(NewMap()->GetPreviewImage(), -1);
    ClickChild(30000, 30001);
    EXPECT_FALSE(NewMap()->IsVisible());
    EXPECT_TRUE(frame_->IsTitleMode());
  }
}

// A map whose goal names goods the goods table lacks cannot be won as it was made: its
// start is refused, the list comes back with the map's file and the missing goods in the
// description, and another map starts from it.
TEST_F(NewMapTest, AMapNamingGoodsTheTablesLackGoesBackToTheListSayingWhy) {
  CZVMapFile map = MakeMap(20, 20, 101, {{2, 2, 1, 100, "Portia"}});
  map.SetTitle("odd goods");
  map.SetListPosition(800);
  map.SetCondition(0, 299, 0, 50, 9999);
  made_.push_back(folder_ + "maps/odd_goods.zvm");
  WriteMapFile(map, made_.back());
  OpenNewMap();
  ClickRow(30000, 30010, KeyOf("odd_goods.zvm"));
  ASSERT_EQ(NewMap()->GetChosenPath(), made_.back());
  ClickChild(30000, 30001);
  EXPECT_TRUE(frame_->IsTitleMode());
  EXPECT_TRUE(NewMap()->IsVisible());
  const std::string told = Text(30000, 30021);
  EXPECT_NE(told.find("odd_goods.zvm"), std::string::npos) << told;
  EXPECT_NE(told.find("物資ID 9999"), std::string::npos) << told;
  EXPECT_EQ(NewMap()->GetChosenPath(), "");
  EXPECT_EQ(NewMap()->GetPreviewImage(), -1);
  ClickRow(30000, 30010, KeyOf("map01.zvm"));
  ClickChild(30000, 30001);
  EXPECT_FALSE(NewMap()->IsVisible());
  EXPECT_FALSE(frame_->IsTitleMode());
}

TEST_F(NewMapTest, TheNamesComeFromTheSettingsAndAreKeptForTheNextGame) {
  CZVIniFile& config = frame_->GetSession().GetSettings().GetConfig();
  config.SetSettingValue("Aki", kConfigKeyPlayerName);
  config.SetSettingValue("Umi Trading", kConfigKeyFirmName);
  OpenNewMap();
  EXPECT_EQ(Text(30000, 30031), "Aki");
  EXPECT_EQ(Text(30000, 30033), "Umi Trading");
  Dialog(30000)->GetChildByID(30031)->SetText("Sora", -1, -1);
  ClickRow(30000, 30010, KeyOf("map02.zvm"));
  ClickChild(30000, 30001);
  EXPECT_FALSE(NewMap()->IsVisible());
  EXPECT_FALSE(frame_->IsTitleMode());
  std::string player;
  ASSERT_EQ(config.GetValueRaw(kConfigSection, kConfigKeyPlayerName, player), 0);
  EXPECT_EQ(player, "Sora");
}

// A name being typed when Escape closes the dialog ends with it: the typing box does not
// stay open over the title screen.
TEST_F(NewMapTest, EscapeWhileANameIsTypedClosesTheTypingBoxToo) {
  FakeNativeEditBox box;
  CUI_NativeEditBox* previous = SetNativeEditBox(&box);
  OpenNewMap();
  ClickChild(30000, CZVNewMapDlg::kPlayerEdit);
  ASSERT_TRUE(box.shown);
  ASSERT_TRUE(frame_->CloseTopWindow());
  EXPECT_FALSE(NewMap()->IsVisible());
  EXPECT_FALSE(box.shown);
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  SetNativeEditBox(previous);
}

TEST_F(NewMapTest, StartWithoutAChosenMapOnlyClosesTheDialog) {
  OpenNewMap();
  ClickRow(30000, 30010, KeyOf("map01.zvm"));
  // A press below the last row chooses nothing.
  const CUI_ListView* list = List(30000, 30010);
  Wait();
  Click(list->GetX() + 20, list->GetY() + list->GetHeight() - 8);
  EXPECT_EQ(NewMap()->GetChosenPath(), "");
  EXPECT_EQ(Text(30000, 30011), "");
  EXPECT_EQ(Text(30000, 30021), "");
  ClickChild(30000, 30001);
  EXPECT_FALSE(NewMap()->IsVisible());
  EXPECT_TRUE(frame_->IsTitleMode());
  EXPECT_TRUE(frame_->AreToolsEnabled());
}

}  // namespace
