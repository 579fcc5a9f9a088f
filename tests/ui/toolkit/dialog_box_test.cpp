#include "game/ui/toolkit/dialog_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/toolkit/dialog_layout.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/ui_recorder.h"

namespace {

using ui_test::Recorder;

// A game dialog that writes its hooks into the frame's log and may refuse to close.
class TestDialog : public CUI_DialogBox {
 public:
  explicit TestDialog(Recorder* log) : m_log(log) {}
  bool refuseClose = false;

 protected:
  int OnCommandHook(CUI_Control* sender, int, int, int, bool) override {
    m_log->Note("command", sender);
    return 0;
  }
  int OnCreate() override {
    m_log->Note("create", this);
    return 0;
  }
  int OnShow() override {
    m_log->Note("show", this);
    return 0;
  }
  int OnClosing(bool& cancel) override {
    cancel = refuseClose;
    m_log->Note("closing", this);
    return 0;
  }
  int OnClosed() override {
    m_log->Note("hidden", this);
    return 0;
  }

 private:
  Recorder* m_log;
};

// The frame's manager holds a dialog 500 at (100, 100), 300 by 200 (title band 20; the
// close button 24 x 16 at x 370, y 104) with a button 501 at (20, 40) in it, 80 x 24,
// and a label 1 below it at (100, 400).
class DialogBoxTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    top_.Bind(&resources_, &frame_, nullptr);
    top_.ResetMouseState();
    ASSERT_GE(top_.CreateControl("label", 1, 0, 0, 1024, 768, nullptr), 0);
    auto dialog = std::make_unique<TestDialog>(&frame_);
    dialog_ = dialog.get();
    ASSERT_GE(top_.AddDialog(std::move(dialog), "dialog", 500), 0);
    layout_.name = "test";
    layout_.x = 100;
    layout_.y = 100;
    layout_.width = 300;
    layout_.height = 200;
    layout_.title = "Title";
    layout_.flags = CUI_DialogBox::kFlagVisible | CUI_DialogBox::kFlagDraggable;
    CUI_DialogLayoutItem button;
    button.style = "button";
    button.text = "OK";
    button.x = 20;
    button.y = 40;
    button.width = 80;
    button.height = 24;
    button.hAlign = 1;
    button.id = 501;
    layout_.items.push_back(button);
    ASSERT_EQ(dialog_->ApplyLayout(&layout_), 0);
    frame_.heard.clear();
  }
  void Mouse(int x, int y, int buttons) { top_.DispatchMouse(x, y, buttons, 0); }
  void Click(int x, int y) {
    Mouse(x, y, 0);
    Mouse(x, y, 1);
    Mouse(x, y, 0);
  }

  Recorder frame_;
  CUI_ControlManager top_;
  TestDialog* dialog_ = nullptr;
  CUI_DialogLayout layout_;
};

TEST_F(DialogBoxTest, CreationMakesTheCloseButtonAndAnEmptyTitle) {
  Recorder log;
  CUI_ControlManager top;
  top.Bind(&resources_, &log, nullptr);
  auto owned = std::make_unique<TestDialog>(&log);
  TestDialog* dialog = owned.get();
  ASSERT_EQ(top.AddDialog(std::move(owned), "dialog", 9), 0);
  // Shown by the base creation (before its parts exist), then created.
  EXPECT_EQ(log.heard, (std::vector<std::string>{"show 9", "create 9"}));
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(dialog->GetInnerManager().GetParent(), &top);
  EXPECT_EQ(dialog->GetInnerManager().GetOwner(), dialog);
  CUI_Control* close = dialog->GetChildByID(CUI_DialogBox::kCloseButtonId);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetX(), -30);
  EXPECT_EQ(close->GetY(), 4);
  EXPECT_EQ(close->GetWidth(), 24);
  EXPECT_EQ(close->GetHeight(), 16);
  EXPECT_EQ(dialog->GetTitleHeight(), 20);
  EXPECT_EQ(dialog->GetTitle().GetFullText(), "");
  EXPECT_EQ(top.AddDialog(std::make_unique<TestDialog>(&log), "nosuchstyle", 10), -1);
  EXPECT_EQ(top.GetControlCount(), 1);

  // A dialog made from its style alone knows its holder too.
  const int handle = top.CreateControl("dialog", 11, 10, 10, 100, 80, nullptr);
  auto* plain = dynamic_cast<CUI_DialogBox*>(top.GetControlAt(top.FindIndexByHandle(handle)));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetInnerManager().GetParent(), &top);
  EXPECT_EQ(plain->GetChildByID(-1)->GetX(), 80);
}

TEST_F(DialogBoxTest, ALayoutPlacesTheChildrenTitleAndCloseButton) {
  CUI_Control* button = dialog_->GetChildByID(501);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetX(), 120);
  EXPECT_EQ(button->GetY(), 140);
  EXPECT_EQ(button->GetText(), "OK");
  EXPECT_EQ(button->GetHAlign(), 1);
  CUI_Control* close = dialog_->GetChildByID(-1);
  EXPECT_EQ(close->GetX(), 370);
  EXPECT_EQ(close->GetY(), 104);
  EXPECT_EQ(dialog_->GetTitle().GetFullText(), "Title");
  EXPECT_EQ(dialog_->GetTitle().GetWidth(), 270);
  EXPECT_EQ(dialog_->GetInnerManager().GetControlCount(), 2);

  // Negative coordinates keep the dialog where it is; unknown styles make nothing.
  layout_.x = -1;
  layout_.y = 50;
  layout_.width = 200;
  layout_.items[0].style = "nosuchstyle";
  EXPECT_EQ(dialog_->ApplyLayout(&layout_), 0);
  EXPECT_EQ(dialog_->GetX(), 100);
  EXPECT_EQ(dialog_->GetY(), 50);
  EXPECT_EQ(dialog_->GetChildByID(501), nullptr);
  EXPECT_EQ(dialog_->GetChildByID(-1)->GetX(), 270);
  EXPECT_EQ(dialog_->GetTitle().GetWidth(), 170);
  EXPECT_EQ(dialog_->ApplyLayout(nullptr), -1);
  EXPECT_EQ(dialog_->GetY(), 50);
}

TEST_F(DialogBoxTest, MovingTheDialogMovesEveryChildAndKeepsTheTitleBesideTheCloseButton) {
  dialog_->SetRect(150, 130, 400, 200);
  EXPECT_EQ(dialog_->GetChildByID(501)->GetX(), 170);
  EXPECT_EQ(dialog_->GetChildByID(501)->GetY(), 170);
  EXPECT_EQ(dialog_->GetChildByID(-1)->GetX(), 150 + 400 - 30);
  EXPECT_EQ(dialog_->GetChildByID(-1)->GetY(), 134);
  EXPECT_EQ(dialog_->GetTitle().GetWidth(), 370);
}

TEST_F(DialogBoxTest, ALayoutWithoutTheVisibleFlagHidesTheDialogAndTellsTheOwner) {
  layout_.flags = CUI_DialogBox::kFlagDraggable;
  dialog_->ApplyLayout(&layout_);
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_EQ(frame_.heard, (std::vector<std::string>{"closing 500", "hidden 500", "closed 500 -2"}));
  frame_.heard.clear();
  EXPECT_EQ(dialog_->SetVisible(true), 0);
  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_EQ(frame_.heard, std::vector<std::string>{"show 500"});
}

TEST_F(DialogBoxTest, AClosingThatCancelsKeepsTheDialogOpen) {
  dialog_->refuseClose = true;
  EXPECT_EQ(dialog_->SetVisible(false), -1);
  EXPECT_EQ(dialog_->Close(7), -1);
  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_EQ(frame_.heard, (std::vector<std::string>{"closing 500", "closing 500"}));
  dialog_->refuseClose = false;
  EXPECT_EQ(dialog_->Close(7), 0);
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_EQ(frame_.heard.back(), "closed 500 7");
}

TEST_F(DialogBoxTest, TheCloseButtonClosesWithMinusOneAndStillPassesTheReleaseOn) {
  Click(380, 110);
  EXPECT_FALSE(dialog_->IsVisible());
  // The press reaches the frame with the close button and twice with the dialog; the
  // release closes the dialog, runs the command hook and is passed on; the holding
  // manager's own walk then finds the dialog gone and the label beneath hears it.
  EXPECT_EQ(frame_.heard, (std::vector<std::string>{"down -1", "down 500", "down 500", "closing 500", "hidden 500",
                                                    "closed 500 -1", "command -1", "up -1", "up 1"}));
}

TEST_F(DialogBoxTest, AReleaseOverAButtonReachesTheFrameThreeTimes) {
  Click(130, 150);
  std::vector<std::string> ups;
  for (const std::string& line : frame_.heard)
    if (line.rfind("up", 0) == 0 || line.rfind("command", 0) == 0) ups.push_back(line);
  EXPECT_EQ(ups, (std::vector<std::string>{"command 501", "up 501", "command 500", "up 500", "up 500"}));
  EXPECT_TRUE(dialog_->IsVisible());
}

TEST_F(DialogBoxTest, APressOnTheBareAreaCapturesAndADraggableDialogFollowsThePointer) {
  Mouse(200, 250, 0);
  Mouse(200, 250, 1);
  EXPECT_EQ(top_.GetCapture(), dialog_);
  Mouse(230, 270, 1);
  EXPECT_EQ(dialog_->GetX(), 130);
  EXPECT_EQ(dialog_->GetY(), 120);
  EXPECT_EQ(dialog_->GetChildByID(501)->GetX(), 150);
  Mouse(240, 300, 1);
  EXPECT_EQ(dialog_->GetX(), 140);
  EXPECT_EQ(dialog_->GetY(), 150);
  // Captured: a release over the label beneath goes to the dialog alone.
  frame_.heard.clear();
  Mouse(600, 600, 1);
  Mouse(600, 600, 0);
  EXPECT_EQ(top_.GetCapture(), nullptr);
  EXPECT_FALSE(dialog_->IsDragging());
  for (const std::string& line : frame_.heard) EXPECT_EQ(line.find(" 1"), std::string::npos) << line;
  // The dialog was dragged along to the release (the pointer left it meanwhile).
  EXPECT_EQ(dialog_->GetX(), 500);
  frame_.heard.clear();
  Click(600, 700);
  EXPECT_EQ(frame_.heard, (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(DialogBoxTest, APressOnAChildStartsNoDragAndANonDraggableDialogStaysPut) {
  Mouse(130, 150, 0);
  Mouse(130, 150, 1);  // on the button
  EXPECT_EQ(top_.GetCapture(), nullptr);
  Mouse(160, 170, 1);
  EXPECT_EQ(dialog_->GetX(), 100);
  Mouse(160, 170, 0);

  layout_.flags = CUI_DialogBox::kFlagVisible;
  dialog_->ApplyLayout(&layout_);
  Mouse(200, 250, 0);
  Mouse(200, 250, 1);
  EXPECT_EQ(top_.GetCapture(), dialog_);
  Mouse(260, 290, 1);
  EXPECT_EQ(dialog_->GetX(), 100);
  EXPECT_EQ(dialog_->GetY(), 100);
  Mouse(260, 290, 0);
  EXPECT_EQ(top_.GetCapture(), nullptr);
}

TEST_F(DialogBoxTest, ClosingACapturedDialogReleasesTheCapture) {
  Mouse(200, 250, 0);
  Mouse(200, 250, 1);
  ASSERT_EQ(top_.GetCapture(), dialog_);
  dialog_->SetVisible(false);
  EXPECT_EQ(top_.GetCapture(), nullptr);
  frame_.heard.clear();
  Mouse(200, 250, 0);  // the release now reaches the label beneath
  EXPECT_EQ(frame_.heard, std::vector<std::string>{"up 1"});
}

TEST_F(DialogBoxTest, DrawingShowsTheBoxTheCentredTitleAndTheChildren) {
  ui_test::ClearCalls();
  dialog_->Draw();
  std::vector<ui_test::Call> texts = ui_test::CallsNamed("DrawTextWithFont");
  ASSERT_GE(texts.size(), 2u);
  // "Title" is 40 wide in its 270; the band is 20 high and a line 16.
  EXPECT_EQ(texts[0].text, "Title");
  EXPECT_EQ(texts[0].args[0], 100 + (270 - 40) / 2);
  EXPECT_EQ(texts[0].args[1], 102);
  EXPECT_EQ(texts.back().text, "OK");
  std::vector<ui_test::Call> parts = ui_test::CallsNamed("DrawImagePart");
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts.front().args[0], 100);
  EXPECT_EQ(parts.front().args[1], 100);

  dialog_->Close(0);
  ui_test::ClearCalls();
  dialog_->Draw();
  EXPECT_TRUE(ui_test::Fake().calls.empty());
}

}  // namespace
