#include "game/model/map/path_tree.h"

CZVPathTree::CZVPathTree(int source, int slots)
    : m_predecessors(size_t(slots > 0 ? slots : 0), -1),
      m_distances(size_t(slots > 0 ? slots : 0), -1.0f),
      m_source(source) {}

int CZVPathTree::GetPredecessor(int id) const {
  if (id < 0 || id >= int(m_predecessors.size())) return -1;
  return m_predecessors[size_t(id)];
}

float CZVPathTree::GetDistance(int id) const {
  if (id < 0 || id >= int(m_distances.size())) return -1.0f;
  return m_distances[size_t(id)];
}
