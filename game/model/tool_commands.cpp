// The checks and commands the map tools call between game days. Each command repeats its
// check, books its cost as one journal entry and changes the tile layers, or refuses with
// -1 and changes nothing.
#include "game/model/game_model.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transaction_code.h"
#include "game/model/tables/type_ids.h"

namespace {

int TerrainProduct(int terrain) {
  for (const ZVTerrainProduct& p : kTerrainProducts)
    if (p.terrainId == terrain) return p.goodsId;
  return -1;
}

}  // namespace

bool CZVGameModel::IsOffMap(int column, int row) const { return !m_tileMap.IsInside(column, row); }

bool CZVGameModel::Affordable(int64_t amount) const { return m_firm.GetLedger().CanAfford(amount); }

int CZVGameModel::Book(int code, int64_t amount) {
  CZVLedger& ledger = m_firm.GetLedger();
  return ledger.PostEntry(ledger.CreateEntry(code, amount));
}

bool CZVGameModel::CanBuildRoadAt(int column, int row, bool allowExisting) const {
  return !IsOffMap(column, row) && m_tileMap.CanHaveRoad(column, row, allowExisting) &&
         Affordable(m_tileMap.GetRoadCostAt(column, row));
}

bool CZVGameModel::CanBuildCanalAt(int column, int row, bool allowExisting) const {
  return !IsOffMap(column, row) && m_tileMap.CanHaveCanal(column, row, allowExisting) &&
         Affordable(m_tileMap.GetCanalCostAt(column, row));
}

bool CZVGameModel::CanBuildPath(const CZVTilePath& path, bool canal) const {
  const int n = path.GetCount();
  if (n == 0) return false;
  for (int k = 0; k < n; ++k) {
    const int c = path.columns[size_t(k)], r = path.rows[size_t(k)];
    if (IsOffMap(c, r)) return false;
    const bool can = canal ? m_tileMap.CanHaveCanal(c, r, true) : m_tileMap.CanHaveRoad(c, r, true);
    if (!can) return false;
    if (!Affordable(canal ? m_tileMap.GetCanalCostAt(c, r) : m_tileMap.GetRoadCostAt(c, r))) return false;
  }
  return Affordable(canal ? m_tileMap.GetCanalPathCost(path) : m_tileMap.GetRoadPathCost(path));
}

bool CZVGameModel::CanBuildRoadPath(const CZVTilePath& path) const { return CanBuildPath(path, false); }

bool CZVGameModel::CanBuildCanalPath(const CZVTilePath& path) const { return CanBuildPath(path, true); }

const CZVFacilityType* CZVGameModel::FindType(int typeId) const {
  return CZVFacilityType::Find(typeId, m_facilities.GetFacilityTypeRegistry());
}

bool CZVGameModel::IsPrimaryType(const CZVFacilityType& type) {
  return (type.flags &
          (kFacilityFlagSecondary | kFacilityFlagMarketA | kFacilityFlagMarketB | kFacilityFlagWarehouse)) == 0;
}

bool CZVGameModel::CanBuildFacilityAt(int column, int row, int facilityTypeId) const {
  if (IsOffMap(column, row)) return false;
  const CZVFacilityType* type = FindType(facilityTypeId);
  if (!type) return false;
  if (IsPrimaryType(*type) && !m_tileMap.CanPlaceBuilding(type->buildingId, column, row)) return false;
  const CZVLandType* land = m_tileMap.GetLandTypeAt(column, row);
  return m_firm.CanAffordFacility(facilityTypeId, land ? land->landPrice : 0);
}

bool CZVGameModel::CanRemoveTransportAt(int column, int row) const {
  return !IsOffMap(column, row) && m_tileMap.HasTransport(column, row);
}

bool CZVGameModel::CanRemoveTransportPath(const CZVTilePath& path) const {
  const int n = path.GetCount();
  if (n == 0) return false;
  for (int k = 0; k < n; ++k)
    if (!CanRemoveTransportAt(path.columns[size_t(k)], path.rows[size_t(k)])) return false;
  return true;
}

bool CZVGameModel::CanRemoveFacilityAt(int column, int row) const {
  return !IsOffMap(column, row) && m_tileMap.HasBuilding(column, row);
}

int CZVGameModel::BuildRoadAt(int column, int row) {
  if (!CanBuildRoadAt(column, row, false)) return -1;
  Book(kTransactionConstructionCost, m_tileMap.GetRoadCostAt(column, row));
  m_tileMap.SetTransport(kRoadTransportId, column, row);
  return 0;
}

int CZVGameModel::BuildRoadPath(const CZVTilePath& path) {
  if (!CanBuildRoadPath(path)) return -1;
  Book(kTransactionConstructionCost, m_tileMap.GetRoadPathCost(path));
  m_tileMap.SetTransportPath(path, kRoadTransportId);
  return 0;
}

int CZVGameModel::BuildCanalAt(int column, int row) {
  if (!CanBuildCanalAt(column, row, false)) return -1;
  Book(kTransactionConstructionCost, m_tileMap.GetCanalCostAt(column, row));
  m_tileMap.SetTransport(kCanalTransportId, column, row);
  return 0;
}

int CZVGameModel::BuildCanalPath(const CZVTilePath& path) {
  if (!CanBuildCanalPath(path)) return -1;
  Book(kTransactionConstructionCost, m_tileMap.GetCanalPathCost(path));
  m_tileMap.SetTransportPath(path, kCanalTransportId);
  return 0;
}

int CZVGameModel::BuildFacilityAt(int column, int row, int facilityTypeId) {
  if (!CanBuildFacilityAt(column, row, facilityTypeId)) return -1;
  const CZVFacilityType* type = FindType(facilityTypeId);
  const CZVLandType* land = m_tileMap.GetLandTypeAt(column, row);
  const int id = m_firm.BuildFacility(facilityTypeId, column, row, land ? land->landPrice : 0);
  if (id < 0) return -1;
  if (type->buildingId != -1) m_tileMap.SetBuilding(type->buildingId, column, row);
  if (type->flags & kFacilityFlagTerrainProduct) {
    const int goods = TerrainProduct(m_tileMap.GetTerrainAt(column, row));
    if (goods != -1) SetFacilityProduct(goods, id);
  }
  return 0;
}

int CZVGameModel::RemoveTransportAt(int column, int row) {
  if (!CanRemoveTransportAt(column, row)) return -1;
  Book(kTransactionConstructionCost, m_tileMap.GetRemoveTransportCostAt(column, row));
  m_tileMap.SetTransport(-1, column, row);
  return 0;
}

int CZVGameModel::RemoveTransportPath(const CZVTilePath& path) {
  if (!CanRemoveTransportPath(path)) return -1;
  Book(kTransactionConstructionCost, m_tileMap.GetRemoveTransportPathCost(path));
  for (int k = 0; k < path.GetCount(); ++k) {
    const int c = path.columns[size_t(k)], r = path.rows[size_t(k)];
    if (CanRemoveTransportAt(c, r)) m_tileMap.SetTransport(-1, c, r);
  }
  return 0;
}

int CZVGameModel::RemoveFacilityAt(int column, int row) {
  if (!CanRemoveFacilityAt(column, row)) return -1;
  m_firm.RemoveFacility(m_facilities.FindAt(column, row));
  m_tileMap.SetBuilding(-1, column, row);
  return 0;
}

int CZVGameModel::RemoveFacilityById(int facilityId) {
  const CZVFacility* f = m_facilities.GetAt(facilityId);
  if (!f) return -1;
  if (f->GetSector() == CZVFacility::kPrimary) m_tileMap.SetBuilding(-1, f->GetColumn(), f->GetRow());
  m_firm.RemoveFacility(facilityId);
  return 0;
}

int CZVGameModel::BreakSeal(bool pay) {
  if (!m_invasion.IsSealed()) return -1;
  if (pay) Book(kTransactionBreakSeal, kSealPrice);
  m_invasion.SetSealed(false);
  return 0;
}
