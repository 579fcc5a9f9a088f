// A farm, mine or lumbermill: produces one goods out of nothing every day and sells it
// over its outgoing trade links at the goods' base price.
#pragma once

#include "game/model/economy/facility_producing.h"

class CZVPrimarySectorFacility : public CZVProducingFacility {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 56;

  int AttachLink(CZVTradeLink* link) override;
  int GetStockValue() const override;
  int SellToLinks() override;
  int Produce() override;
  int GetSector() const override { return kPrimary; }
  int GetGoodsCount() const override;
  int GetGoodsAt(int n) const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // Stores the operating rate; a goods other than the current product becomes the
  // product, with the old stock written off as other cost for the next sale and the
  // goods' base price as the unit price. -1 (nothing changes) for a goods the registry
  // does not know.
  int SelectProduct(int operatingRate, int goodsId);

 private:
  // Types whose product follows the terrain list only that product as their goods;
  // the lumbermill type lists its own.
  bool ListsOnlyProduct() const;
};
