// The map file reader, and what a new game builds from a map it accepted: the tile map
// with its path graphs over a small fixed set of land, transport and building kinds, a
// few path searches from tiles the input picks, and the colony list.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/files/map_file.h"
#include "game/model/map/tile_map.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/test_registries.h"

namespace {

void Quiet(const char*) {}

// Path searches run only on maps up to this size, so that one input stays well inside
// libFuzzer's time limit whatever size the mutator gives the map.
constexpr int kMaxSearchTiles = 128 * 128;
// Tiles of the found path whose costs and permissions are queried one by one.
constexpr int kMaxQueriedPathTiles = 64;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A shortest-path tree is its own certificate: every reached tile other than the source
// is reached over an open edge from its reached predecessor at exactly that distance,
// no open edge leads to a shorter distance or to an unreached tile, and unreached tiles
// have no predecessor.
void CheckTree(const CZVTileGraph& graph, const CZVPathTree* tree, int source) {
  Check(tree != nullptr && tree->GetSource() == source && tree->GetSlotCount() == graph.GetSlotCount());
  Check(tree->GetDistance(source) == 0.0f && tree->GetPredecessor(source) == -1);
  for (int id = 0; id < tree->GetSlotCount(); ++id) {
    CZVGraphNode* node = graph.GetNode(id);
    Check(node != nullptr);
    if (!tree->IsReached(id)) {
      Check(tree->GetPredecessor(id) == -1);
      continue;
    }
    const float d = tree->GetDistance(id);
    for (const CZVGraphEdge& e : node->GetEdges()) {
      if (e.IsOpen()) Check(tree->IsReached(e.targetId) && tree->GetDistance(e.targetId) <= d + e.cost);
    }
    if (id == source) continue;
    const int p = tree->GetPredecessor(id);
    Check(tree->IsReached(p));
    const CZVGraphEdge* in = graph.FindEdge(graph.GetNode(p), id);
    Check(in != nullptr && in->IsOpen() && d == tree->GetDistance(p) + in->cost);
  }
}

// The tiles from the tree's source to the target, in that order; empty when the target
// is not reached. The predecessor chain must end at the source within the tile count.
CZVTilePath PathTo(const CZVTileMap& tiles, const CZVPathTree& tree, int target) {
  CZVTilePath back;
  if (!tree.IsReached(target)) return back;
  const int w = tiles.GetWidth();
  for (int id = target; id != -1; id = tree.GetPredecessor(id)) {
    Check(back.GetCount() < tree.GetSlotCount());
    back.Add(id % w, id / w);
  }
  Check(back.columns.back() + back.rows.back() * w == tree.GetSource());
  CZVTilePath path;
  for (int k = back.GetCount() - 1; k >= 0; --k) path.Add(back.columns[size_t(k)], back.rows[size_t(k)]);
  return path;
}

// The queries the map tools make on a tile, with what must hold between them.
void QueryTile(const CZVTileMap& tiles, int column, int row) {
  int replaced = 0;
  const int road = tiles.GetRoadCostAt(column, row, &replaced);
  if (road >= 0) Check(tiles.CanHaveRoad(column, row, false));
  const int canal = tiles.GetCanalCostAt(column, row, &replaced);
  if (canal >= 0) Check(tiles.CanHaveCanal(column, row, false));
  int laying = 0;
  if (tiles.GetRemoveTransportCostAt(column, row, &laying) >= 0) Check(tiles.HasTransport(column, row));
  tiles.CanHaveRoad(column, row, true);
  tiles.CanHaveCanal(column, row, true);
  for (int building : {301, 311, 401}) tiles.CanPlaceBuilding(building, column, row);
  tiles.HasBuilding(column, row);
  tiles.GetLandTypeAt(column, row);
  tiles.GetTransportTypeAt(column, row);
  tiles.GetBuildingTypeAt(column, row);
}

// Each path tile but the first is entered over an edge whose cost is the tile's
// entering cost as the graph holds it (truncated; -1 when closed).
void CheckEnteringCosts(const CZVTileMap& tiles, const CZVTilePath& path) {
  const int w = tiles.GetWidth();
  const int count = path.GetCount() < kMaxQueriedPathTiles ? path.GetCount() : kMaxQueriedPathTiles;
  for (int k = 1; k < count; ++k) {
    const int c = path.columns[size_t(k)], r = path.rows[size_t(k)];
    const int from = path.columns[size_t(k - 1)] + path.rows[size_t(k - 1)] * w;
    const int to = c + r * w;
    const CZVGraphEdge* army = tiles.GetArmyGraph().FindEdge(tiles.GetArmyGraph().GetNode(from), to);
    const CZVGraphEdge* goods = tiles.GetGoodsGraph().FindEdge(tiles.GetGoodsGraph().GetNode(from), to);
    Check(army != nullptr && goods != nullptr);
    Check(army->cost == float(int(tiles.GetInvasionCostAt(c, r))));
    Check(goods->cost == float(int(tiles.GetTransportCostAt(c, r))));
    QueryTile(tiles, c, r);
  }
}

void SearchPaths(CZVTileMap& tiles, uint32_t pick) {
  const int w = tiles.GetWidth(), h = tiles.GetHeight();
  const int count = w * h;
  if (count == 0 || count > kMaxSearchTiles) return;
  const int a = int((pick & 0xffffu) % uint32_t(count));
  const int b = int((pick >> 16) % uint32_t(count));
  QueryTile(tiles, a % w, a / w);
  QueryTile(tiles, b % w, b / w);

  const CZVPathTree* army = tiles.GetInvasionPathTree(a % w, a / w);
  CheckTree(tiles.GetArmyGraph(), army, a);
  const CZVPathTree* goods = tiles.GetTransportPathTree(b % w, b / w);
  CheckTree(tiles.GetGoodsGraph(), goods, b);
  // A second request is served from the cache.
  Check(tiles.GetInvasionPathTree(a % w, a / w) == army);

  const CZVTilePath path = PathTo(tiles, *army, b);
  if (path.GetCount() == 0) return;
  CheckEnteringCosts(tiles, path);
  int replaced = 0, laying = 0;
  tiles.GetCanalPathCost(path);
  tiles.GetRemoveTransportPathCost(path, &laying);
  const int road = tiles.GetRoadPathCost(path, &replaced);
  if (road < 0) return;

  // Lay a road along the army's path, as the road tool does. Goods move on a road of
  // these tables for nothing (0.5, truncated), so the goods search from one end then
  // reaches the other at distance 0.
  tiles.SetTransportPath(path, kRoadTransportId);
  Check(tiles.GetCachedTreeCount() == 0);
  for (int k = 0; k < path.GetCount(); ++k)
    Check(tiles.GetTransportAt(path.columns[size_t(k)], path.rows[size_t(k)]) == kRoadTransportId);
  const CZVPathTree* after = tiles.GetTransportPathTree(a % w, a / w);
  CheckTree(tiles.GetGoodsGraph(), after, a);
  Check(after->GetDistance(b) == 0.0f);
  tiles.GetRemoveTransportPathCost(path, &laying);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);
  // The program-wide registries, once per process: every input sees the same kinds.
  static const bool loaded = (test_registries::Load(), true);
  (void)loaded;

  // Whatever bytes come, the body is unscrambled first: feed the raw input as a body
  // too, so that the parser sees structured bodies and not only scrambled noise.
  CZVMapFile body;
  body.ParseBody(data, size);

  CZVMapFile map;
  if (map.LoadFromMemory(data, size) != 0) return 0;

  // An accepted map writes back to the same bytes and reads again.
  std::vector<uint8_t> out;
  if (map.Serialize(&out) != 0) std::abort();
  CZVMapFile again;
  if (again.LoadFromMemory(out.data(), out.size()) != 0) std::abort();

  CZVTileMap tiles;
  if (tiles.BuildFromMapFile(map) != 0) std::abort();
  Check(tiles.GetTerrainLayer().size() == map.GetTerrainGrid().size());
  for (size_t i = 0; i < map.GetTerrainGrid().size(); ++i) {
    Check(tiles.GetTerrainLayer()[i] == map.GetTerrainGrid()[i]);
    Check(tiles.GetTransportLayer()[i] == map.GetTransportGrid()[i]);
    Check(tiles.GetNationLayer()[i] == map.GetNationGrid()[i]);
  }
  // The list position orders the new-game list and nothing else: a free field for the
  // input to pick the search tiles with.
  SearchPaths(tiles, uint32_t(map.GetListPosition()));

  CZVColonyList colonies;
  colonies.NewGame(nullptr, map);
  colonies.FindSealColony();
  for (int n = 0; n < colonies.GetNationCount(); ++n) colonies.GetNationState(n);
  return 0;
}
