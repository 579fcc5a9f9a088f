#include "game/model/economy/tertiary_sector_facility.h"

#include <algorithm>

#include "game/model/base/economy_math.h"
#include "game/model/base/model_messages.h"
#include "game/model/economy/facility_stock.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"

void CZVTertiarySectorFacility::ResetState() {
  CZVTradingFacility::ResetState();
  if (m_type)
    for (int goodsId : m_type->goods) AddGoods(goodsId);
  m_weaponArmourSales = 0;
  m_class10Sales = 0;
  m_class20Sales = 0;
}

int CZVTertiarySectorFacility::AddGoods(int goodsId) {
  if (FindGoodsIndex(goodsId) >= 0) return 0;
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  for (size_t i = 0; i < m_goodsList.size(); ++i) {
    if (!m_goodsList[i]) {
      m_goodsList[i] = goods;
      m_stock[i] = 0;
      m_stockValue[i] = 0;
      m_sellingPrice[i] = 0;
      m_demand[i] = 0;
      return 0;
    }
  }
  m_goodsList.push_back(goods);
  m_stock.push_back(0);
  m_stockValue.push_back(0);
  m_sellingPrice.push_back(0);
  m_demand.push_back(0);
  m_sold.push_back(0);
  m_flags.push_back(kGoodsAppended);
  return 0;
}

int CZVTertiarySectorFacility::FindGoodsIndex(int goodsId) const {
  for (size_t i = 0; i < m_goodsList.size(); ++i)
    if (m_goodsList[i] && m_goodsList[i]->id == goodsId) return int(i);
  return -1;
}

bool CZVTertiarySectorFacility::HasLinkForGoods(int goodsId) const {
  for (const CZVTradeLink* link : m_incoming)
    if (link && link->goods == goodsId) return true;
  return false;
}

int CZVTertiarySectorFacility::GetOrderFor(int goodsId) const {
  const int i = FindGoodsIndex(goodsId);
  return i < 0 ? 0 : EconSub(TypeCapacity(), m_stock[size_t(i)]);
}

int CZVTertiarySectorFacility::SetDemand(int goodsId, int demand) {
  const int i = FindGoodsIndex(goodsId);
  if (i < 0) return -1;
  const CZVGoodsType* goods = m_goodsList[size_t(i)];
  m_demand[size_t(i)] = demand;
  m_sellingPrice[size_t(i)] = EconMul(goods->GetBasePrice(), goods->marketPercent) / 100;
  return 0;
}

int CZVTertiarySectorFacility::GetSellingPrice(int goodsId) const {
  const int i = FindGoodsIndex(goodsId);
  return i < 0 ? 0 : m_sellingPrice[size_t(i)];
}

int CZVTertiarySectorFacility::GetSoldOf(int goodsId) const {
  const int i = FindGoodsIndex(goodsId);
  return i < 0 ? 0 : m_sold[size_t(i)];
}

int CZVTertiarySectorFacility::BestOf(int goodsFlag, int levelValue, bool attack) const {
  int best = 0;
  for (size_t i = 0; i < m_goodsList.size(); ++i) {
    const CZVGoodsType* goods = m_goodsList[i];
    if (!goods || !(goods->flags & goodsFlag) || m_stock[i] <= 0 || goods->levelThreshold > levelValue) continue;
    best = std::max(best, attack ? goods->attack : goods->defence);
  }
  return best;
}

int CZVTertiarySectorFacility::GetBestWeapon(int levelValue) const {
  return BestOf(kGoodsFlagWeapon, levelValue, true);
}

int CZVTertiarySectorFacility::GetBestArmour(int levelValue) const {
  return BestOf(kGoodsFlagArmour, levelValue, false);
}

int CZVTertiarySectorFacility::FindInputLink(const CZVTradeLink* link) const {
  if (!link) return -1;
  for (const CZVTradeLink* held : m_incoming)
    if (held && held->goods == link->goods) return held->id;
  return -1;
}

int CZVTertiarySectorFacility::AttachLink(CZVTradeLink* link) {
  // A market only ever buys, one link per goods it handles.
  if (!link || link->buyer != m_id || FindGoodsIndex(link->goods) < 0 || HasLinkForGoods(link->goods)) return -1;
  return CZVTradeLinkList::AttachToVector(m_incoming, link);
}

int CZVTertiarySectorFacility::DetachLink(int linkId) { return EmptyLinkSlots(linkId) > 0 ? 0 : -1; }

int CZVTertiarySectorFacility::GetStockValue() const {
  int total = m_otherCost;
  for (int value : m_stockValue) total = EconAdd(total, value);
  return total;
}

int CZVTertiarySectorFacility::BeginDay() {
  for (CZVTradeLink* link : m_incoming) {
    if (!link) continue;
    CZVTradeLinkList::SetOrders(m_incoming, GetOrderFor(link->goods), link->goods, CZVTradeLink::kFirstClass, false);
  }
  return 0;
}

int CZVTertiarySectorFacility::BuyFromLinks() {
  int purchases = 0;
  for (const CZVTradeLink* link : m_incoming) {
    const int index = link ? FindGoodsIndex(link->goods) : -1;
    if (index < 0) continue;
    const size_t i = size_t(index);
    purchases = EconAdd(purchases, CZVStock::ReceiveShipment(*link, &m_stock[i], &m_stockValue[i]));
  }
  Today(kSeriesPurchases) = purchases;
  return 0;
}

int CZVTertiarySectorFacility::Produce() {
  int sales = 0, costOfSales = 0;
  for (const CZVTradeLink* link : m_incoming) {
    const int index = link ? FindGoodsIndex(link->goods) : -1;
    if (index < 0) continue;
    const size_t i = size_t(index);
    // A negative demand (only a damaged colony can give one) takes nothing.
    const int demand = std::max(0, m_demand[i]);
    int sold;
    if (m_stock[i] >= demand) {
      sold = demand;
      m_ordersMet = true;
    } else {
      sold = m_stock[i];
      m_ordersMet = false;
    }
    const int averageCost = AverageCost(m_stockValue[i], m_stock[i]);
    m_stockValue[i] = EconSub(m_stockValue[i], EconMul(sold, averageCost));
    m_stock[i] = EconSub(m_stock[i], sold);
    m_sold[i] = EconAdd(m_sold[i], sold);
    Today(kSeriesQuantity) = EconAdd(Today(kSeriesQuantity), sold);
    const int revenue = EconMul(m_sellingPrice[i], sold);
    sales = EconAdd(sales, revenue);
    costOfSales = EconAdd(costOfSales, EconMul(sold, averageCost));
    const int flags = m_goodsList[i]->flags;
    if (flags & (kGoodsFlagWeapon | kGoodsFlagArmour))
      m_weaponArmourSales = EconAdd(m_weaponArmourSales, revenue);
    else if (flags & kGoodsFlagDemandA)
      m_class10Sales = EconAdd(m_class10Sales, revenue);
    else if (flags & kGoodsFlagDemandB)
      m_class20Sales = EconAdd(m_class20Sales, revenue);
  }
  BookSale(sales, costOfSales);
  return 0;
}

std::unique_ptr<CZVChunkNode> CZVTertiarySectorFacility::SaveToNode() const {
  std::vector<int> goodsIds;
  goodsIds.reserve(m_goodsList.size());
  for (const CZVGoodsType* goods : m_goodsList) goodsIds.push_back(goods ? goods->id : -1);
  const std::vector<int>* vectors[] = {&goodsIds, &m_stock, &m_stockValue, &m_sellingPrice,
                                       &m_demand, &m_sold,  &m_flags};
  int length = 72;
  for (const std::vector<int>* v : vectors) length += 4 * int(v->size());
  auto node = std::make_unique<CZVChunkNode>(length);
  int cursor = 0;
  WriteRecordHead(node.get(), &cursor, kVersion, nullptr);
  node->WriteInt(&cursor, m_weaponArmourSales);
  node->WriteInt(&cursor, m_class10Sales);
  node->WriteInt(&cursor, m_class20Sales);
  node->WriteInt(&cursor, m_otherCost);
  for (const std::vector<int>* v : vectors) WriteIntVectorToNode(&cursor, node.get(), *v);
  node->WriteInt(&cursor, 0);
  SaveLinksAndSeries(node.get());
  return node;
}

int CZVTertiarySectorFacility::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                                            const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1;
  if (ReadRecordHead(node, &cursor, kVersion, "市場", &typeId, nullptr) != 0) return -1;
  node->ReadInt(&cursor, &m_weaponArmourSales);
  node->ReadInt(&cursor, &m_class10Sales);
  node->ReadInt(&cursor, &m_class20Sales);
  node->ReadInt(&cursor, &m_otherCost);
  std::vector<int> goodsIds;
  std::vector<int>* vectors[] = {&goodsIds, &m_stock, &m_stockValue, &m_sellingPrice, &m_demand, &m_sold, &m_flags};
  for (std::vector<int>* v : vectors) {
    v->clear();
    if (ReadIntVectorFromNode(node, v, &cursor) != 0 || v->size() != goodsIds.size()) {
      ReportModelMessage("セーブデータの市場 %d の物資ごとの数値が揃っていません", m_id);
      return -1;
    }
  }
  if (LoadType(typeId, goods, types) != 0) return -1;
  m_goodsList.assign(goodsIds.size(), nullptr);
  for (size_t i = 0; i < goodsIds.size(); ++i) {
    if (LoadGoods(goodsIds[i], &m_goodsList[i]) != 0) return -1;
    if (m_stock[i] < 0) {
      ReportModelMessage("セーブデータの市場 %d の在庫が負です", m_id);
      return -1;
    }
  }
  if (LoadLinks(node, links) != 0) return -1;
  // One link per goods, and only for goods the market handles.
  std::vector<int> carried;
  for (const CZVTradeLink* link : m_incoming) {
    if (!link) continue;
    if (FindGoodsIndex(link->goods) < 0 || std::count(carried.begin(), carried.end(), link->goods) > 0) {
      ReportModelMessage("セーブデータの市場 %d の取引路 %d の物資が合いません", m_id, link->id);
      return -1;
    }
    carried.push_back(link->goods);
  }
  if (LoadSeries(node, 1) != 0) return -1;
  m_ordersMet = true;
  return 0;
}
