#include "game/model/economy/primary_sector_facility.h"

#include <algorithm>

#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"

int CZVPrimarySectorFacility::AttachLink(CZVTradeLink* link) {
  if (!link || link->supplier != m_id) return -1;
  return CZVTradeLinkList::AttachToVector(m_outgoing, link);
}

int CZVPrimarySectorFacility::GetStockValue() const { return EconAdd(m_stock.value, m_otherCost); }

int CZVPrimarySectorFacility::SelectProduct(int operatingRate, int goodsId) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  m_operatingRate = operatingRate;
  if (goods != m_product) StartProduct(goods);
  return 0;
}

int CZVPrimarySectorFacility::SellToLinks() {
  if (!m_product) return -1;
  SellProduct(m_product->unitCost);
  // Unlike a processing facility's, the written-off stock counts against the profit.
  Today(kSeriesProfit) = EconSub(Today(kSeriesProfit), Today(kSeriesOtherCost));
  return 0;
}

int CZVPrimarySectorFacility::Produce() {
  if (!m_product) return -1;
  // A stock above the capacity (a smaller capacity in the tables than when the game
  // was saved) makes nothing rather than a negative amount.
  AddMade(std::max(0, std::min(GetFreeCapacity(), GetDailyOutput())), 0);
  return 0;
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

std::unique_ptr<CZVChunkNode> CZVPrimarySectorFacility::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  WriteStockedHead(node.get(), &cursor, kVersion);
  WriteProduction(node.get(), &cursor);
  SaveLinksAndSeries(node.get());
  return node;
}

int CZVPrimarySectorFacility::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                                           const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1, productId = -1;
  if (ReadStockedHead(node, &cursor, kVersion, "一次産業施設", &typeId, &productId) != 0) return -1;
  ReadProduction(node, &cursor);
  if (ResolveStocked(typeId, productId, goods, types) != 0 || LoadLinksAndSeries(node, links) != 0) return -1;
  m_ordersMet = true;
  return 0;
}
