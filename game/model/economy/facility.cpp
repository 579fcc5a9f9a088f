#include "game/model/economy/facility.h"

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

int CZVFacility::Init(const CZVGoodsRegistry* goods, int id, const CZVFacilityType* type, int acquisitionCost) {
  m_goods = goods;
  m_id = id;
  m_type = type;
  for (CZVDailySeries& series : m_series) series.Init(true);
  m_acquisitionCost = acquisitionCost;
  m_column = 0;
  m_row = 0;
  m_ordersMet = true;
  ResetState();
  return 0;
}

void CZVFacility::SetTile(int column, int row) {
  m_column = column;
  m_row = row;
}

int CZVFacility::GetTodayValue(int series) const {
  int weekday = DayOfWeek(*GetDayCounter());
  if (weekday < 0) weekday += kDaysPerWeek;
  return m_series[series].GetSlots()[size_t(weekday)];
}

int CZVFacility::FindInputLink(const CZVTradeLink*) const { return -1; }
int CZVFacility::AttachLink(CZVTradeLink*) { return 0; }
int CZVFacility::DetachLink(int) { return 0; }
int CZVFacility::GetLinkCount() const { return 0; }
int CZVFacility::GetLinkIdAt(int) const { return 0; }
CZVTradeLink* CZVFacility::GetLinkAt(int) const { return nullptr; }
CZVTradeLink* CZVFacility::FindLink(int) const { return nullptr; }
int CZVFacility::GetStockValue() const { return 0; }
int CZVFacility::GetAcquisitionCost() const { return m_acquisitionCost; }
int CZVFacility::BeginDay() { return 0; }
int CZVFacility::SellToLinks() { return 0; }
int CZVFacility::BuyFromLinks() { return 0; }
int CZVFacility::Produce() { return 0; }
int CZVFacility::EndDay() { return 0; }
int CZVFacility::GetSurplus() const { return 0; }
int CZVFacility::GetFreeCapacity() const { return 0; }
int CZVFacility::GetInputABought() const { return 0; }
int CZVFacility::GetInputAShortfall() const { return 0; }
int CZVFacility::GetInputANeeded() const { return 0; }
int CZVFacility::GetInputBBought() const { return 0; }
int CZVFacility::GetInputBShortfall() const { return 0; }
int CZVFacility::GetInputBNeeded() const { return 0; }
bool CZVFacility::CanMeetOrders() const { return m_ordersMet; }
int CZVFacility::GetOutputFor(const CZVGoodsType*) const { return 0; }
int CZVFacility::GetDailyOutput() const { return 0; }
int CZVFacility::GetSellingPrice(int) const { return 0; }
int CZVFacility::GetUnitPrice() const { return 0; }
int CZVFacility::GetOutputGoods() const { return -1; }
int CZVFacility::GetOwnerId() const { return 0; }
int CZVFacility::GetId() const { return m_id; }
std::unique_ptr<CZVChunkNode> CZVFacility::SaveToNode() const { return nullptr; }

int CZVFacility::LoadFromNode(const CZVChunkNode*, const CZVGoodsRegistry*, const CZVFacilityTypeRegistry*,
                              const CZVTradeLinkList&) {
  return 0;
}

int CZVFacility::GetGoodsCount() const { return m_type ? int(m_type->goods.size()) : 0; }

int CZVFacility::GetGoodsAt(int n) const {
  if (!m_type || n < 0 || n >= int(m_type->goods.size())) return -1;
  return m_type->goods[size_t(n)];
}

void CZVFacility::WriteRecordHead(CZVChunkNode* node, int* cursor, int version, const int* goodsId) const {
  node->WriteInt(cursor, version);
  node->WriteInt(cursor, m_type ? m_type->id : -1);
  if (goodsId) node->WriteInt(cursor, *goodsId);
  node->WriteInt(cursor, m_id);
  node->WriteInt(cursor, m_column);
  node->WriteInt(cursor, m_row);
  node->WriteInt(cursor, m_acquisitionCost);
}

int CZVFacility::ReadRecordHead(const CZVChunkNode* node, int* cursor, int maxVersion, const char* kind,
                                int32_t* typeId, int32_t* goodsId) {
  int32_t version = 0;
  node->ReadInt(cursor, &version);
  if (version > maxVersion) {
    ReportModelMessage("セーブデータの%sの版 %d は読めません", kind, int(version));
    return -1;
  }
  node->ReadInt(cursor, typeId);
  if (goodsId) node->ReadInt(cursor, goodsId);
  node->ReadInt(cursor, &m_id);
  node->ReadInt(cursor, &m_column);
  node->ReadInt(cursor, &m_row);
  node->ReadInt(cursor, &m_acquisitionCost);
  return 0;
}

void CZVFacility::SaveSeries(CZVChunkNode* node) const {
  for (const CZVDailySeries& series : m_series) node->AddChild(series.SaveToNode());
}

int CZVFacility::LoadSeries(const CZVChunkNode* node, size_t firstChild) {
  if (node->GetChildCount() != firstChild + kSeriesCount) {
    ReportModelMessage("セーブデータの施設 %d の子ノードが %d 個あるはずが %d 個です", m_id,
                       int(firstChild + kSeriesCount), int(node->GetChildCount()));
    return -1;
  }
  for (int s = 0; s < kSeriesCount; ++s) {
    if (m_series[s].LoadFromNode(node->GetChild(firstChild + size_t(s))) != 0) {
      ReportModelMessage("セーブデータの施設 %d の日次系列 %d を読めません", m_id, s);
      return -1;
    }
  }
  return 0;
}

int CZVFacility::LoadType(int typeId, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types) {
  m_goods = goods;
  m_type = CZVFacilityType::Find(typeId, types);
  if (!m_type) {
    ReportModelMessage("セーブデータの施設 %d の種類 %d が施設テーブルにありません", m_id, typeId);
    return -1;
  }
  return 0;
}

int CZVFacility::LoadGoods(int goodsId, const CZVGoodsType** goods) const {
  *goods = nullptr;
  if (goodsId == -1) return 0;
  *goods = FindGoods(goodsId);
  if (!*goods) {
    ReportModelMessage("セーブデータの施設 %d の物資 %d が物資テーブルにありません", m_id, goodsId);
    return -1;
  }
  return 0;
}
