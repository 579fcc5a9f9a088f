// The facility window over the shipped layout and a game of the default data: a town with
// a market, a bakery, a foundry and a warehouse, and two wheat farms outside it.
#include "game/ui/dialogs/facility_info_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/tables/facility_type.h"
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

// The delivered price a supplier row shows: unit price plus the transport to the buyer.
std::string DeliveredPrice(CZVGameModel& model, int supplier, int buyer, int goods) {
  return MoneyText(int64_t(model.GetFacilityList().GetAt(supplier)->GetUnitPrice()) +
                   model.GetTransportCost(supplier, buyer, goods));
}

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
  std::string Delivered(int supplier, int buyer, int goods) { return DeliveredPrice(Model(), supplier, buyer, goods); }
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

TEST_F(FacilityWindowTest, ASecondaryFacilityWithoutInputBLeavesTheSecondPanelCovered) {
  Model().SetLinkTransportCost(101, kFarmB, kBakery);
  Open(kBakery);
  EXPECT_EQ(Text(window_, 25302), "パン工房（町）");
  EXPECT_EQ(Text(window_, 25310), "パン");
  EXPECT_EQ(Text(window_, 25320), "小麦");
  EXPECT_EQ(Text(window_, 25330), "");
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
  // The goods it stores is marked and shows its stock; the others have none.
  const CZVFacility& warehouse = *Model().GetFacilityList().GetAt(kWarehouse);
  EXPECT_EQ(ColumnTitles(window_, 25311)[1], "在庫");
  EXPECT_EQ(Rows(window_, 25311)[0], "101|小麦|" + MoneyText(warehouse.GetSurplus()));
  EXPECT_EQ(Rows(window_, 25311)[1], "102|綿花|");
  EXPECT_EQ(List(window_, 25311)->GetSelectedKey(), 101);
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

// Two bakeries of one town: every place that names a facility for the player to choose
// it tells them apart by their number in the order they were built.
TEST_F(FacilityWindowTest, FacilitiesOfOneTypeInOneTownAreToldApart) {
  const int kSecondBakery = 6;
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 502), 0);
  ASSERT_NE(Model().GetFacilityList().GetAt(kSecondBakery), nullptr);
  ASSERT_EQ(Model().SetFacilityProduct(402, kSecondBakery), 0);
  ASSERT_EQ(Model().SetFacilityProduct(402, kWarehouse), 0);
  Model().SetLinkTransportCost(402, kSecondBakery, kWarehouse);
  Open(kBakery);
  EXPECT_EQ(Text(window_, 25302), "パン工房 1（町）");
  Open(kSecondBakery);
  EXPECT_EQ(Text(window_, 25302), "パン工房 2（町）");

  Open(kWarehouse);
  EXPECT_EQ(Rows(window_, 25321),
            (std::vector<std::string>{"3||パン工房 1（町）|" + Delivered(kBakery, kWarehouse, 402),
                                      "6|>|パン工房 2（町）|" + Delivered(kSecondBakery, kWarehouse, 402)}));
  ClickRow(window_, 25321, kBakery);
  EXPECT_EQ(Text(window_, 25322), "パン工房 1（町）(6,4)");

  Open(kMarket);
  ASSERT_GE(List(window_, 25311)->FindRow(402), 0);
  ClickRow(window_, 25311, 402);
  EXPECT_EQ(Rows(window_, 25321),
            (std::vector<std::string>{"3||パン工房 1（町）|" + Delivered(kBakery, kMarket, 402),
                                      "5||倉庫（町）|" + Delivered(kWarehouse, kMarket, 402),
                                      "6||パン工房 2（町）|" + Delivered(kSecondBakery, kMarket, 402)}));

  // Alone again, a bakery is known by its town only.
  ASSERT_EQ(Model().RemoveFacilityById(kBakery), 0);
  Open(kSecondBakery);
  EXPECT_EQ(Text(window_, 25302), "パン工房（町）");
}

// A product chosen from a long goods list: the list stays scrolled where the player had
// it and marks the new product, also when the window is filled again for a new day.
TEST_F(FacilityWindowTest, AChosenProductIsMarkedWhereThePlayerChoseIt) {
  Open(kFarmA);
  EXPECT_EQ(List(window_, 25311)->GetSelectedKey(), 101);
  Open(kWarehouse);
  const CUI_ListView* goods = List(window_, 25311);
  EXPECT_EQ(goods->GetSelectedKey(), -1);
  const int shown = ListShownRows(window_, 25311);
  ASSERT_GT(goods->GetRowCount(), shown + 2);
  ScrollListBy(window_, 25311, 2);
  ASSERT_EQ(goods->GetFirstShownRow(), 2);
  const int chosen = goods->GetRowAt(2 + shown - 1).key;
  ClickListShownRow(window_, 25311, shown - 1, true);
  ASSERT_EQ(Model().GetFacilityList().GetAt(kWarehouse)->GetOutputGoods(), chosen);
  EXPECT_EQ(goods->GetFirstShownRow(), 2);
  EXPECT_EQ(goods->GetSelectedKey(), chosen);
  Open(kWarehouse);
  EXPECT_EQ(goods->GetFirstShownRow(), 2);
  EXPECT_EQ(goods->GetSelectedKey(), chosen);
  // Another facility's list starts at its top.
  Open(kFoundry);
  EXPECT_EQ(goods->GetFirstShownRow(), 0);
}

// A supplier linked from a long list: the list keeps its place and marks the supplier
// linked, in a workshop's panel and in a market's.
TEST_F(FacilityWindowTest, ALinkedSupplierIsMarkedWhereThePlayerChoseIt) {
  for (int column = 0; column < 12; ++column) {
    ASSERT_EQ(Model().BuildFacilityAt(column, 1, 401), 0) << column;
    ASSERT_EQ(Model().SetFacilityProduct(101, 6 + column), 0);
  }
  const struct {
    int buyer;
    bool market;
  } buyers[] = {{kBakery, false}, {kMarket, true}};
  for (const auto& buyer : buyers) {
    SCOPED_TRACE(buyer.buyer);
    Open(buyer.buyer);
    if (buyer.market) ClickRow(window_, 25311, 101);
    const CUI_ListView* suppliers = List(window_, 25321);
    const int shown = ListShownRows(window_, 25321);
    ASSERT_GT(suppliers->GetRowCount(), shown + 3);
    ScrollListBy(window_, 25321, 3);
    ASSERT_EQ(suppliers->GetFirstShownRow(), 3);
    const int chosen = suppliers->GetRowAt(3 + 1).key;
    ClickListShownRow(window_, 25321, 1, true);
    ASSERT_EQ(LinkedSupplier(buyer.buyer, 101), chosen);
    EXPECT_EQ(suppliers->GetFirstShownRow(), 3);
    EXPECT_EQ(suppliers->GetSelectedKey(), chosen);
    EXPECT_EQ(Rows(window_, 25321)[4].substr(0, std::to_string(chosen).size() + 2), std::to_string(chosen) + "|>");
    // Filled again for a new day: the same place, the same supplier and, in the
    // market, the same goods.
    Open(buyer.buyer);
    EXPECT_EQ(suppliers->GetFirstShownRow(), 3);
    EXPECT_EQ(suppliers->GetSelectedKey(), chosen);
    if (buyer.market) {
      EXPECT_EQ(List(window_, 25311)->GetSelectedKey(), 101);
    }
  }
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
  // The excerpt's cells, and how many of them lie inside the anchor's rectangle: the
  // layout keeps the anchor free for the whole excerpt.
  auto excerptDraws = [&](int* inAnchor) {
    const std::vector<Call> draws = CallsNamed("DrawImagePartStretched");
    *inAnchor = 0;
    for (const Call& call : draws) {
      const int x1 = call.args[0], y1 = call.args[1], x2 = call.args[2], y2 = call.args[3];
      if (x1 >= anchor->GetX() && x2 <= anchor->GetX() + anchor->GetWidth() && y1 >= anchor->GetY() &&
          y2 <= anchor->GetY() + anchor->GetHeight())
        ++*inAnchor;
    }
    return int(draws.size());
  };
  int inAnchor = 0;
  ClearCalls();
  window_->Draw();
  const int cells = excerptDraws(&inAnchor);
  EXPECT_GT(cells, 0);
  EXPECT_EQ(inAnchor, cells);
  // Without a preview (the cover hides the panel of a farm) nothing is drawn there.
  Open(kFarmA);
  ClearCalls();
  window_->Draw();
  EXPECT_EQ(excerptDraws(&inAnchor), 0);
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

namespace {

int FontSizeOf(int font) {
  const auto size = Fake().fontSizes.find(font);
  return size == Fake().fontSizes.end() ? 16 : size->second;
}

// Text as the game's face measures it where it is widest, the Gothic face of the test
// environment: a double-byte character advances 16/15 of the font's size (21.3 points at
// 20), a single-byte one half that; each rounded up, so that a text the toolkit measures
// character by character measures no narrower than the face draws it.
int MeasureInFont(const char* text, int bytes, int font, int) {
  const int size = FontSizeOf(font);
  const int full = (size * 16 + 14) / 15, half = (size * 8 + 14) / 15;
  if (bytes < 0) bytes = int(std::strlen(text));
  int width = 0;
  for (int i = 0; i < bytes; ++i) {
    const bool pair = IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < bytes;
    width += pair ? full : half;
    if (pair) ++i;
  }
  return width;
}

// A rectangle on the screen, with the control it belongs to and what it shows.
struct DrawnBox {
  int x, y, width, height;
  int control;
  std::string what;
};
bool BoxesMeet(const DrawnBox& a, const DrawnBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool BoxWithin(const DrawnBox& inner, const DrawnBox& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// What the shipped maps hold at their widest: the name of a colony the firm may build in,
// and the map's size (its tiles' widest position).
struct ShippedNames {
  std::string colony;
  int width = 0, height = 0;
};

ShippedNames WidestOfTheShippedMaps() {
  ShippedNames names;
  int widest = 0;
  const std::string folder = std::string(ZV_TEST_SOURCE_DIR) + "/../data/maps";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".zvm") continue;
    CZVMapFile map;
    EXPECT_EQ(map.Load(entry.path().string().c_str()), 0) << entry.path();
    names.width = std::max(names.width, map.GetWidth());
    names.height = std::max(names.height, map.GetHeight());
    for (const CZVMapNation& nation : map.GetNations())
      for (const CZVMapColony& colony : nation.colonies) {
        const int flags = colony.GetFlags();
        const int width = MeasureText(colony.GetName(), -1);
        if ((flags & 1) && !(flags & 0x20) && width > widest) {
          widest = width;
          names.colony = colony.GetName();
        }
      }
  }
  return names;
}

// The facility window where the shipped maps make its names longest: a chain standing in
// the colony of the widest name, the wheat farms at the far corner of a map as large as
// the largest, a market and a warehouse in a second town.
class FacilityLongNamesTest : public WindowTest {
 protected:
  enum { kFarmA = 0, kFarmB = 1, kBakery = 2, kFoundry = 3, kWeaponsmith = 4, kMarket = 5, kWarehouse = 6 };

  void SetUp() override {
    WindowTest::SetUp();
    g_UILibrary.GetTextWidthWithFont = MeasureInFont;
    names_ = WidestOfTheShippedMaps();
    ASSERT_FALSE(names_.colony.empty());
    const int w = names_.width, h = names_.height;
    Start(NationsMap(w, h,
                     {TestNation{"北", {{5, 5, 1, 80, 100, names_.colony.c_str()}, {12, 5, 1, 80, 200, "港"}}},
                      TestNation{"南", {{20, 8, 18, 6, 300, "魔王城"}}}}));
    ASSERT_EQ(Model().BuildFacilityAt(w - 1, h - 1, 401), 0);
    ASSERT_EQ(Model().BuildFacilityAt(w - 2, h - 1, 401), 0);
    for (int type : {502, 505, 506}) ASSERT_EQ(Model().BuildFacilityAt(5, 5, type), 0) << type;
    for (int type : {202, 601}) ASSERT_EQ(Model().BuildFacilityAt(12, 5, type), 0) << type;
    ASSERT_EQ(Model().SetFacilityProduct(101, kFarmA), 0);
    ASSERT_EQ(Model().SetFacilityProduct(101, kFarmB), 0);
    ASSERT_EQ(Model().SetFacilityProduct(402, kBakery), 0);
    ASSERT_EQ(Model().SetFacilityProduct(405, kFoundry), 0);
    ASSERT_EQ(Model().SetFacilityProduct(302, kWeaponsmith), 0);
    ASSERT_EQ(Model().SetFacilityProduct(402, kWarehouse), 0);
    Model().SetLinkTransportCost(101, kFarmA, kBakery);
    Model().SetLinkTransportCost(402, kBakery, kMarket);
    Model().SetLinkTransportCost(402, kBakery, kWarehouse);
    Model().SetLinkTransportCost(405, kFoundry, kWeaponsmith);
    window_ = AddWindow<CZVFacilityInfoDlg>("facilitywnd", CZVFacilityInfoDlg::kDialogId);
    window_->Bind(&frame_, &view_);
  }

  // Every text the window draws lies inside its control; no two controls' texts, and no
  // text and a map excerpt, overlap; the excerpts lie on no control but their anchors and
  // the panels under them; every cell of the lists shows whole.
  void ExpectTidy(const char* what) {
    SCOPED_TRACE(what);
    ClearCalls();
    window_->Draw();
    std::vector<DrawnBox> excerpt;
    for (const Call& call : CallsNamed("DrawImagePartStretched"))
      excerpt.push_back(
          {call.args[0], call.args[1], call.args[2] - call.args[0], call.args[3] - call.args[1], 0, "map"});
    const CUI_ControlManager& children = window_->GetInnerManager();
    std::vector<DrawnBox> texts;
    for (int i = 0; i < children.GetControlCount(); ++i) {
      CUI_Control* child = children.GetControlAt(i);
      if (!child || !child->IsVisible()) continue;
      const int id = child->GetID();
      const DrawnBox box{child->GetX(), child->GetY(), child->GetWidth(), child->GetHeight(), id, std::to_string(id)};
      if (child->GetStyle()->name != "panel" && id != 25360 && id != 25361) {
        for (const DrawnBox& tile : excerpt) EXPECT_FALSE(BoxesMeet(tile, box)) << "the map excerpt covers " << id;
      }
      ClearCalls();
      child->Draw();
      for (const Call& call : CallsNamed("DrawTextWithFont")) {
        if (call.text.empty()) continue;
        const int font = call.args[3];
        const DrawnBox text{call.args[0],     call.args[1], MeasureInFont(call.text.c_str(), -1, font, 0),
                            FontSizeOf(font), id,           std::to_string(id) + " \"" + call.text + "\""};
        EXPECT_TRUE(BoxWithin(text, box)) << text.what << " runs out of its control";
        for (const DrawnBox& tile : excerpt) EXPECT_FALSE(BoxesMeet(text, tile)) << text.what << " under the map";
        texts.push_back(text);
      }
      if (const auto* list = dynamic_cast<const CUI_ListView*>(child)) {
        for (int r = 0; r < list->GetRowCount(); ++r)
          for (const CUI_FittedText& cell : list->GetRowAt(r).cells)
            EXPECT_EQ(cell.GetShownText(), cell.GetFullText()) << id << " cuts a cell";
      }
    }
    for (size_t a = 0; a < texts.size(); ++a)
      for (size_t b = a + 1; b < texts.size(); ++b)
        if (texts[a].control != texts[b].control) {
          EXPECT_FALSE(BoxesMeet(texts[a], texts[b])) << texts[a].what << " and " << texts[b].what;
        }
  }
  std::string InColony(const char* type) { return std::string(type) + "（" + names_.colony + "）"; }
  std::string Delivered(int supplier, int buyer, int goods) { return DeliveredPrice(Model(), supplier, buyer, goods); }

  ShippedNames names_;
  CZVFacilityInfoDlg* window_ = nullptr;
};

}  // namespace

TEST_F(FacilityLongNamesTest, TheLongestNamesOfTheShippedMapsFitAndNothingOverlaps) {
  // The bakery's type name is as wide as any.
  const int bakery = MeasureText(NameText(CZVFacilityType::Find(502)->name).c_str(), -1);
  const CZVTypeRegistry<CZVFacilityType>& types = CZVFacilityType::GetRegistry();
  for (int i = 0; i < types.GetCount(); ++i)
    EXPECT_LE(MeasureText(NameText(types.GetAt(i)->name).c_str(), -1), bakery) << types.GetAt(i)->id;
  const std::string corner = FormatTilePosition(names_.width - 1, names_.height - 1);

  // The bakery: its name at the top, the far farms as its suppliers, the linked one
  // previewed; no second input, so that panel stays covered, without a lone dash.
  ASSERT_EQ(window_->Open(kBakery, &Model()), 0);
  EXPECT_EQ(Text(window_, 25302), InColony("パン工房"));
  EXPECT_EQ(Rows(window_, 25321)[0], "0|>|農場 " + corner + "|" + Delivered(kFarmA, kBakery, 101));
  EXPECT_EQ(Text(window_, 25322), "農場" + corner);
  EXPECT_EQ(Text(window_, 25330), "");
  EXPECT_TRUE(Shown(window_, 25339));
  ExpectTidy("bakery");
  // The foundry: two inputs that no one makes.
  ASSERT_EQ(window_->Open(kFoundry, &Model()), 0);
  ExpectTidy("foundry");
  // The weaponsmith buys the steel of the foundry beside it.
  ASSERT_EQ(window_->Open(kWeaponsmith, &Model()), 0);
  EXPECT_EQ(Text(window_, 25302), InColony("武器工房"));
  EXPECT_EQ(Rows(window_, 25321)[0], "3|>|" + InColony("製鉄所") + "|" + Delivered(kFoundry, kWeaponsmith, 405));
  ExpectTidy("weaponsmith");
  // The market's bread: the bakery by its whole name, listed and previewed.
  ASSERT_EQ(window_->Open(kMarket, &Model()), 0);
  ClickRow(window_, 25311, 402);
  EXPECT_EQ(Rows(window_, 25321)[0], "2|>|" + InColony("パン工房") + "|" + Delivered(kBakery, kMarket, 402));
  EXPECT_EQ(Text(window_, 25322), InColony("パン工房") + "(5,5)");
  ExpectTidy("market");
  // The warehouse of bread with its supplier chosen, and a farm.
  ASSERT_EQ(window_->Open(kWarehouse, &Model()), 0);
  ClickRow(window_, 25321, kBakery);
  EXPECT_EQ(Text(window_, 25322), InColony("パン工房") + "(5,5)");
  ExpectTidy("warehouse");
  ASSERT_EQ(window_->Open(kFarmA, &Model()), 0);
  ExpectTidy("farm");
}
