#include "game/ui/toolkit/column_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/cursor_table.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/ui_recorder.h"

namespace {

using ui_test::CallsNamed;
using ui_test::Recorder;

// A header at (100, 50), 300 by 20, with columns "Name" (100 wide, from x 100) and
// "Size" (80 wide, from x 200); the trailing area runs from x 280, 120 wide. The corners
// of its skin are 4 wide, so a separator's zone is 4 pixels each side of its edge.
class ColumnButtonTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    cursors_.Load();
    manager_.Bind(&resources_, &owner_, &cursors_);
    manager_.ResetMouseState();
    MakeHeader();
  }
  void MakeHeader() {
    manager_.DestroyAll();
    ASSERT_GE(manager_.CreateControl("header", 5, 100, 50, 300, 20, nullptr), 0);
    header_ = dynamic_cast<CUI_ColumnButton*>(manager_.GetControlByID(5));
    ASSERT_NE(header_, nullptr);
    EXPECT_EQ(header_->AddColumn("Name", 100), 0);
    EXPECT_EQ(header_->AddColumn("Size", 80), 1);
  }
  // One pass of the mouse.
  void Mouse(int x, int y, int buttons) { manager_.DispatchMouse(x, y, buttons, 0); }
  std::vector<int> Widths() const {
    std::vector<int> widths;
    for (int i = 0; i < header_->GetColumnCount(); ++i) widths.push_back(header_->GetColumn(i).width);
    widths.push_back(header_->GetTrailingArea().width);
    return widths;
  }
  std::vector<std::string> Notes(const std::string& what) const {
    std::vector<std::string> found;
    for (const std::string& line : owner_.heard)
      if (line.rfind(what, 0) == 0) found.push_back(line);
    return found;
  }

  Recorder owner_;
  CUI_CursorTable cursors_;
  CUI_ControlManager manager_;
  CUI_ColumnButton* header_ = nullptr;
};

TEST_F(ColumnButtonTest, ColumnsTakeTheirRoomFromTheTrailingArea) {
  EXPECT_EQ(header_->GetColumn(0).x, 100);
  EXPECT_EQ(header_->GetColumn(1).x, 200);
  EXPECT_EQ(header_->GetColumn(1).y, 50);
  EXPECT_EQ(header_->GetColumn(1).height, 20);
  EXPECT_EQ(header_->GetTrailingArea().x, 280);
  EXPECT_EQ(Widths(), (std::vector<int>{100, 80, 120}));
  EXPECT_EQ(header_->GetColumnTextWidth(0), 92);
  EXPECT_EQ(header_->GetTitle(0).GetShownText(), "Name");
  EXPECT_EQ(header_->GetTitle(1).GetWidth(), 80);
}

TEST_F(ColumnButtonTest, HitTestFindsColumnsAndSeparatorZones) {
  const struct {
    int x, y, index;
    bool separator;
  } cases[] = {
      {104, 55, 0, false},  {195, 55, 0, false},                         // inside column 0, clear of its edges
      {103, 55, 0, true},   {96, 55, 0, true},                           // the header's own left edge
      {95, 55, -2, false},                                               // left of everything
      {196, 55, 1, true},   {203, 55, 1, true},                          // 4 pixels each side of x 200
      {204, 55, 1, false},  {275, 55, 1, false},                         //
      {276, 55, -1, true},  {283, 55, -1, true},                         // the last column's right edge
      {284, 55, -1, false}, {395, 55, -1, false},                        // the trailing area
      {396, 55, -2, false},                                              // its last 4 pixels are no zone
      {150, 50, 0, false},  {150, 69, 0, false},  {150, 70, -2, false},  // the bottom row is outside
  };
  for (const auto& c : cases) {
    const CUI_ColumnButton::Hit hit = header_->HitTestColumn(c.x, c.y);
    EXPECT_EQ(hit.index, c.index) << c.x << "," << c.y;
    EXPECT_EQ(hit.onSeparator, c.separator) << c.x << "," << c.y;
  }
}

TEST_F(ColumnButtonTest, ResizingKeepsEveryColumnAndTheTrailingAreaAtLeastTheCorners) {
  const struct {
    int delta, separator;
    std::vector<int> widths;
    const char* note;  // null: the owner hears nothing
  } cases[] = {
      {-30, 1, {70, 110, 120}, "resize 5 0 1"},
      {-1000, 1, {8, 172, 120}, "resize 5 0 1"},   // column 0 keeps L + R
      {1000, 1, {172, 8, 120}, "resize 5 0 1"},    // column 1 keeps L + R
      {1000, -1, {100, 192, 8}, "resize 5 1 -1"},  // the trailing area keeps L + R
      {-1000, -1, {100, 8, 192}, "resize 5 1 -1"},
      {50, 0, {100, 80, 120}, nullptr},  // the header's left edge does not move
      {50, 2, {100, 80, 120}, nullptr},  // no such separator
  };
  for (const auto& c : cases) {
    MakeHeader();
    owner_.heard.clear();
    header_->ResizeColumn(c.delta, c.separator);
    EXPECT_EQ(Widths(), c.widths) << c.delta << " at " << c.separator;
    const int total = header_->GetColumn(0).width + header_->GetColumn(1).width + header_->GetTrailingArea().width;
    EXPECT_EQ(total, 300);
    EXPECT_EQ(header_->GetColumn(1).x, 100 + header_->GetColumn(0).width);
    EXPECT_EQ(header_->GetTrailingArea().x, header_->GetColumn(1).x + header_->GetColumn(1).width);
    EXPECT_EQ(header_->GetTitle(1).GetWidth(), header_->GetColumn(1).width);
    if (c.note)
      EXPECT_EQ(owner_.heard, std::vector<std::string>{c.note});
    else
      EXPECT_TRUE(owner_.heard.empty());
  }
}

TEST_F(ColumnButtonTest, ADraggedSeparatorFollowsThePointerWithinItsLimitsAndShowsTheResizeCursor) {
  Mouse(150, 60, 0);
  EXPECT_EQ(cursors_.GetCurrent(), kCursorArrow);
  Mouse(199, 60, 0);  // over the separator at x 200
  EXPECT_EQ(cursors_.GetCurrent(), kCursorSizeWe);
  Mouse(100, 60, 0);  // over the header's left edge: no resize there
  EXPECT_EQ(cursors_.GetCurrent(), kCursorArrow);

  Mouse(199, 60, 0);
  Mouse(199, 60, 1);  // press on the separator
  EXPECT_TRUE(header_->IsDragging());
  Mouse(150, 60, 1);
  EXPECT_EQ(Widths(), (std::vector<int>{51, 129, 120}));
  Mouse(20, 300, 1);  // far off the header, beyond the limit
  EXPECT_EQ(Widths(), (std::vector<int>{8, 172, 120}));
  Mouse(209, 10, 1);  // back: the separator stands where the pointer is
  EXPECT_EQ(Widths(), (std::vector<int>{110, 70, 120}));
  EXPECT_EQ(Notes("click"), std::vector<std::string>{});
  Mouse(209, 10, 0);  // the release ends the drag off the header: no click
  EXPECT_FALSE(header_->IsDragging());
  EXPECT_EQ(cursors_.GetCurrent(), kCursorArrow);
  EXPECT_TRUE(Notes("click").empty());
  Mouse(150, 60, 0);
  EXPECT_EQ(Widths(), (std::vector<int>{110, 70, 120}));
}

TEST_F(ColumnButtonTest, DraggingTheLastSeparatorResizesTheLastColumn) {
  Mouse(280, 60, 0);
  Mouse(280, 60, 1);
  Mouse(330, 60, 1);
  EXPECT_EQ(Widths(), (std::vector<int>{100, 130, 70}));
  Mouse(500, 60, 1);
  EXPECT_EQ(Widths(), (std::vector<int>{100, 192, 8}));
  Mouse(500, 60, 0);
  EXPECT_EQ(Notes("resize").back(), "resize 5 1 -1");
}

TEST_F(ColumnButtonTest, AReleaseOnAColumnOrTheTrailingAreaIsAClickButNotOnASeparator) {
  const struct {
    int x;
    const char* click;
  } cases[] = {{150, "click 5 0"}, {240, "click 5 1"}, {300, "click 5 -1"}, {201, nullptr}};
  for (const auto& c : cases) {
    owner_.heard.clear();
    Mouse(c.x, 60, 0);
    Mouse(c.x, 60, 1);
    Mouse(c.x, 60, 0);
    if (c.click)
      EXPECT_EQ(Notes("click"), std::vector<std::string>{c.click}) << c.x;
    else
      EXPECT_TRUE(Notes("click").empty()) << c.x;
  }
}

TEST_F(ColumnButtonTest, DrawingShowsCentredTitlesWhileEnabledAndPlainBoxesWhileDisabled) {
  ui_test::ClearCalls();
  Mouse(150, 60, 1);  // column 0 pressed this frame
  header_->Draw();
  std::vector<ui_test::Call> texts = CallsNamed("DrawTextWithFont");
  ASSERT_EQ(texts.size(), 2u);
  // "Name" is 32 wide in its column of 100; the client area (margins 4) is 12 high and a
  // line 16, so the text sits 2 pixels above it.
  EXPECT_EQ(texts[0].text, "Name");
  EXPECT_EQ(texts[0].args[0], 100 + (100 - 32) / 2);
  EXPECT_EQ(texts[0].args[1], 54 - 2);
  EXPECT_EQ(texts[1].args[0], 200 + (80 - 32) / 2);
  // Column 0 drawn in the pressed skin ("p", row 200 of the picture), column 1 normal.
  std::vector<ui_test::Call> parts = CallsNamed("DrawImagePart");
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts.front().args[3], 200);
  ui_test::ClearCalls();
  header_->Draw();  // the lit state lasts one frame
  EXPECT_EQ(CallsNamed("DrawImagePart").front().args[3], 1000);

  header_->SetEnabled(false);
  ui_test::ClearCalls();
  header_->Draw();
  EXPECT_TRUE(CallsNamed("DrawTextWithFont").empty());
  for (const ui_test::Call& call : CallsNamed("DrawImagePart")) EXPECT_EQ(call.args[3], 300);  // skin "d"
}

TEST_F(ColumnButtonTest, MovingTheHeaderMovesItsColumns) {
  header_->SetRect(130, 40, 300, 20);
  EXPECT_EQ(header_->GetColumn(0).x, 130);
  EXPECT_EQ(header_->GetColumn(1).x, 230);
  EXPECT_EQ(header_->GetColumn(1).y, 40);
  EXPECT_EQ(header_->GetTrailingArea().x, 310);
  EXPECT_EQ(header_->HitTestColumn(229, 45).index, 1);
  EXPECT_TRUE(header_->HitTestColumn(229, 45).onSeparator);
}

}  // namespace
