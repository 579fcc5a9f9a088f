#include "game/model/economy/warehouse.h"

#include <algorithm>

#include "game/model/base/economy_math.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

void CZVWarehouse::ResetState() {
  m_goodsType = nullptr;
  m_stock = 0;
  m_stockValue = 0;
  m_otherCost = 0;
  m_capacity = TypeCapacity();
}

int CZVWarehouse::SelectProduct(int goodsId) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  m_goodsType = goods;
  return 0;
}

int CZVWarehouse::GetAverageCost() const { return AverageCost(m_stockValue, m_stock); }

int CZVWarehouse::FindInputLink(const CZVTradeLink* link) const {
  if (!link || !m_goodsType || link->goods != m_goodsType->id) return -1;
  // A warehouse keeps every supplier: only the link itself is "replaced".
  return CZVTradeLinkList::FindById(link->id, m_incoming) >= 0 ? link->id : -1;
}

int CZVWarehouse::AttachLink(CZVTradeLink* link) {
  if (!link || FindInputLink(link) != -1) return -1;
  if (link->supplier == m_id) return CZVTradeLinkList::AttachToVector(m_outgoing, link);
  if (link->buyer == m_id) return CZVTradeLinkList::AttachToVector(m_incoming, link);
  return -1;
}

int CZVWarehouse::DetachLink(int linkId) {
  CZVTradeLinkList::EmptySlotsOf(m_incoming, linkId);
  CZVTradeLinkList::EmptySlotsOf(m_outgoing, linkId);
  return 0;
}

int CZVWarehouse::GetLinkCount() const { return int(m_incoming.size() + m_outgoing.size()); }

CZVTradeLink* CZVWarehouse::GetLinkAt(int position) const {
  const int incoming = int(m_incoming.size());
  if (position < 0 || position >= GetLinkCount()) return nullptr;
  if (position < incoming) return m_incoming[size_t(position)];
  return m_outgoing[size_t(position - incoming)];
}

int CZVWarehouse::GetLinkIdAt(int position) const {
  const CZVTradeLink* link = GetLinkAt(position);
  return link ? link->id : -1;
}

CZVTradeLink* CZVWarehouse::FindLink(int linkId) const {
  int position = CZVTradeLinkList::FindById(linkId, m_incoming);
  if (position >= 0) return m_incoming[size_t(position)];
  position = CZVTradeLinkList::FindById(linkId, m_outgoing);
  return position < 0 ? nullptr : m_outgoing[size_t(position)];
}

int CZVWarehouse::BeginDay() {
  if (!m_goodsType) return -1;
  const int links = int(std::count_if(m_incoming.begin(), m_incoming.end(), [](const CZVTradeLink* l) { return l; }));
  const int share = links > 0 ? GetFreeCapacity() / links : 0;
  CZVTradeLinkList::SetOrders(m_incoming, share, m_goodsType->id, CZVTradeLink::kSecondClass, true);
  // Links of goods the warehouse stored before its goods were changed keep nothing on
  // order: what came over them would be added to the stock as the new goods.
  for (CZVTradeLink* link : m_incoming) {
    if (!link || link->goods == m_goodsType->id) continue;
    link->ordered = 0;
    link->shipped = 0;
  }
  return 0;
}

int CZVWarehouse::SellToLinks() {
  if (!m_goodsType) return -1;
  const int averageCost = GetAverageCost();
  const int before = m_stock;
  CZVTradeLinkList::Ship(averageCost, m_outgoing, &m_stock);
  const int shipped = before - m_stock;
  const int amount = EconMul(averageCost, shipped);
  const int upkeep = TypeUpkeep();
  m_stockValue = EconSub(m_stockValue, amount);
  Today(kSeriesQuantity) = shipped;
  Today(kSeriesSales) = amount;
  Today(kSeriesCostOfSales) = amount;
  Today(kSeriesOtherCost) = m_otherCost;
  m_otherCost = 0;
  Today(kSeriesUpkeep) = upkeep;
  Today(kSeriesProfit) = EconSub(0, upkeep);
  return 0;
}

int CZVWarehouse::BuyFromLinks() {
  if (!m_goodsType) return -1;
  int purchases = 0;
  for (const CZVTradeLink* link : m_incoming) {
    if (!link) continue;
    const int amount = EconMul(link->shipped, EconAdd(link->transportCost, link->unitPrice));
    m_stock = EconAdd(m_stock, link->shipped);
    m_stockValue = EconAdd(m_stockValue, amount);
    purchases = EconAdd(purchases, amount);
  }
  Today(kSeriesPurchases) = purchases;
  return 0;
}

int CZVWarehouse::EndDay() { return EndSeriesDay(); }

int CZVWarehouse::GetSurplus() const { return std::max(0, EconSub(m_stock, m_series[kSeriesQuantity].GetLastValue())); }

int CZVWarehouse::GetFreeCapacity() const { return EconSub(m_capacity, m_stock); }

int CZVWarehouse::GetUnitPrice() const {
  if (!m_goodsType) return 0;
  if (m_stock != 0 && m_stockValue != 0) return GetAverageCost();
  return CZVGoodsType::GetStepPrice(m_goodsType, 1.0);
}

int CZVWarehouse::GetOutputGoods() const { return m_goodsType ? m_goodsType->id : -1; }

std::unique_ptr<CZVChunkNode> CZVWarehouse::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  const int output = GetOutputGoods();
  WriteRecordHead(node.get(), &cursor, kVersion, &output);
  node->WriteInt(&cursor, m_stock);
  node->WriteInt(&cursor, m_stockValue);
  node->WriteInt(&cursor, m_otherCost);
  node->WriteInt(&cursor, m_capacity);
  node->AddChild(CZVTradeLinkList::SaveLinkIds(m_incoming));
  node->AddChild(CZVTradeLinkList::SaveLinkIds(m_outgoing));
  SaveSeries(node.get());
  return node;
}

int CZVWarehouse::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                               const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1, goodsId = -1;
  if (ReadRecordHead(node, &cursor, kVersion, "倉庫", &typeId, &goodsId) != 0) return -1;
  node->ReadInt(&cursor, &m_stock);
  node->ReadInt(&cursor, &m_stockValue);
  node->ReadInt(&cursor, &m_otherCost);
  node->ReadInt(&cursor, &m_capacity);
  if (LoadType(typeId, goods, types) != 0 || LoadGoods(goodsId, &m_goodsType) != 0) return -1;
  if (m_stock < 0) {
    ReportModelMessage("セーブデータの施設 %d の在庫が負です", m_id);
    return -1;
  }
  if (node->GetChildCount() < 2 || CZVTradeLinkList::LoadLinkIds(node->GetChild(0), &m_incoming, links) != 0 ||
      CZVTradeLinkList::LoadLinkIds(node->GetChild(1), &m_outgoing, links) != 0 || !LinksBoughtBy(m_incoming) ||
      !LinksSuppliedBy(m_outgoing) || LoadSeries(node, 2) != 0)
    return -1;
  m_ordersMet = true;
  return 0;
}
