// Random days of a small economy: whatever the player builds, links, re-links and
// removes, no stock leaves its bounds, every unit a supplier ships reaches its buyer, and
// no facility keeps a link that the list no longer holds.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {

class EconomyProperty : public EconomyTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    reg.AddGoods(kGrain, 14, 1, 5, -1, -1, kGoodsFlagDemandA);
    reg.AddGoods(kFibre, 9, 2, 4, -1, -1, kGoodsFlagDemandB);
    reg.AddGoods(kCake, 6, 3, 30, kGrain, kFibre, kGoodsFlagDemandA);
    reg.AddGoods(kFlour, 8, 1, 12, kGrain, -1, kGoodsFlagFixedDemand);
    reg.AddType(kFarmType, kFacilityFlagPrimary, 60, 1, {kGrain, kFibre});
    reg.AddType(kMillType, kFacilityFlagSecondary, 40, 2, {kCake, kFlour});
    reg.AddType(kMarketType, kFacilityFlagMarketA, 30, 3, {kGrain, kFibre, kCake, kFlour});
    reg.AddType(kStoreType, kFacilityFlagWarehouse, 50, 4, {kGrain, kFibre, kCake, kFlour});
    rng.seed(GetParam());
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  int RandomFacility() {
    std::vector<int> ids;
    for (int i = 0; i < list.GetSlotCount(); ++i)
      if (list.GetAt(i)) ids.push_back(i);
    return ids.empty() ? -1 : ids[size_t(Pick(int(ids.size())))];
  }

  // The facility window offers a buyer every facility that makes what it needs.
  void LinkAsThePlayerWould() {
    const int buyer = RandomFacility();
    if (buyer < 0) return;
    const CZVFacility* f = list.GetAt(buyer);
    int needed = -1;
    if (auto* m = dynamic_cast<const CZVSecondarySectorFacility*>(f)) {
      if (m->GetProduct())
        needed = Pick(2) == 0 || !m->UsesInput(kInputB) ? m->GetProduct()->inputA : m->GetProduct()->inputB;
    } else if (f->GetSector() == CZVFacility::kTertiary) {
      needed = f->GetGoodsAt(Pick(f->GetGoodsCount()));
    } else if (f->GetSector() == CZVFacility::kWarehouse) {
      needed = f->GetOutputGoods();
    }
    if (needed < 0) return;
    std::vector<int> suppliers;
    for (int i = 0; i < list.GetSlotCount(); ++i)
      if (i != buyer && list.GetAt(i) && list.GetAt(i)->GetOutputGoods() == needed) suppliers.push_back(i);
    if (suppliers.empty()) return;
    list.CreateLink(suppliers[size_t(Pick(int(suppliers.size())))], buyer, needed, float(Pick(12)) - 1.0f);
  }

  void RandomAction() {
    static const int types[] = {kFarmType, kMillType, kMarketType, kStoreType};
    static const int goods[] = {kGrain, kFibre, kCake, kFlour};
    switch (Pick(12)) {
      case 10:
        LinkAsThePlayerWould();
        break;
      case 11:
        list.SetMarketDemand(Pick(3), Pick(3), Pick(40), Pick(300), Pick(3) - 1);
        break;
      case 0:
      case 1: {
        const int id = list.Insert(types[Pick(4)], Pick(3), Pick(3), 100);
        if (id >= 0 && Pick(4) != 0) list.ChangeProduct(goods[Pick(4)], id);
        break;
      }
      case 2:
        if (Pick(3) == 0) list.Remove(RandomFacility());
        break;
      case 3: {
        const int id = RandomFacility();
        if (id >= 0) list.ChangeProduct(goods[Pick(4)], id);
        break;
      }
      case 4:
      case 5:
        LinkAsThePlayerWould();
        break;
      case 6: {
        const int supplier = RandomFacility(), buyer = RandomFacility();
        if (supplier < 0) break;
        const int goodsId = Pick(5) == 0 ? goods[Pick(4)] : list.GetAt(supplier)->GetOutputGoods();
        list.CreateLink(supplier, buyer, goodsId, float(Pick(12)) - 1.0f);
        break;
      }
      case 7:
        if (list.GetTradeLinks().GetSlotCount() > 0) list.DeleteLink(Pick(list.GetTradeLinks().GetSlotCount()));
        break;
      default:
        list.SetMarketDemand(Pick(3), Pick(3), Pick(40), Pick(300), Pick(3) - 1);
        break;
    }
  }

  struct Snapshot {
    std::map<int, int> stock;           // primary, secondary, warehouse
    std::map<int, int> inputA, inputB;  // secondary
    std::map<int, std::vector<int>> marketStock, marketSold;
  };

  Snapshot Take() const {
    Snapshot s;
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (!f) continue;
      if (auto* p = dynamic_cast<const CZVPrimarySectorFacility*>(f)) s.stock[i] = p->GetStock();
      if (auto* m = dynamic_cast<const CZVSecondarySectorFacility*>(f)) {
        s.stock[i] = m->GetStock();
        s.inputA[i] = m->GetInputABought();
        s.inputB[i] = m->GetInput(kInputB).stock.units;
      }
      if (auto* w = dynamic_cast<const CZVWarehouse*>(f)) s.stock[i] = w->GetStock();
      if (auto* t = dynamic_cast<const CZVTertiarySectorFacility*>(f)) {
        s.marketStock[i] = t->GetStocks();
        s.marketSold[i] = t->GetSoldCounts();
      }
    }
    return s;
  }

  void CheckBounds(const std::string& where) const {
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (!f) continue;
      const int capacity = f->GetType()->capacity;
      if (auto* p = dynamic_cast<const CZVPrimarySectorFacility*>(f)) {
        EXPECT_GE(p->GetStock(), 0) << where << " farm " << i;
        EXPECT_LE(p->GetStock(), capacity) << where << " farm " << i;
      }
      if (auto* m = dynamic_cast<const CZVSecondarySectorFacility*>(f)) {
        EXPECT_GE(m->GetStock(), 0) << where << " mill " << i;
        EXPECT_LE(m->GetStock(), capacity) << where << " mill " << i;
        EXPECT_GE(m->GetInputABought(), 0) << where << " mill " << i;
        EXPECT_GE(m->GetInput(kInputB).stock.units, 0) << where << " mill " << i;
      }
      if (auto* w = dynamic_cast<const CZVWarehouse*>(f)) {
        EXPECT_GE(w->GetStock(), 0) << where << " store " << i;
        EXPECT_LE(w->GetStock(), w->GetCapacity()) << where << " store " << i;
      }
      if (auto* t = dynamic_cast<const CZVTertiarySectorFacility*>(f)) {
        for (int stock : t->GetStocks()) {
          EXPECT_GE(stock, 0) << where << " market " << i;
          EXPECT_LE(stock, capacity) << where << " market " << i;
        }
      }
    }
  }

  void CheckLinksAreListed(const std::string& where) const {
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (!f) continue;
      for (int position = 0; position < f->GetLinkCount(); ++position) {
        const CZVTradeLink* link = f->GetLinkAt(position);
        if (!link) continue;
        EXPECT_EQ(list.GetTradeLinks().GetAt(link->id), link) << where << " facility " << i;
        EXPECT_TRUE(link->supplier == i || link->buyer == i) << where << " facility " << i;
      }
    }
  }

  // Whether the buyer takes in what arrives on the link.
  bool BuyerHolds(const CZVTradeLink& link) const {
    const CZVFacility* buyer = list.GetAt(link.buyer);
    if (!buyer) return false;
    if (auto* m = dynamic_cast<const CZVSecondarySectorFacility*>(buyer))
      return m->GetInputALink() == &link || (m->UsesInput(kInputB) && m->GetInputBLink() == &link);
    if (auto* w = dynamic_cast<const CZVWarehouse*>(buyer))
      return CZVTradeLinkList::FindById(link.id, w->GetIncomingLinks()) >= 0;
    if (auto* t = dynamic_cast<const CZVTertiarySectorFacility*>(buyer))
      return CZVTradeLinkList::FindById(link.id, t->GetIncomingLinks()) >= 0;
    return false;
  }

  void CheckShipments(const Snapshot& before, const std::string& where) const {
    // What the suppliers booked as shipped is what the links carried...
    long long booked = 0, carried = 0;
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (f && f->GetSector() != CZVFacility::kTertiary) booked += f->GetTodayValue(CZVFacility::kSeriesQuantity);
    }
    std::map<int, int> received;                      // by buyer
    std::map<int, std::map<int, int>> receivedGoods;  // market: by goods
    std::map<int, int> receivedA, receivedB;
    const CZVTradeLinkList& links = list.GetTradeLinks();
    for (int id = 0; id < links.GetSlotCount(); ++id) {
      const CZVTradeLink* link = links.GetAt(id);
      if (!link) continue;
      carried += link->shipped;
      // ...and every unit carried reaches a buyer that takes it in.
      if (link->shipped != 0) {
        EXPECT_TRUE(BuyerHolds(*link)) << where << " link " << id;
      }
      received[link->buyer] += link->shipped;
      receivedGoods[link->buyer][link->goods] += link->shipped;
      if (auto* m = dynamic_cast<const CZVSecondarySectorFacility*>(list.GetAt(link->buyer))) {
        if (m->GetInputALink() == link) receivedA[link->buyer] += link->shipped;
        if (m->GetInputBLink() == link) receivedB[link->buyer] += link->shipped;
      }
    }
    EXPECT_EQ(booked, carried) << where;

    // Each facility's units: before + received + made = after + shipped (+ sold).
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (!f || (!before.stock.count(i) && !before.marketStock.count(i))) continue;  // built today
      const int shipped = f->GetTodayValue(CZVFacility::kSeriesQuantity);
      if (auto* w = dynamic_cast<const CZVWarehouse*>(f)) {
        EXPECT_EQ(w->GetStock(), before.stock.at(i) + received[i] - shipped) << where << " store " << i;
      } else if (auto* m = dynamic_cast<const CZVSecondarySectorFacility*>(f)) {
        const int made = m->GetStock() - before.stock.at(i) + shipped;
        EXPECT_GE(made, 0) << where << " mill " << i;
        EXPECT_LE(made, m->GetDailyOutput()) << where << " mill " << i;
        EXPECT_EQ(m->GetInputABought(), before.inputA.at(i) + receivedA[i] - made) << where << " mill " << i;
        if (m->UsesInput(kInputB)) {
          EXPECT_EQ(m->GetInput(kInputB).stock.units, before.inputB.at(i) + receivedB[i] - made)
              << where << " mill " << i;
        }
      } else if (auto* p = dynamic_cast<const CZVPrimarySectorFacility*>(f)) {
        const int made = p->GetStock() - before.stock.at(i) + shipped;
        EXPECT_GE(made, 0) << where << " farm " << i;
        EXPECT_LE(made, p->GetDailyOutput()) << where << " farm " << i;
        EXPECT_EQ(received[i], 0) << where << " farm " << i;
      } else if (auto* t = dynamic_cast<const CZVTertiarySectorFacility*>(f)) {
        for (size_t g = 0; g < t->GetGoodsList().size(); ++g) {
          const int goodsId = t->GetGoodsList()[g]->id;
          const int sold = t->GetSoldCounts()[g] - before.marketSold.at(i)[g];
          EXPECT_EQ(t->GetStocks()[g], before.marketStock.at(i)[g] + receivedGoods[i][goodsId] - sold)
              << where << " market " << i << " goods " << goodsId;
        }
      }
    }
  }

  std::mt19937 rng;
};

TEST_P(EconomyProperty, RandomDaysKeepStockLinksAndShipmentsSound) {
  // A going economy to start from: farms of both raw goods, mills, markets and
  // warehouses, linked as a player would link them.
  const int start[][2] = {{kFarmType, kGrain},  {kFarmType, kGrain}, {kFarmType, kFibre}, {kFarmType, kFibre},
                          {kMillType, kCake},   {kMillType, kFlour}, {kMarketType, -1},   {kMarketType, -1},
                          {kStoreType, kGrain}, {kStoreType, kCake}};
  for (const auto& s : start) {
    const int id = list.Insert(s[0], Pick(3), Pick(3), 100);
    if (s[1] != -1) list.SelectProduct(s[1], id, 100);
  }
  for (int i = 0; i < 30; ++i) LinkAsThePlayerWould();

  long long totalShipped = 0;
  for (int day = 0; day < 200; ++day) {
    SetDay(day);
    const int actions = Pick(4);
    for (int a = 0; a < actions; ++a) RandomAction();
    std::ostringstream where;
    where << "seed " << GetParam() << " day " << day;
    CheckLinksAreListed(where.str() + " before");
    const Snapshot before = Take();
    ASSERT_EQ(list.RunDay(), 0);
    CheckBounds(where.str());
    CheckLinksAreListed(where.str());
    CheckShipments(before, where.str());
    for (int id = 0; id < list.GetTradeLinks().GetSlotCount(); ++id)
      if (const CZVTradeLink* link = list.GetTradeLinks().GetAt(id)) totalShipped += link->shipped;
    ASSERT_EQ(list.EndDay(), 0);
    if (HasFailure()) break;
  }
  // The run did trade, so the checks above had something to check.
  EXPECT_GT(totalShipped, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EconomyProperty, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
