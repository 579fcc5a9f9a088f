// The ground of a game: a rectangle of tiles with four integer layers (terrain kind,
// transport kind, building id, nation) and two path graphs over the tiles, one for goods
// and one for armies, whose edge costs follow the layers. Every edge leads from a tile to
// one of its four neighbours and costs what entering that neighbour costs.
//
// Tile (column, row) has the index column + row x width in every layer, both graphs and
// both tree caches.
#pragma once

#include <memory>
#include <vector>

#include "game/model/map/path_tree.h"
#include "game/model/map/tile_graph.h"
#include "game/model/map/tile_path.h"

class CZVChunkNode;
class CZVMapFile;
class CZVLandType;
class CZVTransportType;
class CZVBuildingType;

class CZVTileMap {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kMaxTiles = CZVTileGraph::kMaxNodes;
  // Trees kept per graph. A tree costs 9 bytes a tile (520 KB on the largest map), so
  // a sweep over many sources must not keep them all.
  static constexpr int kMaxCachedTrees = 64;

  CZVTileMap();
  ~CZVTileMap();
  CZVTileMap(const CZVTileMap&) = delete;
  CZVTileMap& operator=(const CZVTileMap&) = delete;

  // Drops the trees, empties the layers and the caches and clears both graphs.
  void Clear();
  // An empty map of that size: every layer -1, a node per tile in both graphs, no
  // edges. -1 (and an empty 0 x 0 map) for a negative size or more than 57600 tiles.
  int Resize(int width, int height);
  // The map of a new game. Terrain and transport kinds that are not registered make
  // their tiles impassable. -1 (and an empty map) for a size Resize refuses.
  int BuildFromMapFile(const CZVMapFile& map);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsInside(int column, int row) const;

  // Sets the tile's transport kind (-1 removes it), renews the edges into the tile in
  // both graphs and drops the cached trees. -1 for a tile off the map.
  int SetTransport(int kind, int column, int row);
  // SetTransport on every tile of the path, in order.
  int SetTransportPath(const CZVTilePath& path, int kind);
  int SetBuilding(int buildingId, int column, int row);

  // Layer values; -1 off the map.
  int GetTerrainAt(int column, int row) const;
  int GetTransportAt(int column, int row) const;
  int GetBuildingAt(int column, int row) const;
  int GetNationAt(int column, int row) const;

  // Type records of a tile: null off the map, for -1 and for an unregistered id.
  const CZVLandType* GetLandTypeAt(int column, int row) const;
  const CZVTransportType* GetTransportTypeAt(int column, int row) const;
  const CZVBuildingType* GetBuildingTypeAt(int column, int row) const;

  bool CanHaveRoad(int column, int row, bool allowExisting) const;
  bool CanHaveCanal(int column, int row, bool allowExisting) const;
  bool CanPlaceBuilding(int buildingId, int column, int row) const;
  // The tile carries a transport that can be removed: neither none nor the fixed kind
  // 202, and no colony building stands on it.
  bool HasTransport(int column, int row) const;
  // A building other than the five colony buildings stands on the tile.
  bool HasBuilding(int column, int row) const;

  // Laying and removal costs; -1 where it is not allowed. The optional out value gets
  // the laying cost of what is replaced (roads and canals) or removed (removal).
  int GetRoadCostAt(int column, int row, int* replacedCost = nullptr) const;
  int GetRoadPathCost(const CZVTilePath& path, int* replacedCost = nullptr) const;
  int GetCanalCostAt(int column, int row, int* replacedCost = nullptr) const;
  int GetCanalPathCost(const CZVTilePath& path) const;
  int GetRemoveTransportCostAt(int column, int row, int* layingCost = nullptr) const;
  int GetRemoveTransportPathCost(const CZVTilePath& path, int* layingCost = nullptr) const;

  // The untruncated cost of entering the tile (transport's when it has one, else the
  // land's); -1.0 off the map or for an unregistered kind.
  double GetInvasionCostAt(int column, int row) const;
  double GetTransportCostAt(int column, int row) const;

  // The cached shortest-path tree with the tile as source; null off the map. A tree
  // stays valid until the next transport change, Clear, or until more than
  // kMaxCachedTrees other trees of the same graph have been requested.
  const CZVPathTree* GetInvasionPathTree(int column, int row);
  const CZVPathTree* GetTransportPathTree(int column, int row);
  void InvalidatePathTrees();

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // 0; -1 (map unchanged) for a newer version, a size outside 0..57600 tiles or layers
  // whose lengths are not width x height.
  int LoadFromNode(const CZVChunkNode* node);

  const std::vector<int>& GetTerrainLayer() const { return m_terrain; }
  const std::vector<int>& GetTransportLayer() const { return m_transport; }
  const std::vector<int>& GetBuildingLayer() const { return m_building; }
  const std::vector<int>& GetNationLayer() const { return m_nation; }
  const CZVTileGraph& GetGoodsGraph() const { return m_goodsGraph; }
  const CZVTileGraph& GetArmyGraph() const { return m_armyGraph; }
  // Trees held in the two caches now.
  int GetCachedTreeCount() const;

 private:
  struct TreeCache {
    std::vector<std::unique_ptr<CZVPathTree>> slots;
    std::vector<int> sources;      // cached slots, for eviction
    std::vector<unsigned> stamps;  // last request of each cached slot
    // Dropped trees whose storage the next ones take: a tree's arrays are large, and
    // every build drops them all.
    std::vector<std::unique_ptr<CZVPathTree>> spare;
    unsigned clock = 0;
    void Reset(size_t tiles);
    void DropAll();
    const CZVPathTree* Get(const CZVTileGraph& graph, int tile);
  };

  int Index(int column, int row) const { return column + row * m_width; }
  void AddNodes();
  void UpdateEdges(int column, int row, float armyCost, float goodsCost);
  // Entering costs of a tile as the tables give them; false when a kind it needs is
  // not registered.
  bool EnteringCosts(int index, double* army, double* goods) const;
  bool CanHave(int transportId, int column, int row, bool allowExisting) const;
  int LayingCostAt(int transportId, int otherId, int column, int row, int* replacedCost) const;
  int LayingPathCost(int transportId, int otherId, const CZVTilePath& path, int* replacedCost) const;

  CZVTileGraph m_goodsGraph;
  CZVTileGraph m_armyGraph;
  TreeCache m_goodsTrees;
  TreeCache m_armyTrees;
  bool m_noTrees = true;
  std::vector<int> m_terrain;
  std::vector<int> m_transport;
  std::vector<int> m_building;
  std::vector<int> m_nation;
  int m_width = 0;
  int m_height = 0;
};
