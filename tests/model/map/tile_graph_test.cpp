#include "game/model/map/tile_graph.h"

#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>
#include <vector>

namespace {

// A grid whose edges lead to the four neighbours and cost what entering the neighbour
// costs (negative: impassable), as the tile map builds them.
struct Grid {
  int width, height;
  std::vector<int> cost;
};

void BuildGraph(CZVTileGraph& g, const Grid& grid) {
  const int n = grid.width * grid.height;
  for (int i = 0; i < n; ++i) ASSERT_NE(g.AddNode(i), nullptr);
  for (int r = 0; r < grid.height; ++r) {
    for (int c = 0; c < grid.width; ++c) {
      const int id = c + r * grid.width;
      const int dc[4] = {-1, 0, 1, 0}, dr[4] = {0, -1, 0, 1};
      for (int k = 0; k < 4; ++k) {
        const int nc = c + dc[k], nr = r + dr[k];
        if (nc < 0 || nr < 0 || nc >= grid.width || nr >= grid.height) continue;
        const int to = nc + nr * grid.width;
        g.SetEdge(g.GetNode(id), g.GetNode(to), float(grid.cost[size_t(to)]), 1);
      }
    }
  }
}

std::vector<long> Dijkstra(const CZVTileGraph& g, int source) {
  const int n = g.GetSlotCount();
  std::vector<long> dist(size_t(n), -1);
  using Item = std::pair<long, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
  dist[size_t(source)] = 0;
  pq.push({0, source});
  while (!pq.empty()) {
    auto [d, u] = pq.top();
    pq.pop();
    if (d != dist[size_t(u)]) continue;
    for (const CZVGraphEdge& e : g.GetNode(u)->GetEdges()) {
      if (e.cost < 0 || e.usedCount >= e.capacity) continue;
      const long nd = d + long(e.cost);
      if (dist[size_t(e.targetId)] < 0 || nd < dist[size_t(e.targetId)]) {
        dist[size_t(e.targetId)] = nd;
        pq.push({nd, e.targetId});
      }
    }
  }
  return dist;
}

}  // namespace

TEST(TileGraph, TreesEqualDijkstraOnRandomGrids) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 1000; ++round) {
    Grid grid;
    grid.width = 1 + int(rng() % 14);
    grid.height = 1 + int(rng() % 14);
    grid.cost.resize(size_t(grid.width * grid.height));
    for (int& c : grid.cost) c = (rng() % 100) < 15 ? -1 : int(rng() % 10);
    CZVTileGraph g;
    BuildGraph(g, grid);
    const int source = int(rng() % grid.cost.size());

    auto tree = g.BuildPathTree(source);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetSlotCount(), int(grid.cost.size()));
    const std::vector<long> ref = Dijkstra(g, source);
    for (int v = 0; v < int(grid.cost.size()); ++v) {
      const float d = tree->GetDistance(v);
      if (ref[size_t(v)] < 0) {
        ASSERT_EQ(d, -1.0f) << "round " << round << " node " << v;
        ASSERT_EQ(tree->GetPredecessor(v), -1);
        continue;
      }
      ASSERT_EQ(d, float(ref[size_t(v)])) << "round " << round << " node " << v;
      if (v == source) {
        ASSERT_EQ(tree->GetPredecessor(v), -1);
        continue;
      }
      // The predecessor is a neighbour with an open edge and the distances agree.
      const int p = tree->GetPredecessor(v);
      const CZVGraphEdge* e = g.FindEdge(g.GetNode(p), v);
      ASSERT_NE(e, nullptr);
      ASSERT_TRUE(e->IsOpen());
      ASSERT_EQ(tree->GetDistance(p) + e->cost, d);
      // The chain leads back to the source without a cycle.
      int steps = 0, w = v;
      while (w != source && steps <= int(grid.cost.size())) {
        w = tree->GetPredecessor(w);
        ASSERT_GE(w, 0);
        ++steps;
      }
      ASSERT_EQ(w, source);
    }
  }
}

TEST(TileGraph, TieKeepsTheFirstPredecessor) {
  // A diamond from 5 to 4 over 2 and 7, both routes of cost 2: 5's edges are taken in
  // ascending target id, so 2 is expanded first and stays 4's predecessor.
  CZVTileGraph g;
  for (int id : {2, 4, 5, 7}) g.AddNode(id);
  auto n = [&](int id) { return g.GetNode(id); };
  g.SetEdge(n(5), n(7), 1, 1);
  g.SetEdge(n(5), n(2), 1, 1);
  g.SetEdge(n(7), n(4), 1, 1);
  g.SetEdge(n(2), n(4), 1, 1);
  auto tree = g.BuildPathTree(5);
  EXPECT_EQ(tree->GetDistance(4), 2.0f);
  EXPECT_EQ(tree->GetPredecessor(4), 2);

  // Equal length found later never replaces: 0->1 (5), 0->2 (1), 1->3 (0), 2->3 (4).
  CZVTileGraph h;
  for (int id = 0; id < 4; ++id) h.AddNode(id);
  auto m = [&](int id) { return h.GetNode(id); };
  h.SetEdge(m(0), m(1), 5, 1);
  h.SetEdge(m(0), m(2), 1, 1);
  h.SetEdge(m(1), m(3), 0, 1);
  h.SetEdge(m(2), m(3), 4, 1);
  auto t2 = h.BuildPathTree(0);
  EXPECT_EQ(t2->GetDistance(3), 5.0f);
  EXPECT_EQ(t2->GetPredecessor(3), 1);
}

TEST(TileGraph, NodeImprovedAfterExpansionIsExpandedAgain) {
  CZVTileGraph g;
  for (int id = 0; id < 4; ++id) g.AddNode(id);
  auto n = [&](int id) { return g.GetNode(id); };
  g.SetEdge(n(0), n(1), 10, 1);
  g.SetEdge(n(0), n(2), 1, 1);
  g.SetEdge(n(2), n(1), 1, 1);
  g.SetEdge(n(1), n(3), 1, 1);
  auto tree = g.BuildPathTree(0);
  EXPECT_EQ(tree->GetDistance(1), 2.0f);
  EXPECT_EQ(tree->GetPredecessor(1), 2);
  EXPECT_EQ(tree->GetDistance(3), 3.0f);
  EXPECT_EQ(tree->GetPredecessor(3), 1);
}

TEST(TileGraph, EdgeOpenness) {
  CZVTileGraph g;
  for (int id = 0; id < 4; ++id) g.AddNode(id);
  auto n = [&](int id) { return g.GetNode(id); };
  g.SetEdge(n(0), n(1), 0, 1);   // zero cost: followed
  g.SetEdge(n(0), n(2), -1, 1);  // negative: never
  g.SetEdge(n(0), n(3), 1, 0);   // no capacity: never
  auto tree = g.BuildPathTree(0);
  EXPECT_EQ(tree->GetDistance(1), 0.0f);
  EXPECT_EQ(tree->GetPredecessor(1), 0);
  EXPECT_EQ(tree->GetDistance(2), -1.0f);
  EXPECT_EQ(tree->GetDistance(3), -1.0f);
  EXPECT_EQ(tree->GetPredecessor(3), -1);
}

TEST(TileGraph, SourceWithoutEdges) {
  CZVTileGraph g;
  for (int id = 0; id < 3; ++id) g.AddNode(id);
  g.SetEdge(g.GetNode(1), g.GetNode(2), 1, 1);
  auto tree = g.BuildPathTree(0);
  EXPECT_EQ(tree->GetSource(), 0);
  EXPECT_EQ(tree->GetDistance(0), 0.0f);
  EXPECT_EQ(tree->GetPredecessor(0), -1);
  for (int id : {1, 2}) {
    EXPECT_EQ(tree->GetDistance(id), -1.0f);
    EXPECT_EQ(tree->GetPredecessor(id), -1);
  }
  // Ids outside the graph read as unreached.
  EXPECT_EQ(tree->GetDistance(3), -1.0f);
  EXPECT_EQ(tree->GetPredecessor(-1), -1);
  EXPECT_EQ(g.BuildPathTree(7), nullptr);
}

TEST(TileGraph, TreeIsSizedToTheGraph) {
  CZVTileGraph g;
  g.AddNode(0);
  g.AddNode(99);
  EXPECT_EQ(g.GetSlotCount(), 100);
  EXPECT_EQ(g.BuildPathTree(0)->GetSlotCount(), 100);
}

TEST(TileGraph, EdgeAndNodeBookkeeping) {
  CZVTileGraph g;
  CZVGraphNode* a = g.AddNode(3);
  CZVGraphNode* b = g.AddNode(4);
  CZVGraphNode* c = g.AddNode(5);
  EXPECT_EQ(g.AddNode(3), nullptr);
  EXPECT_EQ(g.AddNode(-1), nullptr);
  EXPECT_EQ(g.AddNode(CZVTileGraph::kMaxNodes), nullptr);
  ASSERT_NE(g.AddNode(CZVTileGraph::kMaxNodes - 1), nullptr);

  EXPECT_EQ(g.SetEdge(a, b, 2.0f, 1), 0);
  EXPECT_EQ(g.SetEdge(a, b, 9.0f, 1), 1);
  EXPECT_EQ(g.FindEdge(a, 4)->cost, 2.0f);
  EXPECT_EQ(g.FindEdge(a, 4)->sourceId, 3);
  EXPECT_EQ(g.FindEdge(a, 4)->usedCount, 0);
  EXPECT_EQ(g.FindEdge(a, 5), nullptr);
  EXPECT_EQ(g.RemoveEdge(a, c), -1);

  g.SetEdge(a, c, 1.0f, 1);
  g.SetEdge(b, a, 1.0f, 1);
  g.SetEdge(c, a, 1.0f, 1);
  g.SetEdge(b, c, 1.0f, 1);
  ASSERT_EQ(a->GetEdges().size(), 2u);
  EXPECT_EQ(a->GetEdges()[0].targetId, 4);
  EXPECT_EQ(a->GetEdges()[1].targetId, 5);

  EXPECT_EQ(g.DetachNode(a), 0);
  EXPECT_TRUE(a->GetEdges().empty());
  EXPECT_EQ(g.FindEdge(b, 3), nullptr);
  EXPECT_EQ(g.FindEdge(c, 3), nullptr);
  EXPECT_NE(g.FindEdge(b, 5), nullptr);

  g.Clear();
  EXPECT_EQ(g.GetNode(3), nullptr);
  EXPECT_EQ(g.GetSlotCount(), 0);
  EXPECT_NE(g.AddNode(3), nullptr);
}

TEST(UniqID, UseAndRelease) {
  CUniqID ids;
  EXPECT_EQ(ids.Release(7), -1);
  EXPECT_EQ(ids.Use(7), 0);
  EXPECT_EQ(ids.Use(7), -1);
  EXPECT_TRUE(ids.IsInUse(7));
  EXPECT_EQ(ids.Release(7), 0);
  EXPECT_FALSE(ids.IsInUse(7));
  EXPECT_EQ(ids.Use(CUniqID::kMaxIds), -1);
  EXPECT_EQ(ids.Release(-2), -1);
}
