#include "game/model/map/tile_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"
#include "tests/model/test_registries.h"

namespace {

constexpr int kPlain = 101, kHills = 102, kWater = 106, kForest = 109;
constexpr int kRoad = 201, kFixed = 202, kCanal = 203;

class TileMapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_registries::Load(); }

  // A map from rows of terrain ids; transport and nation -1.
  static void Build(CZVTileMap& map, const std::vector<std::vector<int>>& terrain) {
    CZVMapFile file;
    const int h = int(terrain.size()), w = int(terrain[0].size());
    file.SetSize(w, h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) file.TerrainGrid()[size_t(c + r * w)] = terrain[size_t(r)][size_t(c)];
    ASSERT_EQ(map.BuildFromMapFile(file), 0);
  }

  static CZVTilePath Path(std::initializer_list<std::pair<int, int>> tiles) {
    CZVTilePath p;
    for (auto [c, r] : tiles) p.Add(c, r);
    return p;
  }
};

}  // namespace

TEST_F(TileMapTest, ResizeFillsLayersAndNodes) {
  CZVTileMap map;
  ASSERT_EQ(map.Resize(4, 3), 0);
  EXPECT_EQ(map.GetWidth(), 4);
  EXPECT_EQ(map.GetHeight(), 3);
  for (const auto* layer :
       {&map.GetTerrainLayer(), &map.GetTransportLayer(), &map.GetBuildingLayer(), &map.GetNationLayer()}) {
    ASSERT_EQ(layer->size(), 12u);
    for (int v : *layer) EXPECT_EQ(v, -1);
  }
  EXPECT_EQ(map.GetArmyGraph().GetSlotCount(), 12);
  EXPECT_NE(map.GetGoodsGraph().GetNode(11), nullptr);

  EXPECT_EQ(map.Resize(241, 240), -1);
  EXPECT_EQ(map.GetWidth(), 0);
  EXPECT_TRUE(map.GetTerrainLayer().empty());
  EXPECT_EQ(map.Resize(-1, 5), -1);
  EXPECT_EQ(map.Resize(240, 240), 0);
  // No tiles: 0 x 0, not a billion empty rows.
  EXPECT_EQ(map.Resize(0, 1000000000), 0);
  EXPECT_EQ(map.GetHeight(), 0);
}

TEST_F(TileMapTest, BuildFromMapFileCopiesGridsAndPlacesColonyBuildings) {
  CZVMapFile file;
  file.SetSize(6, 2);
  for (int i = 0; i < 12; ++i) {
    file.TerrainGrid()[size_t(i)] = kPlain;
    file.NationGrid()[size_t(i)] = i < 6 ? 0 : -1;
  }
  file.TransportGrid()[11] = kFixed;
  file.TransportGrid()[10] = kRoad;
  // Flags and the building of the first rule that applies.
  const struct {
    int flags;
    int building;
  } rules[] = {{1 | 4, 302}, {1, 301}, {2 | 8, 303}, {2 | 16, 312}, {2, 311}, {32, -1}};
  CZVMapNation nation;
  nation.SetName("n");
  for (int k = 0; k < 6; ++k) {
    CZVMapColony colony;
    colony.SetColumn(k);
    colony.SetRow(0);
    colony.SetFlags(rules[k].flags);
    nation.colonies.push_back(colony);
  }
  file.Nations().push_back(nation);

  CZVTileMap map;
  ASSERT_EQ(map.BuildFromMapFile(file), 0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(map.GetBuildingAt(k, 0), rules[k].building) << "flags " << rules[k].flags;
  EXPECT_EQ(map.GetNationAt(5, 0), 0);
  EXPECT_EQ(map.GetNationAt(5, 1), -1);
  EXPECT_EQ(map.GetTransportAt(5, 1), kFixed);
  EXPECT_EQ(map.GetTransportAt(4, 1), kRoad);
  EXPECT_EQ(map.GetTerrainAt(0, 1), kPlain);
  EXPECT_EQ(map.GetTerrainAt(6, 0), -1);  // off the map
  EXPECT_EQ(map.GetLandTypeAt(0, 0)->id, kPlain);
  EXPECT_EQ(map.GetTransportTypeAt(4, 1)->id, kRoad);
  EXPECT_EQ(map.GetTransportTypeAt(0, 1), nullptr);
  EXPECT_EQ(map.GetBuildingTypeAt(0, 0)->id, 302);
  EXPECT_EQ(map.GetLandTypeAt(-1, 0), nullptr);

  // A hand-made record whose grids do not match its size builds nothing.
  file.TerrainGrid().pop_back();
  EXPECT_EQ(map.BuildFromMapFile(file), -1);
  EXPECT_EQ(map.GetWidth(), 0);
}

TEST_F(TileMapTest, EdgesCostWhatEnteringTheTileCosts) {
  CZVTileMap map;
  Build(map, {{kPlain, kPlain, kHills}});
  // Entering a plain tile costs 2.9 for armies: the graph holds 2.
  EXPECT_DOUBLE_EQ(map.GetInvasionCostAt(1, 0), 2.9);
  EXPECT_DOUBLE_EQ(map.GetTransportCostAt(1, 0), 1.5);
  const CZVTileGraph& army = map.GetArmyGraph();
  EXPECT_EQ(army.FindEdge(army.GetNode(0), 1)->cost, 2.0f);
  EXPECT_EQ(army.FindEdge(army.GetNode(1), 2)->cost, 5.0f);
  EXPECT_EQ(army.FindEdge(army.GetNode(2), 1)->cost, 2.0f);
  EXPECT_EQ(army.FindEdge(army.GetNode(0), 2), nullptr);  // no diagonal or distant edges
  const CZVTileGraph& goods = map.GetGoodsGraph();
  EXPECT_EQ(goods.FindEdge(goods.GetNode(0), 1)->cost, 1.0f);

  // A road replaces the land's costs on the edges into its tile.
  map.SetTransport(kRoad, 1, 0);
  EXPECT_DOUBLE_EQ(map.GetInvasionCostAt(1, 0), 1.0);
  EXPECT_EQ(army.FindEdge(army.GetNode(0), 1)->cost, 1.0f);
  EXPECT_EQ(army.FindEdge(army.GetNode(2), 1)->cost, 1.0f);
  EXPECT_EQ(goods.FindEdge(goods.GetNode(0), 1)->cost, 0.0f);
  EXPECT_EQ(army.FindEdge(army.GetNode(1), 0)->cost, 2.0f);  // out of it: unchanged

  const CZVPathTree* t = map.GetInvasionPathTree(0, 0);
  EXPECT_EQ(t->GetDistance(1), 1.0f);
  EXPECT_EQ(t->GetDistance(2), 6.0f);
  EXPECT_EQ(t->GetPredecessor(2), 1);
  EXPECT_EQ(map.GetInvasionPathTree(3, 0), nullptr);
}

TEST_F(TileMapTest, ImpassableAndUnregisteredTiles) {
  CZVTileMap map;
  Build(map, {{kPlain, kWater, kPlain}, {kPlain, 999, kPlain}});
  EXPECT_DOUBLE_EQ(map.GetInvasionCostAt(1, 1), -1.0);
  EXPECT_EQ(map.GetLandTypeAt(1, 1), nullptr);
  const CZVPathTree* t = map.GetInvasionPathTree(0, 0);
  EXPECT_EQ(t->GetDistance(1), -1.0f);  // water: army cost -1
  EXPECT_EQ(t->GetDistance(4), -1.0f);  // unregistered terrain
  EXPECT_EQ(t->GetDistance(2), -1.0f);  // cut off behind both
  EXPECT_EQ(t->GetPredecessor(2), -1);
  // Goods may cross the water.
  EXPECT_EQ(map.GetTransportPathTree(0, 0)->GetDistance(2), 3.0f + 1.0f);
  // An unregistered transport kind blocks too.
  map.SetTransport(250, 0, 1);
  EXPECT_EQ(map.GetInvasionPathTree(0, 0)->GetDistance(3), -1.0f);
}

TEST_F(TileMapTest, PermissionTable) {
  CZVTileMap map;
  Build(map, {{kPlain, kPlain, kPlain, kPlain, kHills, kWater, kForest}});
  map.SetTransport(kRoad, 1, 0);
  map.SetTransport(kCanal, 2, 0);
  map.SetTransport(kFixed, 3, 0);
  const struct {
    int column;
    bool road, roadAllowExisting, canal, canalAllowExisting;
  } cases[] = {
      {0, true, true, true, true},      // bare plain takes both
      {1, false, true, true, true},     // road: another road only when allowed
      {2, true, true, false, true},     // canal: a road may go over it
      {3, false, false, false, false},  // the fixed kind takes nothing
      {4, true, true, false, false},    // hills: no canal class
      {5, false, false, true, true},    // water: canal only
      {6, true, true, false, false},    // forest
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.CanHaveRoad(c.column, 0, false), c.road) << c.column;
    EXPECT_EQ(map.CanHaveRoad(c.column, 0, true), c.roadAllowExisting) << c.column;
    EXPECT_EQ(map.CanHaveCanal(c.column, 0, false), c.canal) << c.column;
    EXPECT_EQ(map.CanHaveCanal(c.column, 0, true), c.canalAllowExisting) << c.column;
  }
  EXPECT_FALSE(map.CanHaveRoad(7, 0, true));
  EXPECT_FALSE(map.HasTransport(3, 0));
  EXPECT_TRUE(map.HasTransport(1, 0));
  EXPECT_FALSE(map.HasTransport(0, 0));

  // Buildings: registered, class masks share a bit, tile free.
  EXPECT_TRUE(map.CanPlaceBuilding(401, 0, 0));
  EXPECT_FALSE(map.CanPlaceBuilding(401, 4, 0));  // hills: mask 2 vs 1
  EXPECT_TRUE(map.CanPlaceBuilding(311, 4, 0));   // tower: mask 3
  EXPECT_FALSE(map.CanPlaceBuilding(499, 0, 0));  // not registered
  map.SetBuilding(401, 0, 0);
  EXPECT_FALSE(map.CanPlaceBuilding(401, 0, 0));
  EXPECT_TRUE(map.HasBuilding(0, 0));
  map.SetBuilding(301, 1, 0);
  EXPECT_FALSE(map.HasBuilding(1, 0));   // colony buildings do not count
  EXPECT_FALSE(map.HasTransport(1, 0));  // and their road stays
}

TEST_F(TileMapTest, CostTable) {
  CZVTileMap map;
  Build(map, {{kPlain, kPlain, kPlain, kHills, kWater, kForest, kPlain}});
  map.SetTransport(kRoad, 1, 0);
  map.SetTransport(kCanal, 2, 0);
  map.SetTransport(kRoad, 5, 0);
  map.SetTransport(kFixed, 6, 0);

  const struct {
    int column;
    int road, roadReplaced, canal, canalReplaced, removal, removalLaying;
  } cases[] = {
      // column, road cost, its replaced cost (-5 untouched), canal cost, replaced, removal, laying
      {0, 7, -5, 30, -5, -1, -5},  {1, -1, -5, 30, 7, 1, 7},  // road laid: removal is 7 / 5
      {2, 7, 30, -1, -5, 6, 30},                              // road over canal replaces 30
      {3, 20, -5, -1, -5, -1, -5}, {4, -1, -5, 12, -5, -1, -5},
      {5, -1, -5, -1, -5, 2, 11},   // road on forest: column 11
      {6, -1, -5, -1, -5, -1, -5},  // fixed kind
  };
  for (const auto& c : cases) {
    int out = -5;
    EXPECT_EQ(map.GetRoadCostAt(c.column, 0, &out), c.road) << c.column;
    EXPECT_EQ(out, c.roadReplaced) << c.column;
    out = -5;
    EXPECT_EQ(map.GetCanalCostAt(c.column, 0, &out), c.canal) << c.column;
    EXPECT_EQ(out, c.canalReplaced) << c.column;
    out = -5;
    EXPECT_EQ(map.GetRemoveTransportCostAt(c.column, 0, &out), c.removal) << c.column;
    EXPECT_EQ(out, c.removalLaying) << c.column;
  }
}

TEST_F(TileMapTest, PathCosts) {
  CZVTileMap map;
  Build(map, {{kPlain, kPlain, kPlain, kHills, kWater}});
  map.SetTransport(kRoad, 1, 0);
  map.SetTransport(kCanal, 2, 0);

  int replaced = -5;
  // Tile 1 already has a road: allowed, adds nothing; tile 2's canal is replaced.
  EXPECT_EQ(map.GetRoadPathCost(Path({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), &replaced), 7 + 7 + 20);
  EXPECT_EQ(replaced, 30);
  // One forbidden tile (water takes no road) refuses the whole path, out value untouched.
  replaced = -5;
  EXPECT_EQ(map.GetRoadPathCost(Path({{0, 0}, {4, 0}}), &replaced), -1);
  EXPECT_EQ(replaced, -5);
  EXPECT_EQ(map.GetRoadPathCost(Path({{0, 0}, {9, 0}})), -1);  // off the map
  EXPECT_EQ(map.GetCanalPathCost(Path({{0, 0}, {1, 0}, {2, 0}, {4, 0}})), 30 + 30 + 12);
  EXPECT_EQ(map.GetCanalPathCost(Path({{3, 0}})), -1);

  int laying = -5;
  EXPECT_EQ(map.GetRemoveTransportPathCost(Path({{1, 0}, {2, 0}}), &laying), 1 + 6);
  EXPECT_EQ(laying, 37);
  EXPECT_EQ(map.GetRemoveTransportPathCost(Path({{1, 0}, {0, 0}})), -1);

  map.SetTransportPath(Path({{0, 0}, {3, 0}}), kRoad);
  EXPECT_EQ(map.GetTransportAt(0, 0), kRoad);
  EXPECT_EQ(map.GetTransportAt(3, 0), kRoad);
  map.SetTransportPath(Path({{0, 0}, {3, 0}}), -1);
  EXPECT_EQ(map.GetTransportAt(3, 0), -1);
  EXPECT_EQ(map.GetArmyGraph().FindEdge(map.GetArmyGraph().GetNode(2), 3)->cost, 5.0f);
}

TEST_F(TileMapTest, TransportChangeDropsEveryCachedTree) {
  CZVTileMap map;
  Build(map, {{kPlain, kPlain, kPlain}, {kPlain, kPlain, kPlain}});
  const CZVPathTree* a = map.GetInvasionPathTree(0, 0);
  EXPECT_EQ(a->GetDistance(2), 4.0f);
  EXPECT_EQ(map.GetInvasionPathTree(0, 0), a);  // cached
  map.GetTransportPathTree(2, 1);
  EXPECT_EQ(map.GetCachedTreeCount(), 2);

  map.SetTransport(kRoad, 1, 0);  // anywhere
  EXPECT_EQ(map.GetCachedTreeCount(), 0);
  EXPECT_EQ(map.GetInvasionPathTree(0, 0)->GetDistance(2), 3.0f);
}

TEST_F(TileMapTest, TreeCacheIsBounded) {
  CZVTileMap map;
  std::vector<std::vector<int>> rows(10, std::vector<int>(20, kPlain));
  Build(map, rows);
  const CZVPathTree* last = nullptr;
  for (int i = 0; i < 200; ++i) {
    last = map.GetInvasionPathTree(i % 20, i / 20);
    map.GetTransportPathTree(i % 20, i / 20);
    ASSERT_LE(map.GetCachedTreeCount(), 2 * CZVTileMap::kMaxCachedTrees);
  }
  EXPECT_EQ(map.GetCachedTreeCount(), 2 * CZVTileMap::kMaxCachedTrees);
  // The latest tree is still there and correct.
  EXPECT_EQ(map.GetInvasionPathTree(19, 9), last);
  EXPECT_EQ(last->GetDistance(0), 2.0f * 28);
  // A tree requested again stays while older ones go.
  const CZVPathTree* keep = map.GetInvasionPathTree(0, 9);
  for (int i = 0; i < CZVTileMap::kMaxCachedTrees - 1; ++i) {
    map.GetInvasionPathTree(i % 20, i / 20);
    map.GetInvasionPathTree(0, 9);
  }
  EXPECT_EQ(map.GetInvasionPathTree(0, 9), keep);
}

TEST_F(TileMapTest, SaveAndRestoreEveryLayer) {
  CZVTileMap map;
  Build(map, {{kPlain, kHills, kForest}, {kWater, kPlain, kPlain}});
  map.SetTransport(kRoad, 1, 0);
  map.SetTransport(kCanal, 0, 1);
  map.SetBuilding(401, 2, 1);
  CZVMapFile withNations;
  withNations.SetSize(3, 2);
  for (int i = 0; i < 6; ++i) {
    withNations.TerrainGrid()[size_t(i)] = map.GetTerrainLayer()[size_t(i)];
    withNations.TransportGrid()[size_t(i)] = map.GetTransportLayer()[size_t(i)];
    withNations.NationGrid()[size_t(i)] = i == 5 ? 3 : i % 2;
  }
  CZVTileMap source;
  ASSERT_EQ(source.BuildFromMapFile(withNations), 0);
  source.SetBuilding(401, 2, 1);

  auto node = source.SaveToNode();
  EXPECT_EQ(node->GetDataLength(), 28 + 16 * 6);
  EXPECT_EQ(node->GetChildCount(), 0u);

  CZVTileMap other;  // another game in progress
  Build(other, {{kPlain, kPlain, kPlain, kPlain}});
  other.GetInvasionPathTree(0, 0);
  ASSERT_EQ(other.LoadFromNode(node.get()), 0);
  EXPECT_EQ(other.GetWidth(), 3);
  EXPECT_EQ(other.GetHeight(), 2);
  EXPECT_EQ(other.GetTerrainLayer(), source.GetTerrainLayer());
  EXPECT_EQ(other.GetTransportLayer(), source.GetTransportLayer());
  EXPECT_EQ(other.GetBuildingLayer(), source.GetBuildingLayer());
  EXPECT_EQ(other.GetNationLayer(), source.GetNationLayer());
  EXPECT_EQ(other.GetNationAt(2, 1), 3);
  EXPECT_EQ(other.GetCachedTreeCount(), 0);
  // The edges were rebuilt from the layers.
  EXPECT_EQ(other.GetInvasionPathTree(0, 0)->GetDistance(2), 1.0f + 3.0f);
}

TEST_F(TileMapTest, RefusedSaveNodesLeaveTheMapAlone) {
  CZVTileMap map;
  Build(map, {{kPlain, kHills}});

  auto newer = map.SaveToNode();
  int cursor = 0;
  newer->WriteInt(&cursor, 10001);

  auto make = [](int width, int height, std::vector<size_t> lengths) {
    size_t total = 12;
    for (size_t n : lengths) total += 4 + 4 * n;
    auto node = std::make_unique<CZVChunkNode>(int(total));
    int c = 0;
    node->WriteInt(&c, 10000);
    node->WriteInt(&c, width);
    node->WriteInt(&c, height);
    for (size_t n : lengths) WriteIntVectorToNode(&c, node.get(), std::vector<int>(n, 101));
    return node;
  };
  auto shortLayer = make(2, 2, {4, 4, 3, 4});
  auto tooBig = make(241, 241, {0, 0, 0, 0});
  auto wraps = make(65536, 65536, {0, 0, 0, 0});
  auto negative = make(-2, -3, {6, 6, 6, 6});
  auto missingLayer = make(1, 1, {1, 1, 1});

  for (const CZVChunkNode* n :
       {newer.get(), shortLayer.get(), tooBig.get(), wraps.get(), negative.get(), missingLayer.get()}) {
    EXPECT_EQ(map.LoadFromNode(n), -1);
    EXPECT_EQ(map.GetWidth(), 2);
    EXPECT_EQ(map.GetTerrainAt(1, 0), kHills);
  }
  auto emptyTall = make(0, 1000000000, {0, 0, 0, 0});
  EXPECT_EQ(map.LoadFromNode(emptyTall.get()), 0);
  EXPECT_EQ(map.GetHeight(), 0);
  auto fine = make(2, 2, {4, 4, 4, 4});
  EXPECT_EQ(map.LoadFromNode(fine.get()), 0);
  EXPECT_EQ(map.GetHeight(), 2);
}
