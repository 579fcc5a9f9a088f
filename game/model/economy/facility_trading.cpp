#include "game/model/economy/facility_trading.h"

#include "game/model/base/economy_math.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

namespace {

// A loaded facility's own links must name it on their side, and only there.
bool LinksName(int id, const CZVLinkVector& links, bool supplier) {
  for (const CZVTradeLink* link : links) {
    if (!link) continue;
    const int own = supplier ? link->supplier : link->buyer;
    const int other = supplier ? link->buyer : link->supplier;
    if (own != id || other == id) {
      ReportModelMessage(supplier ? "セーブデータの施設 %d の出荷先の取引路 %d が合いません"
                                  : "セーブデータの施設 %d の仕入れの取引路 %d が合いません",
                         id, link->id);
      return false;
    }
  }
  return true;
}

}  // namespace

void CZVTradingFacility::ResetState() { m_otherCost = 0; }

int CZVTradingFacility::EmptyLinkSlots(int linkId) {
  return CZVTradeLinkList::EmptySlotsOf(m_incoming, linkId) + CZVTradeLinkList::EmptySlotsOf(m_outgoing, linkId);
}

int CZVTradingFacility::DetachLink(int linkId) {
  EmptyLinkSlots(linkId);
  return 0;
}

int CZVTradingFacility::GetLinkCount() const { return int(m_incoming.size() + m_outgoing.size()); }

CZVTradeLink* CZVTradingFacility::GetLinkAt(int position) const {
  const int incoming = int(m_incoming.size());
  if (position < 0 || position >= GetLinkCount()) return nullptr;
  if (position < incoming) return m_incoming[size_t(position)];
  return m_outgoing[size_t(position - incoming)];
}

int CZVTradingFacility::GetLinkIdAt(int position) const {
  const CZVTradeLink* link = GetLinkAt(position);
  return link ? link->id : -1;
}

CZVTradeLink* CZVTradingFacility::FindLink(int linkId) const {
  int position = CZVTradeLinkList::FindById(linkId, m_incoming);
  if (position >= 0) return m_incoming[size_t(position)];
  position = CZVTradeLinkList::FindById(linkId, m_outgoing);
  return position < 0 ? nullptr : m_outgoing[size_t(position)];
}

int CZVTradingFacility::EndDay() {
  for (CZVDailySeries& series : m_series) series.EndDay();
  return 0;
}

void CZVTradingFacility::BookSale(int sales, int costOfSales) {
  const int upkeep = TypeUpkeep();
  Today(kSeriesSales) = sales;
  Today(kSeriesCostOfSales) = costOfSales;
  Today(kSeriesUpkeep) = upkeep;
  Today(kSeriesOtherCost) = m_otherCost;
  m_otherCost = 0;
  Today(kSeriesProfit) = EconSub(EconSub(sales, upkeep), costOfSales);
}

size_t CZVTradingFacility::LinkListCount() const {
  return size_t((m_linkSides & kIncomingLinks) != 0) + size_t((m_linkSides & kOutgoingLinks) != 0);
}

void CZVTradingFacility::SaveLinksAndSeries(CZVChunkNode* node) const {
  if (m_linkSides & kIncomingLinks) node->AddChild(CZVTradeLinkList::SaveLinkIds(m_incoming));
  if (m_linkSides & kOutgoingLinks) node->AddChild(CZVTradeLinkList::SaveLinkIds(m_outgoing));
  SaveSeries(node);
}

int CZVTradingFacility::LoadLinks(const CZVChunkNode* node, const CZVTradeLinkList& links) {
  if (node->GetChildCount() < LinkListCount()) return -1;
  size_t child = 0;
  if ((m_linkSides & kIncomingLinks) && CZVTradeLinkList::LoadLinkIds(node->GetChild(child++), &m_incoming, links) != 0)
    return -1;
  if ((m_linkSides & kOutgoingLinks) && CZVTradeLinkList::LoadLinkIds(node->GetChild(child++), &m_outgoing, links) != 0)
    return -1;
  return LinksName(m_id, m_incoming, false) && LinksName(m_id, m_outgoing, true) ? 0 : -1;
}

int CZVTradingFacility::LoadLinksAndSeries(const CZVChunkNode* node, const CZVTradeLinkList& links) {
  return LoadLinks(node, links) != 0 ? -1 : LoadSeries(node, LinkListCount());
}
