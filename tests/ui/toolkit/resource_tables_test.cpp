#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/model/files/csv_table.h"
#include "game/ui/toolkit/resource_manager.h"
#include "tests/ui/ui_fixture.h"

namespace {

using ui_test::BoxSkin;
using ui_test::CallsNamed;
using ui_test::Fake;
using ui_test::SetTable;
using ui_test::SkinBlock;

const std::vector<int> kW = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const std::vector<int> kH = {9, 8, 7, 6, 5, 4, 3, 2, 1};

class ResourceTablesTest : public ui_test::ToolkitTest {
 protected:
  // Loads the two tables; the result of Load.
  int LoadTables(const std::string& skins, const std::string& styles) {
    SetTable("graphbox", skins);
    SetTable("controls", styles);
    Fake().messages.clear();
    return resources_.Load(ui_test::kSkinPicture);
  }
};

TEST_F(ResourceTablesTest, ASkinBlockGivesColoursAndNineSlices) {
  ASSERT_EQ(LoadTables(SkinBlock("frame", kW, kH, 5, 40, {252, 250, 240, 40, 24, 28}), ""), 0);
  const CUI_Skin* skin = resources_.FindSkin("frame");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->picture, ui_test::kSkinPicture);
  EXPECT_EQ(skin->x[8], 85);
  EXPECT_EQ(skin->y[4], 40);
  EXPECT_EQ(skin->w[3], 4);
  EXPECT_EQ(skin->h[1], 8);
  EXPECT_EQ(std::vector<int>(
                {skin->textRed, skin->textGreen, skin->textBlue, skin->edgeRed, skin->edgeGreen, skin->edgeBlue}),
            std::vector<int>({252, 250, 240, 40, 24, 28}));
}

TEST_F(ResourceTablesTest, NamesAreTextsThatAreNoNumbersAndALaterBlockWins) {
  const std::string skins =
      SkinBlock("-1", kW, kH) + "\n" + SkinBlock("same", kW, kH, 0, 1) + "1.5\n" + SkinBlock("same", kW, kH, 0, 2);
  ASSERT_EQ(LoadTables(skins, ""), 0);
  EXPECT_NE(resources_.FindSkin("-1"), nullptr);  // a minus sign makes it a name
  EXPECT_EQ(resources_.FindSkin("1.5"), nullptr);
  ASSERT_NE(resources_.FindSkin("same"), nullptr);
  EXPECT_EQ(resources_.FindSkin("same")->y[0], 2);
  EXPECT_EQ(resources_.GetSkinCount(), 2);
  EXPECT_EQ(resources_.FindSkin("SAME"), nullptr);  // names compare as bytes
}

TEST_F(ResourceTablesTest, EmptyTablesGiveNothingAndNoRefusal) {
  EXPECT_EQ(LoadTables("", ""), 0);
  EXPECT_EQ(resources_.GetSkinCount(), 0);
  EXPECT_EQ(resources_.GetStyleCount(), 0);
  EXPECT_TRUE(Fake().messages.empty());
}

// A defect seeded into one block or row: the table refuses it, names the row, and loads
// the rows that are right.
struct Defect {
  const char* what;
  std::string skins;
  std::string styles;
  const char* refusedRow;  // "table.csv(line)"
  const char* missing;     // the skin or style that must not be there
};

TEST_F(ResourceTablesTest, SeededDefectsAreRefusedWithTheirRowNamedAndTheRestLoads) {
  const std::string good = BoxSkin("good", 2);
  std::string shortRow = SkinBlock("bad", kW, kH);
  shortRow.replace(shortRow.find("1,2,3,4,5,6,7,8,9\n"), 18, "1,2,3,4,5,6,7,8\n");
  std::string badNumber = SkinBlock("bad", kW, kH);
  badNumber.replace(badNumber.find("1,2,3,4,5,6,7,8,9"), 3, "1,x");
  const std::string goodStyle = "label,0,null,16,4,2,good,good,good,good\n";
  const Defect defects[] = {
      {"block cut short by the table's end", good + "bad\n1,2,3,4,5,6\n0,10,20,30,40,50,60,70,80\n", goodStyle,
       "graphbox.csv(7)", "bad"},
      {"row short of cells", good + shortRow, goodStyle, "graphbox.csv(11)", "bad"},
      {"cell that is no number", good + badNumber, goodStyle, "graphbox.csv(11)", "bad"},
      {"colour beyond 255", good + SkinBlock("bad", kW, kH, 0, 0, {1, 2, 300, 4, 5, 6}), goodStyle, "graphbox.csv(8)",
       "bad"},
      {"negative height", good + SkinBlock("bad", kW, {1, 1, 1, 1, -1, 1, 1, 1, 1}), goodStyle, "graphbox.csv(12)",
       "bad"},
      {"unknown skin", good, goodStyle + "bad,1,null,16,4,2,good,nosuchskin,good,good\n", "controls.csv(2)", "bad"},
      {"unknown on skin of a toggle", good, goodStyle + "bad,5,null,16,4,2,good,good,good,good,good,good,good,x\n",
       "controls.csv(2)", "bad"},
      {"toggle without its on skins", good, goodStyle + "bad,5,null,16,4,2,good,good,good,good\n", "controls.csv(2)",
       "bad"},
      {"bad number in the size", good, goodStyle + "bad,1,null,big,4,2,good,good,good,good\n", "controls.csv(2)",
       "bad"},
      {"type code outside 0-8", good, goodStyle + "bad,9,null,16,4,2,good,good,good,good\n", "controls.csv(2)", "bad"},
      {"fewer than ten cells", good, goodStyle + "bad,1,null,16,4,2,good,good,good\n", "controls.csv(2)", "bad"},
      {"name longer than 63 bytes", good, goodStyle + std::string(64, 'n') + ",1,null,16,4,2,good,good,good,good\n",
       "controls.csv(2)", nullptr},
  };
  for (const Defect& d : defects) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(LoadTables(d.skins, d.styles), -1);
    ASSERT_EQ(Fake().messages.size(), 1u);
    EXPECT_EQ(Fake().messages[0].rfind(d.refusedRow, 0), 0u) << Fake().messages[0];
    EXPECT_NE(resources_.FindSkin("good"), nullptr);
    EXPECT_NE(resources_.FindStyle("label"), nullptr);
    if (d.missing) {
      EXPECT_EQ(resources_.FindSkin(d.missing), nullptr);
      EXPECT_EQ(resources_.FindStyle(d.missing), nullptr);
    }
    EXPECT_EQ(resources_.GetStyleCount(), 1);
  }
}

TEST_F(ResourceTablesTest, EmptyLinesInsideASkinBlockAreNotRowsOfIt) {
  // The block of the first test with an empty line after every row (one of commas only
  // among them) reads the same skin, and the block after it still loads.
  std::string spread;
  const std::string block = SkinBlock("frame", kW, kH, 5, 40, {252, 250, 240, 40, 24, 28});
  for (size_t start = 0, end; (end = block.find('\n', start)) != std::string::npos; start = end + 1)
    spread += block.substr(start, end + 1 - start) + (start == 0 ? ",,,\n" : "\n");
  ASSERT_EQ(LoadTables(spread + BoxSkin("next", 2), ""), 0);
  EXPECT_TRUE(Fake().messages.empty());
  const CUI_Skin* skin = resources_.FindSkin("frame");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->x[8], 85);
  EXPECT_EQ(skin->y[4], 40);
  EXPECT_EQ(skin->w[3], 4);
  EXPECT_EQ(skin->h[1], 8);
  EXPECT_EQ(std::vector<int>(
                {skin->textRed, skin->textGreen, skin->textBlue, skin->edgeRed, skin->edgeGreen, skin->edgeBlue}),
            std::vector<int>({252, 250, 240, 40, 24, 28}));
  EXPECT_NE(resources_.FindSkin("next"), nullptr);
  EXPECT_EQ(resources_.GetSkinCount(), 2);
}

TEST_F(ResourceTablesTest, ANameInsideABlockStartsABlockOfItsOwn) {
  // "inner" sits where the x row of "outer" belongs: outer is refused, inner loads.
  const std::string skins = "outer\n1,2,3,4,5,6\n" + SkinBlock("inner", kW, kH);
  EXPECT_EQ(LoadTables(skins, ""), -1);
  EXPECT_EQ(resources_.FindSkin("outer"), nullptr);
  EXPECT_NE(resources_.FindSkin("inner"), nullptr);
}

TEST_F(ResourceTablesTest, StylesTakeTypeFontSkinsAndExtras) {
  const std::string skins = BoxSkin("a", 2) + BoxSkin("b", 3) + BoxSkin("c", 4) + BoxSkin("d", 5);
  const std::string styles =
      "0,1,null,16,4,2,a,a,a,a\n"
      ",1,null,16,4,2,a,a,a,a\n"
      "frame,8,ＭＳ 明朝,18,7,2,a,b,c,d,24,closebutton,23,4,18,16\n"
      "closebutton,1,null,12,4,0,a,a,a,a\n";
  ASSERT_EQ(LoadTables(skins, styles), 0);
  EXPECT_EQ(resources_.GetStyleCount(), 2);  // the rows named "0" and "" are no styles
  const CUI_ControlStyle* frame = resources_.FindStyle("frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->type, kControlDialogBox);
  EXPECT_EQ(frame->resources, &resources_);
  EXPECT_EQ(frame->skins[0], resources_.FindSkin("a"));
  EXPECT_EQ(frame->skins[3], resources_.FindSkin("d"));
  EXPECT_EQ(frame->extras, (std::vector<std::string>{"24", "closebutton", "23", "4", "18", "16"}));
  const auto fonts = CallsNamed("CreateFontToHandle");
  ASSERT_EQ(fonts.size(), 3u);
  // First the default font, then the style's.
  EXPECT_EQ(fonts[0].args, (std::vector<int>{0, 16, 6, -1, -1, -1, 0, -1}));
  EXPECT_EQ(fonts[1].args, (std::vector<int>{1, 18, 7, 2, -1, -1, 0, -1}));
  EXPECT_EQ(fonts[1].text, "ＭＳ 明朝");
  EXPECT_EQ(Fake().fontSizes[frame->font], 18);
}

TEST_F(ResourceTablesTest, ContainersNeedTheirPartsAmongTheStyles) {
  const std::string skins = BoxSkin("good", 2);
  // The parts come after the containers that name them.
  const std::string parts =
      "hdr,6,null,14,6,2,good,good,good,good\n"
      "vs,3,null,12,4,0,good,good,good,good\n"
      "close,1,null,12,4,0,good,good,good,good\n";
  const std::string list = "list,7,null,14,4,2,good,good,good,good,";
  const std::string dialog = "dlg,8,null,16,7,2,good,good,good,good,";
  const struct {
    std::string row;
    const char* message;  // null: the row loads
  } cases[] = {
      {list + "hdr,vs,good,good,good,20,3,3,3,3", nullptr},
      {list + "nosuch,vs,good,good,good,20,3,3,3,3",
       "controls.csv(1): スタイル「list」の見出しのスタイル「nosuch」(11列目) は「controls」にありません"},
      {list + "vs,vs,good,good,good,20,3,3,3,3",
       "controls.csv(1): スタイル「list」の見出しのスタイル「vs」(11列目) の型は6でなければなりません (3です)"},
      {list + "hdr,close,good,good,good,20,3,3,3,3", "controls.csv(1): スタイル「list」のスクロールバーのスタイル"},
      {list + "hdr,vs,good,good,good,0,3,3,3,3",
       "controls.csv(1): スタイル「list」の行の高さ (16列目) が1以上の整数ではありません: \"0\""},
      {list + "hdr,vs,good,good,good,20,3,3,3", "controls.csv(1): スタイル「list」の下の余白 (20列目)"},
      {dialog + "24,close,23,4,18,16", nullptr},
      {dialog + "24,,23,4,18,16", "controls.csv(1): スタイル「dlg」の閉じるボタンのスタイル「」(12列目) は"},
      // A dialog as its own close button would make close buttons without end.
      {dialog + "24,dlg,23,4,18,16", "controls.csv(1): スタイル「dlg」の閉じるボタンのスタイル「dlg」(12列目) の型は1"},
      {dialog + "x,close,23,4,18,16", "controls.csv(1): スタイル「dlg」のタイトル帯の高さ (11列目)"},
      {dialog + "24,close,23,4,18", "controls.csv(1): スタイル「dlg」の閉じるボタンの高さ (16列目)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(LoadTables(skins, c.row + "\n" + parts), c.message ? -1 : 0);
    const std::string name = c.row.substr(0, c.row.find(','));
    if (!c.message) {
      EXPECT_TRUE(Fake().messages.empty());
      EXPECT_NE(resources_.FindStyle(name), nullptr);
      continue;
    }
    ASSERT_EQ(Fake().messages.size(), 1u);
    EXPECT_EQ(Fake().messages[0].rfind(c.message, 0), 0u) << Fake().messages[0];
    EXPECT_EQ(resources_.FindStyle(name), nullptr);
    EXPECT_EQ(resources_.GetStyleCount(), 3);
  }
}

TEST_F(ResourceTablesTest, TheGameDataLoadsWhole) {
  CZVCsvTable* skins = FindDataTable("graphbox");
  CZVCsvTable* styles = FindDataTable("controls");
  ASSERT_EQ(skins->Load(ZV_TEST_SOURCE_DIR "/../data/table/graphbox.csv"), 0);
  ASSERT_EQ(styles->Load(ZV_TEST_SOURCE_DIR "/../data/table/controls.csv"), 0);
  Fake().messages.clear();
  EXPECT_EQ(resources_.Load(ui_test::kSkinPicture), 0);
  EXPECT_TRUE(Fake().messages.empty()) << Fake().messages[0];
  EXPECT_EQ(resources_.GetSkinCount(), (skins->GetRowCount() + 1) / 6);
  EXPECT_EQ(resources_.GetStyleCount(), styles->GetRowCount());
  for (const char* name : {"button", "edit", "hscroll", "vscroll", "toggle", "label", "frame_asdialog", "listview"}) {
    const CUI_ControlStyle* style = resources_.FindStyle(name);
    ASSERT_NE(style, nullptr) << name;
    for (const CUI_Skin* skin : style->skins) EXPECT_NE(skin, nullptr) << name;
  }
  EXPECT_EQ(resources_.FindStyle("edit")->type, kControlEdit);
}

class FontCacheTest : public testing::Test {
 protected:
  void SetUp() override { ui_test::BindFake(); }
  CUI_FontCache cache_;
};

TEST_F(FontCacheTest, NullInAnyCaseIsTheLibrarysFaceAndOtherFacesPassAsTheyStand) {
  for (const char* face : {"null", "NULL", "Null", "", "nul", "nullx", "ＭＳ ゴシック"}) cache_.GetFont(face, 16, 4, 2);
  cache_.GetFont(nullptr, 16, 4, 2);  // counts as the empty face: already made
  const auto calls = CallsNamed("CreateFontToHandle");
  ASSERT_EQ(calls.size(), 7u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(calls[i].args[0], 0) << i;  // no face given
  std::vector<std::string> passed;
  for (int i = 3; i < 7; ++i) {
    EXPECT_EQ(calls[i].args[0], 1);
    passed.push_back(calls[i].text);
  }
  EXPECT_EQ(passed, (std::vector<std::string>{"", "nul", "nullx", "ＭＳ ゴシック"}));
}

TEST_F(FontCacheTest, OneHandleAKeyAndEveryPartOfTheKeyCounts) {
  const int font = cache_.GetFont("null", 16, 4, 2);
  EXPECT_EQ(cache_.GetFont("null", 16, 4, 2), font);
  EXPECT_NE(cache_.GetFont("NULL", 16, 4, 2), font);  // same face for the library, another key
  EXPECT_NE(cache_.GetFont("null", 17, 4, 2), font);
  EXPECT_NE(cache_.GetFont("null", 16, 5, 2), font);
  EXPECT_NE(cache_.GetFont("null", 16, 4, 3), font);
  EXPECT_EQ(cache_.GetCount(), 5);
  EXPECT_EQ(CallsNamed("CreateFontToHandle").size(), 5u);
}

TEST_F(FontCacheTest, AFontTheLibraryRefusesGivesTheDefaultAndIsAskedForAgain) {
  const int defaultFont = cache_.CreateDefaultFont();
  Fake().failingFaces = {"broken"};
  EXPECT_EQ(cache_.GetFont("broken", 16, 4, 2), defaultFont);
  EXPECT_EQ(cache_.GetFont("broken", 16, 4, 2), defaultFont);
  EXPECT_EQ(cache_.GetCount(), 0);
  EXPECT_EQ(CallsNamed("CreateFontToHandle").size(), 3u);
  Fake().failingFaces.clear();
  EXPECT_NE(cache_.GetFont("broken", 16, 4, 2), defaultFont);
}

TEST_F(FontCacheTest, ClearDeletesEveryFontAndTheDefault) {
  const int defaultFont = cache_.CreateDefaultFont();
  const int a = cache_.GetFont("null", 16, 4, 2), b = cache_.GetFont("null", 12, 4, 2);
  cache_.Clear();
  std::vector<int> deleted;
  for (const auto& call : CallsNamed("DeleteFontHandle")) deleted.push_back(call.args[0]);
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (std::vector<int>{defaultFont, a, b}));
  EXPECT_EQ(cache_.GetDefaultFont(), 0);
  EXPECT_EQ(cache_.GetCount(), 0);
}

}  // namespace
