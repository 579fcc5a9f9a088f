#include "game/model/map/tile_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_ids.h"

namespace {

bool IsColonyBuilding(int id) {
  for (int c : kColonyBuildingIds) {
    if (c == id) return true;
  }
  return false;
}

// The colony building a colony's flags place on its tile; the first rule that applies.
int ColonyBuildingFor(int flags) {
  if (flags & 4) return 302;  // capital
  if (flags & 1) return 301;  // town
  if (flags & 8) return 303;
  if (flags & 16) return 312;  // castle
  if (flags & 2) return 311;   // tower
  return -1;
}

// An entering cost as the graphs hold it: truncated toward zero. A value that no int
// holds (from a damaged table) becomes impassable or the largest cost instead of
// undefined behaviour.
float EdgeCost(double cost) {
  if (std::isnan(cost) || cost <= -2147483648.0) return -1.0f;
  if (cost >= 2147483647.0) return float(INT_MAX);
  return float(int(cost));
}

int64_t ClampAdd(int64_t sum, int add) { return std::min<int64_t>(sum + add, INT_MAX); }

}  // namespace

// --- tree cache ----------------------------------------------------------------------

void CZVTileMap::TreeCache::Reset(size_t tiles) {
  slots.clear();
  slots.resize(tiles);
  sources.clear();
  stamps.clear();
  spare.clear();
  clock = 0;
}

void CZVTileMap::TreeCache::DropAll() {
  for (int s : sources) spare.push_back(std::move(slots[size_t(s)]));
  sources.clear();
  stamps.clear();
}

const CZVPathTree* CZVTileMap::TreeCache::Get(const CZVTileGraph& graph, int tile) {
  ++clock;
  std::unique_ptr<CZVPathTree>& slot = slots[size_t(tile)];
  if (slot) {
    for (size_t i = 0; i < sources.size(); ++i) {
      if (sources[i] == tile) stamps[i] = clock;
    }
    return slot.get();
  }
  if (int(sources.size()) >= kMaxCachedTrees) {
    // Evict the tree requested longest ago.
    size_t oldest = 0;
    for (size_t i = 1; i < sources.size(); ++i) {
      if (stamps[i] < stamps[oldest]) oldest = i;
    }
    spare.push_back(std::move(slots[size_t(sources[oldest])]));
    sources.erase(sources.begin() + std::ptrdiff_t(oldest));
    stamps.erase(stamps.begin() + std::ptrdiff_t(oldest));
  }
  // Started, not built: a route between nearby tiles searches only around them.
  std::unique_ptr<CZVPathTree> reuse;
  if (!spare.empty()) {
    reuse = std::move(spare.back());
    spare.pop_back();
  }
  slot = graph.StartPathTree(tile, std::move(reuse));
  if (slot) {
    sources.push_back(tile);
    stamps.push_back(clock);
  }
  return slot.get();
}

// --- shape ---------------------------------------------------------------------------

CZVTileMap::CZVTileMap() = default;

CZVTileMap::~CZVTileMap() = default;

void CZVTileMap::Clear() {
  InvalidatePathTrees();
  m_terrain.clear();
  m_transport.clear();
  m_building.clear();
  m_nation.clear();
  m_goodsTrees.Reset(0);
  m_armyTrees.Reset(0);
  m_goodsGraph.Clear();
  m_armyGraph.Clear();
  m_width = 0;
  m_height = 0;
}

bool CZVTileMap::IsInside(int column, int row) const {
  return column >= 0 && row >= 0 && column < m_width && row < m_height;
}

void CZVTileMap::AddNodes() {
  const size_t tiles = size_t(m_width) * size_t(m_height);
  m_goodsTrees.Reset(tiles);
  m_armyTrees.Reset(tiles);
  for (size_t i = 0; i < tiles; ++i) {
    m_armyGraph.AddNode(int(i));
    m_goodsGraph.AddNode(int(i));
  }
}

int CZVTileMap::Resize(int width, int height) {
  Clear();
  if (width < 0 || height < 0 || int64_t(width) * height > kMaxTiles) return -1;
  // A map without tiles is 0 x 0, whatever the other side says: the row loops must not
  // walk a billion empty rows.
  if (width == 0 || height == 0) width = height = 0;
  m_width = width;
  m_height = height;
  const size_t tiles = size_t(width) * size_t(height);
  m_terrain.assign(tiles, -1);
  m_transport.assign(tiles, -1);
  m_building.assign(tiles, -1);
  m_nation.assign(tiles, -1);
  AddNodes();
  return 0;
}

int CZVTileMap::BuildFromMapFile(const CZVMapFile& map) {
  if (Resize(map.GetWidth(), map.GetHeight()) != 0) return -1;
  const size_t tiles = m_terrain.size();
  // The map reader checked the grids against the size; a record built by hand may not be.
  if (map.GetTerrainGrid().size() != tiles || map.GetTransportGrid().size() != tiles ||
      map.GetNationGrid().size() != tiles) {
    Clear();
    return -1;
  }
  for (int row = 0; row < m_height; ++row) {
    for (int column = 0; column < m_width; ++column) {
      const size_t i = size_t(Index(column, row));
      m_terrain[i] = map.GetTerrainGrid()[i];
      SetTransport(map.GetTransportGrid()[i], column, row);
      m_nation[i] = map.GetNationGrid()[i];
    }
  }
  for (const CZVMapNation& nation : map.GetNations()) {
    for (const CZVMapColony& colony : nation.colonies) {
      const int building = ColonyBuildingFor(colony.GetFlags());
      if (building != -1) SetBuilding(building, colony.GetColumn(), colony.GetRow());
    }
  }
  return 0;
}

// --- layers --------------------------------------------------------------------------

int CZVTileMap::SetTransport(int kind, int column, int row) {
  if (!IsInside(column, row)) return -1;
  const int i = Index(column, row);
  // The trees go first: a started tree searches the graph as it stands.
  InvalidatePathTrees();
  m_transport[size_t(i)] = kind;
  double army = -1.0, goods = -1.0;
  EnteringCosts(i, &army, &goods);
  UpdateEdges(column, row, EdgeCost(army), EdgeCost(goods));
  return 0;
}

int CZVTileMap::SetTransportPath(const CZVTilePath& path, int kind) {
  for (int k = 0; k < path.GetCount(); ++k) SetTransport(kind, path.columns[size_t(k)], path.rows[size_t(k)]);
  return 0;
}

int CZVTileMap::SetBuilding(int buildingId, int column, int row) {
  if (!IsInside(column, row)) return -1;
  m_building[size_t(Index(column, row))] = buildingId;
  return 0;
}

int CZVTileMap::GetTerrainAt(int column, int row) const {
  return IsInside(column, row) ? m_terrain[size_t(Index(column, row))] : -1;
}

int CZVTileMap::GetTransportAt(int column, int row) const {
  return IsInside(column, row) ? m_transport[size_t(Index(column, row))] : -1;
}

int CZVTileMap::GetBuildingAt(int column, int row) const {
  return IsInside(column, row) ? m_building[size_t(Index(column, row))] : -1;
}

int CZVTileMap::GetNationAt(int column, int row) const {
  return IsInside(column, row) ? m_nation[size_t(Index(column, row))] : -1;
}

const CZVLandType* CZVTileMap::GetLandTypeAt(int column, int row) const {
  const int id = GetTerrainAt(column, row);
  return id == -1 ? nullptr : CZVLandType::Find(id);
}

const CZVTransportType* CZVTileMap::GetTransportTypeAt(int column, int row) const {
  const int id = GetTransportAt(column, row);
  return id == -1 ? nullptr : CZVTransportType::Find(id);
}

const CZVBuildingType* CZVTileMap::GetBuildingTypeAt(int column, int row) const {
  const int id = GetBuildingAt(column, row);
  return id == -1 ? nullptr : CZVBuildingType::Find(id);
}

// --- edges ---------------------------------------------------------------------------

bool CZVTileMap::EnteringCosts(int index, double* army, double* goods) const {
  const int transport = m_transport[size_t(index)];
  if (transport != -1) {
    const CZVTransportType* t = CZVTransportType::Find(transport);
    if (!t) return false;
    *army = t->armyCost;
    *goods = t->goodsCost;
    return true;
  }
  const CZVLandType* land = CZVLandType::Find(m_terrain[size_t(index)]);
  if (!land) return false;
  *army = land->armyCost;
  *goods = land->goodsCost;
  return true;
}

void CZVTileMap::UpdateEdges(int column, int row, float armyCost, float goodsCost) {
  const int tile = Index(column, row);
  CZVGraphNode* armyTile = m_armyGraph.GetNode(tile);
  CZVGraphNode* goodsTile = m_goodsGraph.GetNode(tile);
  // West, north, east, south.
  const int dc[4] = {-1, 0, 1, 0};
  const int dr[4] = {0, -1, 0, 1};
  for (int k = 0; k < 4; ++k) {
    const int nc = column + dc[k], nr = row + dr[k];
    if (!IsInside(nc, nr)) continue;
    const int neighbour = Index(nc, nr);
    CZVGraphNode* a = m_armyGraph.GetNode(neighbour);
    m_armyGraph.RemoveEdge(a, armyTile);
    m_armyGraph.SetEdge(a, armyTile, armyCost, 1);
    CZVGraphNode* g = m_goodsGraph.GetNode(neighbour);
    m_goodsGraph.RemoveEdge(g, goodsTile);
    m_goodsGraph.SetEdge(g, goodsTile, goodsCost, 1);
  }
}

double CZVTileMap::GetInvasionCostAt(int column, int row) const {
  double army = -1.0, goods = -1.0;
  if (!IsInside(column, row) || !EnteringCosts(Index(column, row), &army, &goods)) return -1.0;
  return army;
}

double CZVTileMap::GetTransportCostAt(int column, int row) const {
  double army = -1.0, goods = -1.0;
  if (!IsInside(column, row) || !EnteringCosts(Index(column, row), &army, &goods)) return -1.0;
  return goods;
}

// --- permissions ---------------------------------------------------------------------

bool CZVTileMap::CanHave(int transportId, int column, int row, bool allowExisting) const {
  if (!IsInside(column, row)) return false;
  const CZVLandType* land = GetLandTypeAt(column, row);
  const CZVTransportType* kind = CZVTransportType::Find(transportId);
  if (!land || !kind || (land->classMask & kind->classMask) == 0) return false;
  const int current = GetTransportAt(column, row);
  if (current == kFixedRoadTransportId) return false;
  return allowExisting || current != transportId;
}

bool CZVTileMap::CanHaveRoad(int column, int row, bool allowExisting) const {
  return CanHave(kRoadTransportId, column, row, allowExisting);
}

bool CZVTileMap::CanHaveCanal(int column, int row, bool allowExisting) const {
  return CanHave(kCanalTransportId, column, row, allowExisting);
}

bool CZVTileMap::CanPlaceBuilding(int buildingId, int column, int row) const {
  if (!IsInside(column, row)) return false;
  const CZVBuildingType* building = CZVBuildingType::Find(buildingId);
  const CZVLandType* land = GetLandTypeAt(column, row);
  if (!building || !land || (land->classMask & building->classMask) == 0) return false;
  return GetBuildingAt(column, row) == -1;
}

bool CZVTileMap::HasTransport(int column, int row) const {
  if (!IsInside(column, row)) return false;
  const int kind = GetTransportAt(column, row);
  return kind != -1 && kind != kFixedRoadTransportId && !IsColonyBuilding(GetBuildingAt(column, row));
}

bool CZVTileMap::HasBuilding(int column, int row) const {
  if (!IsInside(column, row)) return false;
  const int id = GetBuildingAt(column, row);
  return id != -1 && !IsColonyBuilding(id);
}

// --- costs ---------------------------------------------------------------------------

int CZVTileMap::LayingCostAt(int transportId, int otherId, int column, int row, int* replacedCost) const {
  if (!IsInside(column, row)) return -1;
  if (GetTransportAt(column, row) == transportId) return -1;
  const CZVTransportType* kind = CZVTransportType::Find(transportId);
  if (!kind) return -1;
  if (!CanHave(transportId, column, row, false)) return -1;
  const int terrain = GetTerrainAt(column, row);
  if (replacedCost && GetTransportAt(column, row) == otherId)
    *replacedCost = CZVTransportType::GetTerrainCost(terrain, CZVTransportType::Find(otherId));
  return CZVTransportType::GetTerrainCost(terrain, kind);
}

int CZVTileMap::LayingPathCost(int transportId, int otherId, const CZVTilePath& path, int* replacedCost) const {
  const int count = path.GetCount();
  for (int k = 0; k < count; ++k) {
    if (!CanHave(transportId, path.columns[size_t(k)], path.rows[size_t(k)], true)) return -1;
  }
  int64_t cost = 0, replaced = 0;
  for (int k = 0; k < count; ++k) {
    int tileReplaced = 0;
    const int c = LayingCostAt(transportId, otherId, path.columns[size_t(k)], path.rows[size_t(k)], &tileReplaced);
    if (c <= 0) continue;
    cost = ClampAdd(cost, c);
    // A replaced kind without a cost for this terrain adds nothing.
    if (tileReplaced > 0) replaced = ClampAdd(replaced, tileReplaced);
  }
  if (replacedCost) *replacedCost = int(replaced);
  return int(cost);
}

int CZVTileMap::GetRoadCostAt(int column, int row, int* replacedCost) const {
  return LayingCostAt(kRoadTransportId, kCanalTransportId, column, row, replacedCost);
}

int CZVTileMap::GetRoadPathCost(const CZVTilePath& path, int* replacedCost) const {
  return LayingPathCost(kRoadTransportId, kCanalTransportId, path, replacedCost);
}

int CZVTileMap::GetCanalCostAt(int column, int row, int* replacedCost) const {
  return LayingCostAt(kCanalTransportId, kRoadTransportId, column, row, replacedCost);
}

int CZVTileMap::GetCanalPathCost(const CZVTilePath& path) const {
  return LayingPathCost(kCanalTransportId, kRoadTransportId, path, nullptr);
}

int CZVTileMap::GetRemoveTransportCostAt(int column, int row, int* layingCost) const {
  if (!HasTransport(column, row)) return -1;
  const CZVTransportType* kind = GetTransportTypeAt(column, row);
  if (!kind) return -1;
  const int laying = CZVTransportType::GetTerrainCost(GetTerrainAt(column, row), kind);
  if (layingCost) *layingCost = laying;
  return laying / 5;
}

int CZVTileMap::GetRemoveTransportPathCost(const CZVTilePath& path, int* layingCost) const {
  const int count = path.GetCount();
  for (int k = 0; k < count; ++k) {
    if (!HasTransport(path.columns[size_t(k)], path.rows[size_t(k)])) return -1;
  }
  int64_t cost = 0, laying = 0;
  for (int k = 0; k < count; ++k) {
    int tileLaying = 0;
    const int c = GetRemoveTransportCostAt(path.columns[size_t(k)], path.rows[size_t(k)], &tileLaying);
    if (c <= 0) continue;
    cost = ClampAdd(cost, c);
    laying = ClampAdd(laying, tileLaying);
  }
  if (layingCost) *layingCost = int(laying);
  return int(cost);
}

// --- trees ---------------------------------------------------------------------------

const CZVPathTree* CZVTileMap::GetInvasionPathTree(int column, int row) {
  if (!IsInside(column, row)) return nullptr;
  m_noTrees = false;
  return m_armyTrees.Get(m_armyGraph, Index(column, row));
}

const CZVPathTree* CZVTileMap::GetTransportPathTree(int column, int row) {
  if (!IsInside(column, row)) return nullptr;
  m_noTrees = false;
  return m_goodsTrees.Get(m_goodsGraph, Index(column, row));
}

void CZVTileMap::InvalidatePathTrees() {
  if (m_noTrees) return;
  m_goodsTrees.DropAll();
  m_armyTrees.DropAll();
  m_noTrees = true;
}

int CZVTileMap::GetCachedTreeCount() const { return int(m_goodsTrees.sources.size() + m_armyTrees.sources.size()); }

// --- save ----------------------------------------------------------------------------

std::unique_ptr<CZVChunkNode> CZVTileMap::SaveToNode() const {
  const size_t tiles = m_terrain.size();
  auto node = std::make_unique<CZVChunkNode>(int(28 + 16 * tiles));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, m_width);
  node->WriteInt(&cursor, m_height);
  WriteIntVectorToNode(&cursor, node.get(), m_terrain);
  WriteIntVectorToNode(&cursor, node.get(), m_transport);
  WriteIntVectorToNode(&cursor, node.get(), m_building);
  WriteIntVectorToNode(&cursor, node.get(), m_nation);
  return node;
}

int CZVTileMap::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) {
    ReportModelMessage("セーブデータの地図を読めません（新しい版 %d です）", version);
    return -1;
  }

  int32_t width = 0, height = 0;
  node->ReadInt(&cursor, &width);
  node->ReadInt(&cursor, &height);
  if (width < 0 || height < 0 || int64_t(width) * height > kMaxTiles) {
    ReportModelMessage("セーブデータの地図を読めません（大きさ %d x %d）", width, height);
    return -1;
  }
  const size_t tiles = size_t(width) * size_t(height);
  std::vector<int> layers[4];
  for (auto& layer : layers) {
    if (ReadIntVectorFromNode(node, &layer, &cursor) != 0 || layer.size() != tiles) {
      ReportModelMessage("セーブデータの地図を読めません（層の長さが大きさに合いません）");
      return -1;
    }
  }

  Clear();
  if (tiles == 0) width = height = 0;
  m_width = width;
  m_height = height;
  m_terrain.swap(layers[0]);
  m_transport.swap(layers[1]);
  m_building.swap(layers[2]);
  m_nation.swap(layers[3]);
  AddNodes();
  for (int row = 0; row < m_height; ++row) {
    for (int column = 0; column < m_width; ++column) SetTransport(m_transport[size_t(Index(column, row))], column, row);
  }
  return 0;
}
