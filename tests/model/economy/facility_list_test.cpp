#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/model/colonies/goods_demand.h"
#include "game/model/economy/facility_factory.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {
constexpr int kLiquor = 111;
constexpr int kAxe = 303;
constexpr int kArmour = 353;
constexpr int kEvilMarket = 211;

TEST(FacilityFactory, TheFirstClassFlagDecides) {
  struct Case {
    int flags;
    int sector;  // -1: no facility
  };
  const Case cases[] = {{0x18, 0},  {0x10, 0},  {0x08, 0},  {0x60, 1},  {0x20, 1},   {0x40, 2}, {0x80, 2},
                        {0x280, 2}, {0x100, 3}, {0x140, 2}, {0x120, 1}, {0x200, -1}, {0, -1}};
  for (const Case& c : cases) {
    CZVFacilityType type;
    type.flags = c.flags;
    std::unique_ptr<CZVFacility> f = CreateFacility(&type);
    if (c.sector < 0) {
      EXPECT_EQ(f, nullptr) << std::hex << c.flags;
    } else {
      ASSERT_NE(f, nullptr) << std::hex << c.flags;
      EXPECT_EQ(f->GetSector(), c.sector) << std::hex << c.flags;
    }
  }
  EXPECT_EQ(CreateFacility(nullptr), nullptr);
}

class FacilityListTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    wheat = reg.AddGoods(kWheat, 10, 2, 10, -1, -1, kGoodsFlagDemandA);
    liquor = reg.AddGoods(kLiquor, 10, 2, 30, kWheat, -1, kGoodsFlagDemandB);
    axe = reg.AddGoods(kAxe, 10, 2, 50, -1, -1, kGoodsFlagWeapon);
    armour = reg.AddGoods(kArmour, 10, 2, 50, -1, -1, kGoodsFlagArmour);
    reg.AddType(kFarmType, kFacilityFlagPrimary, 1000, 1, {kWheat, kLiquor, kAxe, kArmour});
    reg.AddType(kMarketType, kFacilityFlagMarketA, 100, 2, {kWheat, kLiquor});
    evilMarket =
        reg.AddType(kEvilMarket, kFacilityFlagMarketB | kFacilityFlagEvilOnly, 100, 3, {kLiquor, kAxe, kArmour});
    reg.AddType(kStoreType, kFacilityFlagWarehouse, 100, 4, {kWheat});
  }

  CZVGoodsType* wheat = nullptr;
  CZVGoodsType* liquor = nullptr;
  CZVGoodsType* axe = nullptr;
  CZVGoodsType* armour = nullptr;
  CZVFacilityType* evilMarket = nullptr;
};

TEST_F(FacilityListTest, ANewFacilityStartsFromItsType) {
  const int a = list.Insert(kFarmType, 4, 5, 700);
  const int b = list.Insert(kMarketType, 6, 7, 900);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  const CZVFacility* f = list.GetAt(b);
  EXPECT_EQ(f->GetId(), 1);
  EXPECT_EQ(f->GetSector(), CZVFacility::kTertiary);
  EXPECT_EQ(f->GetAcquisitionCost(), 900);
  EXPECT_TRUE(f->CanMeetOrders());
  EXPECT_EQ(f->GetColumn(), 6);
  EXPECT_EQ(f->GetRow(), 7);
  EXPECT_EQ(f->GetType()->id, kMarketType);
  EXPECT_EQ(f->GetOwnerId(), 0);
  EXPECT_EQ(list.FindAt(6, 7), 1);
  EXPECT_EQ(list.FindAt(5, 4), -1);
  EXPECT_TRUE(list.HasMarketAt(kMarketType, 6, 7));
  EXPECT_FALSE(list.HasMarketAt(kMarketType, 4, 5));
  EXPECT_FALSE(list.HasMarketAt(kFarmType, 4, 5));
  for (int s = 0; s < CZVFacility::kSeriesCount; ++s) EXPECT_TRUE(f->GetSeries(s).IsSumMode()) << s;

  EXPECT_EQ(list.Insert(999, 0, 0, 0), -1);
  reg.AddType(777, kFacilityFlagEvilOnly, 1, 1, {});
  EXPECT_EQ(list.Insert(777, 0, 0, 0), -1);
  EXPECT_EQ(list.GetSlotCount(), 2);
}

TEST_F(FacilityListTest, DefaultsOfOperationsAClassDoesNotOverride) {
  CZVFacility* primary = list.GetAt(Build(kFarmType, kWheat));
  CZVFacility* market = list.GetAt(Build(kMarketType));
  CZVFacility* store = list.GetAt(Build(kStoreType, kWheat));
  CZVTradeLinkList spare;
  const CZVTradeLink* link = spare.FindOrCreate(9, 0, kWheat);
  EXPECT_EQ(primary->FindInputLink(link), -1);
  EXPECT_EQ(primary->BeginDay(), 0);
  EXPECT_EQ(primary->BuyFromLinks(), 0);
  for (const CZVFacility* f : {primary, market, store}) {
    EXPECT_EQ(f->GetInputABought(), 0);
    EXPECT_EQ(f->GetInputAShortfall(), 0);
    EXPECT_EQ(f->GetInputBNeeded(), 0);
    EXPECT_EQ(f->GetOutputFor(wheat), 0);
  }
  EXPECT_EQ(primary->GetSellingPrice(kWheat), 0);
  EXPECT_EQ(store->GetSellingPrice(kWheat), 0);
  EXPECT_EQ(market->SellToLinks(), 0);
  EXPECT_EQ(market->GetSurplus(), 0);
  EXPECT_EQ(market->GetFreeCapacity(), 0);
  EXPECT_EQ(market->GetDailyOutput(), 0);
  EXPECT_EQ(store->Produce(), 0);
  EXPECT_EQ(store->GetDailyOutput(), 0);
  EXPECT_EQ(store->GetGoodsCount(), 1);
  EXPECT_EQ(store->GetGoodsAt(0), kWheat);
}

TEST_F(FacilityListTest, RemovedSlotsAreReusedAndTakeTheirLinksAlong) {
  for (int i = 0; i < 6; ++i) ASSERT_EQ(i == 3 ? Build(kMarketType) : Build(kFarmType, kWheat), i);
  CZVTradeLink* in = Link(1, 3, kWheat);
  CZVTradeLink* other = Link(2, 4, kWheat);
  ASSERT_NE(other, nullptr);
  const int inId = in->id;
  ASSERT_EQ(list.Remove(3), 0);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetTradeLinks().GetAt(inId), nullptr);
  EXPECT_EQ(Primary(1)->FindLink(inId), nullptr);
  EXPECT_NE(list.GetTradeLinks().GetAt(other->id), nullptr);
  EXPECT_EQ(list.Remove(3), -1);
  EXPECT_EQ(list.Remove(6), -1);
  EXPECT_EQ(list.Remove(-1), -1);
  EXPECT_EQ(list.Insert(kStoreType, 0, 0, 0), 3);
  EXPECT_EQ(list.Insert(kStoreType, 0, 0, 0), 6);
}

TEST_F(FacilityListTest, DeletedLinkSlotsAreReused) {
  const int market = Build(kMarketType);
  const int store = Build(kStoreType, kWheat);
  std::vector<int> farms;
  for (int i = 0; i < 5; ++i) farms.push_back(Build(kFarmType, kWheat));
  for (int i = 0; i < 5; ++i) ASSERT_EQ(list.CreateLink(farms[size_t(i)], store, kWheat, 0), i);
  ASSERT_EQ(list.DeleteLink(2), 0);
  EXPECT_EQ(Warehouse(store)->FindLink(2), nullptr);
  EXPECT_EQ(Primary(farms[2])->GetLinkIdAt(0), -1);
  EXPECT_EQ(list.DeleteLink(2), -1);
  EXPECT_EQ(list.DeleteLink(99), -1);
  EXPECT_EQ(list.CreateLink(farms[2], market, kWheat, 0), 2);
}

TEST_F(FacilityListTest, LinksOfASupplierOrBuyerAreDeletedTogether) {
  const int farm = Build(kFarmType, kWheat);
  const int otherFarm = Build(kFarmType, kWheat);
  const int store = Build(kStoreType, kWheat);
  const int market = Build(kMarketType);
  const int a = list.CreateLink(farm, store, kWheat, 0);
  const int b = list.CreateLink(farm, market, kWheat, 0);
  const int c = list.CreateLink(otherFarm, store, kWheat, 0);
  list.DeleteLinksOfSupplier(farm);
  EXPECT_EQ(list.GetTradeLinks().GetAt(a), nullptr);
  EXPECT_EQ(list.GetTradeLinks().GetAt(b), nullptr);
  EXPECT_NE(list.GetTradeLinks().GetAt(c), nullptr);
  list.DeleteLinksOfBuyer(store);
  EXPECT_EQ(list.GetTradeLinks().GetAt(c), nullptr);
  EXPECT_EQ(Warehouse(store)->GetLinkIdAt(0), -1);
}

TEST_F(FacilityListTest, TransportCostFollowsThePathAndTheGoodsFactor) {
  const int farm = Build(kFarmType, kWheat);
  const int market = Build(kMarketType);
  wheat->transportFactor = 0.8;
  const int id = list.CreateLink(farm, market, kWheat, 12.5f);
  ASSERT_GE(id, 0);
  EXPECT_EQ(list.GetTradeLinks().GetAt(id)->transportCost, 10);
}

TEST_F(FacilityListTest, LinksThatWouldConjureMoneyOrGoodsAreRefused) {
  const int farm = Build(kFarmType, kWheat);
  const int otherFarm = Build(kFarmType, kWheat);
  const int market = Build(kMarketType);
  const int store = Build(kStoreType, kWheat);
  const int existing = list.CreateLink(otherFarm, market, kWheat, 3);
  ASSERT_GE(existing, 0);
  struct Case {
    const char* what;
    int supplier, buyer, goods;
    float path;
    double factor;
  };
  const Case cases[] = {
      {"unreachable buyer", farm, market, kWheat, -1.0f, 1.0},
      {"unreachable buyer, small factor", farm, market, kWheat, -1.0f, 0.4},
      {"negative transport factor", farm, market, kWheat, 5.0f, -1.0},
      {"goods the supplier does not make", farm, market, kLiquor, 1.0f, 1.0},
      {"supplier is the buyer", store, store, kWheat, 1.0f, 1.0},
      {"unknown goods", farm, market, 999, 1.0f, 1.0},
      {"no such supplier", 42, market, kWheat, 1.0f, 1.0},
      {"no such buyer", farm, -1, kWheat, 1.0f, 1.0},
      {"link exists", otherFarm, market, kWheat, 1.0f, 1.0},
  };
  for (const Case& c : cases) {
    wheat->transportFactor = c.factor;
    EXPECT_EQ(list.CreateLink(c.supplier, c.buyer, c.goods, c.path), -1) << c.what;
    // Nothing was made and the buyer keeps its old supplier.
    EXPECT_EQ(list.GetTradeLinks().GetSlotCount(), 1) << c.what;
    EXPECT_EQ(Market(market)->FindLink(existing), list.GetTradeLinks().GetAt(existing)) << c.what;
  }
  EXPECT_EQ(list.GetTradeLinks().GetAt(existing)->transportCost, 3);
}

TEST_F(FacilityListTest, SelectProductRefusesMarketsAndBadIds) {
  const int market = Build(kMarketType);
  EXPECT_EQ(list.SelectProduct(kWheat, market, 100), -1);
  EXPECT_EQ(list.SelectProduct(kWheat, 17, 100), -1);
  const int farm = Build(kFarmType);
  EXPECT_EQ(list.SelectProduct(kLiquor, farm, 100), 0);
  EXPECT_EQ(list.GetAt(farm)->GetOutputGoods(), kLiquor);
}

// A product change first deletes the links the new product would leave without a use:
// what the facility supplies, a processing facility's inputs, everything a warehouse
// buys. Other facilities' links stay.
TEST_F(FacilityListTest, ChangingTheProductDeletesTheLinksItWouldOrphan) {
  reg.AddType(kMillType, kFacilityFlagSecondary, 100, 1, {kLiquor, kAxe});
  enum { kFarmToMill, kFarmToStore, kOtherFarmToStore, kMillToMarket, kStoreToMarket, kLinkCount };
  struct Case {
    const char* what;
    int facility;  // 0 farm, 2 mill, 3 store, 4 market
    int goods;
    int result;
    std::vector<int> deleted;
    int output;
  };
  const Case cases[] = {
      {"farm", 0, kLiquor, 0, {kFarmToMill, kFarmToStore}, kLiquor},
      {"farm, unknown goods", 0, 999, 0, {kFarmToMill, kFarmToStore}, kWheat},
      {"mill", 2, kAxe, 0, {kFarmToMill, kMillToMarket}, kAxe},
      {"mill, same product", 2, kLiquor, 0, {kFarmToMill, kMillToMarket}, kLiquor},
      {"warehouse", 3, kLiquor, 0, {kFarmToStore, kOtherFarmToStore, kStoreToMarket}, kLiquor},
      {"market", 4, kWheat, -1, {}, -1},
      {"no facility", 9, kWheat, -1, {}, -1},
  };
  for (const Case& c : cases) {
    CZVFacilityList l;
    l.Bind(&reg.goods, &reg.types);
    const int farm = l.Insert(kFarmType, 0, 0, 0);
    const int otherFarm = l.Insert(kFarmType, 0, 0, 0);
    const int mill = l.Insert(kMillType, 0, 0, 0);
    const int store = l.Insert(kStoreType, 0, 0, 0);
    const int market = l.Insert(kMarketType, 0, 0, 0);
    l.SelectProduct(kWheat, farm, 100);
    l.SelectProduct(kWheat, otherFarm, 100);
    l.SelectProduct(kLiquor, mill, 100);
    l.SelectProduct(kWheat, store, 100);
    const int links[kLinkCount] = {l.CreateLink(farm, mill, kWheat, 0), l.CreateLink(farm, store, kWheat, 0),
                                   l.CreateLink(otherFarm, store, kWheat, 0), l.CreateLink(mill, market, kLiquor, 0),
                                   l.CreateLink(store, market, kWheat, 0)};
    ASSERT_EQ(static_cast<const CZVSecondarySectorFacility*>(l.GetAt(mill))->GetInputALink()->id, links[kFarmToMill]);

    EXPECT_EQ(l.ChangeProduct(c.goods, c.facility), c.result) << c.what;
    for (int link = 0; link < kLinkCount; ++link) {
      const bool deleted = std::count(c.deleted.begin(), c.deleted.end(), link) > 0;
      EXPECT_EQ(l.GetTradeLinks().GetAt(links[link]) == nullptr, deleted) << c.what << ", link " << link;
    }
    if (c.output != -1) {
      EXPECT_EQ(l.GetAt(c.facility)->GetOutputGoods(), c.output) << c.what;
    }
    // The mill holds no pointer to a deleted link.
    const bool inputDeleted = std::count(c.deleted.begin(), c.deleted.end(), kFarmToMill) > 0;
    EXPECT_EQ(static_cast<const CZVSecondarySectorFacility*>(l.GetAt(mill))->GetInputALink() == nullptr, inputDeleted)
        << c.what;
  }
}

// The market in slot 0 buys from the farm in slot 1: the farm ships on day d what the
// market ordered on day d, and the market sells it to its colony on the same day.
TEST_F(FacilityListTest, ASupplierInALaterSlotServesAnEarlierMarketTheSameDay) {
  const int market = Build(kMarketType);
  const int farm = Build(kFarmType, kWheat);
  ASSERT_EQ(market, 0);
  ASSERT_EQ(farm, 1);
  CZVTradeLink* link = Link(farm, market, kWheat);
  list.SetMarketDemand(0, 0, 6, 0, 0);
  ASSERT_EQ(Market(market)->GetDemands()[0], 6);

  list.RunDay();  // day 0: the farm has nothing to ship yet, then makes 10
  EXPECT_EQ(link->shipped, 0);
  EXPECT_EQ(Primary(farm)->GetStock(), 10);
  list.EndDay();
  SetDay(1);
  list.RunDay();
  EXPECT_EQ(link->ordered, 100);
  EXPECT_EQ(link->shipped, 10);
  const CZVTertiarySectorFacility* m = Market(market);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesQuantity), 6);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesSales), 6 * 10);
  EXPECT_EQ(m->GetStocks()[0], 4);
  EXPECT_EQ(m->GetTodayValue(CZVFacility::kSeriesPurchases), 10 * 10);
  EXPECT_EQ(Primary(farm)->GetTodayValue(CZVFacility::kSeriesQuantity), 10);
  EXPECT_EQ(Primary(farm)->GetStock(), 10);  // sold 10, made 10

  EXPECT_EQ(list.SumTodaySales(), 60 + 100);
  EXPECT_EQ(list.SumTodayCostOfSales(), 6 * 10 + 10 * 2);
  EXPECT_EQ(list.SumTodayPurchases(), 100 + 10 * 2);
  EXPECT_EQ(list.SumTodayUpkeep(), 2 + 1);
  EXPECT_EQ(list.SumTodayOtherCost(), 0);
}

class SealCounterTest : public FacilityListTest {
 protected:
  // An evil-army market stocked with `stock` units of liquor on `day`, after its
  // purchase of that day; the seal counter starts at `counter`.
  int Run(int counter, int stock, int day) {
    const int market = Build(kEvilMarket);
    const int farm = Build(kFarmType, kLiquor);
    Link(farm, market, kLiquor);
    liquor->baseOutput = stock;
    if (counter != 1) {
      // A saved game whose counter stands elsewhere.
      auto node = list.SaveToNode();
      int cursor = 4;
      node->WriteInt(&cursor, counter);
      EXPECT_EQ(list.LoadFromNode(node.get()), 0);
    }
    // The day before, the farm makes the stock; the market has none yet.
    Market(market)->SetDemand(kLiquor, 4);
    SetDay(day - 1);
    list.RunDay();
    list.EndDay();
    SetDay(day);
    list.RunDay();
    return list.GetSealCounter();
  }
};

TEST_F(SealCounterTest, RisesOnTheSeventhDayWhenTheMarketCoversTheSealGoods) {
  struct Case {
    int counter, stock, day, after;
  };
  const Case cases[] = {{1, 4, 6, 2},   {1, 3, 6, 1},   {1, 4, 5, 1}, {1, 9, 13, 2},
                        {29, 4, 6, 30}, {30, 4, 6, 30}, {5, 4, 7, 5}};
  for (const Case& c : cases) {
    list.NewGame();
    EXPECT_EQ(list.GetSealCounter(), 1);
    EXPECT_EQ(Run(c.counter, c.stock, c.day), c.after) << c.counter << " " << c.stock << " day " << c.day;
  }
}

TEST_F(FacilityListTest, MarketFlagWordTellsWhichWarGoodsTheEvilMarketCovers) {
  struct Case {
    std::vector<int> goods;
    int axeStock, axeDemand, armourDemand;
    int flags;
  };
  const Case cases[] = {
      {{kLiquor}, 0, 0, 0, 0x03},  // handles neither: both covered
      {{kLiquor, kAxe, kArmour}, 0, 5, 5, 0x00},
      {{kLiquor, kAxe, kArmour}, 5, 5, 5, 0x01},
      {{kLiquor, kAxe, kArmour}, 6, 5, 0, 0x03},
      {{kLiquor, kArmour}, 0, 5, 1, 0x01},  // lists no axe
  };
  for (const Case& c : cases) {
    list.NewGame();
    evilMarket->goods = c.goods;
    const int market = Build(kEvilMarket);
    if (c.axeStock > 0) {
      const int farm = Build(kFarmType, kAxe);
      CZVTradeLink* link = Link(farm, market, kAxe);
      link->shipped = c.axeStock;
      Market(market)->BuyFromLinks();
      list.DeleteLink(link->id);
    }
    Market(market)->SetDemand(kAxe, c.axeDemand);
    Market(market)->SetDemand(kArmour, c.armourDemand);
    list.RunDay();
    EXPECT_EQ(list.GetMarketFlags(), c.flags) << c.goods.size() << " axe " << c.axeStock << "/" << c.axeDemand;
  }
  // Without an evil-army market nothing is covered.
  list.NewGame();
  list.RunDay();
  EXPECT_EQ(list.GetMarketFlags(), 0);
}

TEST_F(FacilityListTest, TheEvilMarketTypeIdOnAnotherClassIsNotTakenForAMarket) {
  evilMarket->flags = kFacilityFlagWarehouse;
  const int id = Build(kEvilMarket, kLiquor);
  ASSERT_EQ(list.GetAt(id)->GetSector(), CZVFacility::kWarehouse);
  SetDay(6);
  list.RunDay();
  EXPECT_EQ(list.GetSealCounter(), 1);
  EXPECT_EQ(list.GetMarketFlags(), 0);
}

TEST(GoodsDemand, AdjustDemandByFlagsAndNationState) {
  struct Case {
    int flags;
    int threshold;
    int level;
    int states[3];  // demand for nation states -1, 0, 1
  };
  const int population = 10;
  const Case cases[] = {
      {0x100, 0, 0, {20, 20, 20}},     {0x100 | 0x04, 50, 0, {20, 20, 20}},
      {0x04, 3, 3, {20, 10, 2}},       {0x08, 3, 7, {20, 10, 2}},
      {0x04, 200, 150, {0, 0, 0}},     {0x20, 0, 0, {0, 0, 10}},
      {0x20 | 0x10, 0, 0, {0, 0, 10}}, {0x10, 0, 0, {10, 10, 10}},
      {0x01, 0, 0, {0, 0, 0}},         {0, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CZVGoodsType goods;
    goods.flags = c.flags;
    goods.levelThreshold = c.threshold;
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(AdjustDemand(&goods, s - 1, population, c.level), c.states[s])
          << std::hex << c.flags << std::dec << " state " << s - 1;
  }
  EXPECT_EQ(AdjustDemand(nullptr, 0, 10, 10), 0);
}

TEST_F(FacilityListTest, SetMarketDemandGivesTheSealGoodsTheCounter) {
  axe->levelThreshold = 200;
  const int evil = Build(kEvilMarket);
  const int market = Build(kMarketType);
  const int elsewhere = list.Insert(kMarketType, 3, 3, 0);
  list.SetMarketDemand(0, 0, 40, 150, 1);
  const CZVTertiarySectorFacility* e = Market(evil);
  EXPECT_EQ(e->GetDemands()[size_t(e->FindGoodsIndex(kLiquor))], 1);
  EXPECT_EQ(e->GetDemands()[size_t(e->FindGoodsIndex(kAxe))], 0);  // level 150 below 200
  EXPECT_EQ(e->GetDemands()[size_t(e->FindGoodsIndex(kArmour))], 10);
  EXPECT_EQ(e->GetSellingPrice(kArmour), 50);
  const CZVTertiarySectorFacility* m = Market(market);
  EXPECT_EQ(m->GetDemands()[size_t(m->FindGoodsIndex(kWheat))], 40);
  EXPECT_EQ(m->GetDemands()[size_t(m->FindGoodsIndex(kLiquor))], 1);
  EXPECT_EQ(Market(elsewhere)->GetDemands()[0], 0);
}

}  // namespace
