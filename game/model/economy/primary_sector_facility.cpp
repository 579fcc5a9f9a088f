#include "game/model/economy/primary_sector_facility.h"

#include <algorithm>

#include "game/model/base/economy_math.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"

void CZVPrimarySectorFacility::ResetState() {
  m_product = nullptr;
  m_stock = 0;
  m_stockValue = 0;
  m_otherCost = 0;
  m_operatingRate = 100;
}

int CZVPrimarySectorFacility::AttachLink(CZVTradeLink* link) {
  if (!link || link->supplier != m_id) return -1;
  return CZVTradeLinkList::AttachToVector(m_outgoing, link);
}

int CZVPrimarySectorFacility::DetachLink(int linkId) {
  CZVTradeLinkList::EmptySlotsOf(m_outgoing, linkId);
  return 0;
}

int CZVPrimarySectorFacility::GetLinkCount() const { return int(m_outgoing.size()); }

CZVTradeLink* CZVPrimarySectorFacility::GetLinkAt(int position) const {
  if (position < 0 || position >= int(m_outgoing.size())) return nullptr;
  return m_outgoing[size_t(position)];
}

int CZVPrimarySectorFacility::GetLinkIdAt(int position) const {
  const CZVTradeLink* link = GetLinkAt(position);
  return link ? link->id : -1;
}

CZVTradeLink* CZVPrimarySectorFacility::FindLink(int linkId) const {
  const int position = CZVTradeLinkList::FindById(linkId, m_outgoing);
  return position < 0 ? nullptr : m_outgoing[size_t(position)];
}

int CZVPrimarySectorFacility::GetStockValue() const { return EconAdd(m_stockValue, m_otherCost); }

int CZVPrimarySectorFacility::SelectProduct(int operatingRate, int goodsId) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  m_operatingRate = operatingRate;
  if (goods == m_product) return 0;
  m_daysProducing = 0;
  m_otherCost = EconAdd(m_otherCost, m_stockValue);
  m_product = goods;
  m_stock = 0;
  m_stockValue = 0;
  m_unitPrice = goods->GetBasePrice();
  return 0;
}

int CZVPrimarySectorFacility::SellToLinks() {
  if (!m_product) return -1;
  const int before = m_stock;
  m_ordersMet = m_stock >= CZVTradeLinkList::TotalFirstClassOrders(m_outgoing);
  CZVTradeLinkList::Ship(m_unitPrice, m_outgoing, &m_stock);
  const int shipped = before - m_stock;
  const int unitCost = m_product->unitCost;
  const int upkeep = TypeUpkeep();
  m_stockValue = EconSub(m_stockValue, EconMul(shipped, unitCost));
  Today(kSeriesQuantity) = shipped;
  Today(kSeriesSales) = EconMul(shipped, m_unitPrice);
  Today(kSeriesCostOfSales) = EconMul(shipped, unitCost);
  Today(kSeriesUpkeep) = upkeep;
  Today(kSeriesOtherCost) = m_otherCost;
  Today(kSeriesProfit) = EconSub(EconSub(EconMul(shipped, EconSub(m_unitPrice, unitCost)), upkeep), m_otherCost);
  m_otherCost = 0;
  return 0;
}

int CZVPrimarySectorFacility::Produce() {
  if (!m_product) return -1;
  // A stock above the capacity (a smaller capacity in the tables than when the game
  // was saved) makes nothing rather than a negative amount.
  const int made = std::max(0, std::min(GetFreeCapacity(), GetDailyOutput()));
  const int cost = EconMul(made, m_product->unitCost);
  m_stock = EconAdd(m_stock, made);
  m_stockValue = EconAdd(m_stockValue, cost);
  Today(kSeriesPurchases) = EconAdd(Today(kSeriesPurchases), cost);
  m_daysProducing = EconAdd(m_daysProducing, 1);
  return 0;
}

int CZVPrimarySectorFacility::EndDay() { return EndSeriesDay(); }

int CZVPrimarySectorFacility::GetSurplus() const {
  return std::max(0, EconSub(m_stock, m_series[kSeriesQuantity].GetLastValue()));
}

int CZVPrimarySectorFacility::GetFreeCapacity() const { return EconSub(TypeCapacity(), m_stock); }

int CZVPrimarySectorFacility::GetDailyOutput() const {
  if (!m_product) return 0;
  return EconMul(m_product->baseOutput, m_operatingRate) / 100;
}

bool CZVPrimarySectorFacility::ListsOnlyProduct() const {
  return m_type && (m_type->flags & kFacilityFlagTerrainProduct) && m_type->id != kLumbermillFacilityTypeId;
}

int CZVPrimarySectorFacility::GetGoodsCount() const {
  if (ListsOnlyProduct()) return m_product ? 1 : 0;
  return CZVFacility::GetGoodsCount();
}

int CZVPrimarySectorFacility::GetGoodsAt(int n) const {
  if (ListsOnlyProduct()) return m_product ? m_product->id : -1;
  return CZVFacility::GetGoodsAt(n);
}

int CZVPrimarySectorFacility::GetOutputGoods() const { return m_product ? m_product->id : -1; }

std::unique_ptr<CZVChunkNode> CZVPrimarySectorFacility::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  const int output = GetOutputGoods();
  WriteRecordHead(node.get(), &cursor, kVersion, &output);
  node->WriteInt(&cursor, m_stock);
  node->WriteInt(&cursor, m_stockValue);
  node->WriteInt(&cursor, m_otherCost);
  node->WriteInt(&cursor, m_reserved);
  node->WriteInt(&cursor, m_daysProducing);
  node->WriteInt(&cursor, m_operatingRate);
  node->WriteInt(&cursor, m_unitPrice);
  node->AddChild(CZVTradeLinkList::SaveLinkIds(m_outgoing));
  SaveSeries(node.get());
  return node;
}

int CZVPrimarySectorFacility::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                                           const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1, productId = -1;
  if (ReadRecordHead(node, &cursor, kVersion, "一次産業施設", &typeId, &productId) != 0) return -1;
  node->ReadInt(&cursor, &m_stock);
  node->ReadInt(&cursor, &m_stockValue);
  node->ReadInt(&cursor, &m_otherCost);
  node->ReadInt(&cursor, &m_reserved);
  node->ReadInt(&cursor, &m_daysProducing);
  node->ReadInt(&cursor, &m_operatingRate);
  node->ReadInt(&cursor, &m_unitPrice);
  if (LoadType(typeId, goods, types) != 0 || LoadGoods(productId, &m_product) != 0) return -1;
  if (m_stock < 0) {
    ReportModelMessage("セーブデータの施設 %d の在庫が負です", m_id);
    return -1;
  }
  if (node->GetChildCount() < 1 || CZVTradeLinkList::LoadLinkIds(node->GetChild(0), &m_outgoing, links) != 0 ||
      !LinksSuppliedBy(m_outgoing) || LoadSeries(node, 1) != 0)
    return -1;
  m_ordersMet = true;
  return 0;
}
