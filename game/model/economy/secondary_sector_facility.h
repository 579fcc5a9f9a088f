// A processing facility: one unit of each input goods (one or two, as the product's
// goods record names them) and the product's unit cost make one unit of product. Each
// input comes over exactly one incoming trade link; the product is sold over outgoing
// links like a primary facility's.
#pragma once

#include "game/model/economy/facility_producing.h"

// One input of the product: the incoming link that carries it and what is on hand.
struct CZVFacilityInput {
  CZVTradeLink* link = nullptr;
  CZVStock stock;
};

class CZVSecondarySectorFacility : public CZVProducingFacility {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 80;
  // Input A is the product's first input goods, input B its second (none for a
  // one-input product).
  enum Input { kInputA = 0, kInputB = 1, kInputCount = 2 };

  void ResetState() override;
  int FindInputLink(const CZVTradeLink* link) const override;
  int AttachLink(CZVTradeLink* link) override;
  int DetachLink(int linkId) override;
  // The outgoing slots, then input A's position, then input B's.
  int GetLinkCount() const override;
  CZVTradeLink* GetLinkAt(int position) const override;
  CZVTradeLink* FindLink(int linkId) const override;
  int GetStockValue() const override;
  int BeginDay() override;
  int SellToLinks() override;
  int BuyFromLinks() override;
  int Produce() override;
  int GetSector() const override { return kSecondary; }
  int GetInputABought() const override { return InputBought(kInputA); }
  int GetInputAShortfall() const override { return InputShortfall(kInputA); }
  int GetInputANeeded() const override { return InputNeeded(kInputA); }
  int GetInputBBought() const override { return InputBought(kInputB); }
  int GetInputBShortfall() const override { return InputShortfall(kInputB); }
  int GetInputBNeeded() const override { return InputNeeded(kInputB); }
  int GetOutputFor(const CZVGoodsType* goods) const override;
  std::unique_ptr<CZVChunkNode> SaveToNode() const override;
  int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types,
                   const CZVTradeLinkList& links) override;

  // Stores the operating rate; a goods other than the current product becomes the
  // product, and everything on hand is written off as other cost for the next sale.
  // -1 (product kept) while an input link is attached, or for a goods the registry
  // does not know.
  int SelectProduct(int goodsId, int operatingRate);

  // Input A always counts; input B only for a product that names a second input.
  bool UsesInput(int input) const;
  const CZVFacilityInput& GetInput(int input) const { return m_inputs[input]; }
  CZVTradeLink* GetInputALink() const { return m_inputs[kInputA].link; }
  CZVTradeLink* GetInputBLink() const { return m_inputs[kInputB].link; }

 private:
  // The input whose goods the link carries, -1 (a product is needed).
  int InputCarriedBy(const CZVTradeLink* link) const;
  // On hand, needed for a full day's output, and the difference; 0 for an input the
  // product does not use.
  int InputBought(int input) const;
  int InputNeeded(int input) const;
  int InputShortfall(int input) const;

  CZVFacilityInput m_inputs[kInputCount];
};
