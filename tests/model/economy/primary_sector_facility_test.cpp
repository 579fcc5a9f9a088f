#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {
constexpr int kCotton = 102;

class PrimaryTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    wheat = reg.AddGoods(kWheat, /*output*/ 12, /*unit cost*/ 3, /*price*/ 10);
    reg.AddGoods(kCotton, 5, 4, 9);
    farm = reg.AddType(kFarmType, kFacilityFlagPrimary, 100, /*upkeep*/ 4, {kWheat, kCotton});
    reg.AddType(kMarketType, kFacilityFlagMarketA, 500, 0, {kWheat, kCotton});
  }

  // A farm of wheat with the day's output in stock and one buyer ordering `order`.
  CZVPrimarySectorFacility* FarmWithOrder(int stockOutput, int order, CZVTradeLink** link) {
    wheat->baseOutput = stockOutput;
    const int id = Build(kFarmType, kWheat);
    const int market = Build(kMarketType);
    CZVPrimarySectorFacility* f = Primary(id);
    f->Produce();
    *link = Link(id, market, kWheat);
    (*link)->ordered = order;
    return f;
  }

  CZVGoodsType* wheat = nullptr;
  CZVFacilityType* farm = nullptr;
};

struct ProduceCase {
  int capacity;
  int stockBefore;
  int output;
  int added;
};

void PrintTo(const ProduceCase& c, std::ostream* os) {
  *os << "capacity=" << c.capacity << " stockBefore=" << c.stockBefore << " output=" << c.output
      << " added=" << c.added;
}

class PrimaryProduce : public PrimaryTest, public ::testing::WithParamInterface<ProduceCase> {};

TEST_P(PrimaryProduce, FillsUpToTheCapacity) {
  const ProduceCase& c = GetParam();
  // The stock is made first under a capacity that holds it, as when the capacity in the
  // tables was lowered after a save.
  farm->capacity = std::max(c.capacity, c.stockBefore);
  wheat->baseOutput = c.stockBefore;
  const int id = Build(kFarmType, kWheat);
  CZVPrimarySectorFacility* f = Primary(id);
  ASSERT_EQ(f->Produce(), 0);
  ASSERT_EQ(f->GetStock(), c.stockBefore);
  farm->capacity = c.capacity;
  wheat->baseOutput = c.output;
  const int purchasesBefore = f->GetTodayValue(CZVFacility::kSeriesPurchases);
  ASSERT_EQ(f->Produce(), 0);
  EXPECT_EQ(f->GetStock(), c.stockBefore + c.added);
  EXPECT_EQ(f->GetProductStockValue(), (c.stockBefore + c.added) * 3);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesPurchases), purchasesBefore + c.added * 3);
  EXPECT_EQ(f->GetFreeCapacity(), c.capacity - c.stockBefore - c.added);
}

INSTANTIATE_TEST_SUITE_P(Table, PrimaryProduce,
                         ::testing::Values(ProduceCase{100, 95, 10, 5}, ProduceCase{100, 100, 10, 0},
                                           ProduceCase{100, 0, 10, 10}, ProduceCase{100, 30, 70, 70},
                                           // A stock above a lowered capacity makes nothing, never less.
                                           ProduceCase{40, 50, 10, 0}));

struct SaleCase {
  int stock;
  int order;
  int quantity;
  int sales;
  int costOfSales;
  int profit;
  bool ordersMet;
};

void PrintTo(const SaleCase& c, std::ostream* os) {
  *os << "stock=" << c.stock << " order=" << c.order << " quantity=" << c.quantity << " sales=" << c.sales
      << " costOfSales=" << c.costOfSales << " profit=" << c.profit << " ordersMet=" << c.ordersMet;
}

class PrimarySale : public PrimaryTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(PrimarySale, BooksTheDay) {
  const SaleCase& c = GetParam();
  CZVTradeLink* link = nullptr;
  CZVPrimarySectorFacility* f = FarmWithOrder(c.stock, c.order, &link);
  const int valueBefore = f->GetProductStockValue();
  ASSERT_EQ(f->SellToLinks(), 0);
  EXPECT_EQ(link->shipped, c.quantity);
  EXPECT_EQ(link->unitPrice, 10);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesQuantity), c.quantity);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesSales), c.sales);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesCostOfSales), c.costOfSales);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesUpkeep), 4);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesOtherCost), 0);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesProfit), c.profit);
  EXPECT_EQ(f->GetStock(), c.stock - c.quantity);
  EXPECT_EQ(f->GetProductStockValue(), valueBefore - c.costOfSales);
  EXPECT_EQ(f->CanMeetOrders(), c.ordersMet);
}

INSTANTIATE_TEST_SUITE_P(Table, PrimarySale,
                         ::testing::Values(SaleCase{12, 8, 8, 80, 24, 52, true}, SaleCase{5, 8, 5, 50, 15, 31, false},
                                           SaleCase{8, 8, 8, 80, 24, 52, true}, SaleCase{12, 0, 0, 0, 0, -4, true}));

TEST_F(PrimaryTest, ANewProductWritesTheOldStockOffWithTheNextSale) {
  wheat->baseOutput = 20;
  const int id = Build(kFarmType, kWheat);
  CZVPrimarySectorFacility* f = Primary(id);
  f->Produce();
  ASSERT_EQ(f->GetStock(), 20);
  ASSERT_EQ(f->GetStockValue(), 60);

  ASSERT_EQ(list.SelectProduct(kCotton, id, 100), 0);
  EXPECT_EQ(f->GetOutputGoods(), kCotton);
  EXPECT_EQ(f->GetStock(), 0);
  EXPECT_EQ(f->GetProductStockValue(), 0);
  EXPECT_EQ(f->GetOtherCost(), 60);
  EXPECT_EQ(f->GetStockValue(), 60);  // still tied up until it is booked
  EXPECT_EQ(f->GetUnitPrice(), 9);
  EXPECT_EQ(f->GetDaysProducing(), 0);

  ASSERT_EQ(f->SellToLinks(), 0);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesOtherCost), 60);
  EXPECT_EQ(f->GetTodayValue(CZVFacility::kSeriesProfit), -4 - 60);
  EXPECT_EQ(f->GetOtherCost(), 0);
  EXPECT_EQ(f->GetStockValue(), 0);
}

TEST_F(PrimaryTest, TheSameProductAgainOnlySetsTheRate) {
  const int id = Build(kFarmType, kWheat);
  CZVPrimarySectorFacility* f = Primary(id);
  f->Produce();
  f->Produce();
  ASSERT_EQ(f->SelectProduct(50, kWheat), 0);
  EXPECT_EQ(f->GetStock(), 24);
  EXPECT_EQ(f->GetDaysProducing(), 2);
  EXPECT_EQ(f->GetOtherCost(), 0);
  EXPECT_EQ(f->GetOperatingRate(), 50);
  EXPECT_EQ(f->GetDailyOutput(), 6);
}

TEST_F(PrimaryTest, AnUnknownGoodsIsRefused) {
  const int id = Build(kFarmType, kWheat);
  CZVPrimarySectorFacility* f = Primary(id);
  f->Produce();
  EXPECT_EQ(list.SelectProduct(999, id, 100), -1);
  EXPECT_EQ(f->GetOutputGoods(), kWheat);
  EXPECT_EQ(f->GetStock(), 12);
}

TEST_F(PrimaryTest, WithoutAProductNothingIsBooked) {
  const int id = Build(kFarmType);
  CZVPrimarySectorFacility* f = Primary(id);
  EXPECT_EQ(f->SellToLinks(), -1);
  EXPECT_EQ(f->Produce(), -1);
  for (int s = 0; s < CZVFacility::kSeriesCount; ++s) EXPECT_EQ(f->GetTodayValue(s), 0) << s;
  EXPECT_EQ(f->GetStock(), 0);
  EXPECT_EQ(f->GetOutputGoods(), -1);
  EXPECT_EQ(f->GetDailyOutput(), 0);
}

TEST_F(PrimaryTest, SurplusIsStockLessYesterdaysSale) {
  CZVTradeLink* link = nullptr;
  CZVPrimarySectorFacility* f = FarmWithOrder(12, 8, &link);
  f->SellToLinks();
  f->EndDay();
  SetDay(1);
  EXPECT_EQ(f->GetStock(), 4);
  EXPECT_EQ(f->GetSurplus(), 0);  // 4 - 8, never below 0
  f->Produce();
  EXPECT_EQ(f->GetSurplus(), 16 - 8);
}

TEST_F(PrimaryTest, GoodsListOfATerrainProductType) {
  struct Case {
    int typeId;
    int flags;
    bool choose;
    int count;
    int first;
  };
  const Case cases[] = {
      {421, kFacilityFlagTerrainProduct, false, 0, -1},
      {421, kFacilityFlagTerrainProduct, true, 1, kCotton},
      {kLumbermillFacilityTypeId, kFacilityFlagTerrainProduct, true, 2, kWheat},
      {kFarmType, kFacilityFlagPrimary, false, 2, kWheat},
  };
  for (const Case& c : cases) {
    EconomyRegistries local;
    local.AddGoods(kWheat);
    local.AddGoods(kCotton);
    const CZVFacilityType* type = local.AddType(c.typeId, c.flags, 100, 0, {kWheat, kCotton});
    CZVPrimarySectorFacility f;
    f.Init(&local.goods, 0, type, 0);
    if (c.choose) f.SelectProduct(100, kCotton);
    EXPECT_EQ(f.GetGoodsCount(), c.count) << c.typeId << " " << c.choose;
    EXPECT_EQ(f.GetGoodsAt(0), c.first) << c.typeId << " " << c.choose;
  }
}

TEST_F(PrimaryTest, LinksAreOutgoingOnly) {
  const int a = Build(kFarmType, kWheat);
  const int b = Build(kFarmType, kWheat);
  CZVTradeLinkList links;
  CZVTradeLink* out = links.FindOrCreate(a, b, kWheat);
  CZVTradeLink* in = links.FindOrCreate(b, a, kWheat);
  CZVPrimarySectorFacility* f = Primary(a);
  EXPECT_EQ(f->AttachLink(in), -1);
  EXPECT_EQ(f->AttachLink(out), 0);
  EXPECT_EQ(f->GetLinkCount(), 1);
  EXPECT_EQ(f->GetLinkAt(0), out);
  EXPECT_EQ(f->FindLink(out->id), out);
  EXPECT_EQ(f->FindLink(in->id), nullptr);
  EXPECT_EQ(f->DetachLink(out->id), 0);
  EXPECT_EQ(f->GetLinkCount(), 1);
  EXPECT_EQ(f->GetLinkIdAt(0), -1);
  EXPECT_EQ(f->GetLinkAt(0), nullptr);
}

}  // namespace
