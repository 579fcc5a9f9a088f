#include "game/ui/toolkit/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/ui_recorder.h"

namespace {

using ui_test::CallsNamed;
using ui_test::Recorder;

// A list at (10, 10), 200 by 130, insets 3 and rows 20 high: the header runs along the
// top at (13, 13), the scroll bar (16 wide) down the right from y 33, and the row area
// shows five rows from y 33 to 137, x 13 to 191.
class ListViewTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    manager_.Bind(&resources_, &owner_, nullptr);
    manager_.ResetMouseState();
    ASSERT_GE(manager_.CreateControl("list", 7, 10, 10, 200, 130, nullptr), 0);
    list_ = dynamic_cast<CUI_ListView*>(manager_.GetControlByID(7));
    ASSERT_NE(list_, nullptr);
    ASSERT_NE(list_->GetHeader(), nullptr);
    ASSERT_NE(list_->GetScrollBar(), nullptr);
  }
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) list_->AddRow(100 + i, ("row" + std::to_string(i)).c_str());
  }
  // Presses and releases the left button at the point.
  void Click(int x, int y) {
    manager_.DispatchMouse(x, y, 0, 0);
    manager_.DispatchMouse(x, y, 1, 0);
    manager_.DispatchMouse(x, y, 0, 0);
  }
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (int i = 0; i < list_->GetRowCount(); ++i) keys.push_back(list_->GetRowAt(i).key);
    return keys;
  }

  Recorder owner_;
  CUI_ControlManager manager_;
  CUI_ListView* list_ = nullptr;
};

TEST_F(ListViewTest, HeaderAndScrollBarAreLaidOutFromTheStyle) {
  const CUI_ColumnButton* header = list_->GetHeader();
  EXPECT_EQ(header->GetID(), CUI_ListView::kHeaderId);
  EXPECT_EQ(header->GetX(), 13);
  EXPECT_EQ(header->GetY(), 13);
  EXPECT_EQ(header->GetWidth(), 194);
  EXPECT_EQ(header->GetHeight(), 20);
  EXPECT_EQ(header->GetMarginTop(), 0);
  EXPECT_EQ(header->GetMarginBottom(), 0);
  EXPECT_EQ(header->GetMarginLeft(), 4);
  const CUI_ScrollBar* bar = list_->GetScrollBar();
  EXPECT_EQ(bar->GetID(), CUI_ListView::kScrollBarId);
  EXPECT_EQ(bar->GetX(), 10 + 200 - 3 - 16);
  EXPECT_EQ(bar->GetY(), 33);
  EXPECT_EQ(bar->GetHeight(), 130 - 6 - 20);
  EXPECT_EQ(list_->GetRowAreaHeight(), 104);
  EXPECT_EQ(list_->GetRowWidth(), 178);
  EXPECT_TRUE(list_->IsInRowArea(13, 33));
  EXPECT_FALSE(list_->IsInRowArea(12, 33));
  EXPECT_FALSE(list_->IsInRowArea(191, 33));  // the scroll bar
  EXPECT_FALSE(list_->IsInRowArea(50, 32));   // the header
  EXPECT_FALSE(list_->IsInRowArea(50, 137));  // the bottom inset
}

TEST_F(ListViewTest, CellsAreFittedToTheirColumnsAndAddingARowScrollsToTheTop) {
  list_->AddColumn("Name", 60);
  list_->AddColumn("Size", 50);
  AddRows(8);
  // Five rows show: the bar ranges over 8 rows with a page of 5 and a page step of 4.
  CUI_ScrollBar* bar = list_->GetScrollBar();
  EXPECT_EQ(bar->GetMax(), 8);
  EXPECT_EQ(bar->GetPage(), 5);
  EXPECT_EQ(bar->GetPageStep(), 4);
  bar->SetPos(3);
  EXPECT_EQ(bar->GetPos(), 3);
  list_->AddRow(200, "a rather long name");
  EXPECT_EQ(bar->GetPos(), 0);
  const CUI_ListRow* row = list_->GetRow(200);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->cells.size(), 2u);
  EXPECT_EQ(row->cells[0].GetWidth(), 52);  // the column's 60 less the header's corners
  EXPECT_EQ(row->cells[0].GetShownText(), "a rat.");
  EXPECT_EQ(row->cells[1].GetFullText(), "");
  EXPECT_EQ(list_->SetCellText(200, 1, "12"), 0);
  EXPECT_EQ(row->cells[1].GetShownText(), "12");
  EXPECT_EQ(list_->SetCellText(999, 1, "x"), -1);
  EXPECT_EQ(list_->SetCellText(200, 2, "x"), -1);
  EXPECT_EQ(list_->FindRow(107), 7);
  EXPECT_EQ(list_->FindRow(999), -1);
}

TEST_F(ListViewTest, APressSelectsTheRowUnderItAndBelowTheLastRowNothing) {
  list_->AddColumn("Name", 60);
  AddRows(8);
  Click(50, 33 + 2 * 20 + 5);
  EXPECT_EQ(list_->GetSelected(), 2);
  EXPECT_EQ(owner_.heard.back(), "up 7");
  EXPECT_NE(std::find(owner_.heard.begin(), owner_.heard.end(), "select 7 102"), owner_.heard.end());
  list_->GetScrollBar()->SetPos(3);
  Click(50, 34);  // the first row shown is row 3
  EXPECT_EQ(list_->GetSelectedKey(), 103);
  // A second press within the double-click time says so.
  manager_.DispatchMouse(50, 34, 1, 0);
  EXPECT_EQ(owner_.heard[owner_.heard.size() - 2], "select 7 103 double");
  manager_.DispatchMouse(50, 34, 0, 0);

  list_->Clear();
  EXPECT_EQ(list_->GetSelected(), -1);
  AddRows(2);
  owner_.heard.clear();
  ui_test::Fake().now += 10000;
  Click(50, 33 + 3 * 20 + 1);  // below the last row
  EXPECT_EQ(list_->GetSelectedKey(), -1);
  EXPECT_EQ(owner_.heard[0], "select 7 -1");
  owner_.heard.clear();
  Click(50, 20);  // on the header: no selection
  for (const std::string& line : owner_.heard) EXPECT_EQ(line.rfind("select", 0), std::string::npos) << line;
}

TEST_F(ListViewTest, ARowIsChosenAndScrolledToByItsPositionWithinTheRows) {
  list_->AddColumn("Name", 60);
  AddRows(8);
  owner_.heard.clear();
  EXPECT_EQ(list_->SelectRow(6), 0);
  EXPECT_EQ(list_->GetSelectedKey(), 106);
  // Choosing is not a press: the owner hears of no selection.
  for (const std::string& line : owner_.heard) EXPECT_EQ(line.rfind("select", 0), std::string::npos) << line;
  EXPECT_EQ(list_->SelectRow(8), -1);
  EXPECT_EQ(list_->SelectRow(-2), -1);
  EXPECT_EQ(list_->GetSelectedKey(), 106);
  EXPECT_EQ(list_->SelectRow(-1), 0);
  EXPECT_EQ(list_->GetSelectedKey(), -1);
  // Eight rows, five in view: the first row shown is at most the fourth.
  struct Case {
    int asked, shown;
  };
  for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{-4, 0}}) {
    EXPECT_EQ(list_->ScrollToRow(c.asked), 0);
    EXPECT_EQ(list_->GetFirstShownRow(), c.shown) << c.asked;
    EXPECT_EQ(list_->GetScrollBar()->GetPos(), c.shown) << c.asked;
  }
}

TEST_F(ListViewTest, SortingOrdersByValueThenTextAndKeepsTheSelectedPosition) {
  list_->AddColumn("Name", 60);
  AddRows(5);
  const int values[] = {40, 10, 30, 10, 20};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list_->SetRowSortValue(100 + i, values[i]), 0);
  list_->GetRow(101)->sortText = "b";
  list_->GetRow(103)->sortText = "a";
  EXPECT_EQ(list_->SetRowSortValue(999, 1), -1);
  Click(50, 33 + 5);
  ASSERT_EQ(list_->GetSelectedKey(), 100);
  list_->SortRows();
  EXPECT_EQ(Keys(), (std::vector<int>{103, 101, 104, 102, 100}));
  // The selection stays at position 0, which now holds another row.
  EXPECT_EQ(list_->GetSelected(), 0);
  EXPECT_EQ(list_->GetSelectedKey(), 103);
  list_->SetRowSortValue(103, 50);  // it sorts last now
  list_->SortRows();
  EXPECT_EQ(Keys(), (std::vector<int>{101, 104, 102, 100, 103}));
  EXPECT_EQ(list_->GetSelectedKey(), 101);
}

TEST_F(ListViewTest, AClickOnTheHeaderTellsTheOwnerTheColumn) {
  list_->AddColumn("Name", 60);
  list_->AddColumn("Size", 50);
  Click(13 + 80, 20);  // inside column 1 (x 73 to 123)
  EXPECT_NE(std::find(owner_.heard.begin(), owner_.heard.end(), "columnclick 7 1"), owner_.heard.end());
  owner_.heard.clear();
  Click(13 + 150, 20);  // the trailing area
  EXPECT_NE(std::find(owner_.heard.begin(), owner_.heard.end(), "columnclick 7 -1"), owner_.heard.end());
}

TEST_F(ListViewTest, ResizingAColumnRefitsItsCellsAndSkipsRowsWithoutThem) {
  list_->AddColumn("Name", 60);
  list_->AddRow(1, "early");  // added before the second column: one cell only
  list_->AddColumn("Size", 60);
  list_->AddRow(2, "a long long name");
  list_->SetCellText(2, 1, "123456789");
  CUI_ColumnButton* header = list_->GetHeader();
  header->ResizeColumn(40, 1);  // column 0 grows to 100, column 1 shrinks to 20
  EXPECT_EQ(list_->GetRow(1)->cells.size(), 1u);
  EXPECT_EQ(list_->GetRow(1)->cells[0].GetWidth(), 92);
  EXPECT_EQ(list_->GetRow(2)->cells[0].GetWidth(), 92);
  EXPECT_EQ(list_->GetRow(2)->cells[1].GetWidth(), 12);
  EXPECT_EQ(list_->GetRow(2)->cells[1].GetShownText(), ".");
  header->ResizeColumn(30, CUI_ColumnButton::kLastSeparator);
  EXPECT_EQ(list_->GetRow(2)->cells[1].GetWidth(), 42);
}

TEST_F(ListViewTest, OneWheelNotchOverTheScrollBarMovesTwoRows) {
  list_->AddColumn("Name", 60);
  AddRows(12);
  manager_.DispatchMouse(195, 80, 0, -1);  // over the bar
  EXPECT_EQ(list_->GetScrollBar()->GetPos(), 2);
  manager_.DispatchMouse(50, 80, 0, -1);  // over the rows
  EXPECT_EQ(list_->GetScrollBar()->GetPos(), 3);
  manager_.DispatchMouse(50, 80, 0, 5);
  EXPECT_EQ(list_->GetScrollBar()->GetPos(), 0);
}

TEST_F(ListViewTest, RowsDrawInTheirSkinsWithTheSelectedOneMarked) {
  list_->AddColumn("Name", 60);
  list_->AddColumn("Size", 60);
  list_->AddRow(1, "one");
  list_->AddRow(2, "two");
  list_->AddRow(3, "three");
  list_->SetCellText(3, 1, "33");
  Click(50, 33 + 2 * 20 + 1);
  ui_test::ClearCalls();
  list_->Draw();
  // The first piece of each row's box tells its skin by the picture row it comes from:
  // even rows "h" (100), odd rows "n" (0), the selected row "p" (200).
  const int expected[] = {100, 0, 200};
  for (int row = 0; row < 3; ++row) {
    bool found = false;
    for (const ui_test::Call& call : CallsNamed("DrawImagePart")) {
      if (call.args[0] != 13 || call.args[1] != 33 + row * 20) continue;
      EXPECT_EQ(call.args[3], expected[row]) << "row " << row;
      found = true;
      break;
    }
    EXPECT_TRUE(found) << "row " << row;
  }
  std::vector<std::string> cells;
  for (const ui_test::Call& call : CallsNamed("DrawTextWithFont"))
    if (!call.text.empty() && call.args[1] >= 33) cells.push_back(call.text + "@" + std::to_string(call.args[0]));
  // Centred in 52 pixels from the column's x + 4: "one" and "two" are 24 wide.
  EXPECT_EQ(cells, (std::vector<std::string>{"one@31", "two@31", "three@23", "33@95"}));
}

TEST_F(ListViewTest, MovingTheListMovesItsHeaderAndScrollBar) {
  list_->AddColumn("Name", 60);
  list_->SetRect(40, 60, 200, 130);
  EXPECT_EQ(list_->GetHeader()->GetX(), 43);
  EXPECT_EQ(list_->GetHeader()->GetY(), 63);
  EXPECT_EQ(list_->GetHeader()->GetColumn(0).x, 43);
  EXPECT_EQ(list_->GetScrollBar()->GetX(), 40 + 200 - 3 - 16);
  EXPECT_EQ(list_->GetScrollBar()->GetY(), 83);
  EXPECT_EQ(list_->GetRowWidth(), 178);
  EXPECT_TRUE(list_->IsInRowArea(43, 83));
}

}  // namespace
