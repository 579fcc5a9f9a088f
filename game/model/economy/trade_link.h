// A standing daily order of one goods from a supplying facility to a buying facility.
// Each morning the buyer sets what it wants, the supplier ships what its stock allows at
// its own unit price, and the buyer receives the shipment paying the unit price plus the
// link's transport cost per unit.
#pragma once

#include <cstdint>
#include <memory>

class CZVChunkNode;

class CZVTradeLink {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 37;
  // First-class orders (secondary facilities, markets) are served before second-class
  // ones (warehouses).
  static constexpr uint8_t kFirstClass = 0;
  static constexpr uint8_t kSecondClass = 1;

  int id = -1;            // slot in the trade-link list
  int supplier = -1;      // facility id
  int buyer = -1;         // facility id
  int goods = -1;         // goods id carried
  int ordered = 0;        // what the buyer wants today
  int shipped = 0;        // what was shipped today
  int unitPrice = 0;      // the supplier's price of today's shipment
  int transportCost = 0;  // money per unit, fixed when the link is made
  uint8_t linkClass = kFirstClass;

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 for a newer version, or for figures that would move goods or money out of
  // nothing (a negative order, shipment or transport cost); the link is then unchanged.
  int LoadFromNode(const CZVChunkNode* node);
};
