#include "game/ui/toolkit/edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/native_edit_box.h"
#include "tests/ui/native_edit_box_fake.h"
#include "tests/ui/ui_fixture.h"

namespace {

using FakeBox = ui_test::FakeNativeEditBox;

struct EditOwner : CUI_MessageNotify {
  std::vector<std::string> heard;
  int OnEditNotify(CUI_Control* sender, int code) override {
    heard.push_back(std::to_string(sender->GetID()) + ":" + std::to_string(code));
    return 0;
  }
};

class EditTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    SetNativeEditBox(&box_);
    manager_.Bind(&resources_, &owner_, nullptr);
    manager_.ResetMouseState();
    // Two edits, 200 x 24, margins 2: client areas (12, 12) and (12, 52), 196 x 20.
    manager_.CreateControl("edit", 10, 10, 10, 200, 24, nullptr);
    manager_.CreateControl("edit", 11, 10, 50, 200, 24, nullptr);
    first_ = static_cast<CUI_Edit*>(manager_.GetControlByID(10));
    second_ = static_cast<CUI_Edit*>(manager_.GetControlByID(11));
    first_->SetText("first", -1, -1);
    second_->SetText("second", -1, -1);
  }
  void TearDown() override {
    manager_.DestroyAll();
    SetNativeEditBox(nullptr);
    ToolkitTest::TearDown();
  }
  // A press and a release at the point, as two frames of the manager.
  void Click(int x, int y) {
    manager_.DispatchMouse(x, y, 1, 0);
    manager_.DispatchMouse(x, y, 0, 0);
  }

  FakeBox box_;
  EditOwner owner_;
  CUI_ControlManager manager_;
  CUI_Edit* first_ = nullptr;
  CUI_Edit* second_ = nullptr;
};

TEST_F(EditTest, APressOpensTheBoxOverTheClientAreaWithTheText) {
  Click(100, 20);
  EXPECT_TRUE(first_->IsActiveEdit());
  EXPECT_TRUE(box_.shown);
  // Centred on one line: 12 + (20 - 16) / 2; as high as a line plus the line count.
  EXPECT_EQ(std::vector<int>({box_.x, box_.y, box_.width, box_.height}), std::vector<int>({12, 14, 196, 17}));
  EXPECT_EQ(box_.text, "first");
}

TEST_F(EditTest, TheTypedTextReachesTheControlOnlyWhenTheEditEnds) {
  Click(100, 20);
  box_.text = "港町";
  std::string live;
  first_->GetEditText(live);
  EXPECT_EQ(live, "港町");
  EXPECT_EQ(first_->GetText(), "first");
  EXPECT_EQ(first_->EndEdit(), 0);  // as Enter does
  EXPECT_EQ(first_->GetText(), "港町");
  EXPECT_FALSE(box_.shown);
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  EXPECT_EQ(first_->EndEdit(), -1);  // not active any more: nothing to end
  first_->GetEditText(live);
  EXPECT_EQ(live, "港町");
}

TEST_F(EditTest, APressOnTheMarginsCommitsAndAPressOnTheBoxIsTheBoxs) {
  Click(100, 20);
  box_.text = "edited";
  Click(100, 16);  // on the box itself
  EXPECT_TRUE(first_->IsActiveEdit());
  EXPECT_EQ(first_->OnLButtonDown(first_, 100, 16, 1, false), -1);
  Click(11, 11);  // on the control's margin, outside the box
  EXPECT_FALSE(first_->IsActiveEdit());
  EXPECT_EQ(first_->GetText(), "edited");
  EXPECT_EQ(box_.closes, 1);
}

TEST_F(EditTest, APressOnAnotherEditCommitsTheFirstAndOpensTheSecond) {
  Click(100, 20);
  box_.text = "one";
  Click(100, 60);
  EXPECT_EQ(first_->GetText(), "one");
  EXPECT_TRUE(second_->IsActiveEdit());
  EXPECT_EQ(box_.text, "second");
  EXPECT_EQ(box_.y, 54);
  box_.text = "two";
  Click(500, 500);  // a press elsewhere
  EXPECT_EQ(second_->GetText(), "two");
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  EXPECT_EQ(box_.opens, 2);
}

TEST_F(EditTest, ChangesAreToldToTheOwnerOfTheEdit) {
  Click(100, 60);
  CUI_Edit* active = CUI_Edit::GetActiveEdit();
  ASSERT_EQ(active, second_);
  active->OnEditNotify(active, kEditNotifyChange);
  EXPECT_EQ(owner_.heard, std::vector<std::string>{"11:768"});
}

TEST_F(EditTest, DestroyingTheEditBeingEditedEndsTheEditFirst) {
  Click(100, 20);
  ASSERT_TRUE(box_.shown);
  manager_.DestroyAll();
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  EXPECT_FALSE(box_.shown);
  // A new edit opens the box again: nothing points at the deleted one.
  manager_.CreateControl("edit", 12, 10, 10, 200, 24, nullptr);
  Click(100, 20);
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), manager_.GetControlByID(12));
}

TEST_F(EditTest, TensOfTheHorizontalAlignmentSetTheVerticalOne) {
  struct Case {
    int h, v, hAfter, vAfter;
  } cases[] = {{12, -1, 12, 0}, {21, -1, 21, 1}, {31, -1, 31, 2}, {12, 2, 12, 2}, {2, -1, 2, 2}, {-1, -1, 2, 2}};
  for (const Case& c : cases) {
    first_->SetText("x", c.h, c.v);
    EXPECT_EQ(first_->GetHAlign(), c.hAfter) << c.h;
    EXPECT_EQ(first_->GetVAlign(), c.vAfter) << c.h;
  }
}

TEST_F(EditTest, WithoutANativeBoxAnEditCannotBeOpened) {
  SetNativeEditBox(nullptr);
  EXPECT_EQ(first_->OnLButtonDown(first_, 100, 20, 1, false), 0);
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
}

}  // namespace
