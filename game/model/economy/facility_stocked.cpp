#include "game/model/economy/facility_stocked.h"

#include <algorithm>

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

void CZVStockedFacility::ResetState() {
  CZVTradingFacility::ResetState();
  m_product = nullptr;
  m_stock = CZVStock();
}

int CZVStockedFacility::GetSurplus() const {
  return std::max(0, EconSub(m_stock.units, m_series[kSeriesQuantity].GetLastValue()));
}

int CZVStockedFacility::GetFreeCapacity() const { return EconSub(TypeCapacity(), m_stock.units); }

int CZVStockedFacility::GetOutputGoods() const { return m_product ? m_product->id : -1; }

void CZVStockedFacility::ShipFromStock(int unitPrice, int unitCost) {
  const int before = m_stock.units;
  CZVTradeLinkList::Ship(unitPrice, m_outgoing, &m_stock.units);
  const int shipped = before - m_stock.units;
  const int costOfSales = EconMul(shipped, unitCost);
  m_stock.value = EconSub(m_stock.value, costOfSales);
  Today(kSeriesQuantity) = shipped;
  BookSale(EconMul(shipped, unitPrice), costOfSales);
}

void CZVStockedFacility::WriteOff(CZVStock* stock) {
  m_otherCost = EconAdd(m_otherCost, stock->value);
  *stock = CZVStock();
}

void CZVStockedFacility::WriteStockedHead(CZVChunkNode* node, int* cursor, int version) const {
  const int goodsId = GetOutputGoods();
  WriteRecordHead(node, cursor, version, &goodsId);
  node->WriteInt(cursor, m_stock.units);
  node->WriteInt(cursor, m_stock.value);
  node->WriteInt(cursor, m_otherCost);
}

int CZVStockedFacility::ReadStockedHead(const CZVChunkNode* node, int* cursor, int maxVersion, const char* kind,
                                        int32_t* typeId, int32_t* goodsId) {
  if (ReadRecordHead(node, cursor, maxVersion, kind, typeId, goodsId) != 0) return -1;
  node->ReadInt(cursor, &m_stock.units);
  node->ReadInt(cursor, &m_stock.value);
  node->ReadInt(cursor, &m_otherCost);
  return 0;
}

int CZVStockedFacility::ResolveStocked(int typeId, int goodsId, const CZVGoodsRegistry* goods,
                                       const CZVFacilityTypeRegistry* types) {
  if (LoadType(typeId, goods, types) != 0 || LoadGoods(goodsId, &m_product) != 0) return -1;
  return m_stock.units < 0 ? RefuseNegativeStock() : 0;
}

int CZVStockedFacility::RefuseNegativeStock() const {
  ReportModelMessage("セーブデータの施設 %d の在庫が負です", m_id);
  return -1;
}
