// A farm, mine or lumbermill: produces one goods out of nothing every day and sells it
// over its outgoing trade links at the goods' base price.
#pragma once

#include "game/model/economy/facility.h"

class CZVPrimarySectorFacility : public CZVFacility {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 56;

  void ResetState() override;
  int AttachLink(CZVTradeLink* link) override;
  int DetachLink(int linkId) override;
  int GetLinkCount() const override;
  int GetLinkIdAt(int position) const override;
  CZVTradeLink* GetLinkAt(int position) const override;
  CZVTradeLink* FindLink(int linkId) const override;
  int GetStockValue() const override;
  int SellToLinks() override;
  int Produce() override;
  int EndDay() override;
  int GetSector() const override { return kPrimary; }
  int GetSurplus() const override;
  int GetFreeCapacity() const override;
  int GetDailyOutput() const override;
  int GetGoodsCount() const override;
  int GetGoodsAt(int n) const override;
  int GetUnitPrice() const override { return m_unitPrice; }
  int GetOutputGoods() const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // Stores the operating rate; a goods other than the current product becomes the
  // product, with the old stock written off as other cost for the next sale and the
  // goods' base price as the unit price. -1 (nothing changes) for a goods the registry
  // does not know.
  int SelectProduct(int operatingRate, int goodsId);

  const CZVGoodsType* GetProduct() const { return m_product; }
  int GetStock() const { return m_stock; }
  int GetProductStockValue() const { return m_stockValue; }
  int GetOtherCost() const { return m_otherCost; }
  int GetDaysProducing() const { return m_daysProducing; }
  int GetOperatingRate() const { return m_operatingRate; }
  const CZVLinkVector& GetOutgoingLinks() const { return m_outgoing; }

 private:
  // Types whose product follows the terrain list only that product as their goods;
  // the lumbermill type lists its own.
  bool ListsOnlyProduct() const;

  CZVLinkVector m_outgoing;
  const CZVGoodsType* m_product = nullptr;
  int m_stock = 0;
  int m_stockValue = 0;
  int m_otherCost = 0;
  int m_reserved = 0;
  int m_daysProducing = 0;
  int m_operatingRate = 100;
  int m_unitPrice = 0;
};
