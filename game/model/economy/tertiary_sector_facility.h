// A market on a colony's tile: handles every goods of its type, buys each over at most
// one incoming trade link, and each day sells the colony what it demands of each goods
// at a price derived from the goods' base price. It never supplies other facilities.
#pragma once

#include <vector>

#include "game/model/economy/facility_trading.h"

class CZVTertiarySectorFacility : public CZVTradingFacility {
 public:
  static constexpr int kVersion = 10000;
  // Flag of a goods entry that was appended (rather than filled into an empty entry).
  static constexpr int kGoodsAppended = 1;

  CZVTertiarySectorFacility() : CZVTradingFacility(kIncomingLinks) {}

  void ResetState() override;
  int FindInputLink(const CZVTradeLink* link) const override;
  int AttachLink(CZVTradeLink* link) override;
  // -1 when no slot holds the link.
  int DetachLink(int linkId) override;
  int GetStockValue() const override;
  int BeginDay() override;
  int BuyFromLinks() override;
  // The day's sale to the colony.
  int Produce() override;
  int GetSector() const override { return kTertiary; }
  int GetSellingPrice(int goodsId) const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // Starts handling a goods: fills the first empty entry, else appends one. Nothing
  // when the goods is handled already; -1 for a goods the registry does not know.
  int AddGoods(int goodsId);
  // Position of the goods in the per-goods vectors, -1.
  int FindGoodsIndex(int goodsId) const;
  bool HasLinkForGoods(int goodsId) const;
  // Capacity minus the stock of that goods; 0 for a goods not handled.
  int GetOrderFor(int goodsId) const;
  // Stores the colony's demand and sets the selling price to base price x market
  // percent / 100; -1 for a goods not handled.
  int SetDemand(int goodsId, int demand);
  // The largest attack (defence) value among the weapons (armour) in stock whose level
  // threshold the level value reaches; 0 when none.
  int GetBestWeapon(int levelValue) const;
  int GetBestArmour(int levelValue) const;

  // Per-goods figures, indexed by FindGoodsIndex; an empty entry's goods is null.
  const std::vector<const CZVGoodsType*>& GetGoodsList() const { return m_goodsList; }
  const std::vector<int>& GetStocks() const { return m_stock; }
  const std::vector<int>& GetStockValues() const { return m_stockValue; }
  const std::vector<int>& GetSellingPrices() const { return m_sellingPrice; }
  const std::vector<int>& GetDemands() const { return m_demand; }
  const std::vector<int>& GetSoldCounts() const { return m_sold; }
  const std::vector<int>& GetGoodsFlags() const { return m_flags; }
  // Units of a goods sold to the colony since the market was built; 0 when not handled.
  int GetSoldOf(int goodsId) const;
  int GetWeaponArmourSales() const { return m_weaponArmourSales; }
  int GetClass10Sales() const { return m_class10Sales; }
  int GetClass20Sales() const { return m_class20Sales; }

 private:
  int BestOf(int goodsFlag, int levelValue, bool attack) const;

  std::vector<const CZVGoodsType*> m_goodsList;
  std::vector<int> m_stock;
  std::vector<int> m_stockValue;
  std::vector<int> m_sellingPrice;
  std::vector<int> m_demand;
  std::vector<int> m_sold;
  int m_weaponArmourSales = 0;
  int m_class10Sales = 0;
  int m_class20Sales = 0;
  std::vector<int> m_flags;
};
