// The game's windows in the frame: made at start with their layouts, opened by the info
// buttons and by double clicks on the map, each on the modal stack until its own close
// button closes it; the buttons inside a statement reach the dispatcher once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/dialogs/balance_sheet_dlg.h"
#include "game/ui/dialogs/colony_info_dlg.h"
#include "game/ui/dialogs/facility_info_dlg.h"
#include "game/ui/dialogs/invasion_info_dlg.h"
#include "game/ui/dialogs/profit_loss_dlg.h"
#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/list_view.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;
const int kFarm = 401;

CZVMapFile TownsMap(const char* firstName) {
  return MakeMap(100, 80, kPlain, {{50, 40, 1, 100, firstName}, {60, 45, 1, 200, "second"}});
}

class FrameWindowsTest : public FrameTest {
 protected:
  void ConfigureWindows(FakeWindows& windows) override { windows.realInfoWindows = true; }
  void SetUp() override {
    FrameTest::SetUp();
    StartGame(TownsMap("first"));
  }
  // A click on a child of a window, with the mouse, in frames of its own.
  void ClickChild(int dialog, int id) {
    CUI_DialogBox* box = frame_->FindDialog(dialog);
    ASSERT_NE(box, nullptr) << dialog;
    CUI_Control* child = box->GetChildByID(id);
    ASSERT_NE(child, nullptr) << dialog << "/" << id;
    Click(child->GetX() + child->GetWidth() / 2, child->GetY() + child->GetHeight() / 2);
    Wait();
  }
  bool Visible(int id) { return frame_->FindDialog(id)->IsVisible(); }
  std::vector<int> ModalIds() {
    std::vector<int> ids;
    for (CUI_DialogBox* dialog : frame_->GetModalStack()) ids.push_back(dialog ? dialog->GetID() : 0);
    return ids;
  }
};

TEST_F(FrameWindowsTest, InitMakesEachWindowOfItsClassWithItsLayout) {
  const struct {
    int id, close;
    std::function<bool(CUI_DialogBox*)> isClass;
  } windows[] = {
      {5000, CZVBSDlg::kClose, [](CUI_DialogBox* d) { return dynamic_cast<CZVBSDlg*>(d) != nullptr; }},
      {5100, CZVPLDlg::kClose, [](CUI_DialogBox* d) { return dynamic_cast<CZVPLDlg*>(d) != nullptr; }},
      {5400, CZVInvasionInfoDlg::kClose,
       [](CUI_DialogBox* d) { return dynamic_cast<CZVInvasionInfoDlg*>(d) != nullptr; }},
      {25300, CZVFacilityInfoDlg::kClose,
       [](CUI_DialogBox* d) { return dynamic_cast<CZVFacilityInfoDlg*>(d) != nullptr; }},
      {25200, CZVColonyInfoDlg::kClose, [](CUI_DialogBox* d) { return dynamic_cast<CZVColonyInfoDlg*>(d) != nullptr; }},
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.id);
    CUI_DialogBox* dialog = frame_->FindDialog(window.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(window.isClass(dialog));
    EXPECT_FALSE(dialog->IsVisible());
    // The layout gave it its controls and a place on the screen.
    EXPECT_NE(dialog->GetChildByID(window.close), nullptr);
    EXPECT_GT(dialog->GetWidth(), 0);
  }
}

TEST_F(FrameWindowsTest, AnInfoButtonOpensItsWindowUntilItsCloseButton) {
  const struct {
    int button, window, close;
  } rows[] = {{4001, 5000, CZVBSDlg::kClose}, {4002, 5100, CZVPLDlg::kClose}, {4003, 5400, CZVInvasionInfoDlg::kClose}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    ClickChild(4000, row.button);
    EXPECT_TRUE(Visible(row.window));
    EXPECT_EQ(ModalIds(), std::vector<int>{row.window});
    EXPECT_FALSE(frame_->AreToolsEnabled());
    ClickChild(row.window, row.close);
    EXPECT_FALSE(Visible(row.window));
    EXPECT_TRUE(frame_->GetModalStack().empty());
    EXPECT_TRUE(frame_->AreToolsEnabled());
  }
  auto* invasion = dynamic_cast<CZVInvasionInfoDlg*>(frame_->FindDialog(5400));
  EXPECT_TRUE(invasion->IsHeroView());
}

TEST_F(FrameWindowsTest, TheButtonsInsideAStatementSwitchWindowsOnce) {
  ClickChild(4000, 4001);
  ASSERT_TRUE(Visible(5000));
  // The profit-and-loss button of the balance sheet: one window for the other.
  ClickChild(5000, 4102);
  EXPECT_FALSE(Visible(5000));
  EXPECT_TRUE(Visible(5100));
  EXPECT_EQ(ModalIds(), std::vector<int>{5100});
  // The game-menu button: the statement closes and the menu opens, once.
  windows_->log.clear();
  ClickChild(5100, 4004);
  EXPECT_EQ(windows_->Lines("open"), std::vector<std::string>{"open 7000"});
  EXPECT_TRUE(Visible(7000));
  EXPECT_FALSE(Visible(5100));
  EXPECT_TRUE(frame_->GetModalStack().empty());
  EXPECT_TRUE(frame_->AreToolsEnabled());
}

TEST_F(FrameWindowsTest, ADoubleClickOpensTheColonyOrFacilityOfTheGameNowPlayed) {
  ASSERT_EQ(Model().BuildFacilityAt(52, 42, kFarm), 0);
  const int facility = Model().GetFacilityList().FindAt(52, 42);
  int x = 0, y = 0;
  CellPoint(52, 42, &x, &y);
  Release(1, x, y, true);
  auto* facilityWindow = dynamic_cast<CZVFacilityInfoDlg*>(frame_->FindDialog(25300));
  EXPECT_TRUE(facilityWindow->IsVisible());
  EXPECT_EQ(facilityWindow->GetFacilityId(), facility);
  EXPECT_EQ(ModalIds(), std::vector<int>{25300});
  facilityWindow->SetVisible(false);

  // A new game replaces the model: the colony window reads the new one.
  StartGame(TownsMap("renamed"));
  Wait();
  CellPoint(50, 40, &x, &y);
  Release(1, x, y, true);
  auto* colonyWindow = dynamic_cast<CZVColonyInfoDlg*>(frame_->FindDialog(25200));
  EXPECT_TRUE(colonyWindow->IsVisible());
  EXPECT_EQ(colonyWindow->GetColonyId(), 0);
  ASSERT_NE(colonyWindow->GetColony(), nullptr);
  EXPECT_EQ(colonyWindow->GetColony(), Model().GetColonyList().FindById(0));
  EXPECT_EQ(colonyWindow->GetColony()->name, "renamed");
  EXPECT_EQ(ModalIds(), std::vector<int>{25200});
}

TEST_F(FrameWindowsTest, BuildingFromTheColonyWindowShowsTheCashLineInTheSameFrame) {
  int x = 0, y = 0;
  CellPoint(50, 40, &x, &y);
  Release(1, x, y, true);
  CUI_DialogBox* colonyWindow = frame_->FindDialog(CZVColonyInfoDlg::kDialogId);
  ASSERT_TRUE(colonyWindow->IsVisible());
  const std::string before = LineText(CZVMapView::kCashLine);
  const int64_t cash = Model().GetCash();
  // The first type offered, chosen by a click on its row, then the build button.
  auto* list = dynamic_cast<CUI_ListView*>(colonyWindow->GetChildByID(CZVColonyInfoDlg::kBuildableList));
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->GetRowCount(), 0);
  const CUI_ColumnButton* header = list->GetHeader();
  Click(header->GetX() + 10, header->GetY() + header->GetHeight() + list->GetRowHeight() / 2);
  Wait();
  ASSERT_GE(list->GetSelectedKey(), 0);
  // The release of the build button spends the money; that frame's cash line shows it,
  // even while a tutorial runs whose gate stops the release at the frame once the window
  // has acted on it.
  windows_->tutorialRunning = true;
  ClickChild(CZVColonyInfoDlg::kDialogId, CZVColonyInfoDlg::kBuild);
  ASSERT_LT(Model().GetCash(), cash);
  std::string shown;
  FormatMoney(shown, Model().GetCash());
  EXPECT_EQ(LineText(CZVMapView::kCashLine), shown + " G");
  EXPECT_NE(LineText(CZVMapView::kCashLine), before);
}

}  // namespace
