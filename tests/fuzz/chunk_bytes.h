// The bytes of a save-tree node, for the fuzz targets that load a node, save it again and
// compare: a node that cannot write its own size is a fault, so the target stops there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/model/files/chunk_node.h"

inline std::vector<uint8_t> ChunkBytes(const CZVChunkNode& node) {
  std::vector<uint8_t> out(size_t(node.GetTotalSize()));
  if (node.Write(out.data(), out.size()) != 0) std::abort();
  return out;
}
