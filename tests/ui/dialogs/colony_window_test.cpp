// The colony window over the shipped layout and a game of the default data: two nations,
// the north with a port town and its capital, the south with a tower and the castle
// where the evil army waits sealed.
#include "game/ui/dialogs/colony_info_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/model/tables/facility_type.h"
#include "game/ui/dialogs/facility_info_dlg.h"
#include "game/ui/dialogs/tutorial_gate.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "tests/ui/dialogs/window_fixture.h"

using namespace ui_test;

namespace {

// A tutorial whose step expects a release of one control.
class StepOnControl : public CUI_DialogBox, public CZVTutorialGate {
 public:
  int expectedId = -1;
  int steps = 0;
  bool IsTutorialRunning() const override { return true; }
  bool MatchesStep(int, int id, int, int, bool) override { return id == expectedId; }
  int AdvanceStep() override {
    ++steps;
    return 0;
  }
};

class ColonyWindowTest : public WindowTest {
 protected:
  enum { kTown = 0, kCapital = 1, kTower = 2, kCastle = 3 };
  const int kPlainLandPrice = 50;

  void SetUp() override {
    WindowTest::SetUp();
    Start(NationsMap(16, 12,
                     {TestNation{"北", {{6, 4, 1, 80, 100, "港町"}, {3, 2, 5, 120, 250, "王都"}}},
                      TestNation{"南", {{10, 6, 2, 5, 300, "魔の塔"}, {14, 10, 18, 6, 400, "魔王城"}}}}));
    facility_ = AddWindow<CZVFacilityInfoDlg>("facilitywnd", CZVFacilityInfoDlg::kDialogId);
    facility_->Bind(&frame_, &view_);
    window_ = AddWindow<CZVColonyInfoDlg>("colonywnd", CZVColonyInfoDlg::kDialogId);
    window_->Bind(&frame_, &Model(), facility_);
  }
  void Open(int id) { ASSERT_EQ(window_->Open(id), 0); }
  std::string Price(int typeId) { return MoneyText(int64_t(CZVFacilityType::Find(typeId)->price) + kPlainLandPrice); }
  std::vector<int> Keys(int listId) {
    std::vector<int> keys;
    const CUI_ListView* list = List(window_, listId);
    for (int i = 0; i < list->GetRowCount(); ++i) keys.push_back(list->GetRowAt(i).key);
    return keys;
  }

  // The list scrolled down (up) by lines, a click on its scroll bar's lower (upper) arrow
  // each.
  void ScrollDown(int listId, int lines) {
    const CUI_ScrollBar* bar = List(window_, listId)->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    const CUI_ScrollBar::Part& arrow = lines > 0 ? bar->GetForwardArrow() : bar->GetBackArrow();
    for (int i = 0; i < std::abs(lines); ++i) ClickAt(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
  }
  // A click (a double click) on the row at a place of the list's view, however it is
  // scrolled: where the player's pointer is.
  void ClickShownRow(int listId, int shown, bool isDouble = false) {
    const CUI_ListView* list = List(window_, listId);
    const CUI_ColumnButton* header = list->GetHeader();
    const int x = header->GetX() + 10;
    const int y = header->GetY() + header->GetHeight() + shown * list->GetRowHeight() + list->GetRowHeight() / 2;
    ClickAt(x, y);
    if (isDouble) ClickAt(x, y, true);
  }
  // The keys of the rows in view, top down.
  std::vector<int> ShownKeys(int listId) {
    const CUI_ListView* list = List(window_, listId);
    std::vector<int> keys;
    const int first = list->GetFirstShownRow(), rows = list->GetRowAreaHeight() / list->GetRowHeight();
    for (int i = first; i < std::min(first + rows, list->GetRowCount()); ++i) keys.push_back(list->GetRowAt(i).key);
    return keys;
  }
  int ChosenKey(int listId) { return List(window_, listId)->GetSelectedKey(); }
  // How many facilities of the type stand in the town.
  int CountOf(int typeId) {
    const CZVFacilityList& facilities = Model().GetFacilityList();
    int count = 0;
    for (int id = 0; id < facilities.GetSlotCount(); ++id) {
      const CZVFacility* f = facilities.GetAt(id);
      count += f && f->GetType() && f->GetType()->id == typeId && f->GetColumn() == 6 && f->GetRow() == 4;
    }
    return count;
  }

  CZVFacilityInfoDlg* facility_ = nullptr;
  CZVColonyInfoDlg* window_ = nullptr;
};

}  // namespace

TEST_F(ColonyWindowTest, ATownShowsItsPopulationFacilitiesAndWhatCanBeBuilt) {
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 202), 0);  // the market: 2,000 and the land
  Open(kTown);
  EXPECT_TRUE(window_->IsVisible());
  EXPECT_EQ(Text(window_, 25202), "港町(人口:80)");
  EXPECT_EQ(Text(window_, 25211), "商会の施設");
  EXPECT_EQ(ColumnTitles(window_, 25212), (std::vector<std::string>{"名前", "利益"}));
  EXPECT_EQ(Rows(window_, 25212), std::vector<std::string>{"0|市場|0"});
  EXPECT_EQ(Text(window_, 25221), "建てられる施設");
  EXPECT_EQ(ColumnTitles(window_, 25222), (std::vector<std::string>{"名前", "価格"}));
  // Every secondary, market and warehouse type of the hero's side in table order, but the
  // market that stands here already.
  EXPECT_EQ(
      Rows(window_, 25222),
      (std::vector<std::string>{"201|武具店|" + Price(201), "501|醸造所|" + Price(501), "502|パン工房|" + Price(502),
                                "503|仕立屋|" + Price(503), "504|薬屋|" + Price(504), "505|製鉄所|" + Price(505),
                                "506|武器工房|" + Price(506), "507|防具工房|" + Price(507), "601|倉庫|" + Price(601)}));
  EXPECT_EQ(Price(502), "1,050");
  EXPECT_EQ(Text(window_, 25224), "17,950 G");
  EXPECT_EQ(Text(window_, 25213), "撤去");
  EXPECT_EQ(Text(window_, 25223), "建設");
  EXPECT_FALSE(Shown(window_, 25241));
}

TEST_F(ColonyWindowTest, TheDemandLeavesOutLiquorBattleAxesAndSteelArmour) {
  // The north is all the hero's: the capital asks for luxuries and, at level value 250,
  // weapons and armour up to that level.
  Open(kCapital);
  EXPECT_EQ(Text(window_, 25202), "王都(人口:120)");
  EXPECT_EQ(Text(window_, 25231), "求められている品:小麦,パン,衣服,薬,木の槍,鉄の剣,木の盾,鎖かたびら");
  // A colony of the evil side still free asks for nothing.
  Open(kTower);
  EXPECT_EQ(Text(window_, 25231), "求められている品:なし");
  EXPECT_EQ(Text(window_, 25202), "魔の塔(Lv:" + std::to_string(Model().GetInvasion().GetStopLevel(kTower)) + ")");
  EXPECT_TRUE(Rows(window_, 25212).empty());
}

TEST_F(ColonyWindowTest, AnOccupiedTownAsksForNothingAndOffersNothing) {
  Start(NationsMap(12, 9, {TestNation{"北", {{6, 4, 0x21, 80, 100, "港町"}, {10, 7, 18, 6, 300, "魔王城"}}}}));
  Open(kTown);
  EXPECT_EQ(Text(window_, 25231), "求められている品:なし");
  EXPECT_TRUE(Rows(window_, 25222).empty());
  EXPECT_EQ(window_->GetPicture(), Images().loaded["town_held.png"]);
}

TEST_F(ColonyWindowTest, TheCastleOffersTheBlackMarketAndTheSeal) {
  Open(kCastle);
  EXPECT_EQ(Keys(25222), std::vector<int>{211});
  EXPECT_TRUE(Shown(window_, 25241));
  EXPECT_EQ(Text(window_, 25241), "封印を解く");
  const int64_t cash = Model().GetCash();
  Click(window_, 25241);
  EXPECT_FALSE(Model().IsEvilSealed());
  EXPECT_EQ(frame_.effects, std::vector<int>{1});
  EXPECT_EQ(Model().GetCash(), cash - 10000);
  // Broken: the button stays, with a dash, and a second press is refused silently.
  EXPECT_TRUE(Shown(window_, 25241));
  EXPECT_EQ(Text(window_, 25241), "-");
  Click(window_, 25241);
  EXPECT_EQ(frame_.effects, std::vector<int>{1});
  EXPECT_EQ(Model().GetCash(), cash - 10000);
  // The black market belongs to the castle alone.
  Open(kTower);
  EXPECT_TRUE(Rows(window_, 25222).empty());
  EXPECT_FALSE(Shown(window_, 25241));
}

TEST_F(ColonyWindowTest, BuildingFromTheListOrTheButton) {
  Open(kTown);
  const int64_t cash = Model().GetCash();
  // Nothing chosen: nothing built, no sound.
  Click(window_, 25223);
  EXPECT_TRUE(frame_.effects.empty());
  EXPECT_TRUE(Rows(window_, 25212).empty());

  ClickRow(window_, 25222, 502);
  EXPECT_TRUE(Rows(window_, 25212).empty());  // a single click only chooses
  Click(window_, 25223);
  EXPECT_EQ(frame_.effects, std::vector<int>{3});
  EXPECT_EQ(Rows(window_, 25212), std::vector<std::string>{"0|パン工房|0"});
  EXPECT_EQ(Model().GetCash(), cash - 1050);
  EXPECT_EQ(Text(window_, 25224), MoneyText(cash - 1050) + " G");

  ClickRow(window_, 25222, 503, true);
  EXPECT_EQ(frame_.effects, (std::vector<int>{3, 3}));
  ASSERT_EQ(Keys(25212), (std::vector<int>{0, 1}));
  EXPECT_EQ(Rows(window_, 25212)[1], "1|仕立屋|0");
}

TEST_F(ColonyWindowTest, FacilitiesOfOneTypeAreToldApartInTheTownsList) {
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 502), 0);
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 601), 0);
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 502), 0);
  Open(kTown);
  EXPECT_EQ(Rows(window_, 25212), (std::vector<std::string>{"0|パン工房 1|0", "1|倉庫|0", "2|パン工房 2|0"}));
}

TEST_F(ColonyWindowTest, ABuildLeavesTheListScrolledWhereThePlayerHadIt) {
  // Ten types to build, six in view: the weaponsmith is in view two rows down.
  Open(kTown);
  ScrollDown(25222, 2);
  ASSERT_EQ(ShownKeys(25222), (std::vector<int>{501, 502, 503, 504, 505, 506}));
  ClickShownRow(25222, 5, true);
  ASSERT_EQ(CountOf(506), 1);
  // The rows stay where they were, the weaponsmith still chosen: a second double click
  // there builds a second weaponsmith, not what the top of the list would put there.
  EXPECT_EQ(List(window_, 25222)->GetFirstShownRow(), 2);
  EXPECT_EQ(ShownKeys(25222), (std::vector<int>{501, 502, 503, 504, 505, 506}));
  EXPECT_EQ(ChosenKey(25222), 506);
  ClickShownRow(25222, 5, true);
  EXPECT_EQ(CountOf(506), 2);
  EXPECT_EQ(CountOf(504), 0);
  EXPECT_EQ(frame_.effects, (std::vector<int>{3, 3}));
  // A market stands once: its row goes, the rows below move up into its place, and
  // nothing is chosen, so the build button builds nothing more.
  ScrollDown(25222, -1);
  ASSERT_EQ(ShownKeys(25222), (std::vector<int>{202, 501, 502, 503, 504, 505}));
  ClickShownRow(25222, 0, true);
  ASSERT_EQ(CountOf(202), 1);
  EXPECT_EQ(List(window_, 25222)->GetFirstShownRow(), 1);
  EXPECT_EQ(ShownKeys(25222), (std::vector<int>{501, 502, 503, 504, 505, 506}));
  EXPECT_EQ(ChosenKey(25222), -1);
  Click(window_, 25223);
  EXPECT_EQ(frame_.effects, (std::vector<int>{3, 3, 3}));
}

TEST_F(ColonyWindowTest, TheChosenRowsStayChosenAcrossTheRefillOfAnAction) {
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 202), 0);
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 601), 0);
  Open(kTown);
  // A facility chosen in the first list stays chosen after a build from the second, and
  // so does the type built.
  ClickRow(window_, 25212, 1);
  ClickRow(window_, 25222, 503);
  Click(window_, 25223);
  ASSERT_EQ(CountOf(503), 1);
  EXPECT_EQ(ChosenKey(25212), 1);
  EXPECT_EQ(ChosenKey(25222), 503);
  // The removed market comes back above the chosen type, which stays chosen: the build
  // button builds what the player chose.
  ClickRow(window_, 25212, 0);
  Click(window_, 25213);
  ASSERT_EQ(CountOf(202), 0);
  ASSERT_EQ(List(window_, 25222)->FindRow(202), 1);
  EXPECT_EQ(ChosenKey(25222), 503);
  EXPECT_EQ(ChosenKey(25212), -1);
  Click(window_, 25223);
  EXPECT_EQ(CountOf(503), 2);
  EXPECT_EQ(CountOf(202), 0);
  EXPECT_EQ(frame_.effects, (std::vector<int>{3, 4, 3}));
}

TEST_F(ColonyWindowTest, ATypeStandingHereIsNotOfferedAgain) {
  Open(kTown);
  const std::vector<int> before = Keys(25222);
  ASSERT_EQ(std::count(before.begin(), before.end(), 202), 1);
  ClickRow(window_, 25222, 202);
  Click(window_, 25223);
  const std::vector<int> after = Keys(25222);
  EXPECT_EQ(std::count(after.begin(), after.end(), 202), 0);
  EXPECT_EQ(after.size(), before.size() - 1);
}

TEST_F(ColonyWindowTest, RemovingTheChosenFacility) {
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 502), 0);
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 601), 0);
  Open(kTown);
  Click(window_, 25213);
  EXPECT_TRUE(frame_.effects.empty());
  EXPECT_EQ(Keys(25212), (std::vector<int>{0, 1}));
  ClickRow(window_, 25212, 1);
  Click(window_, 25213);
  EXPECT_EQ(frame_.effects, std::vector<int>{4});
  EXPECT_EQ(Keys(25212), std::vector<int>{0});
  EXPECT_EQ(Model().GetFacilityList().GetAt(1), nullptr);
}

TEST_F(ColonyWindowTest, ADoubleClickOnAFacilityOpensItsWindowOnTop) {
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 502), 0);
  Open(kTown);
  ClickRow(window_, 25212, 0);
  EXPECT_FALSE(facility_->IsVisible());
  ClickRow(window_, 25212, 0, true);
  EXPECT_TRUE(facility_->IsVisible());
  EXPECT_EQ(facility_->GetFacilityId(), 0);
  EXPECT_TRUE(window_->IsVisible());
}

TEST_F(ColonyWindowTest, ThePictureIsChosenByTheFirstFlagThatIsSet) {
  struct Case {
    int flags;
    const char* picture;
  };
  const Case cases[] = {
      {0x05, "capital_peace.png"},
      {0x25, "capital_held.png"},
      {0x14, "capital_peace.png"},
      {0x01, "town_peace.png"},
      {0x21, "town_held.png"},
      {0x11, "town_peace.png"},
      {0x12, "castle_peace.png"},
      {0x32, "castle_held.png"},
      {0x02, "tower_peace.png"},
      {0x22, "tower_held.png"},
      {0x08, nullptr},
      {0x20, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseColonyPicture(c.flags), c.picture ? Images().loaded.at(c.picture) : -1) << c.flags;
  // Every picture is one of its own.
  std::vector<int> handles;
  for (const Case& c : cases)
    if (c.picture) handles.push_back(Images().loaded.at(c.picture));
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::unique(handles.begin(), handles.end()) - handles.begin(), 8);
}

TEST_F(ColonyWindowTest, ThePictureIsDrawnAtItsPlaceUnblended) {
  Open(kCapital);
  ClearCalls();
  window_->Draw();
  const std::vector<Call> draws = CallsNamed("DrawImage");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args, (std::vector<int>{460, 120, Images().loaded.at("capital_peace.png"), 0}));
  // The window leaves the picture's place free of controls.
  for (int i = 0; i < window_->GetInnerManager().GetControlCount(); ++i) {
    const CUI_Control* c = window_->GetInnerManager().GetControlAt(i);
    if (c->GetStyle()->name == "panel") continue;
    const bool apart = c->GetX() + c->GetWidth() <= 460 || c->GetX() >= 460 + 256 ||
                       c->GetY() + c->GetHeight() <= 120 || c->GetY() >= 120 + 192;
    EXPECT_TRUE(apart) << "control " << c->GetID();
  }
}

TEST_F(ColonyWindowTest, AColonyIdThatNoColonyHasShowsNothing) {
  EXPECT_EQ(window_->Open(42), -1);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(window_->GetPicture(), -1);
}

TEST_F(ColonyWindowTest, TheCloseButtonHidesTheWindow) {
  Open(kTown);
  Click(window_, CZVColonyInfoDlg::kClose);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_NE(std::find(frame_.heard.begin(), frame_.heard.end(), "closed 25200 -2"), frame_.heard.end());
}

TEST_F(ColonyWindowTest, WhileTheTutorialRunsOnlyTheExpectedControlActs) {
  auto owned = std::make_unique<StepOnControl>();
  StepOnControl* tutorial = owned.get();
  ASSERT_GE(top_.AddDialog(std::move(owned), "frame_asdialog", CZVTutorialGate::kDialogId), 0);
  tutorial->SetVisible(false);
  tutorial->expectedId = 25223;
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 502), 0);
  Open(kTown);
  ClickRow(window_, 25212, 0);
  Click(window_, 25213);
  EXPECT_NE(Model().GetFacilityList().GetAt(0), nullptr);
  EXPECT_TRUE(frame_.effects.empty());
  Click(window_, 25201);
  EXPECT_TRUE(window_->IsVisible());
  ClickRow(window_, 25222, 503);
  Click(window_, 25223);
  EXPECT_EQ(tutorial->steps, 1);
  EXPECT_EQ(frame_.effects, std::vector<int>{3});
}
