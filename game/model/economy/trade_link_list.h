// Every trade link of the game, in one list whose slots are the links' ids, and the
// operations on a facility's own vector of (non-owning) link pointers: slot reuse, the
// day's orders, the shipment arithmetic shared by all suppliers, and the save nodes of
// the list and of a facility's link-id list.
//
// Both the list and a facility's vector take the first empty slot for a new link, else
// append; an emptied slot stays, so ids and positions of the other links never move.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/economy/trade_link.h"

class CZVChunkNode;

using CZVLinkVector = std::vector<CZVTradeLink*>;

class CZVTradeLinkList {
 public:
  static constexpr int kVersion = 10000;

  CZVTradeLinkList() = default;
  CZVTradeLinkList(const CZVTradeLinkList&) = delete;
  CZVTradeLinkList& operator=(const CZVTradeLinkList&) = delete;
  // Moving keeps every link at its address, so facilities' pointers stay valid.
  CZVTradeLinkList(CZVTradeLinkList&&) = default;
  CZVTradeLinkList& operator=(CZVTradeLinkList&&) = default;

  // The link with that supplier, buyer and goods; else a new one in the first free
  // slot, with nothing ordered, shipped or priced and first class.
  CZVTradeLink* FindOrCreate(int supplier, int buyer, int goods);
  CZVTradeLink* Find(int supplier, int buyer, int goods) const;
  // The link in a slot; null for an empty slot or an id outside the list.
  CZVTradeLink* GetAt(int id) const;
  int GetSlotCount() const { return int(m_links.size()); }
  // Deletes the link in a slot and empties the slot; -1 for a bad id or an empty slot.
  // Facilities still pointing at it must have detached it first.
  int Delete(int id);
  void DeleteAll();

  // Index of the first null slot of a facility's vector, else of a new one appended.
  static int FreeSlot(CZVLinkVector& links);
  // Position of the link with that id, -1.
  static int FindById(int id, const CZVLinkVector& links);
  static int AttachToVector(CZVLinkVector& links, CZVTradeLink* link);
  // Empties every slot holding the link with that id; the number emptied.
  static int EmptySlotsOf(CZVLinkVector& links, int id);
  static int TotalFirstClassOrders(const CZVLinkVector& links);
  static int TotalSecondClassOrders(const CZVLinkVector& links);
  // For each link of the goods: today's order, nothing shipped or priced yet, and the
  // class. Without `all` only the first such link is set and the result is 0; with it
  // (or when none matched) the result is -1. A negative quantity orders nothing.
  static int SetOrders(CZVLinkVector& links, int quantity, int goods, uint8_t linkClass, bool all);
  // Ships from *stock over the links at the unit price: first-class orders first, then
  // second-class ones, each class in slot order until the stock runs out. 0 when every
  // order was met, -1 when only the first-class ones were, -2 when not even those were.
  static int Ship(int unitPrice, const CZVLinkVector& links, int* stock);

  // The list's node: version, one byte per slot (1 stored, 0 empty), one child per link.
  std::unique_ptr<CZVChunkNode> SaveAll() const;
  // Replaces the list with the one in the node. -1 (list unchanged) for a newer version,
  // a child count that does not match the stored slots, or a link that is unreadable or
  // does not carry its own slot as its id.
  int LoadAll(const CZVChunkNode* node);

  // A facility's link-id list: version and the ids in slot order, -1 for an empty slot.
  static std::unique_ptr<CZVChunkNode> SaveLinkIds(const CZVLinkVector& links);
  // Replaces the vector with the list's links named by the ids; -1 or an id naming no
  // link gives an empty slot. -1 (vector unchanged) for a newer version, a bad record or
  // a link named twice.
  static int LoadLinkIds(const CZVChunkNode* node, CZVLinkVector* links, const CZVTradeLinkList& list);

 private:
  std::vector<std::unique_ptr<CZVTradeLink>> m_links;
};
