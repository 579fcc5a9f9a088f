// A facility that makes its goods, a primary or secondary facility: the product chosen,
// the operating rate and the unit price it sells at, and the day's production and sale.
#pragma once

#include "game/model/economy/facility_stocked.h"

class CZVProducingFacility : public CZVStockedFacility {
 public:
  // It sells over outgoing links only; what a secondary facility buys it keeps apart.
  CZVProducingFacility() : CZVStockedFacility(kOutgoingLinks) {}

  void ResetState() override;
  // The product's base output x operating rate / 100, truncated; 0 without a product.
  int GetDailyOutput() const override;
  int GetUnitPrice() const override { return m_unitPrice; }

  const CZVGoodsType* GetProduct() const { return m_product; }
  int GetProductStockValue() const { return m_stock.value; }
  int GetDaysProducing() const { return m_daysProducing; }
  int GetOperatingRate() const { return m_operatingRate; }

 protected:
  // Base output x operating rate / 100 of a goods, truncated; 0 for none.
  int OutputOf(const CZVGoodsType* goods) const;
  // The goods becomes the product, sold at its base price; the old product's stock is
  // written off and the days producing start again.
  void StartProduct(const CZVGoodsType* goods);
  // Ships the product at the unit price, each unit taking unitCost of the stock value;
  // orders met when the stock covered every first-class order.
  void SellProduct(int unitCost);
  // Adds the units made to the stock, each worth the inputs' cost plus the product's
  // unit cost, that unit cost booked as today's purchases; one more day producing.
  void AddMade(int made, int inputCost);

  // What the record stores after the stock (and a secondary facility's inputs): the
  // reserved word, the days producing, the operating rate and the unit price.
  void WriteProduction(CZVChunkNode* node, int* cursor) const;
  void ReadProduction(const CZVChunkNode* node, int* cursor);

  int m_reserved = 0;
  int m_daysProducing = 0;
  int m_operatingRate = 100;
  int m_unitPrice = 0;
};
