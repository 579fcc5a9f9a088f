#include <gtest/gtest.h>

#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {

constexpr int kOre = 211;
constexpr int kCoal = 213;
constexpr int kMineType = 421;

class WarehouseTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ore = reg.AddGoods(kOre, 1000, 2, 40);
    reg.AddGoods(kCoal, 1000, 2, 8);
    reg.AddType(kMineType, kFacilityFlagPrimary, 10000, 0, {kOre, kCoal});
    reg.AddType(kMarketType, kFacilityFlagMarketA, 8, 0, {kOre});
    reg.AddType(kStoreType, kFacilityFlagWarehouse, 100, /*upkeep*/ 3, {kOre, kCoal});
    id = Build(kStoreType, kOre);
    w = Warehouse(id);
  }

  CZVTradeLink* Supply() {
    const int mine = Build(kMineType, kOre);
    return Link(mine, id, kOre);
  }

  void Receive(CZVTradeLink* link, int units, int price) {
    link->shipped = units;
    link->unitPrice = price;
    ASSERT_EQ(w->BuyFromLinks(), 0);
    link->shipped = 0;
  }

  CZVGoodsType* ore = nullptr;
  int id = -1;
  CZVWarehouse* w = nullptr;
};

TEST_F(WarehouseTest, FreeCapacityIsSharedAmongTheIncomingLinks) {
  CZVTradeLink* a = Supply();
  CZVTradeLink* b = Supply();
  CZVTradeLink* c = Supply();
  Receive(a, 30, 1);
  ASSERT_EQ(w->GetFreeCapacity(), 70);
  ASSERT_EQ(w->BeginDay(), 0);
  for (CZVTradeLink* link : {a, b, c}) {
    EXPECT_EQ(link->ordered, 23);
    EXPECT_EQ(link->linkClass, CZVTradeLink::kSecondClass);
  }
  // A detached link no longer takes a share.
  list.DeleteLink(b->id);
  w->BeginDay();
  EXPECT_EQ(a->ordered, 35);
  EXPECT_EQ(c->ordered, 35);
}

TEST_F(WarehouseTest, ResellsAtAverageCostAndOnlyPaysUpkeep) {
  CZVTradeLink* a = Supply();
  CZVTradeLink* b = Supply();
  Receive(a, 5, 5);
  Receive(b, 5, 6);
  ASSERT_EQ(w->GetStock(), 10);
  ASSERT_EQ(w->GetStockValue(), 55);
  EXPECT_EQ(w->GetTodayValue(CZVFacility::kSeriesPurchases), 30);  // the last purchase, set
  EXPECT_EQ(w->GetUnitPrice(), 5);

  const int market = Build(kMarketType);
  CZVTradeLink* out = Link(id, market, kOre);
  out->ordered = 4;
  ASSERT_EQ(w->SellToLinks(), 0);
  EXPECT_EQ(out->shipped, 4);
  EXPECT_EQ(out->unitPrice, 5);
  EXPECT_EQ(w->GetTodayValue(CZVFacility::kSeriesQuantity), 4);
  EXPECT_EQ(w->GetTodayValue(CZVFacility::kSeriesSales), 20);
  EXPECT_EQ(w->GetTodayValue(CZVFacility::kSeriesCostOfSales), 20);
  EXPECT_EQ(w->GetTodayValue(CZVFacility::kSeriesUpkeep), 3);
  EXPECT_EQ(w->GetTodayValue(CZVFacility::kSeriesProfit), -3);
  EXPECT_EQ(w->GetStock(), 6);
  EXPECT_EQ(w->GetStockValue(), 35);
}

TEST_F(WarehouseTest, AShortShipmentLeavesOrdersMetAlone) {
  Receive(Supply(), 3, 2);
  const int market = Build(kMarketType);
  CZVTradeLink* out = Link(id, market, kOre);
  out->ordered = 5;
  ASSERT_EQ(w->SellToLinks(), 0);
  EXPECT_EQ(out->shipped, 3);
  // Only producers and markets tell whether they met their orders.
  EXPECT_TRUE(w->CanMeetOrders());
}

TEST_F(WarehouseTest, PriceOfAnEmptyWarehouseFallsBackOnThePriceSteps) {
  struct Case {
    int t18, t16, t14;
    int price;
  };
  // Columns 15, 17, 19 hold the prices 11, 22, 40.
  ore->priceTable[15 - 14] = 11;
  ore->priceTable[17 - 14] = 22;
  for (const Case& c : {Case{0, -1, -1, 40}, Case{-1, -1, 0, 11}, Case{-1, 3, 0, 22}, Case{-1, -1, -1, 0}}) {
    ore->priceTable[18 - 14] = c.t18;
    ore->priceTable[16 - 14] = c.t16;
    ore->priceTable[14 - 14] = c.t14;
    EXPECT_EQ(w->GetUnitPrice(), c.price) << c.t18 << " " << c.t16 << " " << c.t14;
  }
  // Units bought for nothing have no average cost either.
  Receive(Supply(), 4, 0);
  EXPECT_EQ(w->GetUnitPrice(), 0);
  ore->priceTable[18 - 14] = 0;
  EXPECT_EQ(w->GetUnitPrice(), 40);

  const int bare = Build(kStoreType);
  EXPECT_EQ(Warehouse(bare)->GetUnitPrice(), 0);
}

TEST_F(WarehouseTest, KeepsEverySupplierOfItsGoods) {
  CZVTradeLink* a = Supply();
  CZVTradeLink* b = Supply();
  EXPECT_EQ(w->FindLink(a->id), a);
  EXPECT_EQ(w->FindLink(b->id), b);
  EXPECT_EQ(w->GetIncomingLinks().size(), 2u);
  EXPECT_EQ(w->FindInputLink(a), a->id);
  EXPECT_EQ(w->AttachLink(a), -1);
}

TEST_F(WarehouseTest, LinkPositionsAreIncomingThenOutgoing) {
  CZVTradeLink* in = Supply();
  Receive(in, 10, 1);
  const int market = Build(kMarketType);
  CZVTradeLink* out = Link(id, market, kOre);
  ASSERT_EQ(w->GetLinkCount(), 2);
  EXPECT_EQ(w->GetLinkAt(0), in);
  EXPECT_EQ(w->GetLinkAt(1), out);
  EXPECT_EQ(w->GetLinkIdAt(1), out->id);
  EXPECT_EQ(w->GetLinkAt(2), nullptr);
  EXPECT_EQ(w->GetLinkIdAt(-1), -1);
  w->DetachLink(in->id);
  EXPECT_EQ(w->GetLinkIdAt(0), -1);
  EXPECT_EQ(w->GetLinkAt(1), out);
}

TEST_F(WarehouseTest, ChoosingTheGoodsKeepsTheStock) {
  Receive(Supply(), 10, 3);
  ASSERT_EQ(list.SelectProduct(kCoal, id, 100), 0);
  EXPECT_EQ(w->GetOutputGoods(), kCoal);
  EXPECT_EQ(w->GetStock(), 10);
  EXPECT_EQ(w->GetStockValue(), 30);
  EXPECT_EQ(list.SelectProduct(999, id, 100), -1);
  EXPECT_EQ(w->GetOutputGoods(), kCoal);
}

TEST_F(WarehouseTest, LinksOfTheGoodsItNoLongerStoresCarryNothing) {
  const int mine = Build(kMineType, kOre);
  CZVTradeLink* oreLink = Link(mine, id, kOre);
  ore->baseOutput = 10;
  list.RunDay();  // the mine makes 10 ore
  list.EndDay();
  SetDay(1);
  ASSERT_EQ(w->BeginDay(), 0);
  ASSERT_GT(oreLink->ordered, 0);
  ASSERT_EQ(list.SelectProduct(kCoal, id, 100), 0);
  list.RunDay();
  EXPECT_EQ(oreLink->ordered, 0);
  EXPECT_EQ(oreLink->shipped, 0);
  EXPECT_EQ(w->GetStock(), 0) << "ore must not arrive as coal";
}

TEST_F(WarehouseTest, WithoutGoodsItNeitherOrdersNorTrades) {
  const int bare = Build(kStoreType);
  CZVWarehouse* b = Warehouse(bare);
  EXPECT_EQ(b->BeginDay(), -1);
  EXPECT_EQ(b->SellToLinks(), -1);
  EXPECT_EQ(b->BuyFromLinks(), -1);
  EXPECT_EQ(b->Produce(), 0);  // a warehouse makes nothing in any case
  EXPECT_EQ(b->GetOutputGoods(), -1);
  EXPECT_EQ(b->GetCapacity(), 100);
}

TEST_F(WarehouseTest, SecondClassOrdersWaitForFirstClassOnes) {
  const int mine = Build(kMineType, kOre);
  CZVTradeLink* toStore = Link(mine, id, kOre);
  const int market = Build(kMarketType);
  CZVTradeLink* toMarket = Link(mine, market, kOre);
  ore->baseOutput = 10;
  list.RunDay();  // the mine makes 10
  list.EndDay();
  SetDay(1);
  list.RunDay();
  EXPECT_EQ(toMarket->ordered, 8);
  EXPECT_EQ(toMarket->shipped, 8);
  EXPECT_EQ(toStore->ordered, 100);
  EXPECT_EQ(toStore->shipped, 2);
  EXPECT_EQ(w->GetStock(), 2);
  EXPECT_EQ(w->GetStockValue(), 2 * 40);
}

TEST_F(WarehouseTest, SurplusIsStockLessYesterdaysShipment) {
  Receive(Supply(), 10, 3);
  const int market = Build(kMarketType);
  CZVTradeLink* out = Link(id, market, kOre);
  out->ordered = 4;
  w->SellToLinks();
  w->EndDay();
  SetDay(1);
  EXPECT_EQ(w->GetSurplus(), 2);
}

}  // namespace
