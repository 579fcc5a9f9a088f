#include "game/model/economy/facility_producing.h"

#include "game/model/files/chunk_node.h"

void CZVProducingFacility::ResetState() {
  CZVStockedFacility::ResetState();
  m_operatingRate = 100;
}

int CZVProducingFacility::OutputOf(const CZVGoodsType* goods) const {
  if (!goods) return 0;
  return EconMul(goods->baseOutput, m_operatingRate) / 100;
}

int CZVProducingFacility::GetDailyOutput() const { return OutputOf(m_product); }

void CZVProducingFacility::StartProduct(const CZVGoodsType* goods) {
  m_daysProducing = 0;
  WriteOff(&m_stock);
  m_product = goods;
  m_unitPrice = goods->GetBasePrice();
}

void CZVProducingFacility::SellProduct(int unitCost) {
  m_ordersMet = m_stock.units >= CZVTradeLinkList::TotalFirstClassOrders(m_outgoing);
  ShipFromStock(m_unitPrice, unitCost);
}

void CZVProducingFacility::AddMade(int made, int inputCost) {
  const int unitCost = m_product->unitCost;
  m_stock.units = EconAdd(m_stock.units, made);
  m_stock.value = EconAdd(m_stock.value, EconMul(made, EconAdd(inputCost, unitCost)));
  Today(kSeriesPurchases) = EconAdd(Today(kSeriesPurchases), EconMul(made, unitCost));
  m_daysProducing = EconAdd(m_daysProducing, 1);
}

void CZVProducingFacility::WriteProduction(CZVChunkNode* node, int* cursor) const {
  node->WriteInt(cursor, m_reserved);
  node->WriteInt(cursor, m_daysProducing);
  node->WriteInt(cursor, m_operatingRate);
  node->WriteInt(cursor, m_unitPrice);
}

void CZVProducingFacility::ReadProduction(const CZVChunkNode* node, int* cursor) {
  node->ReadInt(cursor, &m_reserved);
  node->ReadInt(cursor, &m_daysProducing);
  node->ReadInt(cursor, &m_operatingRate);
  node->ReadInt(cursor, &m_unitPrice);
}
