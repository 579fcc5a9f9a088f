// A facility of one goods at a time (a primary or secondary facility's product, a
// warehouse's stored goods): the goods, the stock of it, and the sale of that stock over
// the outgoing links.
#pragma once

#include "game/model/economy/facility_stock.h"
#include "game/model/economy/facility_trading.h"

class CZVStockedFacility : public CZVTradingFacility {
 public:
  using CZVTradingFacility::CZVTradingFacility;

  void ResetState() override;
  // Stock minus the units shipped on the last closed day, never below 0.
  int GetSurplus() const override;
  // Type capacity - stock.
  int GetFreeCapacity() const override;
  // The goods' id, -1 while there is none.
  int GetOutputGoods() const override;

  int GetStock() const { return m_stock.units; }

 protected:
  // Ships from the stock over the outgoing links at the unit price, each unit shipped
  // taking unitCost of the stock value, sets today's quantity and books the sale.
  void ShipFromStock(int unitPrice, int unitCost);
  // What is on hand becomes other cost, booked with the next sale.
  void WriteOff(CZVStock* stock);

  // The record head with the goods, then the stock, its value and the other cost.
  void WriteStockedHead(CZVChunkNode* node, int* cursor, int version) const;
  int ReadStockedHead(const CZVChunkNode* node, int* cursor, int maxVersion, const char* kind, int32_t* typeId,
                      int32_t* goodsId);
  // Binds the type and the goods a record names; -1 (with a message) when the
  // registries lack either or the stock is negative.
  int ResolveStocked(int typeId, int goodsId, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types);
  // -1, with the message for a negative stock read from a record.
  int RefuseNegativeStock() const;

  const CZVGoodsType* m_product = nullptr;
  CZVStock m_stock;
};
