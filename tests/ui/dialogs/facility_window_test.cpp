// The facility window over the shipped layout and a game of the default data: a town with
// a market, a bakery, a foundry and a warehouse, and two wheat farms outside it.
#include "game/ui/dialogs/facility_info_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/model/economy/tertiary_sector_facility.h"
#include "game/ui/dialogs/tutorial_gate.h"
#include "game/ui/dialogs/window_controls.h"
#include "tests/ui/dialogs/window_fixture.h"

using namespace ui_test;

namespace {

// A tutorial that expects one action and counts its steps.
class FakeTutorial : public CUI_DialogBox, public CZVTutorialGate {
 public:
  bool running = true;
  int expectedId = -1, expectedA = -1;
  bool expectedDouble = false;
  int steps = 0;
  bool IsTutorialRunning() const override { return running; }
  bool MatchesStep(int button, int id, int a, int, bool isDouble) override {
    return button == 0 && id == expectedId && a == expectedA && isDouble == expectedDouble;
  }
  int AdvanceStep() override {
    ++steps;
    return 0;
  }
};

class FacilityWindowTest : public WindowTest {
 protected:
  enum { kFarmA = 0, kFarmB = 1, kMarket = 2, kBakery = 3, kFoundry = 4, kWarehouse = 5 };

  void SetUp() override {
    WindowTest::SetUp();
    Start(NationsMap(14, 10, {TestNation{"北", {{6, 4, 1, 80, 100, "町"}, {12, 8, 18, 6, 300, "城"}}}}));
    ASSERT_EQ(Model().BuildFacilityAt(3, 4, 401), 0);
    ASSERT_EQ(Model().BuildFacilityAt(5, 8, 401), 0);
    for (int type : {202, 502, 505, 601}) ASSERT_EQ(Model().BuildFacilityAt(6, 4, type), 0) << type;
    ASSERT_EQ(Model().SetFacilityProduct(101, kFarmA), 0);
    ASSERT_EQ(Model().SetFacilityProduct(101, kFarmB), 0);
    ASSERT_EQ(Model().SetFacilityProduct(402, kBakery), 0);
    window_ = AddWindow<CZVFacilityInfoDlg>("facilitywnd", CZVFacilityInfoDlg::kDialogId);
    window_->Bind(&frame_, &view_);
  }
  void Open(int id) { ASSERT_EQ(window_->Open(id, &Model()), 0); }
  void RunDays(int days) {
    for (int i = 0; i < days; ++i) Model().AdvanceDay();
  }
  // The delivered price a supplier row shows: unit price plus the transport to the shown
  // facility.
  std::string Delivered(int supplier, int buyer, int goods) {
    return MoneyText(int64_t(Model().GetFacilityList().GetAt(supplier)->GetUnitPrice()) +
                     Model().GetTransportCost(supplier, buyer, goods));
  }
  // The buyer's link that carries the goods, and its supplier (-1 for none).
  const CZVTradeLink* Link(int buyer, int goods) {
    const CZVFacility& facility = *Model().GetFacilityList().GetAt(buyer);
    for (int i = 0; i < facility.GetLinkCount(); ++i) {
      const CZVTradeLink* link = facility.GetLinkAt(i);
      if (link && link->goods == goods && link->buyer == buyer) return link;
    }
    return nullptr;
  }
  int LinkedSupplier(int buyer, int goods) {
    const CZVTradeLink* link = Link(buyer, goods);
    return link ? link->supplier : -1;
  }
  std::string LastLine(int id) {
    const CUI_TextLines& lines = window_->GetChildByID(id)->GetTextLines();
    return lines.GetLine(lines.GetLineCount() - 2);  // the text ends with a line feed
  }

  CZVFacilityInfoDlg* window_ = nullptr;
};

}  // namespace

TEST_F(FacilityWindowTest, APrimaryFacilityShowsNoSupplierPanel) {
  Model().SetLinkTransportCost(101, kFarmA, kBakery);
  RunDays(3);
  Open(kFarmA);
  EXPECT_TRUE(window_->IsVisible());
  // The window names its facility; one in a colony by the colony too.
  EXPECT_EQ(Text(window_, 25302), "農場");
  EXPECT_EQ(ColumnTitles(window_, 25311), (std::vector<std::string>{"扱える品目", "生産量"}));
  const int wheat = Model().GetGoodsBaseOutput(101, 3, 4), cotton = Model().GetGoodsBaseOutput(102, 3, 4);
  EXPECT_EQ(Rows(window_, 25311)[0], "101|小麦|" + MoneyText(wheat));
  EXPECT_EQ(Rows(window_, 25311)[1], "102|綿花|" + MoneyText(cotton));
  EXPECT_EQ(Text(window_, 25310), "小麦");
  const CZVFacility& farm = *Model().GetFacilityList().GetAt(kFarmA);
  EXPECT_EQ(Text(window_, 25315), MoneyText(farm.GetSurplus()) +
                                      MoneyText(farm.GetSeries(CZVFacility::kSeriesQuantity).GetLastValue()) +
                                      MoneyText(farm.GetUnitPrice()));
  EXPECT_EQ(window_->GetChildByID(25315)->GetTextLines().GetLineCount(), 4);
  EXPECT_EQ(Text(window_, 25314), "在庫販売数販売価格");
  EXPECT_EQ(Text(window_, 25313), "(3,4)");
  // Both panels stay covered; nothing is listed, nothing marked, no excerpt.
  EXPECT_TRUE(Shown(window_, 25329));
  EXPECT_TRUE(Shown(window_, 25339));
  EXPECT_FALSE(Shown(window_, 25304));
  EXPECT_FALSE(Shown(window_, 25303));
  EXPECT_FALSE(Shown(window_, 25319));
  EXPECT_TRUE(Rows(window_, 25321).empty());
  EXPECT_TRUE(Rows(window_, 25331).empty());
  EXPECT_EQ(window_->GetExcerptColumn(0), -1);
  EXPECT_EQ(window_->GetExcerptColumn(1), -1);
}

TEST_F(FacilityWindowTest, ASecondaryFacilityWithoutInputBShowsADash) {
  Model().SetLinkTransportCost(101, kFarmB, kBakery);
  Open(kBakery);
  EXPECT_EQ(Text(window_, 25302), "パン工房（町）");
  EXPECT_EQ(Text(window_, 25310), "パン");
  EXPECT_EQ(Text(window_, 25320), "小麦");
  EXPECT_EQ(Text(window_, 25330), "-");
  EXPECT_TRUE(Shown(window_, 25304));
  EXPECT_FALSE(Shown(window_, 25329));
  EXPECT_TRUE(Shown(window_, 25339));
  EXPECT_FALSE(Shown(window_, 25303));
  EXPECT_EQ(ColumnTitles(window_, 25321), (std::vector<std::string>{"", "名前", "仕入値"}));
  // Both farms, told apart by their tiles, the linked one marked, each with its
  // delivered price.
  EXPECT_EQ(Rows(window_, 25321), (std::vector<std::string>{"0||農場 (3,4)|" + Delivered(kFarmA, kBakery, 101),
                                                            "1|>|農場 (5,8)|" + Delivered(kFarmB, kBakery, 101)}));
  // The linked farm is previewed beside an excerpt around its tile.
  EXPECT_EQ(Text(window_, 25322), "農場(5,8)");
  EXPECT_EQ(window_->GetExcerptColumn(0), 5);
  EXPECT_EQ(window_->GetExcerptRow(0), 8);
  EXPECT_EQ(Text(window_, 25324), "在庫販売価格運送費仕入値");
  // The delivered price in the row equals the preview's last value.
  EXPECT_EQ(LastLine(25325), Delivered(kFarmB, kBakery, 101));
  EXPECT_NE(Delivered(kFarmA, kBakery, 101), Delivered(kFarmB, kBakery, 101));
}

TEST_F(FacilityWindowTest, ASecondaryFacilityWithInputBFillsBothPanels) {
  ASSERT_EQ(Model().SetFacilityProduct(405, kFoundry), 0);  // steel: iron ore and coal
  Open(kFoundry);
  EXPECT_EQ(Text(window_, 25320), "鉄鉱石");
  EXPECT_EQ(Text(window_, 25330), "石炭");
  EXPECT_FALSE(Shown(window_, 25329));
  EXPECT_FALSE(Shown(window_, 25339));
  EXPECT_TRUE(Shown(window_, 25303));
  // No one makes either: nothing listed, nothing previewed.
  EXPECT_TRUE(Rows(window_, 25321).empty());
  EXPECT_EQ(Text(window_, 25322), "仕入れ先を選んでください");
  EXPECT_EQ(Text(window_, 25332), "仕入れ先を選んでください");
  EXPECT_EQ(window_->GetExcerptColumn(1), -1);
}

TEST_F(FacilityWindowTest, AFacilityWithoutAProductAsksForOne) {
  Open(kFoundry);
  EXPECT_EQ(Text(window_, 25310), "扱う品目を選んでください");
  EXPECT_EQ(Text(window_, 25315), "");
  EXPECT_EQ(Text(window_, 25313), "(6,4)");
  EXPECT_TRUE(Shown(window_, 25329));
  EXPECT_TRUE(Shown(window_, 25339));
  EXPECT_EQ(Text(window_, 25320), "");
}

TEST_F(FacilityWindowTest, AWarehouseMarksEveryFarmItBuysFrom) {
  ASSERT_EQ(Model().SetFacilityProduct(101, kWarehouse), 0);
  Model().SetLinkTransportCost(101, kFarmA, kWarehouse);
  Model().SetLinkTransportCost(101, kFarmB, kWarehouse);
  Open(kWarehouse);
  EXPECT_EQ(ColumnTitles(window_, 25311)[1], "");
  EXPECT_EQ(Rows(window_, 25311)[0], "101|小麦|");
  EXPECT_EQ(Text(window_, 25320), "小麦");
  EXPECT_EQ(Rows(window_, 25321), (std::vector<std::string>{"0|>|農場 (3,4)|" + Delivered(kFarmA, kWarehouse, 101),
                                                            "1|>|農場 (5,8)|" + Delivered(kFarmB, kWarehouse, 101)}));
  // The warehouse's values end without the extra line feed of the producers.
  EXPECT_EQ(window_->GetChildByID(25315)->GetTextLines().GetLineCount(), 3);
  // Nothing chosen before: no preview.
  EXPECT_EQ(Text(window_, 25322), "仕入れ先を選んでください");
  // A chosen supplier is previewed again after the window is filled anew.
  ClickRow(window_, 25321, kFarmB);
  EXPECT_EQ(Text(window_, 25322), "農場(5,8)");
  Open(kWarehouse);
  EXPECT_EQ(Text(window_, 25322), "農場(5,8)");
}

TEST_F(FacilityWindowTest, AMarketShowsDemandAndFillsItsPanelForTheChosenGoods) {
  Model().SetLinkTransportCost(101, kFarmA, kMarket);
  RunDays(2);
  Open(kMarket);
  EXPECT_FALSE(Shown(window_, 25329));
  EXPECT_EQ(ColumnTitles(window_, 25311)[1], "需要");
  const auto* market = dynamic_cast<const CZVTertiarySectorFacility*>(Model().GetFacilityList().GetAt(kMarket));
  ASSERT_NE(market, nullptr);
  const int wheat = market->FindGoodsIndex(101);
  ASSERT_GE(wheat, 0);
  const int demand = market->GetDemands()[size_t(wheat)];
  EXPECT_GT(demand, 0);
  EXPECT_EQ(Rows(window_, 25311)[0], "101|小麦|" + MoneyText(demand));
  EXPECT_EQ(Text(window_, 25310), "");
  EXPECT_EQ(Text(window_, 25313), "(6,4)");
  EXPECT_TRUE(Rows(window_, 25321).empty());

  // A double click on a goods only fills the panel: a market keeps selling everything.
  ClickRow(window_, 25311, 101, true);
  EXPECT_EQ(Model().GetFacilityList().GetAt(kMarket)->GetOutputGoods(), -1);
  EXPECT_TRUE(frame_.effects.empty());
  EXPECT_EQ(Text(window_, 25320), "小麦");
  EXPECT_EQ(Rows(window_, 25321), (std::vector<std::string>{"0|>|農場 (3,4)|" + Delivered(kFarmA, kMarket, 101),
                                                            "1||農場 (5,8)|" + Delivered(kFarmB, kMarket, 101)}));
  EXPECT_EQ(Text(window_, 25322), "農場(3,4)");
  EXPECT_EQ(Text(window_, 25315), MoneyText(market->GetStocks()[size_t(wheat)]) + MoneyText(demand) +
                                      MoneyText(market->GetSellingPrice(101)));
}

TEST_F(FacilityWindowTest, ADoubleClickOnAGoodsChangesTheProduct) {
  Model().SetLinkTransportCost(101, kFarmA, kBakery);
  Open(kFarmA);
  ClickRow(window_, 25311, 102);
  EXPECT_EQ(Model().GetFacilityList().GetAt(kFarmA)->GetOutputGoods(), 101);
  ClickRow(window_, 25311, 102, true);
  EXPECT_EQ(Model().GetFacilityList().GetAt(kFarmA)->GetOutputGoods(), 102);
  EXPECT_EQ(frame_.effects, std::vector<int>{1});
  EXPECT_EQ(Text(window_, 25310), "綿花");
  // The bakery lost the wheat the farm supplied.
  EXPECT_EQ(LinkedSupplier(kBakery, 101), -1);
}

TEST_F(FacilityWindowTest, ASingleClickPreviewsADoubleClickLinks) {
  Model().SetLinkTransportCost(101, kFarmA, kBakery);
  Open(kBakery);
  ClickRow(window_, 25321, kFarmB);
  EXPECT_EQ(Text(window_, 25322), "農場(5,8)");
  EXPECT_EQ(window_->GetExcerptColumn(0), 5);
  EXPECT_EQ(Rows(window_, 25321)[0].substr(0, 3), "0|>");
  EXPECT_TRUE(frame_.effects.empty());
  ClickRow(window_, 25321, kFarmB, true);
  EXPECT_EQ(frame_.effects, std::vector<int>{1});
  EXPECT_EQ(Rows(window_, 25321)[0].substr(0, 3), "0||");
  EXPECT_EQ(Rows(window_, 25321)[1].substr(0, 3), "1|>");
  EXPECT_EQ(LinkedSupplier(kBakery, 101), kFarmB);
  EXPECT_EQ(Link(kBakery, 101)->transportCost, Model().GetTransportCost(kFarmB, kBakery, 101));
}

TEST_F(FacilityWindowTest, YesterdayOrLastWeekChangesOnlyTheFinanceLines) {
  Model().SetLinkTransportCost(101, kFarmA, kBakery);
  RunDays(16);
  Open(kFarmA);
  const CZVFacility& farm = *Model().GetFacilityList().GetAt(kFarmA);
  const CZVDailySeries& sales = farm.GetSeries(CZVFacility::kSeriesSales);
  ASSERT_NE(sales.GetLastValue(), sales.GetLastWeek());
  EXPECT_EQ(Text(window_, 25340), "売上" + MoneyText(sales.GetLastValue()));
  EXPECT_EQ(Text(window_, 25344), "維持費" + MoneyText(farm.GetSeries(CZVFacility::kSeriesUpkeep).GetLastValue()));
  std::vector<std::string> before;
  for (int id : {25310, 25313, 25315, 25322, 25325}) before.push_back(Text(window_, id));
  Click(window_, 25348);
  EXPECT_TRUE(window_->IsShowingLastWeek());
  EXPECT_EQ(Text(window_, 25340), "売上" + MoneyText(sales.GetLastWeek()));
  EXPECT_EQ(Text(window_, 25342),
            "売上原価" + MoneyText(farm.GetSeries(CZVFacility::kSeriesCostOfSales).GetLastWeek()));
  EXPECT_EQ(Text(window_, 25346), "利益" + MoneyText(farm.GetSeries(CZVFacility::kSeriesProfit).GetLastWeek()));
  std::vector<std::string> after;
  for (int id : {25310, 25313, 25315, 25322, 25325}) after.push_back(Text(window_, id));
  EXPECT_EQ(after, before);
  // The choice stays for the next opening.
  Open(kBakery);
  EXPECT_TRUE(window_->IsShowingLastWeek());
  Click(window_, 25347);
  EXPECT_FALSE(window_->IsShowingLastWeek());
}

TEST_F(FacilityWindowTest, AnIdOfNoFacilityShowsNothing) {
  EXPECT_EQ(window_->Open(99, &Model()), -1);
  EXPECT_EQ(window_->Open(-1, &Model()), -1);
  EXPECT_FALSE(window_->IsVisible());
  Open(kFarmA);
  ASSERT_EQ(Model().RemoveFacilityById(kFarmB), 0);
  EXPECT_EQ(window_->Open(kFarmB, &Model()), -1);
  EXPECT_EQ(window_->GetFacilityId(), kFarmA);
  EXPECT_EQ(Text(window_, 25313), "(3,4)");
}

TEST_F(FacilityWindowTest, TheCloseButtonHidesTheWindow) {
  Open(kFarmA);
  Click(window_, CZVFacilityInfoDlg::kClose);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_NE(std::find(frame_.heard.begin(), frame_.heard.end(), "closed 25300 -2"), frame_.heard.end());
}

TEST_F(FacilityWindowTest, TheExcerptIsDrawnAtItsAnchorWhileASupplierIsPreviewed) {
  Model().SetLinkTransportCost(101, kFarmA, kBakery);
  Open(kBakery);
  const CUI_Control* anchor = window_->GetChildByID(25360);
  ASSERT_EQ(window_->GetAnchorX(0), anchor->GetX());
  ASSERT_EQ(window_->GetAnchorY(0), anchor->GetY());
  auto drawsInAnchor = [&] {
    int count = 0;
    for (const Call& call : CallsNamed("DrawImagePartStretched")) {
      const int x1 = call.args[0], y1 = call.args[1], x2 = call.args[2], y2 = call.args[3];
      if (x1 >= anchor->GetX() && x2 <= anchor->GetX() + 56 && y1 >= anchor->GetY() && y2 <= anchor->GetY() + 32)
        ++count;
    }
    return count;
  };
  ClearCalls();
  window_->Draw();
  EXPECT_GT(drawsInAnchor(), 0);
  // Without a preview (the cover hides the panel of a farm) nothing is drawn there.
  Open(kFarmA);
  ClearCalls();
  window_->Draw();
  EXPECT_EQ(drawsInAnchor(), 0);
}

TEST_F(FacilityWindowTest, WhileTheTutorialRunsOnlyTheExpectedActionIsCarriedOut) {
  auto tutorial = std::make_unique<FakeTutorial>();
  FakeTutorial* gate = tutorial.get();
  ASSERT_GE(top_.AddDialog(std::move(tutorial), "frame_asdialog", CZVTutorialGate::kDialogId), 0);
  gate->SetVisible(false);
  gate->expectedId = 25321;
  gate->expectedA = kFarmB;
  gate->expectedDouble = true;
  Model().SetLinkTransportCost(101, kFarmA, kBakery);
  Open(kBakery);
  // A single click on farm B is not this step's action: no preview of it.
  ClickRow(window_, 25321, kFarmB);
  EXPECT_EQ(gate->steps, 0);
  EXPECT_EQ(Text(window_, 25322), "農場(3,4)");
  // Nor is a double click on farm A: no link made, no sound.
  ClickRow(window_, 25321, kFarmA, true);
  EXPECT_EQ(gate->steps, 0);
  EXPECT_TRUE(frame_.effects.empty());
  // The expected double click on farm B: the step advances and the link is made.
  ClickRow(window_, 25321, kFarmB, true);
  EXPECT_EQ(gate->steps, 1);
  EXPECT_EQ(frame_.effects, std::vector<int>{1});
  EXPECT_EQ(LinkedSupplier(kBakery, 101), kFarmB);
  // A tutorial that does not run leaves every action alone.
  gate->running = false;
  ClickRow(window_, 25321, kFarmA, true);
  EXPECT_EQ(LinkedSupplier(kBakery, 101), kFarmA);
  EXPECT_EQ(gate->steps, 1);
}
