// The first-in-first-out label-correcting search that fills a CZVPathTree. It runs in
// waves (the queue's entries at one moment) and can stop between two waves: a node whose
// distance no entry still waiting can beat holds its final predecessor and distance, so
// a tree can answer for the nodes near its source before the search has covered the map.
// Stopping and going on later changes nothing the search does: every node ends with the
// values one uninterrupted run gives it, ties included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CZVTileGraph;

class CZVPathSearch {
 public:
  // Node states in the array the search fills beside predecessors and distances.
  static constexpr uint8_t kNotSeen = 0;
  static constexpr uint8_t kSeen = 1;
  static constexpr uint8_t kExpanded = 2;

  // A search from the source over the graph, which must not change while the search
  // has work left. The arrays (one entry per node slot of the graph) belong to the tree
  // being filled; only the entries of seen nodes are written, and `state` must start
  // all kNotSeen.
  CZVPathSearch(const CZVTileGraph& graph, int source, int* predecessors, float* distances, uint8_t* state);

  // Runs waves until the node's predecessor and distance are final, or to the end when
  // the node is not reached yet.
  void Settle(int id);
  // Runs the search to its end.
  void Finish();
  bool IsDone() const { return m_count == 0; }

 private:
  // Doubles the ring, its entries from the head on at its start.
  void Grow();
  void RunWave();

  const CZVTileGraph& m_graph;
  int* m_pred;
  float* m_dist;
  uint8_t* m_state;
  // The queue, a ring of a power-of-two size that doubles when full: an improved node is
  // queued again while it still waits, so the count of entries is not bounded by the
  // node count.
  std::vector<int> m_ring;
  size_t m_head = 0;
  size_t m_count = 0;
  // The lowest distance among the entries waiting when the last wave ended.
  float m_waveLow = 0.0f;
};
