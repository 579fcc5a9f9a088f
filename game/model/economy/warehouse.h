// A warehouse stores one goods: it buys it over any number of incoming trade links,
// splitting its free capacity among them as second-class orders, and resells it over
// outgoing links at its average cost, so it earns nothing and only pays its upkeep.
#pragma once

#include "game/model/economy/facility.h"

class CZVWarehouse : public CZVFacility {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 44;

  void ResetState() override;
  int FindInputLink(const CZVTradeLink* link) const override;
  int AttachLink(CZVTradeLink* link) override;
  int DetachLink(int linkId) override;
  // The incoming slots, then the outgoing ones.
  int GetLinkCount() const override;
  int GetLinkIdAt(int position) const override;
  CZVTradeLink* GetLinkAt(int position) const override;
  CZVTradeLink* FindLink(int linkId) const override;
  int GetStockValue() const override { return m_stockValue; }
  int BeginDay() override;
  int SellToLinks() override;
  int BuyFromLinks() override;
  int EndDay() override;
  int GetSector() const override { return kWarehouse; }
  int GetSurplus() const override;
  int GetFreeCapacity() const override;
  int GetUnitPrice() const override;
  int GetOutputGoods() const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // The goods stored from now on; stock and stock value stay. -1 for a goods the
  // registry does not know.
  int SelectProduct(int goodsId);

  const CZVGoodsType* GetGoods() const { return m_goodsType; }
  int GetStock() const { return m_stock; }
  int GetOtherCost() const { return m_otherCost; }
  int GetCapacity() const { return m_capacity; }
  // Stock value / stock, truncated; 0 without stock.
  int GetAverageCost() const;
  const CZVLinkVector& GetIncomingLinks() const { return m_incoming; }
  const CZVLinkVector& GetOutgoingLinks() const { return m_outgoing; }

 private:
  CZVLinkVector m_incoming;
  CZVLinkVector m_outgoing;
  const CZVGoodsType* m_goodsType = nullptr;
  int m_stock = 0;
  int m_stockValue = 0;
  int m_otherCost = 0;
  int m_capacity = 0;
};
