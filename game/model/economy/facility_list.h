// Every facility of the game and every trade link between them. Facility ids are slots
// of the facility vector (an emptied slot is reused by the next build). The list runs the
// economy part of each game day in a fixed order, watches the evil army's market (type
// 211), sets the colony demand of markets, and saves and loads all of it.
#pragma once

#include <memory>
#include <vector>

#include "game/model/economy/facility.h"
#include "game/model/economy/trade_link_list.h"

class CZVChunkNode;

class CZVFacilityList {
 public:
  static constexpr int kVersion = 10001;
  static constexpr int kMaxSealCounter = 30;
  // Bits of the market flag word: the evil army's market covered these goods today.
  static constexpr int kFlagAttackGoodsCovered = 0x01;
  static constexpr int kFlagDefenceGoodsCovered = 0x02;

  // Bound to the program-wide goods and facility-type registries.
  CZVFacilityList();
  ~CZVFacilityList();
  CZVFacilityList(const CZVFacilityList&) = delete;
  CZVFacilityList& operator=(const CZVFacilityList&) = delete;

  void Bind(const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types);
  // A new game: no facilities, no links, seal counter 1, market flag word 0.
  void NewGame();

  // Builds a facility of the type on the tile; its id, or -1 for a type id the registry
  // does not know or whose flags name no facility class.
  int Insert(int typeId, int column, int row, int acquisitionCost);
  // Deletes the facility and every link it holds; -1 for a bad id or an empty slot.
  int Remove(int id);
  // Deletes every facility (the links stay until DeleteAllLinks).
  void Clear();
  void DeleteAllLinks();

  CZVFacility* GetAt(int id);
  const CZVFacility* GetAt(int id) const;
  int GetSlotCount() const { return int(m_facilities.size()); }
  // First facility in slot order on the tile, -1.
  int FindAt(int column, int row) const;
  // Whether a market (type flag 0x40 or 0x80) of that type stands on the tile.
  bool HasMarketAt(int typeId, int column, int row) const;
  int GetStockValueOf(int id) const;
  // Chooses the product (the stored goods of a warehouse); -1 for a bad id, a market, or
  // when the facility refuses it.
  int SelectProduct(int goodsId, int id, int operatingRate);
  // The product change the player makes: first the links the new product would orphan
  // go (those the facility supplies; a secondary facility's input links; everything a
  // warehouse buys), then SelectProduct at rate 100. -1 (nothing changes) for a bad id
  // or a market; else 0, whether or not the facility takes the goods.
  int ChangeProduct(int goodsId, int id);

  // Links the supplier to the buyer for the goods over a goods-graph path of the given
  // cost (-1 when the graph cannot reach the buyer); the link's transport cost is the
  // path cost times the goods' transport factor, truncated. A market or secondary
  // facility keeps one supplier per goods, so the buyer's old link for it is deleted.
  // The new link's id, or -1 when such a link exists, an id names no facility, the
  // supplier is the buyer or does not make the goods, the goods is unknown, or the
  // buyer is out of reach (a negative cost would pay the buyer for every delivery).
  // A link that one of the two facilities refuses stays in the list and carries nothing.
  int CreateLink(int supplierId, int buyerId, int goodsId, float pathCost);
  // Detaches the link from every facility and deletes it; -1 for a bad id or empty slot.
  int DeleteLink(int linkId);
  void DeleteLinksOfSupplier(int facilityId);
  void DeleteLinksOfBuyer(int facilityId);

  // The day's economy, each pass in slot order: every facility begins the day, then
  // every facility sells along its links, then every facility buys along its links
  // (the evil army's market is watched right after its purchase), then every facility
  // produces (markets sell to their colony).
  int RunDay();
  int EndDay();

  // Sums over all facilities of today's sales, cost of sales, purchases, other cost and
  // upkeep.
  int SumTodaySales() const;
  int SumTodayCostOfSales() const;
  int SumTodayPurchases() const;
  int SumTodayOtherCost() const;
  int SumTodayUpkeep() const;
  // Today's sum of every series (indexed by CZVFacility::Series) in one pass over the
  // facilities, for the daily step, which books five of them.
  void SumTodayAll(int sums[CZVFacility::kSeriesCount]) const;

  // Sets the demand (and so the selling price) of every goods of every market on the
  // tile: the seal counter for the seal goods, else AdjustDemand of the colony.
  void SetMarketDemand(int column, int row, int population, int levelValue, int nationState);
  // The same for the one facility with the id, when it is a market.
  void SetMarketDemandOf(int id, int population, int levelValue, int nationState);

  int GetSealCounter() const { return m_sealCounter; }
  int GetMarketFlags() const { return m_marketFlags; }
  const CZVTradeLinkList& GetTradeLinks() const { return m_links; }
  const CZVGoodsRegistry* GetGoodsRegistry() const { return m_goods; }
  const CZVFacilityTypeRegistry* GetFacilityTypeRegistry() const { return m_types; }

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // Replaces every facility and link with the ones in the node, resolved through the
  // bound registries. -1 (nothing changes) for a newer version, a seal counter outside
  // 1 to kMaxSealCounter, a flag word with bits other than the two above, a sector other
  // than -1 to 3, a child missing or left over, a facility or link that cannot be read,
  // or links and facilities that disagree: a facility holding a link twice, a link not
  // held by its supplier, or one its buyer does not hold that still has an order.
  int LoadFromNode(const CZVChunkNode* node);

 private:
  int SumToday(int series) const;
  // The market covers the goods when it handles it and has at least the demand in
  // stock, or when it does not handle it at all.
  static bool Covers(const CZVFacility* market, int goodsId);
  void WatchEvilMarket(const CZVFacility* market);

  const CZVGoodsRegistry* m_goods;
  const CZVFacilityTypeRegistry* m_types;
  CZVTradeLinkList m_links;
  std::vector<std::unique_ptr<CZVFacility>> m_facilities;
  int m_sealCounter = 1;
  int m_marketFlags = 0;
};
