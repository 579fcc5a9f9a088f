// Clicks as the frame reads them: the buttons' state once a frame, and the presses and
// releases the window heard in between, so that a click or a double click that falls
// wholly between two frames still counts, once, and a held button stays one press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/map/minimap_dialog.h"
#include "game/ui/tools/state.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;

class FrameClicksTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartGame(MakeMap(100, 80, kPlain, {{50, 40, 1, 100, "first"}}));
    Wait();
    windows_->log.clear();
  }
  // The centre of a button of a tool window.
  void ButtonPoint(int dialog, int id, int* x, int* y) {
    CUI_Control* button = frame_->FindDialog(dialog)->GetChildByID(id);
    ASSERT_NE(button, nullptr);
    *x = button->GetX() + button->GetWidth() / 2;
    *y = button->GetY() + button->GetHeight() / 2;
  }
  // One frame at (x, y) for which the window heard presses and releases of the left
  // button before the frame and more while the frame read the buttons (the library pumps
  // the window's messages before it reads them); the button is up after the read.
  void FrameHearingInRead(int x, int y, int pressesBefore, int releasesBefore, int releasesInRead) {
    Mouse().x = x;
    Mouse().y = y;
    Mouse().presses[0] += pressesBefore;
    Mouse().releases[0] += releasesBefore;
    Mouse().buttons = pressesBefore > releasesBefore ? 1 : 0;
    Mouse().releasesInRead[0] = releasesInRead;
    Mouse().buttonsAfterRead = 0;
    frame_->UpdateFrame();
    Fake().now += 16;
  }
};

TEST_F(FrameClicksTest, AClickBetweenTwoFramesPressesAButtonOnce) {
  int x = 0, y = 0;
  ButtonPoint(3000, 3002, &x, &y);
  Frame(x, y);
  QuickClicks(x, y, 1);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), CZVState::kRoad);
  // The game menu's button opens and closes the menu: counted twice it would stay shut.
  ButtonPoint(4000, 4004, &x, &y);
  Frame(x, y);
  Wait();
  QuickClicks(x, y, 1);
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
  EXPECT_TRUE(frame_->FindDialog(7000)->IsVisible());
}

TEST_F(FrameClicksTest, ADoubleClickWithinOneFrameOpensTheColony) {
  int x = 0, y = 0;
  CellPoint(50, 40, &x, &y);
  Frame(x, y);
  QuickClicks(x, y, 2);
  EXPECT_EQ(windows_->Lines("colony"), std::vector<std::string>{"colony 0"});
}

TEST_F(FrameClicksTest, ADoubleClickOverTwoSlowFramesOpensTheColony) {
  int x = 0, y = 0;
  CellPoint(50, 40, &x, &y);
  Frame(x, y);
  // Five frames a second: each click falls between two frames.
  QuickClicks(x, y, 1);
  EXPECT_TRUE(windows_->Lines("colony").empty());
  Fake().now += 200;
  QuickClicks(x, y, 1);
  EXPECT_EQ(windows_->Lines("colony"), std::vector<std::string>{"colony 0"});
}

// On a slow frame the press can reach the window before the frame and its release while
// the frame reads the buttons: the click counts in that frame, once (the menu's button
// counted twice would shut the menu again).
TEST_F(FrameClicksTest, AClickReleasedWhileTheFrameReadsTheButtonsPressesTheButtonOnce) {
  int x = 0, y = 0;
  ButtonPoint(4000, 4004, &x, &y);
  Frame(x, y);
  FrameHearingInRead(x, y, 1, 0, 1);
  Frame(x, y);
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
  EXPECT_TRUE(frame_->FindDialog(7000)->IsVisible());
}

// The same for a double click whose last release comes while the frame reads the
// buttons: two clicks in one frame, a double click, not a single one.
TEST_F(FrameClicksTest, ADoubleClickReleasedWhileTheFrameReadsTheButtonsOpensTheColony) {
  int x = 0, y = 0;
  CellPoint(50, 40, &x, &y);
  Frame(x, y);
  FrameHearingInRead(x, y, 2, 1, 1);
  Frame(x, y);
  EXPECT_EQ(windows_->Lines("colony"), std::vector<std::string>{"colony 0"});
}

TEST_F(FrameClicksTest, AButtonHeldOverManyFramesIsOnePress) {
  int x = 0, y = 0;
  ButtonPoint(4000, 4004, &x, &y);
  Frame(x, y);
  for (int i = 0; i < 10; ++i) Frame(x, y, 1);
  Frame(x, y);
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
  EXPECT_TRUE(frame_->FindDialog(7000)->IsVisible());
}

TEST_F(FrameClicksTest, APressOnTheMinimapAfterOneOnItsButtonMovesTheViewInItsFirstFrame) {
  auto* minimap = dynamic_cast<CZVDlg_MiniMap*>(frame_->FindDialog(2000));
  ASSERT_NE(minimap, nullptr);
  ASSERT_TRUE(minimap->IsVisible());
  // The pause button clicked first: its press is the last one the frame heard.
  int x = 0, y = 0;
  ButtonPoint(2000, 2011, &x, &y);
  Frame(x, y);
  Frame(x, y, 1);
  Frame(x, y);
  // A point of the picture a quarter in from its lower left, away from the view's cell.
  const int px = minimap->GetClientX() + minimap->GetClientWidth() / 4;
  const int py = minimap->GetClientY() + minimap->GetClientHeight() * 3 / 4;
  int column = -1, row = -1;
  ASSERT_EQ(minimap->ScreenToCell(px, py, &column, &row), 0);
  const CZVMapView& view = frame_->GetMapView();
  const int scrollColumn = view.GetScrollColumn(), scrollRow = view.GetScrollRow();
  Frame(px, py);
  // On a busy machine a whole press can fall into one frame with the button down: that
  // frame alone must move the view, although the earlier press was on a button.
  Frame(px, py, 1);
  Frame(px, py);
  EXPECT_FALSE(view.GetScrollColumn() == scrollColumn && view.GetScrollRow() == scrollRow)
      << "the view stayed at " << scrollColumn << "," << scrollRow << " for cell " << column << "," << row;
  // A drag from the pause button onto the picture is still the button's: the view stays.
  ButtonPoint(2000, 2011, &x, &y);
  const int afterColumn = view.GetScrollColumn(), afterRow = view.GetScrollRow();
  Frame(x, y);
  Frame(x, y, 1);
  Frame(px + 20, py - 20, 1);
  Frame(px + 20, py - 20, 1);
  Frame(px + 20, py - 20);
  EXPECT_EQ(view.GetScrollColumn(), afterColumn);
  EXPECT_EQ(view.GetScrollRow(), afterRow);
}

}  // namespace
