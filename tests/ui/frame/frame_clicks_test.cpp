// Clicks as the frame reads them: the buttons' state once a frame, and the presses and
// releases the window heard in between, so that a click or a double click that falls
// wholly between two frames still counts, once, and a held button stays one press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(FrameClicksTest, AButtonHeldOverManyFramesIsOnePress) {
  int x = 0, y = 0;
  ButtonPoint(4000, 4004, &x, &y);
  Frame(x, y);
  for (int i = 0; i < 10; ++i) Frame(x, y, 1);
  Frame(x, y);
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
  EXPECT_TRUE(frame_->FindDialog(7000)->IsVisible());
}

}  // namespace
