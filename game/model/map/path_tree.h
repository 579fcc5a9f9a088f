// A single-source shortest-path tree over a tile graph: for every node slot the
// predecessor on the way from the source and the distance from it. A snapshot: it does
// not follow later changes of the graph.
#pragma once

#include <cstddef>
#include <vector>

class CZVPathTree {
 public:
  // A tree over `slots` node slots in which nothing has been reached yet.
  CZVPathTree(int source, int slots);

  int GetSource() const { return m_source; }
  // Node slots the tree covers: those of the graph it was built on. Ids at or past
  // this count were not in the graph and read as unreached.
  int GetSlotCount() const { return int(m_distances.size()); }

  // -1 for the source and for every node the search did not reach.
  int GetPredecessor(int id) const;
  // -1.0 for every node the search did not reach, 0 for the source.
  float GetDistance(int id) const;
  bool IsReached(int id) const { return GetDistance(id) >= 0.0f; }

  // Raw arrays, indexed by node id, for the search that fills them.
  std::vector<int>& Predecessors() { return m_predecessors; }
  std::vector<float>& Distances() { return m_distances; }

 private:
  std::vector<int> m_predecessors;
  std::vector<float> m_distances;
  int m_source;
};
