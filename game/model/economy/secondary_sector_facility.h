// A processing facility: one unit of each input goods (one or two, as the product's
// goods record names them) and the product's unit cost make one unit of product. Each
// input comes over exactly one incoming trade link; the product is sold over outgoing
// links like a primary facility's.
#pragma once

#include "game/model/economy/facility.h"

class CZVSecondarySectorFacility : public CZVFacility {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 80;

  void ResetState() override;
  int FindInputLink(const CZVTradeLink* link) const override;
  int AttachLink(CZVTradeLink* link) override;
  int DetachLink(int linkId) override;
  // The outgoing slots, then input A's position, then input B's.
  int GetLinkCount() const override;
  int GetLinkIdAt(int position) const override;
  CZVTradeLink* GetLinkAt(int position) const override;
  CZVTradeLink* FindLink(int linkId) const override;
  int GetStockValue() const override;
  int BeginDay() override;
  int SellToLinks() override;
  int BuyFromLinks() override;
  int Produce() override;
  int EndDay() override;
  int GetSector() const override { return kSecondary; }
  int GetSurplus() const override;
  int GetFreeCapacity() const override;
  int GetInputABought() const override { return m_inputA; }
  int GetInputAShortfall() const override;
  int GetInputANeeded() const override;
  int GetInputBBought() const override;
  int GetInputBShortfall() const override;
  int GetInputBNeeded() const override;
  int GetOutputFor(const CZVGoodsType* goods) const override;
  int GetDailyOutput() const override;
  int GetUnitPrice() const override { return m_unitPrice; }
  int GetOutputGoods() const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // Stores the operating rate; a goods other than the current product becomes the
  // product, and everything on hand is written off as other cost for the next sale.
  // -1 (product kept) while an input link is attached, or for a goods the registry
  // does not know.
  int SelectProduct(int goodsId, int operatingRate);

  const CZVGoodsType* GetProduct() const { return m_product; }
  bool HasInputB() const { return m_product && m_product->inputB != -1; }
  int GetStock() const { return m_stock; }
  int GetProductStockValue() const { return m_stockValue; }
  int GetOtherCost() const { return m_otherCost; }
  int GetInputAValue() const { return m_inputAValue; }
  int GetInputBValue() const { return m_inputBValue; }
  int GetInputBOnHand() const { return m_inputB; }
  int GetDaysProducing() const { return m_daysProducing; }
  int GetOperatingRate() const { return m_operatingRate; }
  const CZVLinkVector& GetOutgoingLinks() const { return m_outgoing; }
  CZVTradeLink* GetInputALink() const { return m_inputALink; }
  CZVTradeLink* GetInputBLink() const { return m_inputBLink; }

 private:
  CZVLinkVector m_outgoing;
  CZVTradeLink* m_inputALink = nullptr;
  CZVTradeLink* m_inputBLink = nullptr;
  const CZVGoodsType* m_product = nullptr;
  int m_stock = 0;
  int m_stockValue = 0;
  int m_otherCost = 0;
  int m_inputA = 0;
  int m_inputB = 0;
  int m_inputAValue = 0;
  int m_inputBValue = 0;
  int m_reserved = 0;
  int m_daysProducing = 0;
  int m_operatingRate = 100;
  int m_unitPrice = 0;
};
