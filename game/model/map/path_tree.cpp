#include "game/model/map/path_tree.h"

#include <algorithm>

// The predecessor and distance arrays are left uninitialised: only seen nodes are read.
CZVPathTree::CZVPathTree(int source, int slots)
    : m_predecessors(new int[size_t(slots > 0 ? slots : 0)]),
      m_distances(new float[size_t(slots > 0 ? slots : 0)]),
      m_states(new uint8_t[size_t(slots > 0 ? slots : 0)]()),
      m_slots(slots > 0 ? slots : 0),
      m_source(source) {}

CZVPathTree::~CZVPathTree() = default;

void CZVPathTree::Reset(int source, int slots) {
  m_search.reset();
  m_source = source;
  if (slots < 0) slots = 0;
  if (slots != m_slots) {
    m_predecessors.reset(new int[size_t(slots)]);
    m_distances.reset(new float[size_t(slots)]);
    m_states.reset(new uint8_t[size_t(slots)]);
    m_slots = slots;
  }
  std::fill(m_states.get(), m_states.get() + m_slots, CZVPathSearch::kNotSeen);
}

void CZVPathTree::StartSearch(const CZVTileGraph& graph) {
  if (m_source < 0 || m_source >= m_slots || m_search || m_states[size_t(m_source)] != CZVPathSearch::kNotSeen) return;
  m_search = std::make_unique<CZVPathSearch>(graph, m_source, m_predecessors.get(), m_distances.get(), m_states.get());
}

void CZVPathTree::Complete() {
  if (!m_search) return;
  m_search->Finish();
  m_search.reset();
}

void CZVPathTree::Settle(int id) const {
  if (!m_search) return;
  m_search->Settle(id);
  if (m_search->IsDone()) m_search.reset();
}

int CZVPathTree::GetPredecessor(int id) const {
  if (id < 0 || id >= m_slots) return -1;
  Settle(id);
  return m_states[size_t(id)] == CZVPathSearch::kNotSeen ? -1 : m_predecessors[size_t(id)];
}

float CZVPathTree::GetDistance(int id) const {
  if (id < 0 || id >= m_slots) return -1.0f;
  Settle(id);
  return m_states[size_t(id)] == CZVPathSearch::kNotSeen ? -1.0f : m_distances[size_t(id)];
}
