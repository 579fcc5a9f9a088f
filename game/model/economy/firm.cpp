#include "game/model/economy/firm.h"

#include <algorithm>

#include "game/model/base/day_counter.h"
#include "game/model/base/wrapping_math.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/economy/facility_list.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/files/chunk_node.h"
#include "game/model/invasion/invasion.h"
#include "game/model/map/tile_map.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/transaction_code.h"
#include "game/model/tables/type_ids.h"

namespace {

const CZVTertiarySectorFacility* AsMarket(const CZVFacility* f) {
  if (!f || f->GetSector() != CZVFacility::kTertiary) return nullptr;
  return static_cast<const CZVTertiarySectorFacility*>(f);
}

}  // namespace

CZVFirm::CZVFirm() = default;
CZVFirm::~CZVFirm() = default;

int CZVFirm::Init(CZVTileMap* tileMap, CZVColonyList* colonies, CZVFacilityList* facilities,
                  const CZVCsvTable& transactions, const CZVAccountDefs& defs, int64_t openingCapital, int firmId) {
  m_tileMap = tileMap;
  m_colonies = colonies;
  m_facilities = facilities;
  m_ledger = CZVLedger(GetDayCounter());
  m_ledger.LoadTransactions(transactions);
  m_ledger.InitAccounts(defs);
  m_ledger.CloseWeek(*GetDayCounter());
  m_ledger.PostOpeningCapital(openingCapital);
  m_firmId = firmId;
  m_balanceSheet.reset();
  m_incomeSet.reset();
  Reset();
  return 0;
}

void CZVFirm::Reset() {
  m_trackedGoods.clear();
  m_soldSeries.clear();
  m_removedSeries.clear();
  m_removedSales.clear();
  for (int id : kTrackedGoodsIds) AddTrackedGoods(id);
}

void CZVFirm::AddTrackedGoods(int goodsId) {
  m_trackedGoods.push_back(goodsId);
  auto sold = std::make_unique<CZVDailySeries>();
  sold->Init(false);
  auto removed = std::make_unique<CZVDailySeries>();
  removed->Init(false);
  m_soldSeries.push_back(std::move(sold));
  m_removedSeries.push_back(std::move(removed));
  m_removedSales.push_back(0);
}

int CZVFirm::FindTrackedGoods(int goodsId) const {
  for (size_t i = 0; i < m_trackedGoods.size(); ++i)
    if (m_trackedGoods[i] == goodsId) return int(i);
  return -1;
}

int CZVFirm::GetGoodsFigure(int goodsId, int week) const {
  const int i = FindTrackedGoods(goodsId);
  if (i < 0) return 0;
  const CZVDailySeries& sold = *m_soldSeries[size_t(i)];
  const CZVDailySeries& removed = *m_removedSeries[size_t(i)];
  if (week == -1) return WrapAdd32(sold.GetLastValue(), removed.GetLastValue());
  return WrapAdd32(sold.GetWeek(week), removed.GetWeek(week));
}

void CZVFirm::AddRemovedMarketSales(int facilityId) {
  const CZVTertiarySectorFacility* m = m_facilities ? AsMarket(m_facilities->GetAt(facilityId)) : nullptr;
  if (!m) return;
  for (size_t i = 0; i < m_trackedGoods.size(); ++i)
    m_removedSales[i] = WrapAdd32(m_removedSales[i], m->GetSoldOf(m_trackedGoods[i]));
}

int CZVFirm::SumWeaponArmourSales() const {
  int sum = 0;
  if (!m_facilities) return 0;
  for (int id = 0; id < m_facilities->GetSlotCount(); ++id)
    if (const CZVTertiarySectorFacility* m = AsMarket(m_facilities->GetAt(id)))
      sum = WrapAdd32(sum, m->GetWeaponArmourSales());
  return sum;
}

int CZVFirm::SumClass10Sales() const {
  int sum = 0;
  if (!m_facilities) return 0;
  for (int id = 0; id < m_facilities->GetSlotCount(); ++id)
    if (const CZVTertiarySectorFacility* m = AsMarket(m_facilities->GetAt(id)))
      sum = WrapAdd32(sum, m->GetClass10Sales());
  return sum;
}

int CZVFirm::SumClass20Sales() const {
  int sum = 0;
  if (!m_facilities) return 0;
  for (int id = 0; id < m_facilities->GetSlotCount(); ++id)
    if (const CZVTertiarySectorFacility* m = AsMarket(m_facilities->GetAt(id)))
      sum = WrapAdd32(sum, m->GetClass20Sales());
  return sum;
}

void CZVFirm::UpdateGoodsSeries() {
  // Both series are levels: EndDay keeps today's slot as the last value and rolls the
  // week on its seventh day. The sold figures are summed in one pass over the markets.
  for (const auto& sold : m_soldSeries) sold->TodaySlot() = 0;
  if (m_facilities) {
    for (int id = 0; id < m_facilities->GetSlotCount(); ++id) {
      const CZVTertiarySectorFacility* m = AsMarket(m_facilities->GetAt(id));
      if (!m) continue;
      for (size_t i = 0; i < m_trackedGoods.size(); ++i) {
        int& sold = m_soldSeries[i]->TodaySlot();
        sold = WrapAdd32(sold, m->GetSoldOf(m_trackedGoods[i]));
      }
    }
  }
  for (size_t i = 0; i < m_trackedGoods.size(); ++i) {
    m_soldSeries[i]->EndDay();
    int& removed = m_removedSeries[i]->TodaySlot();
    removed = WrapAdd32(removed, m_removedSales[i]);
    m_removedSeries[i]->EndDay();
  }
}

int CZVFirm::MarketPopulation(const CZVColony& colony) {
  const bool evilSideHeldByHero = (colony.flags & kColonyFlagEvilSide) && (colony.flags & kColonyFlagHeldByOtherSide);
  return evilSideHeldByHero ? 0 : colony.population;
}

void CZVFirm::SetDemandFor(int column, int row, const CZVColony& colony) {
  const int state = m_colonies->GetNationState(colony.nationId);
  m_facilities->SetMarketDemand(column, row, MarketPopulation(colony), colony.levelValue, state);
}

void CZVFirm::SetDemandOf(int id, const CZVColony& colony) {
  const int state = m_colonies->GetNationState(colony.nationId);
  m_facilities->SetMarketDemandOf(id, MarketPopulation(colony), colony.levelValue, state);
}

int CZVFirm::UpdateMarketDemand() {
  if (!m_facilities || !m_colonies) return 0;
  const auto* invasion = dynamic_cast<const CZVInvasion*>(m_colonies->GetInvasion());
  for (int id = 0; id < m_facilities->GetSlotCount(); ++id) {
    const CZVFacility* f = m_facilities->GetAt(id);
    if (!AsMarket(f)) continue;
    const CZVColony* colony = m_colonies->FindAt(f->GetColumn(), f->GetRow());
    if (!colony) continue;
    const bool lastStop = invasion && invasion->IsLastStopColony(colony->id);
    if (!lastStop && ((colony->flags & kColonyFlagEvilSide) || !(colony->flags & kColonyFlagHeroSide))) continue;
    SetDemandOf(id, *colony);
  }
  return 0;
}

bool CZVFirm::CanAffordFacility(int typeId, int64_t landPrice) const {
  if (!m_facilities) return false;
  const CZVFacilityType* type = CZVFacilityType::Find(typeId, m_facilities->GetFacilityTypeRegistry());
  return type && m_ledger.CanAfford(WrapAdd64(landPrice, type->price));
}

int CZVFirm::BuildFacility(int typeId, int column, int row, int64_t landPrice) {
  if (!m_facilities) return -1;
  const CZVFacilityType* type = CZVFacilityType::Find(typeId, m_facilities->GetFacilityTypeRegistry());
  if (!type) return -1;
  const int64_t cost = WrapAdd64(landPrice, type->price);
  if (!m_ledger.CanAfford(cost)) return -1;
  // The list keeps the acquisition cost as a 32-bit figure; a price beyond it is a
  // broken data set, refused rather than booked at a different value.
  if (cost < INT32_MIN || cost > INT32_MAX) return -1;
  const int id = m_facilities->Insert(typeId, column, row, int(cost));
  if (id < 0) return -1;
  m_ledger.PayConstruction(cost);
  const CZVFacility* f = m_facilities->GetAt(id);
  if (AsMarket(f) && m_colonies) {
    if (const CZVColony* colony = m_colonies->FindAt(column, row)) SetDemandFor(column, row, *colony);
  }
  return id;
}

int CZVFirm::PostAmount(int code, int64_t amount) { return m_ledger.PostEntry(m_ledger.CreateEntry(code, amount)); }

int CZVFirm::RemoveFacility(int id) {
  const CZVFacility* f = m_facilities ? m_facilities->GetAt(id) : nullptr;
  if (!f) return -1;
  const int stockValue = f->GetStockValue();
  const int price = f->GetType() ? f->GetType()->price : 0;
  const int acquisition = f->GetAcquisitionCost();
  AddRemovedMarketSales(id);
  m_facilities->Remove(id);
  PostAmount(kTransactionOtherCost, stockValue);
  m_ledger.PostDemolition(acquisition, price / 5);
  return 0;
}

int CZVFirm::LoseFacilitiesAt(int column, int row) {
  if (!m_facilities) return 0;
  int64_t stock = 0;
  int64_t acquisition = 0;
  for (int id = 0; id < m_facilities->GetSlotCount(); ++id) {
    const CZVFacility* f = m_facilities->GetAt(id);
    if (!f || f->GetColumn() != column || f->GetRow() != row) continue;
    stock += f->GetStockValue();
    acquisition += f->GetAcquisitionCost();
    AddRemovedMarketSales(id);
    m_facilities->Remove(id);
  }
  PostAmount(kTransactionOtherCost, stock);
  m_ledger.PostDemolition(acquisition, 0);
  return 0;
}

int CZVFirm::AdvanceDay() {
  UpdateGoodsSeries();
  UpdateMarketDemand();
  if (m_facilities) {
    int today[CZVFacility::kSeriesCount];
    m_facilities->SumTodayAll(today);
    PostAmount(kTransactionSales, today[CZVFacility::kSeriesSales]);
    PostAmount(kTransactionCostOfSales, today[CZVFacility::kSeriesCostOfSales]);
    PostAmount(kTransactionUpkeep, today[CZVFacility::kSeriesUpkeep]);
    PostAmount(kTransactionPurchases, today[CZVFacility::kSeriesPurchases]);
    PostAmount(kTransactionOtherCost, today[CZVFacility::kSeriesOtherCost]);
  }
  const int day = *GetDayCounter();
  if (IsLastDayOfWeek(day)) m_ledger.CloseWeek(day);
  return 0;
}

int64_t CZVFirm::GetCash() const {
  const CZVAccountBalance* cash = m_ledger.FindAccount(kCashAccountId);
  return cash ? cash->GetBalance() : 0;
}

const CZVAccountSet* CZVFirm::RefreshBalanceSheet() {
  m_balanceSheet = m_ledger.BuildBalanceSheetSet();
  m_incomeSet = m_ledger.BuildIncomeSet();
  return m_balanceSheet.get();
}

// The firm's save nodes: an outer node holding only its version, and a body node with
// the firm's id, names and removed sales whose children are the books and the tracked
// goods' series.
std::unique_ptr<CZVChunkNode> CZVFirm::SaveToNode() const {
  auto outer = std::make_unique<CZVChunkNode>(4);
  int cursor = 0;
  outer->WriteInt(&cursor, kVersion);

  const int length = 20 + int(m_playerName.size()) + int(m_firmName.size()) + 4 * int(m_removedSales.size());
  auto body = std::make_unique<CZVChunkNode>(length);
  cursor = 0;
  body->WriteInt(&cursor, kBodyVersion);
  body->WriteInt(&cursor, m_firmId);
  CZVChunkNode::WriteString(&cursor, body.get(), m_playerName);
  CZVChunkNode::WriteString(&cursor, body.get(), m_firmName);
  WriteIntVectorToNode(&cursor, body.get(), m_removedSales);
  std::unique_ptr<CZVChunkNode> ledger = m_ledger.SaveToNode();
  if (!ledger) return nullptr;
  if (body->AddChild(std::move(ledger)) != 0) return nullptr;
  for (size_t i = 0; i < m_trackedGoods.size(); ++i) {
    if (body->AddChild(m_soldSeries[i]->SaveToNode()) != 0) return nullptr;
    if (body->AddChild(m_removedSeries[i]->SaveToNode()) != 0) return nullptr;
  }
  if (outer->AddChild(std::move(body)) != 0) return nullptr;
  return outer;
}

int CZVFirm::LoadFromNode(const CZVChunkNode* node, CZVColonyList* colonies, CZVFacilityList* facilities,
                          const CZVAccountDefs& defs) {
  if (!node) return -1;
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;
  const CZVChunkNode* body = node->GetChild(0);
  if (!body || node->GetChildCount() != 1) return -1;

  cursor = 0;
  int32_t bodyVersion = 0, firmId = 0;
  body->ReadInt(&cursor, &bodyVersion);
  if (bodyVersion > kBodyVersion) return -1;
  body->ReadInt(&cursor, &firmId);
  std::string playerName, firmName;
  CZVChunkNode::ReadString(body, &playerName, &cursor);
  CZVChunkNode::ReadString(body, &firmName, &cursor);
  std::vector<int> removedSales;
  if (bodyVersion >= kBodyVersion) {
    if (ReadIntVectorFromNode(body, &removedSales, &cursor) != 0) return -1;
  }

  // Everything is read into a fresh firm first, so that a damaged node changes nothing.
  CZVLedger ledger(GetDayCounter());
  if (!body->GetChild(0) || ledger.LoadFromNode(body->GetChild(0), defs) != 0) return -1;
  CZVFirm fresh;
  fresh.Reset();
  if (bodyVersion >= kBodyVersion) {
    if (removedSales.size() != fresh.m_trackedGoods.size()) return -1;
    if (body->GetChildCount() != 1 + 2 * fresh.m_trackedGoods.size()) return -1;
    fresh.m_removedSales = removedSales;
    for (size_t i = 0; i < fresh.m_trackedGoods.size(); ++i) {
      const CZVChunkNode* sold = body->GetChild(1 + 2 * i);
      const CZVChunkNode* removed = body->GetChild(2 + 2 * i);
      if (!sold || !removed) return -1;
      if (fresh.m_soldSeries[i]->LoadFromNode(sold) != 0) return -1;
      if (fresh.m_removedSeries[i]->LoadFromNode(removed) != 0) return -1;
    }
  }

  m_colonies = colonies;
  m_facilities = facilities;
  m_ledger = std::move(ledger);
  m_firmId = firmId;
  m_playerName = playerName;
  m_firmName = firmName;
  m_trackedGoods = std::move(fresh.m_trackedGoods);
  m_soldSeries = std::move(fresh.m_soldSeries);
  m_removedSeries = std::move(fresh.m_removedSeries);
  m_removedSales = std::move(fresh.m_removedSales);
  m_balanceSheet.reset();
  m_incomeSet.reset();
  return 0;
}
