// The "dialogs" and "controlgroup" tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/ui_recorder.h"

namespace {

using ui_test::Fake;
using ui_test::SetTable;

// Two layouts: "first" (draggable, visible) with a button and a label, and "second"
// (kept at the dialog's coordinates, hidden) with one button.
const char kGoodLayouts[] =
    "first,40,50,300,200,First,3\n"
    "10,button,12,32,80,24,1,OK\n"
    "11,label,12,64,200,20,0,text\n"
    "second,-1,-1,200,100,Second,0\n"
    "20,button,8,30,80,24,1\n";

std::string Lines(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += message + "\n";
  return text;
}

class LayoutTablesTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    top_.Bind(&resources_, &frame_, nullptr);
    top_.ResetMouseState();
  }
  void TearDown() override {
    SetTable("dialogs", "");
    SetTable("controlgroup", "");
    ToolkitTest::TearDown();
  }
  int LoadLayouts(const std::string& text) {
    SetTable("dialogs", text);
    Fake().messages.clear();
    return layouts_.Load(resources_);
  }

  ui_test::Recorder frame_;
  CUI_ControlManager top_;
  CUI_DialogLayoutTable layouts_;
};

TEST_F(LayoutTablesTest, LayoutsAreReadWithTheirChildren) {
  ASSERT_EQ(LoadLayouts(kGoodLayouts), 0);
  EXPECT_TRUE(Fake().messages.empty());
  ASSERT_EQ(layouts_.GetCount(), 2);
  const CUI_DialogLayout* first = layouts_.Find("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 40);
  EXPECT_EQ(first->width, 300);
  EXPECT_EQ(first->title, "First");
  EXPECT_EQ(first->flags, 3);
  ASSERT_EQ(first->items.size(), 2u);
  EXPECT_EQ(first->items[1].id, 11);
  EXPECT_EQ(first->items[1].style, "label");
  EXPECT_EQ(first->items[1].y, 64);
  EXPECT_EQ(first->items[1].text, "text");
  const CUI_DialogLayout* second = layouts_.Find("second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->x, -1);
  EXPECT_EQ(second->items[0].text, "");  // the text column may be left out
  EXPECT_EQ(layouts_.Find("third"), nullptr);
}

// A control's id is written in digits alone, as every table writes ids. One written with a
// sign, a blank or a point is the id of a control written wrongly, not the name of a
// layout or a group (which took the controls after it from their own, or lost them with a
// message about something else): the table is refused naming the row and the column. So
// is a control row whose id is empty, and one that belongs to no layout or group.
TEST_F(LayoutTablesTest, AControlIdNotInDigitsAloneIsRefusedNamingItsColumn) {
  const struct {
    const char* row;  // in place of the row of "11", the second child of "first"
    const char* message;
  } layoutCases[] = {
      {"-1,label,12,64,200,20,0,text",
       "dialogs.csv(3): レイアウト「first」の子 (id -1)の1列目 \"-1\" が数字だけで書かれていません"},
      {" 11,label,12,64,200,20,0,text", "dialogs.csv(3): レイアウト「first」の子 (id  11)の1列目 \" 11\" が数字だけで"},
      {"+11,label,12,64,200,20,0,text", "dialogs.csv(3): レイアウト「first」の子 (id +11)の1列目 \"+11\" が数字だけで"},
      {"11 ,label,12,64,200,20,0,text", "dialogs.csv(3): レイアウト「first」の子 (id 11 )の1列目 \"11 \" が数字だけで"},
      {"2.5,label,12,64,200,20,0,text", "dialogs.csv(3): レイアウト「first」の子 (id 2.5)の1列目 \"2.5\" が数字だけで"},
      {",label,12,64,200,20,0,text", "dialogs.csv(3): レイアウト「first」の子 (id )の1列目 \"\" が数字だけで"},
  };
  ASSERT_EQ(LoadLayouts(kGoodLayouts), 0);
  const std::string good = kGoodLayouts;
  const size_t second = good.find("11,label"), end = good.find('\n', second);
  for (const auto& c : layoutCases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(LoadLayouts(good.substr(0, second) + c.row + good.substr(end)), -1);
    ASSERT_EQ(Fake().messages.size(), 1u) << Lines(Fake().messages);
    EXPECT_EQ(Fake().messages[0].rfind(c.message, 0), 0u) << Fake().messages[0];
    // Nothing of the refused table was taken, no layout named by the id among it.
    EXPECT_EQ(layouts_.GetCount(), 2);
    EXPECT_EQ(layouts_.Find("first")->items.size(), 2u);
  }
  EXPECT_EQ(LoadLayouts("10,button,12,32,80,24,1,OK\n" + good), -1);
  ASSERT_EQ(Fake().messages.size(), 1u);
  EXPECT_EQ(Fake().messages[0].rfind("dialogs.csv(1): コントロール (id 10) はどのレイアウトにも属しません", 0), 0u)
      << Fake().messages[0];

  const struct {
    const char* row;  // in place of the row of 1101, the second control of "screen"
    const char* message;
  } groupCases[] = {
      {" 1101,label,8,724,700,20,2,guide",
       "controlgroup.csv(3): グループ「screen」のコントロール (id  1101)の1列目 \" 1101\" が数字だけで"},
      {"+1101,label,8,724,700,20,2,guide",
       "controlgroup.csv(3): グループ「screen」のコントロール (id +1101)の1列目 \"+1101\" が数字だけで"},
      {"-1,label,8,724,700,20,2,guide",
       "controlgroup.csv(3): グループ「screen」のコントロール (id -1)の1列目 \"-1\" が数字だけで"},
      {",label,8,724,700,20,2,guide", "controlgroup.csv(3): グループ「screen」のコントロール (id )の1列目 \"\""},
  };
  for (const auto& c : groupCases) {
    SCOPED_TRACE(c.row);
    SetTable("controlgroup", std::string("screen\n1,label,0,0,1024,768,0,surface\n") + c.row +
                                 "\n1102,label,8,748,700,20,2\n\ntitle\n1301,button,112,600,800,40,1,start\n");
    Fake().messages.clear();
    top_.DestroyAll();
    EXPECT_EQ(top_.CreateControlGroups(), -1);
    ASSERT_EQ(Fake().messages.size(), 1u) << Lines(Fake().messages);
    EXPECT_EQ(Fake().messages[0].rfind(c.message, 0), 0u) << Fake().messages[0];
    // The controls around it are their groups' own, as they were.
    ASSERT_NE(top_.GetControlByID(1102), nullptr);
    EXPECT_EQ(top_.GetControlByID(1102)->GetCreateText(), "screen");
    ASSERT_NE(top_.GetControlByID(1301), nullptr);
    EXPECT_EQ(top_.GetControlByID(1301)->GetCreateText(), "title");
  }
}

TEST_F(LayoutTablesTest, AFaultyLayoutRefusesTheTableWithItsRowAndIdNamed) {
  ASSERT_EQ(LoadLayouts(kGoodLayouts), 0);
  const struct {
    const char* row;  // added as row 6 of the table, a child of "second"
    const char* message;
  } cases[] = {
      {"21,nosuchstyle,8,60,80,24,1", "dialogs.csv(6): レイアウト「second」の子 (id 21)のスタイル「nosuchstyle」は"},
      {"20,label,8,60,80,24,1",
       "dialogs.csv(6): レイアウト「second」の子 (id 20)の id はこのレイアウトの別の子と同じです"},
      {"21,label,150,60,80,24,1",
       "dialogs.csv(6): レイアウト「second」の子 (id 21)の矩形 (150, 60, 80 x 24) がダイアログ"},
      {"21,label,8,80,80,24,1", "dialogs.csv(6): レイアウト「second」の子 (id 21)の矩形"},
      {"21,label,-4,60,80,24,1", "dialogs.csv(6): レイアウト「second」の子 (id 21)の矩形"},
      {"21,label,8,60,80,,1", "dialogs.csv(6): レイアウト「second」の子 (id 21)の6列目が空です"},
      {"21,label,8,60,80,24", "dialogs.csv(6): レイアウト「second」の子 (id 21)の行の列が足りません"},
      {"21,label,8,sixty,80,24,1", "dialogs.csv(6): レイアウト「second」の子 (id 21)のy (4列目) が整数ではありません"},
      {"2.5,label,8,60,80,24,1", "dialogs.csv(6): レイアウト「second」の子 (id 2.5)の1列目 \"2.5\" が数字だけで"},
      {"third,0,0,,100,Third,1", "dialogs.csv(6): レイアウト「third」の幅 (4列目) が整数ではありません"},
      {"third,0,0,100", "dialogs.csv(6): レイアウト「third」の行の列が足りません"},
      // A second layout of a name would leave one of the two unused.
      {"first,0,0,100,10,Again,1", "dialogs.csv(6): レイアウト「first」は 1 行目にもあります"},
      {"third,0,0,100,0,Third,1", "dialogs.csv(6): レイアウト「third」の大きさ 100 x 0 は1から16384の範囲に"},
      {"third,0,0,16385,10,Third,1", "dialogs.csv(6): レイアウト「third」の大きさ 16385 x 10 は"},
      {"third,20000,0,100,10,Third,1", "dialogs.csv(6): レイアウト「third」の位置 (20000, 0) が16384を超えています"},
      // Flags beyond visible and draggable, an alignment beyond right.
      {"third,0,0,100,10,Third,4", "dialogs.csv(6): レイアウト「third」の7列目 \"4\" は 0 から 3 の整数ではありません"},
      {"third,0,0,100,10,Third,99999999999", "dialogs.csv(6): レイアウト「third」の7列目 \"99999999999\" は 0 から 3"},
      {"21,label,8,60,80,24,3",
       "dialogs.csv(6): レイアウト「second」の子 (id 21)の7列目 \"3\" は -1 から 2 の整数ではありません"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadLayouts(std::string(kGoodLayouts) + c.row + "\n"), -1) << c.row;
    ASSERT_FALSE(Fake().messages.empty()) << c.row;
    EXPECT_EQ(Fake().messages[0].rfind(c.message, 0), 0u) << Fake().messages[0];
    // Nothing of the refused table was taken: the layouts loaded before are all there.
    EXPECT_EQ(layouts_.GetCount(), 2) << c.row;
    ASSERT_NE(layouts_.Find("second"), nullptr);
    EXPECT_EQ(layouts_.Find("second")->items.size(), 1u) << c.row;
  }
}

TEST_F(LayoutTablesTest, EveryFaultOfARefusedTableIsReported) {
  EXPECT_EQ(LoadLayouts("one,0,0,100,100,One,1\n"
                        "1,nosuchstyle,0,0,10,10,0\n"
                        "2,label,95,0,10,10,0\n"
                        "two,0,0,100,100,Two,1\n"
                        "1,label,0,0,10,10,0\n"
                        "1,label,0,20,10,10,0\n"),
            -1);
  EXPECT_EQ(Fake().messages.size(), 3u);
  EXPECT_EQ(layouts_.GetCount(), 0);
}

TEST_F(LayoutTablesTest, GroupsSeparatedByAnEmptyRowAreAllCreated) {
  SetTable("controlgroup",
           "screen\n"
           "1,label,0,0,1024,768,0,surface\n"
           "1101,label,8,724,700,20,2,guide\n"
           ",\n"
           "title\n"
           "1301,button,112,600,800,40,1,start\n");
  EXPECT_EQ(top_.CreateControlGroups(), 0);
  ASSERT_EQ(top_.GetControlCount(), 3);
  CUI_Control* guide = top_.GetControlByID(1101);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->GetCreateText(), "screen");
  EXPECT_EQ(guide->GetText(), "guide");
  EXPECT_EQ(guide->GetHAlign(), 2);
  EXPECT_EQ(guide->GetY(), 724);
  CUI_Control* start = top_.GetControlByID(1301);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->GetCreateText(), "title");
  EXPECT_EQ(start->GetType(), 1);
}

TEST_F(LayoutTablesTest, AGroupRightAfterAControlRowIsLostAndSaidSo) {
  SetTable("controlgroup",
           "screen\n"
           "1,label,0,0,1024,768,0\n"
           "title\n"
           "1301,button,112,600,800,40,1,start\n"
           "\n"
           "more\n"
           "1401,nosuchstyle,0,0,10,10,0\n"
           "1402,label,0,0,ten,10,0\n"
           "1403,label,0,0,10,10,0\n"
           "1404,label,0,0,10,99999,0\n"
           "1405,label,0,0,10,10,-2\n");
  Fake().messages.clear();
  EXPECT_EQ(top_.CreateControlGroups(), -1);
  EXPECT_NE(top_.GetControlByID(1), nullptr);
  EXPECT_EQ(top_.GetControlByID(1301), nullptr);
  EXPECT_EQ(top_.GetControlByID(1401), nullptr);
  EXPECT_EQ(top_.GetControlByID(1402), nullptr);
  EXPECT_NE(top_.GetControlByID(1403), nullptr);
  EXPECT_EQ(top_.GetControlByID(1404), nullptr);
  EXPECT_EQ(top_.GetControlByID(1405), nullptr);
  ASSERT_EQ(Fake().messages.size(), 5u);
  EXPECT_EQ(Fake().messages[0].rfind("controlgroup.csv(3): グループ「title」は", 0), 0u) << Fake().messages[0];
  EXPECT_EQ(Fake().messages[1].rfind("controlgroup.csv(7): グループ「more」のコントロール (id 1401)のスタイル", 0), 0u)
      << Fake().messages[1];
  EXPECT_EQ(Fake().messages[2].rfind("controlgroup.csv(8): グループ「more」のコントロール (id 1402)の5列目", 0), 0u)
      << Fake().messages[2];
  EXPECT_EQ(
      Fake().messages[3],
      "controlgroup.csv(10): グループ「more」のコントロール (id 1404)の6列目 99999 が0から16384の範囲にありません");
  EXPECT_EQ(
      Fake().messages[4],
      "controlgroup.csv(11): グループ「more」のコントロール (id 1405)の7列目 \"-2\" は -1 から 2 の整数ではありません");
}

TEST_F(LayoutTablesTest, EmptyLinesAmongALayoutsChildrenKeepTheRowsAfterThem) {
  // kGoodLayouts with empty lines (one of commas only) after each header and between
  // children, and two at the end: the same two layouts, every child kept.
  ASSERT_EQ(LoadLayouts("first,40,50,300,200,First,3\n"
                        "\n"
                        "10,button,12,32,80,24,1,OK\n"
                        ",,,\n"
                        "11,label,12,64,200,20,0,text\n"
                        "second,-1,-1,200,100,Second,0\n"
                        "\n"
                        "20,button,8,30,80,24,1\n"
                        "\n"
                        "\n"),
            0);
  EXPECT_TRUE(Fake().messages.empty());
  ASSERT_EQ(layouts_.GetCount(), 2);
  const CUI_DialogLayout* first = layouts_.Find("first");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->items.size(), 2u);
  EXPECT_EQ(first->items[0].id, 10);
  EXPECT_EQ(first->items[1].id, 11);
  EXPECT_EQ(first->items[1].text, "text");
  const CUI_DialogLayout* second = layouts_.Find("second");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->items.size(), 1u);
  EXPECT_EQ(second->items[0].id, 20);
}

TEST_F(LayoutTablesTest, AControlRowAfterAnEmptyLineInAGroupIsNotLostWithoutAWord) {
  // The empty row ends "screen"; 1102 and 1103 then belong to no group. "title" after
  // its own separator is still made.
  SetTable("controlgroup",
           "screen\n"
           "1101,label,8,724,700,20,2,guide\n"
           "\n"
           "1102,label,8,748,700,20,2,more\n"
           "1103,label,8,772,700,20,2,last\n"
           "\n"
           "title\n"
           "1301,button,112,600,800,40,1,start\n");
  Fake().messages.clear();
  EXPECT_EQ(top_.CreateControlGroups(), -1);
  EXPECT_NE(top_.GetControlByID(1101), nullptr);
  EXPECT_EQ(top_.GetControlByID(1102), nullptr);
  EXPECT_EQ(top_.GetControlByID(1103), nullptr);
  EXPECT_NE(top_.GetControlByID(1301), nullptr);
  ASSERT_EQ(Fake().messages.size(), 2u);
  EXPECT_EQ(Fake().messages[0].rfind("controlgroup.csv(4): コントロール (id 1102) はどのグループにも属さない", 0), 0u)
      << Fake().messages[0];
  EXPECT_EQ(Fake().messages[1].rfind("controlgroup.csv(5): コントロール (id 1103)", 0), 0u) << Fake().messages[1];
}

TEST_F(LayoutTablesTest, ADialogInAGroupTakesTheLayoutItsTextNames) {
  ASSERT_EQ(LoadLayouts(kGoodLayouts), 0);
  SetTable("controlgroup",
           "tools\n"
           "3000,dialog,0,0,0,0,0,first\n"
           "3100,dialog,5,6,50,60,0,nosuchlayout\n");
  top_.SetLayoutTable(&layouts_);
  EXPECT_EQ(top_.CreateControlGroups(), 0);
  auto* tools = dynamic_cast<CUI_DialogBox*>(top_.GetControlByID(3000));
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetX(), 40);
  EXPECT_EQ(tools->GetTitle().GetFullText(), "First");
  EXPECT_NE(tools->GetChildByID(10), nullptr);
  auto* empty = dynamic_cast<CUI_DialogBox*>(top_.GetControlByID(3100));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetX(), 5);
  EXPECT_EQ(empty->GetInnerManager().GetControlCount(), 1);  // the close button alone

  // Without a layout table a dialog stays an empty box.
  CUI_ControlManager other;
  other.Bind(&resources_, &frame_, nullptr);
  EXPECT_EQ(other.CreateControlGroups(), 0);
  EXPECT_EQ(dynamic_cast<CUI_DialogBox*>(other.GetControlByID(3000))->GetTitle().GetFullText(), "");
}

}  // namespace
