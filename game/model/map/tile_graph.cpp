#include "game/model/map/tile_graph.h"

#include <algorithm>
#include <cstdint>

namespace {

std::vector<CZVGraphEdge>::iterator LowerBound(std::vector<CZVGraphEdge>& edges, int targetId) {
  return std::lower_bound(edges.begin(), edges.end(), targetId,
                          [](const CZVGraphEdge& e, int id) { return e.targetId < id; });
}

// A first-in-first-out queue of node ids that grows when full. The search may queue a
// node again while it is still waiting, so the queue is not bounded by the node count.
class IdQueue {
 public:
  explicit IdQueue(size_t capacity) : m_buf(std::max<size_t>(16, capacity)) {}
  bool Empty() const { return m_count == 0; }
  void Push(int id) {
    if (m_count == m_buf.size()) Grow();
    m_buf[(m_head + m_count) % m_buf.size()] = id;
    ++m_count;
  }
  int Pop() {
    int id = m_buf[m_head];
    m_head = (m_head + 1) % m_buf.size();
    --m_count;
    return id;
  }

 private:
  void Grow() {
    std::vector<int> bigger(m_buf.size() * 2);
    for (size_t i = 0; i < m_count; ++i) bigger[i] = m_buf[(m_head + i) % m_buf.size()];
    m_buf.swap(bigger);
    m_head = 0;
  }
  std::vector<int> m_buf;
  size_t m_head = 0;
  size_t m_count = 0;
};

}  // namespace

CZVTileGraph::CZVTileGraph() = default;

CZVTileGraph::~CZVTileGraph() { Clear(); }

CZVGraphNode* CZVTileGraph::AddNode(int id) {
  if (m_ids.Use(id) != 0) return nullptr;
  if (size_t(id) >= m_nodes.size()) m_nodes.resize(size_t(id) + 1);
  m_nodes[size_t(id)] = std::make_unique<CZVGraphNode>(id);
  // A tile has at most four neighbours: one allocation serves all its edges.
  m_nodes[size_t(id)]->m_edges.reserve(4);
  return m_nodes[size_t(id)].get();
}

CZVGraphNode* CZVTileGraph::GetNode(int id) const {
  if (id < 0 || size_t(id) >= m_nodes.size()) return nullptr;
  return m_nodes[size_t(id)].get();
}

CZVGraphEdge* CZVTileGraph::FindEdge(CZVGraphNode* node, int targetId) const {
  if (!node) return nullptr;
  auto it = LowerBound(node->m_edges, targetId);
  if (it == node->m_edges.end() || it->targetId != targetId) return nullptr;
  return &*it;
}

int CZVTileGraph::SetEdge(CZVGraphNode* node, CZVGraphNode* target, float cost, int capacity) {
  if (!node || !target) return -1;
  auto it = LowerBound(node->m_edges, target->m_id);
  if (it != node->m_edges.end() && it->targetId == target->m_id) return 1;
  node->m_edges.insert(it, CZVGraphEdge{node->m_id, target->m_id, target, cost, 0, capacity});
  return 0;
}

int CZVTileGraph::RemoveEdge(CZVGraphNode* node, CZVGraphNode* target) {
  if (!node || !target) return -1;
  auto it = LowerBound(node->m_edges, target->m_id);
  if (it == node->m_edges.end() || it->targetId != target->m_id) return -1;
  node->m_edges.erase(it);
  return 0;
}

int CZVTileGraph::DetachNode(CZVGraphNode* node) {
  if (!node) return -1;
  for (const CZVGraphEdge& e : node->m_edges) {
    if (e.target != node) RemoveEdge(e.target, node);
  }
  node->m_edges.clear();
  return 0;
}

void CZVTileGraph::Clear() {
  for (auto& node : m_nodes) {
    if (node) m_ids.Release(node->m_id);
  }
  m_nodes.clear();
}

std::unique_ptr<CZVPathTree> CZVTileGraph::BuildPathTree(int sourceId) const {
  const CZVGraphNode* source = GetNode(sourceId);
  if (!source) return nullptr;

  const size_t slots = m_nodes.size();
  auto tree = std::make_unique<CZVPathTree>(sourceId, int(slots));
  int* pred = tree->Predecessors().data();
  float* dist = tree->Distances().data();
  // 0 not seen, 1 seen, 2 expanded.
  std::vector<uint8_t> state(slots, 0);
  IdQueue queue(slots);

  pred[sourceId] = -1;
  dist[sourceId] = 0.0f;
  state[size_t(sourceId)] = 1;
  queue.Push(sourceId);

  while (!queue.Empty()) {
    const int u = queue.Pop();
    state[size_t(u)] = 2;
    const float du = dist[u];
    for (const CZVGraphEdge& e : m_nodes[size_t(u)]->m_edges) {
      if (!e.IsOpen()) continue;
      const float d = du + e.cost;
      const int v = e.targetId;
      if (state[size_t(v)] == 0) {
        queue.Push(v);
        state[size_t(v)] = 1;
        pred[v] = u;
        dist[v] = d;
      } else if (dist[v] > d) {
        // Improved: queued again even when it is still waiting or was expanded.
        queue.Push(v);
        pred[v] = u;
        dist[v] = d;
      }
    }
  }
  return tree;
}
