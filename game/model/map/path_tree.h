// A single-source shortest-path tree over a tile graph: for every node slot the
// predecessor on the way from the source and the distance from it. A snapshot: it does
// not follow later changes of the graph.
//
// A tree may be handed out before its search has covered the graph (a started tree,
// CZVTileGraph::StartPathTree): each look-up then runs the search on until the node asked
// for holds its final values, so a route near the source costs a search near the source.
// A started tree must be completed or deleted before its graph changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/model/map/path_search.h"

class CZVTileGraph;

class CZVPathTree {
 public:
  // A tree over `slots` node slots in which nothing has been reached yet.
  CZVPathTree(int source, int slots);
  ~CZVPathTree();
  CZVPathTree(const CZVPathTree&) = delete;
  CZVPathTree& operator=(const CZVPathTree&) = delete;

  int GetSource() const { return m_source; }
  // Node slots the tree covers: those of the graph it was built on. Ids at or past
  // this count were not in the graph and read as unreached.
  int GetSlotCount() const { return m_slots; }

  // -1 for the source and for every node the search did not reach.
  int GetPredecessor(int id) const;
  // -1.0 for every node the search did not reach, 0 for the source.
  float GetDistance(int id) const;
  bool IsReached(int id) const { return GetDistance(id) >= 0.0f; }

  // Starts the search over the graph from the source (a tree that has nothing yet).
  void StartSearch(const CZVTileGraph& graph);
  // Empties the tree for another source over `slots` node slots, keeping its storage
  // when the count is the same.
  void Reset(int source, int slots);
  // Runs the search to its end.
  void Complete();
  bool IsComplete() const { return !m_search; }

 private:
  // Brings the node's entry to its final value.
  void Settle(int id) const;

  // Predecessors and distances are written only for nodes the search has seen; the
  // state tells the others apart.
  std::unique_ptr<int[]> m_predecessors;
  std::unique_ptr<float[]> m_distances;
  std::unique_ptr<uint8_t[]> m_states;
  mutable std::unique_ptr<CZVPathSearch> m_search;
  int m_slots;
  int m_source;
};
