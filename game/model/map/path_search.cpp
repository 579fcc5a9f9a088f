#include "game/model/map/path_search.h"

#include <algorithm>

#include "game/model/map/tile_graph.h"

CZVPathSearch::CZVPathSearch(const CZVTileGraph& graph, int source, int* predecessors, float* distances, uint8_t* state)
    : m_graph(graph), m_pred(predecessors), m_dist(distances), m_state(state), m_ring(256) {
  m_pred[source] = -1;
  m_dist[source] = 0.0f;
  m_state[source] = kSeen;
  m_ring[0] = source;
  m_count = 1;
}

void CZVPathSearch::Grow() {
  std::vector<int> bigger(m_ring.size() * 2);
  for (size_t i = 0; i < m_count; ++i) bigger[i] = m_ring[(m_head + i) & (m_ring.size() - 1)];
  m_ring.swap(bigger);
  m_head = 0;
}

// A node's distance is final once no waiting entry is nearer the source: every later
// offer is a waiting node's distance plus a cost that is not negative, and only a
// strictly lower offer replaces what the node holds.
void CZVPathSearch::Settle(int id) {
  while (m_count > 0) {
    if (m_state[id] != kNotSeen && m_dist[id] <= m_waveLow) return;
    RunWave();
  }
}

void CZVPathSearch::Finish() {
  while (m_count > 0) RunWave();
}

void CZVPathSearch::RunWave() {
  // The graph has not changed since the search began (a started tree goes before its
  // graph changes), so its search edges are as they were.
  const CZVTileGraph::SearchEdges& se = m_graph.GetSearchEdges();
  const int* const first = se.first.data();
  const CZVTileGraph::SearchEdge* const edges = se.edges.data();
  // Locals: the stores into the tree's arrays could otherwise alias the members.
  int* const pred = m_pred;
  float* const dist = m_dist;
  uint8_t* const state = m_state;
  int* ring = m_ring.data();
  size_t mask = m_ring.size() - 1;
  size_t head = m_head;
  size_t count = m_count;
  auto push = [&](int id) {
    if (count == mask + 1) {
      m_head = head;
      m_count = count;
      Grow();
      ring = m_ring.data();
      mask = m_ring.size() - 1;
      head = 0;
    }
    ring[(head + count) & mask] = id;
    ++count;
  };
  for (size_t n = count; n > 0; --n) {
    const int u = ring[head];
    head = (head + 1) & mask;
    --count;
    state[u] = kExpanded;
    const float du = dist[u];
    for (int k = first[u], end = first[u + 1]; k < end; ++k) {
      // Closed edges carry the cost -1; a cost of exactly 0 is followed.
      if (edges[k].cost < 0.0f) continue;
      const float d = du + edges[k].cost;
      const int v = edges[k].target;
      if (state[v] == kNotSeen) {
        push(v);
        state[v] = kSeen;
        pred[v] = u;
        dist[v] = d;
      } else if (dist[v] > d) {
        // Improved: queued again even when it is still waiting or was expanded.
        push(v);
        pred[v] = u;
        dist[v] = d;
      }
    }
  }
  m_head = head;
  m_count = count;
  // Distances as they stand now: an entry's node may have improved since it was queued.
  float low = 0.0f;
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const float d = dist[ring[(head + i) & mask]];
    if (!any || d < low) low = d;
    any = true;
  }
  m_waveLow = low;
}
