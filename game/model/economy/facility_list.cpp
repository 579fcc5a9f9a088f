#include "game/model/economy/facility_list.h"

#include <cmath>
#include <cstdint>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/colonies/goods_demand.h"
#include "game/model/economy/facility_factory.h"
#include "game/model/economy/primary_sector_facility.h"
#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/economy/warehouse.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"

namespace {

// The links as the loaded facilities hold them. Each link is held once by its supplier,
// and once by its buyer, or not at all when the buyer refused it (CreateLink keeps such
// a link): then no buyer ever orders on it, so it must carry nothing. Anything else would
// let a link ship to nobody, or be served twice from one stock.
bool LinksMatchHolders(const CZVTradeLinkList& links, const std::vector<std::unique_ptr<CZVFacility>>& facilities) {
  const size_t count = size_t(links.GetSlotCount());
  std::vector<int> heldBySupplier(count, 0);
  std::vector<int> heldByBuyer(count, 0);
  for (size_t slot = 0; slot < facilities.size(); ++slot) {
    const CZVFacility* facility = facilities[slot].get();
    if (!facility) continue;
    const int id = int(slot);
    for (int position = 0; position < facility->GetLinkCount(); ++position) {
      const CZVTradeLink* link = facility->GetLinkAt(position);
      if (!link) continue;
      if (links.GetAt(link->id) != link || (link->supplier != id && link->buyer != id)) {
        ReportModelMessage("セーブデータの施設 %d の取引路 %d はこの施設のものではありません", id, link->id);
        return false;
      }
      int& held = link->supplier == id ? heldBySupplier[size_t(link->id)] : heldByBuyer[size_t(link->id)];
      if (++held > 1) {
        ReportModelMessage("セーブデータの施設 %d が取引路 %d を二度持っています", id, link->id);
        return false;
      }
    }
  }
  for (size_t slot = 0; slot < count; ++slot) {
    const CZVTradeLink* link = links.GetAt(int(slot));
    if (!link) continue;
    if (heldBySupplier[slot] == 0) {
      ReportModelMessage("セーブデータの取引路 %d を出荷元の施設 %d が持っていません", link->id, link->supplier);
      return false;
    }
    if (heldByBuyer[slot] == 0 && (link->ordered != 0 || link->shipped != 0)) {
      ReportModelMessage("セーブデータの取引路 %d は買い手の施設 %d が持たないのに注文があります", link->id,
                         link->buyer);
      return false;
    }
  }
  return true;
}

}  // namespace

CZVFacilityList::CZVFacilityList() : m_goods(&CZVGoodsType::GetRegistry()), m_types(&CZVFacilityType::GetRegistry()) {}

CZVFacilityList::~CZVFacilityList() = default;

void CZVFacilityList::Bind(const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types) {
  m_goods = goods;
  m_types = types;
}

void CZVFacilityList::NewGame() {
  Clear();
  DeleteAllLinks();
  m_marketFlags = 0;
  m_sealCounter = 1;
}

int CZVFacilityList::Insert(int typeId, int column, int row, int acquisitionCost) {
  const CZVFacilityType* type = CZVFacilityType::Find(typeId, m_types);
  std::unique_ptr<CZVFacility> facility = CreateFacility(type);
  if (!facility) return -1;
  size_t slot = 0;
  while (slot < m_facilities.size() && m_facilities[slot]) ++slot;
  if (slot == m_facilities.size()) m_facilities.emplace_back();
  facility->Init(m_goods, int(slot), type, acquisitionCost);
  facility->SetTile(column, row);
  m_facilities[slot] = std::move(facility);
  return int(slot);
}

int CZVFacilityList::Remove(int id) {
  CZVFacility* facility = GetAt(id);
  if (!facility) return -1;
  // Deleting a link empties its slot in the facility but never moves the positions.
  for (int position = 0; position < facility->GetLinkCount(); ++position) {
    const int linkId = facility->GetLinkIdAt(position);
    if (linkId >= 0) DeleteLink(linkId);
  }
  m_facilities[size_t(id)].reset();
  return 0;
}

void CZVFacilityList::Clear() { m_facilities.clear(); }

void CZVFacilityList::DeleteAllLinks() {
  // Facilities must not keep pointers to deleted links.
  for (auto& facility : m_facilities) {
    if (!facility) continue;
    for (int position = 0; position < facility->GetLinkCount(); ++position) {
      const int linkId = facility->GetLinkIdAt(position);
      if (linkId >= 0) facility->DetachLink(linkId);
    }
  }
  m_links.DeleteAll();
}

CZVFacility* CZVFacilityList::GetAt(int id) {
  if (id < 0 || id >= int(m_facilities.size())) return nullptr;
  return m_facilities[size_t(id)].get();
}

const CZVFacility* CZVFacilityList::GetAt(int id) const {
  if (id < 0 || id >= int(m_facilities.size())) return nullptr;
  return m_facilities[size_t(id)].get();
}

int CZVFacilityList::FindAt(int column, int row) const {
  for (size_t i = 0; i < m_facilities.size(); ++i) {
    const CZVFacility* facility = m_facilities[i].get();
    if (facility && facility->GetColumn() == column && facility->GetRow() == row) return int(i);
  }
  return -1;
}

bool CZVFacilityList::HasMarketAt(int typeId, int column, int row) const {
  for (const auto& facility : m_facilities) {
    if (!facility || facility->GetColumn() != column || facility->GetRow() != row) continue;
    const CZVFacilityType* type = facility->GetType();
    if (type && type->id == typeId && (type->flags & (kFacilityFlagMarketA | kFacilityFlagMarketB))) return true;
  }
  return false;
}

int CZVFacilityList::GetStockValueOf(int id) const {
  const CZVFacility* facility = GetAt(id);
  return facility ? facility->GetStockValue() : 0;
}

int CZVFacilityList::SelectProduct(int goodsId, int id, int operatingRate) {
  CZVFacility* facility = GetAt(id);
  if (!facility) return -1;
  switch (facility->GetSector()) {
    case CZVFacility::kPrimary:
      return static_cast<CZVPrimarySectorFacility*>(facility)->SelectProduct(operatingRate, goodsId);
    case CZVFacility::kSecondary:
      return static_cast<CZVSecondarySectorFacility*>(facility)->SelectProduct(goodsId, operatingRate);
    case CZVFacility::kWarehouse:
      return static_cast<CZVWarehouse*>(facility)->SelectProduct(goodsId);
    default:
      return -1;  // a market's goods are those of its type
  }
}

int CZVFacilityList::CreateLink(int supplierId, int buyerId, int goodsId, float pathCost) {
  CZVFacility* supplier = GetAt(supplierId);
  CZVFacility* buyer = GetAt(buyerId);
  if (!supplier || !buyer || supplier == buyer || m_links.Find(supplierId, buyerId, goodsId)) return -1;
  // Only what the supplier makes (or stores) can be shipped: anything else would turn
  // its stock into another goods at the buyer.
  if (supplier->GetOutputGoods() != goodsId) return -1;
  const CZVGoodsType* goods = CZVGoodsType::Find(goodsId, m_goods);
  if (!goods) return -1;
  // Unreachable (-1) or a negative transport factor would make the cost negative.
  const double cost = std::trunc(double(pathCost) * goods->transportFactor);
  if (!(pathCost >= 0.0f) || !(cost >= 0.0) || cost > double(INT32_MAX)) return -1;

  CZVTradeLink* link = m_links.FindOrCreate(supplierId, buyerId, goodsId);
  const int replaced = buyer->FindInputLink(link);
  if (replaced != -1 && replaced != link->id) DeleteLink(replaced);
  supplier->AttachLink(link);
  buyer->AttachLink(link);
  link->transportCost = int(cost);
  return link->id;
}

int CZVFacilityList::DeleteLink(int linkId) {
  if (!m_links.GetAt(linkId)) return -1;
  for (auto& facility : m_facilities)
    if (facility) facility->DetachLink(linkId);
  return m_links.Delete(linkId);
}

void CZVFacilityList::DeleteLinksOfSupplier(int facilityId) {
  for (int id = 0; id < m_links.GetSlotCount(); ++id) {
    const CZVTradeLink* link = m_links.GetAt(id);
    if (link && link->supplier == facilityId) DeleteLink(id);
  }
}

void CZVFacilityList::DeleteLinksOfBuyer(int facilityId) {
  for (int id = 0; id < m_links.GetSlotCount(); ++id) {
    const CZVTradeLink* link = m_links.GetAt(id);
    if (link && link->buyer == facilityId) DeleteLink(id);
  }
}

bool CZVFacilityList::Covers(const CZVFacility* market, int goodsId) {
  const auto* tertiary = static_cast<const CZVTertiarySectorFacility*>(market);
  const int i = tertiary->FindGoodsIndex(goodsId);
  if (i < 0) return true;
  return tertiary->GetStocks()[size_t(i)] >= tertiary->GetDemands()[size_t(i)];
}

void CZVFacilityList::WatchEvilMarket(const CZVFacility* facility) {
  // The type id alone does not make a market: a table could give it to another class.
  const CZVFacilityType* type = facility->GetType();
  if (!type || type->id != kEvilMarketFacilityTypeId || facility->GetSector() != CZVFacility::kTertiary) return;
  if (IsLastDayOfWeek(*GetDayCounter()) && m_sealCounter < kMaxSealCounter && Covers(facility, kSealGoodsId))
    ++m_sealCounter;
  if (Covers(facility, kEvilAttackGoodsId)) m_marketFlags |= kFlagAttackGoodsCovered;
  if (Covers(facility, kEvilDefenceGoodsId)) m_marketFlags |= kFlagDefenceGoodsCovered;
}

int CZVFacilityList::RunDay() {
  for (auto& facility : m_facilities)
    if (facility) facility->BeginDay();
  for (auto& facility : m_facilities)
    if (facility) facility->SellToLinks();
  m_marketFlags = 0;
  for (auto& facility : m_facilities) {
    if (!facility) continue;
    facility->BuyFromLinks();
    // Seen after the market's own purchase and before its sale.
    WatchEvilMarket(facility.get());
  }
  for (auto& facility : m_facilities)
    if (facility) facility->Produce();
  return 0;
}

int CZVFacilityList::EndDay() {
  for (auto& facility : m_facilities)
    if (facility) facility->EndDay();
  return 0;
}

int CZVFacilityList::SumToday(int series) const {
  int sums[CZVFacility::kSeriesCount];
  SumTodayAll(sums);
  return sums[series];
}

void CZVFacilityList::SumTodayAll(int sums[CZVFacility::kSeriesCount]) const {
  uint32_t sum[CZVFacility::kSeriesCount] = {};
  for (const auto& facility : m_facilities) {
    if (!facility) continue;
    for (int series = 0; series < CZVFacility::kSeriesCount; ++series)
      sum[series] += uint32_t(facility->GetTodayValue(series));
  }
  for (int series = 0; series < CZVFacility::kSeriesCount; ++series) sums[series] = int(sum[series]);
}

int CZVFacilityList::SumTodaySales() const { return SumToday(CZVFacility::kSeriesSales); }
int CZVFacilityList::SumTodayCostOfSales() const { return SumToday(CZVFacility::kSeriesCostOfSales); }
int CZVFacilityList::SumTodayPurchases() const { return SumToday(CZVFacility::kSeriesPurchases); }
int CZVFacilityList::SumTodayOtherCost() const { return SumToday(CZVFacility::kSeriesOtherCost); }
int CZVFacilityList::SumTodayUpkeep() const { return SumToday(CZVFacility::kSeriesUpkeep); }

void CZVFacilityList::SetMarketDemand(int column, int row, int population, int levelValue, int nationState) {
  for (size_t id = 0; id < m_facilities.size(); ++id) {
    const CZVFacility* facility = m_facilities[id].get();
    if (facility && facility->GetColumn() == column && facility->GetRow() == row)
      SetMarketDemandOf(int(id), population, levelValue, nationState);
  }
}

void CZVFacilityList::SetMarketDemandOf(int id, int population, int levelValue, int nationState) {
  CZVFacility* facility = GetAt(id);
  if (!facility || facility->GetSector() != CZVFacility::kTertiary || !facility->GetType()) return;
  auto* market = static_cast<CZVTertiarySectorFacility*>(facility);
  for (int goodsId : market->GetType()->goods) {
    const int demand = goodsId == kSealGoodsId
                           ? m_sealCounter
                           : AdjustDemand(CZVGoodsType::Find(goodsId, m_goods), nationState, population, levelValue);
    market->SetDemand(goodsId, demand);
  }
}

std::unique_ptr<CZVChunkNode> CZVFacilityList::SaveToNode() const {
  std::vector<int> sectors;
  sectors.reserve(m_facilities.size());
  for (const auto& facility : m_facilities) sectors.push_back(facility ? facility->GetSector() : -1);
  auto node = std::make_unique<CZVChunkNode>(4 + 4 + 4 + 4 + 4 * int(sectors.size()));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, m_sealCounter);
  node->WriteInt(&cursor, m_marketFlags);
  WriteIntVectorToNode(&cursor, node.get(), sectors);
  node->AddChild(m_links.SaveAll());
  for (const auto& facility : m_facilities)
    if (facility) node->AddChild(facility->SaveToNode());
  return node;
}

int CZVFacilityList::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) {
    ReportModelMessage("セーブデータの施設一覧の版 %d は読めません", int(version));
    return -1;
  }
  int32_t sealCounter = 1, marketFlags = 0;
  if (version >= 10001) {
    node->ReadInt(&cursor, &sealCounter);
    node->ReadInt(&cursor, &marketFlags);
  }
  // The counter starts at 1 and only ever rises to its cap; the flag word has two bits.
  if (sealCounter < 1 || sealCounter > kMaxSealCounter) {
    ReportModelMessage("セーブデータの封印の段階 %d は 1から%d の範囲にありません", int(sealCounter), kMaxSealCounter);
    return -1;
  }
  if ((marketFlags & ~(kFlagAttackGoodsCovered | kFlagDefenceGoodsCovered)) != 0) {
    ReportModelMessage("セーブデータの市場のフラグ 0x%X は読めません", unsigned(marketFlags));
    return -1;
  }
  std::vector<int> sectors;
  if (ReadIntVectorFromNode(node, &sectors, &cursor) != 0) {
    ReportModelMessage("セーブデータの施設一覧を読めません");
    return -1;
  }
  size_t facilityCount = 0;
  for (int sector : sectors) {
    if (sector < -1 || sector > CZVFacility::kWarehouse) {
      ReportModelMessage("セーブデータの施設の種類 %d は読めません", sector);
      return -1;
    }
    if (sector != -1) ++facilityCount;
  }
  if (node->GetChildCount() != 1 + facilityCount) {
    ReportModelMessage("セーブデータの施設一覧の子ノードが %d 個あるはずが %d 個です", int(1 + facilityCount),
                       int(node->GetChildCount()));
    return -1;
  }
  CZVTradeLinkList links;
  if (links.LoadAll(node->GetChild(0)) != 0) return -1;

  std::vector<std::unique_ptr<CZVFacility>> facilities(sectors.size());
  size_t child = 1;
  for (size_t slot = 0; slot < sectors.size(); ++slot) {
    if (sectors[slot] == -1) continue;
    std::unique_ptr<CZVFacility> facility = CreateFacilityOfSector(sectors[slot]);
    // Links and the game model name facilities by their slots.
    if (facility->LoadFromNode(node->GetChild(child++), m_goods, m_types, links) != 0 ||
        facility->GetId() != int(slot)) {
      ReportModelMessage("セーブデータの施設 %d を読めません", int(slot));
      return -1;
    }
    facilities[slot] = std::move(facility);
  }
  if (!LinksMatchHolders(links, facilities)) return -1;
  // The facilities point into the new links, which keep their addresses in the move.
  m_facilities.clear();
  m_links = std::move(links);
  m_facilities.swap(facilities);
  m_sealCounter = sealCounter;
  m_marketFlags = marketFlags;
  return 0;
}
