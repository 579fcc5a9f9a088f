// The save tree parser: a raw tree and a whole save image, then the save-node readers of
// the tile map, the colony list and the daily series over whatever tree came out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/economy/daily_series.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/save_header.h"
#include "game/model/map/tile_map.h"

namespace {

void Quiet(const char*) {}

void ReadNodes(const CZVChunkNode& root) {
  // Every node is offered to every reader: a reader must refuse what is not its own
  // without reading or allocating past the node.
  std::vector<const CZVChunkNode*> pending{&root};
  size_t visited = 0;
  while (!pending.empty() && visited < 64) {
    const CZVChunkNode* n = pending.back();
    pending.pop_back();
    ++visited;
    CZVTileMap map;
    map.LoadFromNode(n);
    CZVColonyList colonies;
    colonies.LoadFromNode(n, nullptr);
    CZVDailySeries series;
    series.LoadFromNode(n);
    series.GetValue(false);
    for (size_t i = 0; i < n->GetChildCount(); ++i) pending.push_back(n->GetChild(i));
  }
}

void CheckRoundTrip(const CZVChunkNode& node, const uint8_t* data, size_t size) {
  // A tree that was read writes back to exactly the bytes it came from.
  const size_t total = size_t(node.GetTotalSize());
  if (total > size) std::abort();
  std::vector<uint8_t> out(total);
  if (node.Write(out.data(), out.size()) != 0) std::abort();
  if (total && std::memcmp(out.data(), data, total) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);

  CZVChunkNode tree;
  if (tree.Read(data, size) == 0) {
    CheckRoundTrip(tree, data, size);
    ReadNodes(tree);
  }

  CZVChunkNode root;
  if (ReadSaveImage(data, size, &root) == 0) {
    CheckRoundTrip(root, data + kSaveHeaderSize, size - kSaveHeaderSize);
    ReadNodes(root);
  }
  return 0;
}
