#include "game/model/economy/warehouse.h"

#include <algorithm>

#include "game/model/files/chunk_node.h"

void CZVWarehouse::ResetState() {
  CZVStockedFacility::ResetState();
  m_capacity = TypeCapacity();
}

int CZVWarehouse::SelectProduct(int goodsId) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  m_product = goods;
  return 0;
}

int CZVWarehouse::FindInputLink(const CZVTradeLink* link) const {
  if (!link || !m_product || link->goods != m_product->id) return -1;
  // A warehouse keeps every supplier: only the link itself is "replaced".
  return CZVTradeLinkList::FindById(link->id, m_incoming) >= 0 ? link->id : -1;
}

int CZVWarehouse::AttachLink(CZVTradeLink* link) {
  if (!link || FindInputLink(link) != -1) return -1;
  if (link->supplier == m_id) return CZVTradeLinkList::AttachToVector(m_outgoing, link);
  if (link->buyer == m_id) return CZVTradeLinkList::AttachToVector(m_incoming, link);
  return -1;
}

int CZVWarehouse::BeginDay() {
  if (!m_product) return -1;
  const int links = int(std::count_if(m_incoming.begin(), m_incoming.end(), [](const CZVTradeLink* l) { return l; }));
  const int share = links > 0 ? GetFreeCapacity() / links : 0;
  CZVTradeLinkList::SetOrders(m_incoming, share, m_product->id, CZVTradeLink::kSecondClass, true);
  // Links of goods the warehouse stored before its goods were changed keep nothing on
  // order: what came over them would be added to the stock as the new goods.
  for (CZVTradeLink* link : m_incoming) {
    if (!link || link->goods == m_product->id) continue;
    link->ordered = 0;
    link->shipped = 0;
  }
  return 0;
}

int CZVWarehouse::SellToLinks() {
  if (!m_product) return -1;
  // Sold at what it cost: the profit is minus the upkeep. Unlike a producer it does not
  // note whether it met its orders.
  const int averageCost = GetAverageCost();
  ShipFromStock(averageCost, averageCost);
  return 0;
}

int CZVWarehouse::BuyFromLinks() {
  if (!m_product) return -1;
  int purchases = 0;
  for (const CZVTradeLink* link : m_incoming)
    if (link) purchases = EconAdd(purchases, m_stock.Receive(*link));
  Today(kSeriesPurchases) = purchases;
  return 0;
}

int CZVWarehouse::GetFreeCapacity() const { return EconSub(m_capacity, m_stock.units); }

int CZVWarehouse::GetUnitPrice() const {
  if (!m_product) return 0;
  if (m_stock.units != 0 && m_stock.value != 0) return GetAverageCost();
  return CZVGoodsType::GetStepPrice(m_product, 1.0);
}

std::unique_ptr<CZVChunkNode> CZVWarehouse::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  WriteStockedHead(node.get(), &cursor, kVersion);
  node->WriteInt(&cursor, m_capacity);
  SaveLinksAndSeries(node.get());
  return node;
}

int CZVWarehouse::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                               const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1, goodsId = -1;
  if (ReadStockedHead(node, &cursor, kVersion, "倉庫", &typeId, &goodsId) != 0) return -1;
  node->ReadInt(&cursor, &m_capacity);
  if (ResolveStocked(typeId, goodsId, goods, types) != 0 || LoadLinksAndSeries(node, links) != 0) return -1;
  m_ordersMet = true;
  return 0;
}
