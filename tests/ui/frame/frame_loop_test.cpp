// The frame loop's Escape and close button: Escape closes the topmost window that its
// close button would close, one a press; only over the bare map (or when the close button
// is pressed) comes the quit question, whose default answer is Cancel, so no reflex Escape
// and Enter ends an unsaved game.
#include "game/ui/frame/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;
const int kEscape = 1;

bool g_closeRequest = false;

CZVProgramCalls LoopCalls() {
  CZVProgramCalls calls{};
  calls.ServiceWindowMessages = [] { return 0; };
  calls.TakeWindowCloseRequest = [](int) {
    const bool request = g_closeRequest;
    g_closeRequest = false;
    return request ? 1 : 0;
  };
  return calls;
}

class FrameLoopTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    g_closeRequest = false;
    StartGame(MakeMap(100, 80, kPlain, {{50, 40, 1, 100, "first"}}));
    Wait();
    ClearCalls();
  }
  // One pass with Escape down or up; whether the loop goes on.
  bool Pass(bool escape) {
    Fake().keys[kEscape] = escape ? 1 : 0;
    return RunFramePass(*frame_, LoopCalls());
  }
  // Escape pressed and let go.
  bool PressEscape() { return Pass(true) && Pass(false); }
  bool Shown(int id) { return frame_->FindDialog(id)->IsVisible(); }
  size_t Questions() { return CallsNamed("ShowMessageBox").size(); }
};

TEST_F(FrameLoopTest, EscapeClosesTheTopWindowsOneAPressBeforeAnyQuestion) {
  Release(4001);             // the balance sheet, a modal window
  windows_->OpenGameMenu();  // and the game menu over it
  ASSERT_TRUE(Shown(5000));
  ASSERT_TRUE(Shown(7000));
  ASSERT_FALSE(frame_->AreToolsEnabled());
  // Held over several passes, Escape closes one window.
  ASSERT_TRUE(Pass(true));
  ASSERT_TRUE(Pass(true));
  ASSERT_TRUE(Pass(true));
  EXPECT_FALSE(Shown(7000)) << "the topmost first";
  EXPECT_TRUE(Shown(5000));
  ASSERT_TRUE(Pass(false));
  ASSERT_TRUE(PressEscape());
  EXPECT_FALSE(Shown(5000));
  EXPECT_TRUE(frame_->AreToolsEnabled()) << "the modal window left the stack as its close button would";
  EXPECT_EQ(Questions(), 0u);
  // The game screen's own windows stay; now the question comes.
  Fake().messageBoxAnswer = kMessageBoxCancel;
  ASSERT_TRUE(PressEscape());
  for (int id : {2000, 3000, 4000}) EXPECT_TRUE(Shown(id)) << id;
  ASSERT_EQ(Questions(), 1u);
}

TEST_F(FrameLoopTest, TheQuitQuestionDefaultsToCancel) {
  Fake().messageBoxAnswer = kMessageBoxCancel;
  ASSERT_TRUE(PressEscape());
  const std::vector<Call> asked = CallsNamed("ShowMessageBox");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, std::string(CMainFrame::kQuitQuestion) + "|" + CMainFrame::kTitle);
  EXPECT_EQ(asked[0].args, (std::vector<int>{kMessageBoxOkCancelDefault, 1}));
  EXPECT_TRUE(frame_->AreToolsEnabled()) << "Cancel gives the tools back";
  // OK, chosen, ends the loop.
  Fake().messageBoxAnswer = kMessageBoxOk;
  EXPECT_FALSE(Pass(true));
}

TEST_F(FrameLoopTest, TheCloseButtonAsksAtOnceOverAnyWindow) {
  Release(4001);
  ASSERT_TRUE(Shown(5000));
  Fake().messageBoxAnswer = kMessageBoxCancel;
  g_closeRequest = true;
  ASSERT_TRUE(Pass(false));
  EXPECT_EQ(Questions(), 1u);
  EXPECT_TRUE(Shown(5000)) << "the window stays after Cancel";
  EXPECT_FALSE(frame_->AreToolsEnabled()) << "and keeps the tools";
}

}  // namespace
