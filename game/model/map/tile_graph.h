// A directed graph with one node per tile and a single-precision cost on every edge,
// and the shortest-path trees over it (the search itself is in path_search.cpp).
#pragma once

#include <memory>
#include <vector>

#include "game/model/map/path_tree.h"
#include "game/model/map/uniq_id.h"

class CZVGraphNode;

struct CZVGraphEdge {
  int sourceId;
  int targetId;
  CZVGraphNode* target;
  float cost;
  int usedCount;
  int capacity;

  // The search follows an edge while it has capacity left and a cost that is not
  // negative (a cost of exactly 0 is followed).
  bool IsOpen() const { return usedCount < capacity && !(cost < 0.0f); }
};

class CZVGraphNode {
 public:
  explicit CZVGraphNode(int id) : m_id(id) {}
  int GetId() const { return m_id; }
  // The node's edges in ascending target id, the order the search takes them in.
  const std::vector<CZVGraphEdge>& GetEdges() const { return m_edges; }

 private:
  friend class CZVTileGraph;
  int m_id;
  std::vector<CZVGraphEdge> m_edges;
};

class CZVTileGraph {
 public:
  static constexpr int kMaxNodes = CUniqID::kMaxIds;

  CZVTileGraph();
  ~CZVTileGraph();
  CZVTileGraph(const CZVTileGraph&) = delete;
  CZVTileGraph& operator=(const CZVTileGraph&) = delete;

  // A new node without edges; null when the id is in use or outside 0..57599.
  CZVGraphNode* AddNode(int id);
  // The node of that id, or null.
  CZVGraphNode* GetNode(int id) const;
  // Node slots up to the highest id added since the last Clear.
  int GetSlotCount() const { return int(m_nodes.size()); }

  // The node's edge to the target, or null. The pointer stays valid until the node's
  // edges change.
  CZVGraphEdge* FindEdge(CZVGraphNode* node, int targetId) const;
  // 0 when a new edge was created, 1 when the node already had an edge to the target
  // (which is left as it was), -1 for a missing node.
  int SetEdge(CZVGraphNode* node, CZVGraphNode* target, float cost, int capacity);
  // 0, or -1 when the node has no edge to the target.
  int RemoveEdge(CZVGraphNode* node, CZVGraphNode* target);
  // Removes every edge of the node and each neighbour's edge back to it.
  int DetachNode(CZVGraphNode* node);
  // Deletes every node and edge and releases every id.
  void Clear();

  // The shortest-path tree from the source node, sized to the graph's node slots; null
  // when the source is not a node of the graph.
  std::unique_ptr<CZVPathTree> BuildPathTree(int sourceId) const;
  // The same tree, started: its look-ups run the search as far as they need (see
  // CZVPathTree). It must be completed or deleted before the graph changes. `reuse`, a
  // tree no longer wanted, lends its storage.
  std::unique_ptr<CZVPathTree> StartPathTree(int sourceId, std::unique_ptr<CZVPathTree> reuse = nullptr) const;

  // The edges as the search reads them: node u's edges, in the node's order, are
  // edges[first[u]] up to edges[first[u + 1]], a closed edge with the cost -1. Nodes and
  // their edges lie all over the heap; the search wants them side by side.
  struct SearchEdge {
    int target;
    float cost;
  };
  struct SearchEdges {
    std::vector<int> first;
    std::vector<SearchEdge> edges;
  };
  // Brought up to date with the graph first.
  const SearchEdges& GetSearchEdges() const;

 private:
  // Records that the node's edges may have changed (FindEdge hands out a pointer
  // through which they may).
  void MarkChanged(const CZVGraphNode* node) const;
  void RebuildSearchEdges() const;

  std::vector<std::unique_ptr<CZVGraphNode>> m_nodes;
  CUniqID m_ids;
  mutable SearchEdges m_searchEdges;
  mutable bool m_searchEdgesStale = true;
  mutable std::vector<int> m_changedNodes;
  mutable std::vector<uint8_t> m_nodeChanged;
};
