#include "game/model/map/tile_graph.h"

#include <algorithm>

namespace {

std::vector<CZVGraphEdge>::iterator LowerBound(std::vector<CZVGraphEdge>& edges, int targetId) {
  return std::lower_bound(edges.begin(), edges.end(), targetId,
                          [](const CZVGraphEdge& e, int id) { return e.targetId < id; });
}

}  // namespace

CZVTileGraph::CZVTileGraph() = default;

CZVTileGraph::~CZVTileGraph() { Clear(); }

CZVGraphNode* CZVTileGraph::AddNode(int id) {
  if (m_ids.Use(id) != 0) return nullptr;
  m_searchEdgesStale = true;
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
  MarkChanged(node);
  return &*it;
}

int CZVTileGraph::SetEdge(CZVGraphNode* node, CZVGraphNode* target, float cost, int capacity) {
  if (!node || !target) return -1;
  auto it = LowerBound(node->m_edges, target->m_id);
  if (it != node->m_edges.end() && it->targetId == target->m_id) return 1;
  MarkChanged(node);
  node->m_edges.insert(it, CZVGraphEdge{node->m_id, target->m_id, target, cost, 0, capacity});
  return 0;
}

int CZVTileGraph::RemoveEdge(CZVGraphNode* node, CZVGraphNode* target) {
  if (!node || !target) return -1;
  auto it = LowerBound(node->m_edges, target->m_id);
  if (it == node->m_edges.end() || it->targetId != target->m_id) return -1;
  MarkChanged(node);
  node->m_edges.erase(it);
  return 0;
}

int CZVTileGraph::DetachNode(CZVGraphNode* node) {
  if (!node) return -1;
  for (const CZVGraphEdge& e : node->m_edges) {
    if (e.target != node) RemoveEdge(e.target, node);
  }
  MarkChanged(node);
  node->m_edges.clear();
  return 0;
}

void CZVTileGraph::Clear() {
  for (auto& node : m_nodes) {
    if (node) m_ids.Release(node->m_id);
  }
  m_nodes.clear();
  m_searchEdgesStale = true;
}

std::unique_ptr<CZVPathTree> CZVTileGraph::BuildPathTree(int sourceId) const {
  std::unique_ptr<CZVPathTree> tree = StartPathTree(sourceId);
  if (tree) tree->Complete();
  return tree;
}

std::unique_ptr<CZVPathTree> CZVTileGraph::StartPathTree(int sourceId, std::unique_ptr<CZVPathTree> reuse) const {
  if (!GetNode(sourceId)) return nullptr;
  std::unique_ptr<CZVPathTree> tree = std::move(reuse);
  if (tree) {
    tree->Reset(sourceId, int(m_nodes.size()));
  } else {
    tree = std::make_unique<CZVPathTree>(sourceId, int(m_nodes.size()));
  }
  tree->StartSearch(*this);
  return tree;
}

void CZVTileGraph::MarkChanged(const CZVGraphNode* node) const {
  if (m_searchEdgesStale) return;
  const size_t id = size_t(node->m_id);
  if (m_nodeChanged[id]) return;
  m_nodeChanged[id] = 1;
  m_changedNodes.push_back(node->m_id);
}

void CZVTileGraph::RebuildSearchEdges() const {
  SearchEdges& se = m_searchEdges;
  se.first.assign(m_nodes.size() + 1, 0);
  se.edges.clear();
  for (size_t id = 0; id < m_nodes.size(); ++id) {
    se.first[id] = int(se.edges.size());
    if (!m_nodes[id]) continue;
    for (const CZVGraphEdge& e : m_nodes[id]->m_edges) se.edges.push_back({e.targetId, e.IsOpen() ? e.cost : -1.0f});
  }
  se.first[m_nodes.size()] = int(se.edges.size());
  m_nodeChanged.assign(m_nodes.size(), 0);
  m_changedNodes.clear();
  m_searchEdgesStale = false;
}

const CZVTileGraph::SearchEdges& CZVTileGraph::GetSearchEdges() const {
  if (m_searchEdgesStale) {
    RebuildSearchEdges();
    return m_searchEdges;
  }
  // A changed node is written in place while it keeps its number of edges (a cost
  // change is a removal and an insertion); one that gained or lost an edge moves every
  // node after it.
  for (const int id : m_changedNodes) {
    const std::vector<CZVGraphEdge>& edges = m_nodes[size_t(id)]->m_edges;
    const int first = m_searchEdges.first[size_t(id)];
    if (int(edges.size()) != m_searchEdges.first[size_t(id) + 1] - first) {
      RebuildSearchEdges();
      return m_searchEdges;
    }
    for (size_t k = 0; k < edges.size(); ++k) {
      m_searchEdges.edges[size_t(first) + k] = {edges[k].targetId, edges[k].IsOpen() ? edges[k].cost : -1.0f};
    }
    m_nodeChanged[size_t(id)] = 0;
  }
  m_changedNodes.clear();
  return m_searchEdges;
}
