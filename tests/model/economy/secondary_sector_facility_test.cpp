#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {
constexpr int kInputA = CZVSecondarySectorFacility::kInputA;

class SecondaryTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    reg.AddGoods(kGrain, 50, 1, 5);
    reg.AddGoods(kFibre, 50, 1, 3);
    cake = reg.AddGoods(kCake, 10, /*unit cost*/ 2, /*price*/ 30, kGrain, kFibre);
    flour = reg.AddGoods(kFlour, 10, 2, 20, kGrain, -1);
    mill = reg.AddType(kMillType, kFacilityFlagSecondary, 50, /*upkeep*/ 5, {kCake, kFlour});
    reg.AddType(kFarmType, kFacilityFlagPrimary, 1000, 0, {kGrain, kFibre});
    grainFarm = Build(kFarmType, kGrain);
    fibreFarm = Build(kFarmType, kFibre);
    id = Build(kMillType, kCake);
    f = Secondary(id);
    linkA = Link(grainFarm, id, kGrain);
    linkB = Link(fibreFarm, id, kFibre);
  }

  // The inputs arrive as a day's shipment would: shipped units at a price each.
  void Receive(int a, int priceA, int b, int priceB) {
    linkA->shipped = a;
    linkA->unitPrice = priceA;
    linkB->shipped = b;
    linkB->unitPrice = priceB;
    ASSERT_EQ(f->BuyFromLinks(), 0);
    linkA->shipped = 0;
    linkB->shipped = 0;
  }

  CZVGoodsType* cake = nullptr;
  CZVGoodsType* flour = nullptr;
  CZVFacilityType* mill = nullptr;
  int grainFarm = -1, fibreFarm = -1, id = -1;
  CZVSecondarySectorFacility* f = nullptr;
  CZVTradeLink* linkA = nullptr;
  CZVTradeLink* linkB = nullptr;
};

TEST_F(SecondaryTest, InputLinksAreAttachedByGoods) {
  EXPECT_EQ(f->GetInputALink(), linkA);
  EXPECT_EQ(f->GetInputBLink(), linkB);
  ASSERT_EQ(f->GetLinkCount(), 2);  // no outgoing slots yet, then A and B
  EXPECT_EQ(f->GetLinkIdAt(0), linkA->id);
  EXPECT_EQ(f->GetLinkIdAt(1), linkB->id);
  EXPECT_EQ(f->GetLinkAt(2), nullptr);
  EXPECT_EQ(f->FindLink(linkB->id), linkB);
  EXPECT_EQ(f->FindInputLink(linkA), linkA->id);

  CZVTradeLinkList other;
  CZVTradeLink* wrongGoods = other.FindOrCreate(grainFarm, id, kFlour);
  EXPECT_EQ(f->AttachLink(wrongGoods), -1);
  EXPECT_EQ(f->FindInputLink(wrongGoods), -1);
}

TEST_F(SecondaryTest, InputPositionsFollowTheOutgoingSlots) {
  const int buyer = list.Insert(kFarmType, 0, 0, 0);  // any buyer id will do
  CZVTradeLink* out = list.GetTradeLinks().GetAt(list.CreateLink(id, buyer, kCake, 0));
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(f->GetLinkCount(), 3);
  EXPECT_EQ(f->GetLinkAt(0), out);
  EXPECT_EQ(f->GetLinkAt(1), linkA);
  EXPECT_EQ(f->GetLinkAt(2), linkB);
  EXPECT_EQ(f->GetLinkIdAt(2), linkB->id);
  EXPECT_EQ(f->GetLinkAt(3), nullptr);
  EXPECT_EQ(f->GetLinkAt(-1), nullptr);
  EXPECT_EQ(f->FindLink(out->id), out);
  // Detaching empties a position without moving the others.
  EXPECT_EQ(f->DetachLink(linkA->id), 0);
  EXPECT_EQ(f->DetachLink(out->id), 0);
  ASSERT_EQ(f->GetLinkCount(), 3);
  EXPECT_EQ(f->GetLinkIdAt(0), -1);
  EXPECT_EQ(f->GetLinkAt(1), nullptr);
  EXPECT_EQ(f->GetLinkAt(2), linkB);
  EXPECT_EQ(f->FindLink(linkA->id), nullptr);
}

struct ProductionCase {
  int stockBefore;
  int inputA;
  int inputB;
  int output;
  int made;
};

void PrintTo(const ProductionCase& c, std::ostream* os) {
  *os << "stockBefore=" << c.stockBefore << " inputA=" << c.inputA << " inputB=" << c.inputB << " output=" << c.output
      << " made=" << c.made;
}

class SecondaryProduction : public SecondaryTest, public ::testing::WithParamInterface<ProductionCase> {};

TEST_P(SecondaryProduction, TheScarcestLimitDecides) {
  const ProductionCase& c = GetParam();
  if (c.stockBefore > 0) {
    cake->baseOutput = c.stockBefore;
    Receive(c.stockBefore, 0, c.stockBefore, 0);
    ASSERT_EQ(f->Produce(), 0);
    ASSERT_EQ(f->GetStock(), c.stockBefore);
  }
  cake->baseOutput = c.output;
  Receive(c.inputA, 0, c.inputB, 0);
  ASSERT_EQ(f->Produce(), 0);
  EXPECT_EQ(f->GetStock(), c.stockBefore + c.made);
  EXPECT_EQ(f->GetInputABought(), c.inputA - c.made);
  EXPECT_EQ(f->GetInputBBought(), c.inputB - c.made);
}

INSTANTIATE_TEST_SUITE_P(Table, SecondaryProduction,
                         ::testing::Values(ProductionCase{45, 8, 6, 10, 5},  // capacity
                                           ProductionCase{0, 8, 6, 10, 6},   // input B
                                           ProductionCase{0, 3, 6, 10, 3},   // input A
                                           ProductionCase{0, 20, 20, 10, 10}, ProductionCase{50, 20, 20, 10, 0}));

TEST_F(SecondaryTest, ProductionCarriesTheInputsCostIntoTheStock) {
  cake->baseOutput = 4;
  Receive(10, 5, 10, 3);
  ASSERT_EQ(f->GetInput(kInputA).stock.value, 50);
  ASSERT_EQ(f->GetInput(kInputB).stock.value, 30);
  const int purchases = f->GetTodayValue(CZVFacility::kSeriesPurchases);
  EXPECT_EQ(purchases, 80);
  ASSERT_EQ(f->Produce(), 0);
  EXPECT_EQ(f->GetStock(), 4);
  EXPECT_EQ(f->GetProductStockValue(), 4 * (5 + 3 + 2));
  EXPECT_EQ(f->GetInput(kInputA).stock.value, 30);
  EXPECT_EQ(f->GetInput(kInputB).stock.value, 18);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesPurchases), purchases + 8);
  EXPECT_EQ(f->GetStockValue(), 40 + 30 + 18);
  EXPECT_EQ(f->GetDaysProducing(), 1);
}

TEST_F(SecondaryTest, PurchasesIncludeTransportAndAreSetNotAdded) {
  linkA->transportCost = 2;
  Receive(4, 5, 0, 0);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesPurchases), 4 * (5 + 2));
  EXPECT_EQ(f->GetInput(kInputA).stock.value, 28);
  Receive(1, 5, 0, 0);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesPurchases), 7);
}

TEST_F(SecondaryTest, MorningOrdersAreTheShortfallOfEachInput) {
  Receive(3, 0, 10, 0);
  linkA->linkClass = CZVTradeLink::kSecondClass;
  ASSERT_EQ(f->BeginDay(), 0);
  EXPECT_EQ(linkA->ordered, 7);
  EXPECT_EQ(linkA->linkClass, CZVTradeLink::kFirstClass);
  EXPECT_EQ(linkB->ordered, 0);
  EXPECT_EQ(f->GetInputANeeded(), 10);
  EXPECT_EQ(f->GetInputAShortfall(), 7);
  EXPECT_EQ(f->GetInputBShortfall(), 0);
}

TEST_F(SecondaryTest, AOneInputProductOrdersOnlyInputA) {
  // The product loses its second input while a link for it is still attached.
  cake->inputB = -1;
  linkB->ordered = 0;
  ASSERT_EQ(f->BeginDay(), 0);
  EXPECT_EQ(linkA->ordered, 10);
  EXPECT_EQ(linkB->ordered, 0);
  EXPECT_EQ(f->GetInputBShortfall(), 0);
  EXPECT_EQ(f->GetInputBNeeded(), 0);
  EXPECT_EQ(f->GetInputBBought(), 0);
  // Nor does it take input B in.
  linkB->shipped = 5;
  f->BuyFromLinks();
  EXPECT_EQ(f->GetInput(kInputB).stock.units, 0);
}

TEST_F(SecondaryTest, SaleAtAverageCostWithOtherCostOutsideTheProfit) {
  cake->baseOutput = 10;
  Receive(10, 5, 10, 3);
  f->Produce();                                        // 10 units worth 100
  const int market = list.Insert(kFarmType, 0, 0, 0);  // any buyer id will do
  CZVTradeLink* out = list.GetTradeLinks().GetAt(list.CreateLink(id, market, kCake, 0));
  ASSERT_NE(out, nullptr);
  out->ordered = 4;
  ASSERT_EQ(f->SellToLinks(), 0);
  EXPECT_EQ(out->shipped, 4);
  EXPECT_EQ(out->unitPrice, 30);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesQuantity), 4);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesSales), 120);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesCostOfSales), 40);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesUpkeep), 5);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesProfit), 120 - 5 - 40);
  EXPECT_EQ(f->GetProductStockValue(), 60);
  EXPECT_TRUE(f->CanMeetOrders());

  // Changing the product needs the inputs detached; then everything on hand is written
  // off and booked as other cost, outside the profit.
  EXPECT_EQ(list.SelectProduct(kFlour, id, 100), -1);
  EXPECT_EQ(f->GetOutputGoods(), kCake);
  list.DeleteLink(linkA->id);
  list.DeleteLink(linkB->id);
  ASSERT_EQ(list.SelectProduct(kFlour, id, 100), 0);
  EXPECT_EQ(f->GetOtherCost(), 60);
  EXPECT_EQ(f->GetStock(), 0);
  EXPECT_EQ(f->GetUnitPrice(), 20);
  out->ordered = 0;
  f->SellToLinks();
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesOtherCost), 60);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesProfit), -5);
  EXPECT_EQ(f->GetOtherCost(), 0);
}

TEST_F(SecondaryTest, ASecondSupplierOfAnInputReplacesTheFirst) {
  const int otherFarm = Build(kFarmType, kGrain);
  const int oldId = linkA->id;
  CZVTradeLink* replacement = Link(otherFarm, id, kGrain);
  EXPECT_EQ(f->GetInputALink(), replacement);
  EXPECT_EQ(list.GetTradeLinks().Find(grainFarm, id, kGrain), nullptr);
  // The old link is gone from its supplier too, and its id is free again.
  EXPECT_EQ(Primary(grainFarm)->FindLink(oldId), nullptr);
  EXPECT_EQ(list.GetTradeLinks().GetAt(oldId), nullptr);
  EXPECT_NE(replacement->id, oldId);
}

TEST_F(SecondaryTest, WithoutAProductNothingHappens) {
  const int bare = Build(kMillType);
  CZVSecondarySectorFacility* s = Secondary(bare);
  EXPECT_EQ(s->BeginDay(), -1);
  EXPECT_EQ(s->SellToLinks(), -1);
  EXPECT_EQ(s->BuyFromLinks(), -1);
  EXPECT_EQ(s->Produce(), -1);
  EXPECT_EQ(s->GetDailyOutput(), 0);
  // Nor does it take an input link: what it needs follows from the product. The link
  // stays in the list and carries nothing.
  const int linkId = list.CreateLink(grainFarm, bare, kGrain, 0);
  ASSERT_GE(linkId, 0);
  EXPECT_EQ(s->GetInputALink(), nullptr);
  EXPECT_EQ(s->FindLink(linkId), nullptr);
  list.RunDay();
  EXPECT_EQ(list.GetTradeLinks().GetAt(linkId)->shipped, 0);
}

TEST_F(SecondaryTest, GoodsListAndOutputFigures) {
  EXPECT_EQ(f->GetGoodsCount(), 2);
  EXPECT_EQ(f->GetGoodsAt(0), kCake);
  EXPECT_EQ(f->GetGoodsAt(1), kFlour);
  EXPECT_EQ(f->GetGoodsAt(2), -1);
  EXPECT_EQ(f->GetOutputFor(flour), 10);
  f->SelectProduct(kCake, 55);
  EXPECT_EQ(f->GetOutputFor(flour), 5);  // 55 x 10 / 100, truncated
  EXPECT_EQ(f->GetDailyOutput(), 5);
}

}  // namespace
