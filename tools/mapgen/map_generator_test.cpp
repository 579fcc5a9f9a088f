// Generated maps read back, are reproducible from their seed, and are playable: every
// nation has a capital, there is a tower and a castle, the castle seals the end of the
// route, and every colony stands on ground a road can reach from every other colony.
#include "tools/mapgen/map_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <set>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/colonies/colony.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/files/map_file.h"
#include "game/model/map/tile_map.h"
#include "game/model/tables/data_check.h"
#include "game/model/tables/type_ids.h"

namespace {

class MapGeneratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> problems;
    CheckDataSet(ZV_DATA_DIR, problems);
  }
};

std::vector<uint8_t> Bytes(const MapGenOptions& o) {
  CZVMapFile map;
  std::string error;
  EXPECT_EQ(GenerateMap(o, &map, &error), 0) << error;
  std::vector<uint8_t> out;
  EXPECT_EQ(map.Serialize(&out), 0);
  return out;
}

}  // namespace

TEST_F(MapGeneratorTest, SameSeedSameMapOtherSeedOtherMap) {
  MapGenOptions o;
  o.seed = 7;
  const std::vector<uint8_t> a = Bytes(o), b = Bytes(o);
  EXPECT_EQ(a, b);
  o.seed = 8;
  EXPECT_NE(Bytes(o), a);
}

TEST_F(MapGeneratorTest, RefusesWhatCannotBePlayed) {
  CZVMapFile map;
  std::string error;
  MapGenOptions o;
  o.width = 300;
  o.height = 300;
  EXPECT_EQ(GenerateMap(o, &map, &error), -1);
  o = MapGenOptions();
  o.nations = 7;
  EXPECT_EQ(GenerateMap(o, &map, &error), -1);

  // The smallest maps either hold every colony a game needs or are refused.
  int made = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    o = MapGenOptions();
    o.seed = seed;
    o.width = 8;
    o.height = 8;
    o.nations = 1;
    if (GenerateMap(o, &map, &error) != 0) continue;
    ++made;
    int castles = 0, capitals = 0;
    for (const CZVMapColony& c : map.GetNations()[0].colonies) {
      castles += (c.GetFlags() & kColonyFlagCastle) ? 1 : 0;
      capitals += (c.GetFlags() & kColonyFlagCapital) ? 1 : 0;
    }
    EXPECT_EQ(castles, 1) << seed;
    EXPECT_EQ(capitals, 1) << seed;
  }
  EXPECT_LT(made, 30);  // some of them cannot hold everything
}

TEST_F(MapGeneratorTest, GeneratedMapsArePlayable) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    MapGenOptions o;
    o.seed = seed;
    o.nations = 1 + int(seed % 3);
    o.width = 30 + int(seed % 5) * 10;
    o.height = 24 + int(seed % 4) * 6;
    const std::vector<uint8_t> bytes = Bytes(o);
    CZVMapFile map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << seed;

    CZVColonyList colonies;
    colonies.NewGame(nullptr, map);
    CZVTileMap tiles;
    ASSERT_EQ(tiles.BuildFromMapFile(map), 0);

    int towers = 0, castles = 0, castleId = -1;
    std::set<int> levels;
    std::set<std::pair<int, int>> places;
    std::vector<const CZVColony*> all;
    for (int n = 0; n < colonies.GetNationCount(); ++n) {
      int capitals = 0;
      for (const auto& c : colonies.GetNationAt(n)->GetColonies()) {
        all.push_back(c.get());
        if (c->flags & kColonyFlagCapital) ++capitals;
        if ((c->flags & kColonyFlagEvilSide) && !(c->flags & kColonyFlagCastle)) ++towers;
        if (c->flags & kColonyFlagCastle) {
          ++castles;
          castleId = c->id;
        }
        EXPECT_TRUE(levels.insert(c->levelValue).second) << "seed " << seed << ": levels are distinct";
        EXPECT_TRUE(places.insert({c->column, c->row}).second) << "seed " << seed;
        EXPECT_EQ(tiles.GetNationAt(c->column, c->row), n) << "seed " << seed;
        EXPECT_TRUE(tiles.CanHaveRoad(c->column, c->row, true)) << "seed " << seed;
        EXPECT_NE(tiles.GetBuildingAt(c->column, c->row), -1) << "seed " << seed;
      }
      EXPECT_EQ(capitals, 1) << "seed " << seed << " nation " << n;
    }
    EXPECT_GE(towers, 1) << seed;
    EXPECT_EQ(castles, 1) << seed;
    EXPECT_EQ(colonies.FindSealColony(), castleId) << seed;

    // Every colony reaches every other over ground that takes a road.
    const int w = tiles.GetWidth(), h = tiles.GetHeight();
    std::vector<char> seen(size_t(w * h), 0);
    std::queue<int> q;
    q.push(all[0]->column + all[0]->row * w);
    seen[size_t(q.front())] = 1;
    while (!q.empty()) {
      const int t = q.front();
      q.pop();
      const int c = t % w, r = t / w;
      const int nc[4] = {c - 1, c, c + 1, c}, nr[4] = {r, r - 1, r, r + 1};
      for (int k = 0; k < 4; ++k) {
        if (nc[k] < 0 || nr[k] < 0 || nc[k] >= w || nr[k] >= h) continue;
        const int v = nc[k] + nr[k] * w;
        if (seen[size_t(v)] || !tiles.CanHaveRoad(nc[k], nr[k], true)) continue;
        seen[size_t(v)] = 1;
        q.push(v);
      }
    }
    for (const CZVColony* c : all)
      EXPECT_TRUE(seen[size_t(c->column + c->row * w)]) << "seed " << seed << " " << c->name;
    // And the armies can walk the route.
    const CZVPathTree* tree = tiles.GetInvasionPathTree(all[0]->column, all[0]->row);
    for (const CZVColony* c : all) EXPECT_TRUE(tree->IsReached(c->column + c->row * w)) << seed;
  }
}

// With forts the route runs capital, towns, fort, tower in every nation but the last,
// which ends tower, fort, castle: the hero always leaves a fort for an evil colony.
TEST_F(MapGeneratorTest, AFortStandsBeforeEveryFight) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    MapGenOptions o;
    o.seed = seed;
    o.nations = 1 + int(seed % 3);
    o.width = 24 * o.nations;
    o.forts = true;
    o.fortPopulation = {3, 5};
    o.castlePopulation = 6;
    CZVMapFile map;
    std::string error;
    ASSERT_EQ(GenerateMap(o, &map, &error), 0) << error;
    std::vector<CZVMapColony> route;
    for (const CZVMapNation& n : map.GetNations())
      for (const CZVMapColony& c : n.colonies) route.push_back(c);
    std::stable_sort(route.begin(), route.end(), [](const CZVMapColony& a, const CZVMapColony& b) {
      return a.GetLevelValue() < b.GetLevelValue();
    });
    ASSERT_GE(route.size(), 4u);
    for (size_t k = 1; k < route.size(); ++k) {
      const int flags = route[k].GetFlags();
      if (!(flags & kColonyFlagEvilSide)) continue;
      // The castle follows the last fort; a tower follows its nation's fort, except in
      // the last nation, where the fort stands between the tower and the castle.
      const bool lastTower = k + 2 < route.size() && (route[k + 1].GetFlags() & kColonyFlagFort) &&
                             (route[k + 2].GetFlags() & kColonyFlagCastle);
      if (!lastTower) {
        EXPECT_TRUE(route[k - 1].GetFlags() & kColonyFlagFort) << "seed " << seed << " stop " << k;
      }
      if (flags & kColonyFlagCastle) {
        EXPECT_EQ(route[k].GetPopulation(), 6) << seed;
      }
    }
    for (const CZVMapColony& c : route) {
      if ((c.GetFlags() & kColonyFlagFort) && (c.GetFlags() & kColonyFlagHeroSide)) {
        EXPECT_TRUE(c.GetPopulation() >= 3 && c.GetPopulation() <= 5) << seed;
      }
    }
  }
}

// The invasion window draws a nation as five stops: towns give way so that no nation has
// more colonies than that when it can keep to five (the camp counts in the first).
TEST_F(MapGeneratorTest, ANationKeepsToTheFiveStopsTheWindowShows) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    MapGenOptions o;
    o.seed = seed;
    o.nations = 1 + int(seed % 4);
    o.width = 40 * o.nations;
    o.height = 32;
    o.towns = {2, 3};
    o.forts = true;
    o.towers = 1;
    CZVMapFile map;
    std::string error;
    ASSERT_EQ(GenerateMap(o, &map, &error), 0) << error;
    for (size_t n = 0; n < map.GetNations().size(); ++n) {
      const size_t colonies = map.GetNations()[n].colonies.size();
      EXPECT_EQ(colonies, 5u) << "seed " << seed << " nation " << n;
    }
  }
}

// The hero sets out from a camp beside the first capital: the camp is the route's first
// stop and the view's first centre (colony 0), the capital stands on its east side, and
// with a first screen asked for, the camp keeps half of it from every edge, so that the
// screen is map to its borders.
TEST_F(MapGeneratorTest, TheHeroStartsBesideTheCapitalWithLandToTheScreensEdges) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    MapGenOptions o;
    o.seed = seed;
    o.nations = 1 + int(seed % 3);
    o.width = 40 + 12 * o.nations;
    o.height = 26 + int(seed % 3) * 6;
    o.startViewColumns = 32;
    o.startViewRows = 24;
    o.coasts = int(seed % 16);
    CZVMapFile map;
    std::string error;
    MapGenReport report;
    ASSERT_EQ(GenerateMap(o, &map, &error, &report), 0) << "seed " << seed << ": " << error;
    CZVColonyList colonies;
    colonies.NewGame(nullptr, map);
    const CZVColony* camp = colonies.FindById(0);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->column, report.routeColumns[0]) << seed;
    EXPECT_EQ(camp->row, report.routeRows[0]) << seed;
    EXPECT_FALSE(camp->flags & (kColonyFlagHeroSide | kColonyFlagEvilSide | kColonyFlagCapital)) << seed;
    const CZVColony* capital = colonies.FindAt(camp->column + 1, camp->row);
    ASSERT_NE(capital, nullptr) << seed;
    EXPECT_TRUE(capital->flags & kColonyFlagCapital) << seed;
    EXPECT_EQ(capital->levelValue, camp->levelValue + 100) << "seed " << seed << ": the capital is the second stop";
    EXPECT_GE(camp->column - 16, 0) << seed;
    EXPECT_LE(camp->column + 16, o.width) << seed;
    EXPECT_GE(camp->row - 12, 0) << seed;
    EXPECT_LE(camp->row + 12, o.height) << seed;
  }
  // A map smaller than its first screen is refused.
  MapGenOptions o;
  o.width = 30;
  o.height = 30;
  o.nations = 1;
  o.startViewColumns = 32;
  o.startViewRows = 24;
  CZVMapFile map;
  std::string error;
  EXPECT_EQ(GenerateMap(o, &map, &error), -1);
}

// The land reads as land: the sea lies along the coasts asked for and not along the
// others, rivers run into water, and the kinds lie in patches, not as a speckle of lone
// tiles.
TEST_F(MapGeneratorTest, TheLandHasCoastsRiversAndPatches) {
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    MapGenOptions o;
    o.seed = seed;
    o.nations = 2;
    o.width = 64;
    o.height = 40;
    o.coasts = seed % 2 ? kEdgeSouth : kEdgeNorth | kEdgeWest;
    o.rivers = 3;
    CZVMapFile map;
    std::string error;
    MapGenReport report;
    ASSERT_EQ(GenerateMap(o, &map, &error, &report), 0) << error;
    const std::vector<int32_t>& t = map.GetTerrainGrid();
    const int w = o.width, h = o.height;
    auto at = [&](int c, int r) { return t[size_t(c + r * w)]; };
    auto waterShare = [&](int edge) {
      int water = 0, count = 0;
      for (int k = 0; k < (edge == kEdgeNorth || edge == kEdgeSouth ? w : h); ++k) {
        const int c = edge == kEdgeWest ? 0 : edge == kEdgeEast ? w - 1 : k;
        const int r = edge == kEdgeNorth ? 0 : edge == kEdgeSouth ? h - 1 : k;
        water += at(c, r) == kWaterTerrainId ? 1 : 0;
        ++count;
      }
      return double(water) / count;
    };
    for (int edge : {int(kEdgeNorth), int(kEdgeEast), int(kEdgeSouth), int(kEdgeWest)}) {
      if (o.coasts & edge) {
        EXPECT_GT(waterShare(edge), 0.6) << "seed " << seed << " coast " << edge;
      } else {
        EXPECT_LT(waterShare(edge), 0.35) << "seed " << seed << " inland edge " << edge;
      }
    }
    EXPECT_GT(report.riverTiles, 0) << seed;

    // Lone tiles: no neighbour of the same kind on any side. Veins are small by design.
    int lone = 0, kinds = 0;
    std::set<int> seen;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        const int k = at(c, r);
        if (seen.insert(k).second) ++kinds;
        if (k >= 108 && k != 111) continue;
        bool same = false;
        const int nc[4] = {c - 1, c + 1, c, c}, nr[4] = {r, r, r - 1, r + 1};
        for (int i = 0; i < 4; ++i)
          if (nc[i] >= 0 && nr[i] >= 0 && nc[i] < w && nr[i] < h && at(nc[i], nr[i]) == k) same = true;
        if (!same) ++lone;
      }
    }
    EXPECT_LT(lone, w * h / 50) << "seed " << seed << ": " << lone << " lone tiles";
    EXPECT_GE(kinds, 5) << seed;
  }
}
