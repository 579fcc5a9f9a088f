#include <gtest/gtest.h>

#include <ostream>

#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {

constexpr int kBread = 101;
constexpr int kAle = 102;
constexpr int kSword = 301;
constexpr int kShield = 351;

class MarketTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    bread = reg.AddGoods(kBread, 1000, 1, 10, -1, -1, kGoodsFlagDemandA);
    ale = reg.AddGoods(kAle, 1000, 1, 20, -1, -1, kGoodsFlagDemandB);
    sword = reg.AddGoods(kSword, 1000, 1, 50, -1, -1, kGoodsFlagWeapon);
    shield = reg.AddGoods(kShield, 1000, 1, 40, -1, -1, kGoodsFlagArmour);
    marketType = reg.AddType(kMarketType, kFacilityFlagMarketA, 40, /*upkeep*/ 6, {kBread, kAle, kSword, kShield});
    reg.AddType(kFarmType, kFacilityFlagPrimary, 1000, 0, {kBread, kAle, kSword, kShield});
    id = Build(kMarketType);
    m = Market(id);
  }

  // A supplier of the goods linked to the market.
  CZVTradeLink* Supply(int goodsId) {
    const int farm = Build(kFarmType, goodsId);
    return Link(farm, id, goodsId);
  }

  // The market receives units at a price as a day's shipment would bring them.
  void Receive(CZVTradeLink* link, int units, int price) {
    link->shipped = units;
    link->unitPrice = price;
    ASSERT_EQ(m->BuyFromLinks(), 0);
    link->shipped = 0;
  }

  int StockOf(int goodsId) const { return m->GetStocks()[size_t(m->FindGoodsIndex(goodsId))]; }
  int ValueOf(int goodsId) const { return m->GetStockValues()[size_t(m->FindGoodsIndex(goodsId))]; }

  CZVGoodsType* bread = nullptr;
  CZVGoodsType* ale = nullptr;
  CZVGoodsType* sword = nullptr;
  CZVGoodsType* shield = nullptr;
  CZVFacilityType* marketType = nullptr;
  int id = -1;
  CZVTertiarySectorFacility* m = nullptr;
};

TEST_F(MarketTest, HandlesTheGoodsOfItsTypeInTableOrder) {
  EXPECT_EQ(m->GetSector(), CZVFacility::kTertiary);
  ASSERT_EQ(m->GetGoodsList().size(), 4u);
  EXPECT_EQ(m->GetGoodsCount(), 4);
  EXPECT_EQ(m->GetGoodsAt(0), kBread);
  EXPECT_EQ(m->GetGoodsAt(3), kShield);
  EXPECT_EQ(m->FindGoodsIndex(kSword), 2);
  EXPECT_EQ(m->FindGoodsIndex(999), -1);
  EXPECT_EQ(m->GetGoodsFlags()[0], CZVTertiarySectorFacility::kGoodsAppended);
  EXPECT_EQ(m->AddGoods(kBread), 0);
  EXPECT_EQ(m->GetGoodsList().size(), 4u);
  // A goods the registry lacks is refused rather than added as an empty entry.
  EXPECT_EQ(m->AddGoods(999), -1);
  EXPECT_EQ(m->GetGoodsList().size(), 4u);
  EXPECT_EQ(m->GetUnitPrice(), 0);
  EXPECT_EQ(m->GetOutputGoods(), -1);
}

struct TertiarySaleCase {
  int demand;
  int stock;
  int value;
  int sold;
  int costOfSales;
  int stockAfter;
  int valueAfter;
  bool ordersMet;
};

void PrintTo(const TertiarySaleCase& c, std::ostream* os) {
  *os << "demand=" << c.demand << " stock=" << c.stock << " value=" << c.value << " sold=" << c.sold
      << " costOfSales=" << c.costOfSales << " stockAfter=" << c.stockAfter << " valueAfter=" << c.valueAfter
      << " ordersMet=" << c.ordersMet;
}

class MarketSale : public MarketTest, public ::testing::WithParamInterface<TertiarySaleCase> {};

TEST_P(MarketSale, SellsTheDemandOrWhatIsLeft) {
  const TertiarySaleCase& c = GetParam();
  CZVTradeLink* link = Supply(kBread);
  ASSERT_EQ(c.value % c.stock, 0);
  Receive(link, c.stock, c.value / c.stock);
  ASSERT_EQ(m->SetDemand(kBread, c.demand), 0);
  const int price = m->GetSellingPrice(kBread);
  ASSERT_EQ(price, 10);
  ASSERT_EQ(m->Produce(), 0);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesQuantity), c.sold);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesSales), c.sold * price);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesCostOfSales), c.costOfSales);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesUpkeep), 6);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesProfit), c.sold * price - 6 - c.costOfSales);
  EXPECT_EQ(StockOf(kBread), c.stockAfter);
  EXPECT_EQ(ValueOf(kBread), c.valueAfter);
  EXPECT_EQ(m->GetSoldOf(kBread), c.sold);
  EXPECT_EQ(m->CanMeetOrders(), c.ordersMet);
  EXPECT_EQ(m->GetClass10Sales(), c.sold * price);
}

INSTANTIATE_TEST_SUITE_P(Table, MarketSale,
                         ::testing::Values(TertiarySaleCase{5, 3, 30, 3, 30, 0, 0, false},
                                           TertiarySaleCase{5, 8, 40, 5, 25, 3, 15, true},
                                           TertiarySaleCase{5, 5, 35, 5, 35, 0, 0, true},
                                           TertiarySaleCase{0, 4, 12, 0, 0, 4, 12, true}));

TEST_F(MarketTest, SellingPriceIsTheBasePriceTimesTheMarketPercent) {
  struct Case {
    int basePrice;
    int percent;
    int price;
  };
  for (const Case& c : {Case{100, 150, 150}, Case{100, 33, 33}, Case{7, 150, 10}, Case{20, 100, 20}}) {
    bread->priceTable[19 - 14] = c.basePrice;
    bread->marketPercent = c.percent;
    ASSERT_EQ(m->SetDemand(kBread, 3), 0);
    EXPECT_EQ(m->GetSellingPrice(kBread), c.price) << c.basePrice << " x " << c.percent;
    EXPECT_EQ(m->GetDemands()[0], 3);
  }
  EXPECT_EQ(m->SetDemand(999, 3), -1);
  EXPECT_EQ(m->GetSellingPrice(999), 0);
}

TEST_F(MarketTest, EachGoodsOrdersUpToTheCapacity) {
  CZVTradeLink* breadLink = Supply(kBread);
  CZVTradeLink* aleLink = Supply(kAle);
  Receive(breadLink, 25, 1);
  Receive(aleLink, 4, 1);
  ASSERT_EQ(m->BeginDay(), 0);
  EXPECT_EQ(breadLink->ordered, 15);
  EXPECT_EQ(aleLink->ordered, 36);
  EXPECT_EQ(breadLink->linkClass, CZVTradeLink::kFirstClass);
  EXPECT_EQ(m->GetOrderFor(999), 0);
  EXPECT_TRUE(m->HasLinkForGoods(kAle));
  EXPECT_FALSE(m->HasLinkForGoods(kSword));
}

TEST_F(MarketTest, SalesAreTotalledByGoodsClass) {
  struct Case {
    int goodsId;
    int flags;
    int weapon, class10, class20;
  };
  const Case cases[] = {
      {kSword, kGoodsFlagWeapon, 1, 0, 0},
      {kShield, kGoodsFlagArmour | kGoodsFlagDemandA, 1, 0, 0},
      {kBread, kGoodsFlagDemandA | kGoodsFlagDemandB, 0, 1, 0},
      {kAle, kGoodsFlagDemandB, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EconomyRegistries local;
    local.AddGoods(c.goodsId, 1000, 1, 10, -1, -1, c.flags);
    local.AddType(kMarketType, kFacilityFlagMarketA, 40, 0, {c.goodsId});
    local.AddType(kFarmType, kFacilityFlagPrimary, 1000, 0, {c.goodsId});
    CZVFacilityList l;
    l.Bind(&local.goods, &local.types);
    const int market = l.Insert(kMarketType, 0, 0, 0);
    const int farm = l.Insert(kFarmType, 1, 1, 0);
    l.SelectProduct(c.goodsId, farm, 100);
    l.CreateLink(farm, market, c.goodsId, 0);
    l.SetMarketDemand(0, 0, 100, 1000, 1);
    l.RunDay();  // orders, then the farm makes the goods
    l.RunDay();  // shipped, bought and sold to the colony
    const auto* mk = static_cast<const CZVTertiarySectorFacility*>(l.GetAt(market));
    const int revenue = mk->GetTodayValue(CZVFacility::kSeriesSales);
    ASSERT_GT(revenue, 0) << c.goodsId;
    EXPECT_EQ(mk->GetWeaponArmourSales(), c.weapon * revenue) << c.goodsId;
    EXPECT_EQ(mk->GetClass10Sales(), c.class10 * revenue) << c.goodsId;
    EXPECT_EQ(mk->GetClass20Sales(), c.class20 * revenue) << c.goodsId;
  }
}

TEST_F(MarketTest, BestWeaponAndArmour) {
  sword->attack = 12;
  sword->levelThreshold = 3;
  shield->defence = 7;
  shield->levelThreshold = 0;
  const int otherSword = 302;
  CZVGoodsType* spear = reg.AddGoods(otherSword, 1000, 1, 10, -1, -1, kGoodsFlagWeapon);
  spear->attack = 5;
  spear->levelThreshold = 1;
  marketType->goods.push_back(otherSword);
  ASSERT_EQ(m->AddGoods(otherSword), 0);

  struct Case {
    int swordStock, spearStock, shieldStock, level, weapon, armour;
  };
  const Case cases[] = {
      {1, 0, 0, 2, 0, 0}, {1, 0, 0, 3, 12, 0}, {0, 0, 1, 3, 0, 7},
      {1, 1, 0, 2, 5, 0}, {1, 1, 1, 9, 12, 7}, {0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CZVFacilityList l;
    l.Bind(&reg.goods, &reg.types);
    const int market = l.Insert(kMarketType, 0, 0, 0);
    auto* mk = static_cast<CZVTertiarySectorFacility*>(l.GetAt(market));
    const std::pair<int, int> stocks[] = {{kSword, c.swordStock}, {otherSword, c.spearStock}, {kShield, c.shieldStock}};
    for (const auto& s : stocks) {
      if (s.second == 0) continue;
      const int farm = l.Insert(kFarmType, 1, 1, 0);
      l.SelectProduct(s.first, farm, 100);
      CZVTradeLink* link = l.GetTradeLinks().GetAt(l.CreateLink(farm, market, s.first, 0));
      link->shipped = s.second;
      mk->BuyFromLinks();
    }
    EXPECT_EQ(mk->GetBestWeapon(c.level), c.weapon) << c.swordStock << c.spearStock << " level " << c.level;
    EXPECT_EQ(mk->GetBestArmour(c.level), c.armour) << c.shieldStock << " level " << c.level;
  }
}

TEST_F(MarketTest, OneLinkPerGoodsAndOnlyForGoodsItHandles) {
  CZVTradeLink* first = Supply(kBread);
  CZVTradeLinkList spare;
  CZVTradeLink* second = spare.FindOrCreate(77, id, kBread);
  EXPECT_EQ(m->FindInputLink(second), first->id);
  EXPECT_EQ(m->AttachLink(second), -1);
  CZVTradeLink* unknown = spare.FindOrCreate(77, id, 999);
  EXPECT_EQ(m->AttachLink(unknown), -1);
  CZVTradeLink* outgoing = spare.FindOrCreate(id, 77, kAle);
  EXPECT_EQ(m->AttachLink(outgoing), -1);

  // Through the list the new supplier replaces the old one.
  const int oldId = first->id;
  CZVTradeLink* replacement = Supply(kBread);
  EXPECT_EQ(m->FindLink(oldId), nullptr);
  EXPECT_EQ(list.GetTradeLinks().GetAt(oldId), nullptr);
  EXPECT_EQ(m->FindLink(replacement->id), replacement);
  EXPECT_EQ(m->DetachLink(replacement->id), 0);
  EXPECT_EQ(m->DetachLink(replacement->id), -1);
}

TEST_F(MarketTest, StockOfAnUnlinkedGoodsStaysOnHand) {
  CZVTradeLink* link = Supply(kBread);
  Receive(link, 6, 2);
  m->SetDemand(kBread, 4);
  list.DeleteLink(link->id);
  ASSERT_EQ(m->Produce(), 0);
  EXPECT_EQ(StockOf(kBread), 6);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesQuantity), 0);
  EXPECT_EQ(m->GetStockValue(), 12);
}

}  // namespace
