// The trees the tile map hands out are started, not built: each look-up searches as far
// as it needs, their storage passes from dropped trees to new ones, and the search reads
// a copy of the edges that the graph updates in place. Every one of those could drift
// from what one whole search gives, so the trees are held, over many random builds,
// against a plain search of the same algorithm on a map rebuilt from the layers alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/map/tile_map.h"
#include "tests/model/test_registries.h"

namespace {

struct Tree {
  std::vector<int> pred;
  std::vector<float> dist;
};

// The first-in-first-out label-correcting search, written out plainly over the nodes'
// own edges.
Tree ReferenceTree(const CZVTileGraph& g, int source) {
  const size_t n = size_t(g.GetSlotCount());
  Tree t{std::vector<int>(n, -1), std::vector<float>(n, -1.0f)};
  std::vector<uint8_t> state(n, 0);
  std::vector<int> queue{source};
  t.dist[size_t(source)] = 0.0f;
  state[size_t(source)] = 1;
  for (size_t head = 0; head < queue.size(); ++head) {
    const int u = queue[head];
    state[size_t(u)] = 2;
    for (const CZVGraphEdge& e : g.GetNode(u)->GetEdges()) {
      if (!e.IsOpen()) continue;
      const float d = t.dist[size_t(u)] + e.cost;
      const size_t v = size_t(e.targetId);
      if (state[v] == 0 || t.dist[v] > d) {
        queue.push_back(e.targetId);
        if (state[v] == 0) state[v] = 1;
        t.pred[v] = u;
        t.dist[v] = d;
      }
    }
  }
  return t;
}

constexpr int kW = 31, kH = 23;

}  // namespace

TEST(CachedPathTrees, MatchWholeSearchesOverRandomBuilds) {
  test_registries::Load();
  std::mt19937 rng(4401);
  auto below = [&](int n) { return int(rng() % uint32_t(n)); };
  // Hills, plain, forest and water (impassable for armies) under a few roads and canals.
  const int terrains[] = {101, 101, 101, 102, 109, 106};
  const int transports[] = {-1, -1, 201, 202, 203};
  CZVMapFile file;
  file.SetSize(kW, kH);
  for (int i = 0; i < kW * kH; ++i) {
    file.TerrainGrid()[size_t(i)] = terrains[below(6)];
    file.TransportGrid()[size_t(i)] = transports[below(5)];
  }
  CZVTileMap map;
  ASSERT_EQ(map.BuildFromMapFile(file), 0);
  for (int i = 0; i < kW * kH / 4; ++i) map.SetTransport(transports[below(5)], below(kW), below(kH));

  CZVTileMap fresh;
  int compared = 0;
  for (int build = 0; build < 400; ++build) {
    // One build: a single tile, or a line of them.
    const int kind = transports[below(5)];
    if (below(4) == 0) {
      CZVTilePath path;
      const int c = below(kW), r = below(kH), len = 1 + below(6);
      for (int k = 0; k < len && c + k < kW; ++k) path.Add(c + k, r);
      map.SetTransportPath(path, kind);
    } else {
      map.SetTransport(kind, below(kW), below(kH));
    }
    std::unique_ptr<CZVChunkNode> saved = map.SaveToNode();
    ASSERT_EQ(fresh.LoadFromNode(saved.get()), 0);

    // Several trees of both graphs, asked in turns, some only near their source, some
    // for every tile, and some again after other trees came in between.
    struct Asked {
      const CZVPathTree* tree;
      Tree want;
    };
    std::vector<Asked> asked;
    for (int t = 0; t < 4; ++t) {
      const int c = below(kW), r = below(kH), tile = c + r * kW;
      const bool army = below(2) == 0;
      const CZVPathTree* tree = army ? map.GetInvasionPathTree(c, r) : map.GetTransportPathTree(c, r);
      ASSERT_NE(tree, nullptr);
      ASSERT_EQ(tree->GetSource(), tile);
      asked.push_back({tree, ReferenceTree(army ? fresh.GetArmyGraph() : fresh.GetGoodsGraph(), tile)});
    }
    for (int round = 0; round < 3; ++round) {
      for (const Asked& a : asked) {
        std::vector<int> ids(kW * kH);
        std::iota(ids.begin(), ids.end(), 0);
        std::shuffle(ids.begin(), ids.end(), rng);
        // Mostly a handful of tiles near the source first; now and then all of them.
        const int source = a.tree->GetSource();
        std::stable_sort(ids.begin(), ids.end(), [&](int x, int y) {
          auto far = [&](int id) { return std::abs(id % kW - source % kW) + std::abs(id / kW - source / kW); };
          return far(x) < far(y);
        });
        const size_t count = below(5) == 0 ? ids.size() : size_t(1 + below(12));
        for (size_t k = 0; k < count; ++k) {
          const int id = ids[k];
          ASSERT_EQ(a.tree->GetPredecessor(id), a.want.pred[size_t(id)])
              << "build " << build << " source " << source << " tile " << id;
          ASSERT_EQ(a.tree->GetDistance(id), a.want.dist[size_t(id)])
              << "build " << build << " source " << source << " tile " << id;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);
}
