// What every facility class shares: its trade links, kept in an incoming and an outgoing
// vector (a class uses one of them or both), the other cost waiting to be booked with the
// next sale, the booking of a day's sale, the close of the day, and the children its save
// record ends with.
#pragma once

#include "game/model/economy/facility.h"

class CZVTradingFacility : public CZVFacility {
 public:
  // The link vectors a class keeps, and so saves.
  enum LinkSides { kIncomingLinks = 1, kOutgoingLinks = 2 };

  explicit CZVTradingFacility(int linkSides) : m_linkSides(linkSides) {}

  void ResetState() override;
  // Empties every slot holding the link; 0.
  int DetachLink(int linkId) override;
  // Positions: the incoming slots, then the outgoing ones, empty ones included.
  int GetLinkCount() const override;
  int GetLinkIdAt(int position) const override;
  CZVTradeLink* GetLinkAt(int position) const override;
  CZVTradeLink* FindLink(int linkId) const override;
  int EndDay() override;

  int GetOtherCost() const { return m_otherCost; }
  const CZVLinkVector& GetIncomingLinks() const { return m_incoming; }
  const CZVLinkVector& GetOutgoingLinks() const { return m_outgoing; }

 protected:
  // Empties the slots of both vectors that hold the link; the number emptied.
  int EmptyLinkSlots(int linkId);
  // Today's sales, cost of sales, upkeep, and the other cost that waited for this sale
  // (none waits afterwards); the profit is sales less upkeep less cost of sales.
  void BookSale(int sales, int costOfSales);

  // The record's children: the link-id list of each vector the class keeps, incoming
  // first, then the seven series.
  void SaveLinksAndSeries(CZVChunkNode* node) const;
  // Reads the link-id lists back; -1 (with a message) when one is unreadable or holds a
  // link this facility does not supply (outgoing) or buy (incoming).
  int LoadLinks(const CZVChunkNode* node, const CZVTradeLinkList& links);
  // LoadLinks, then the series after the lists.
  int LoadLinksAndSeries(const CZVChunkNode* node, const CZVTradeLinkList& links);

  CZVLinkVector m_incoming;
  CZVLinkVector m_outgoing;
  int m_otherCost = 0;

 private:
  size_t LinkListCount() const;

  int m_linkSides;
};
