// A warehouse stores one goods: it buys it over any number of incoming trade links,
// splitting its free capacity among them as second-class orders, and resells it over
// outgoing links at its average cost, so it earns nothing and only pays its upkeep.
#pragma once

#include "game/model/economy/facility_stocked.h"

class CZVWarehouse : public CZVStockedFacility {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 44;

  CZVWarehouse() : CZVStockedFacility(kIncomingLinks | kOutgoingLinks) {}

  void ResetState() override;
  int FindInputLink(const CZVTradeLink* link) const override;
  int AttachLink(CZVTradeLink* link) override;
  int GetStockValue() const override { return m_stock.value; }
  int BeginDay() override;
  int SellToLinks() override;
  int BuyFromLinks() override;
  int GetSector() const override { return kWarehouse; }
  // Its own capacity - stock.
  int GetFreeCapacity() const override;
  int GetUnitPrice() const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // The goods stored from now on; stock and stock value stay. -1 for a goods the
  // registry does not know.
  int SelectProduct(int goodsId);

  const CZVGoodsType* GetGoods() const { return m_product; }
  int GetCapacity() const { return m_capacity; }
  // Stock value / stock, truncated; 0 without stock.
  int GetAverageCost() const { return m_stock.AverageCost(); }

 private:
  int m_capacity = 0;
};
