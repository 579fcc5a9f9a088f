// The shape of the three built-in shader blobs that the program carries in its data. Each
// blob is one LZ block (engine/core/files/lz_decode.h); unpacked:
//   A  a GLA archive (read from memory) of the 2D pixel shaders, found by file name;
//   B  a table of 64 x 4 16-bit program sizes, the programs in table order, then a GLA
//      archive of the filter shaders (which begins right after the last program);
//   C  a table of 16384 vertex and 20736 pixel model-drawing variants of six 16-bit
//      program sizes each, then the programs in table order (size 0: no program).
// Every blob comes with the CRC-32 of its packed bytes, so that a damaged blob is refused
// before anything is taken from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/graphics/render_state/builtin_pixel_shaders.h"

constexpr int kShaderBlobCount = 3;
constexpr int kShaderBlobA = 0;
constexpr int kShaderBlobB = 1;
constexpr int kShaderBlobC = 2;

constexpr int kBlendTableEntries = 64;
constexpr int kBlendTableSlots = 4;
constexpr size_t kBlendTableBytes = kBlendTableEntries * kBlendTableSlots * 2;  // 512

constexpr int kModelVertexVariants = 16384;
constexpr int kModelPixelVariants = 20736;
constexpr int kModelShaderSlots = 6;
constexpr size_t kModelTableBytes = size_t{kModelVertexVariants + kModelPixelVariants} * kModelShaderSlots * 2;

// Where the base shaders of model drawing sit in blob C's two tables.
constexpr int kBaseShaderVariant = 0;
constexpr int kBaseShaderSlot = 0;

// The 2D pixel shaders of blob A are numbered as builtin_pixel_shaders.h says.
constexpr size_t kShaderNameSize = 64;
constexpr const char kMaskShaderName[] = "ps_mask_blend.pso";

inline void MakeNoTextureShaderName(char* out, int type) {
  std::snprintf(out, kShaderNameSize, "ps_nonetex_type%d.pso", type);
}

inline void MakeBlendShaderName(char* out, int index) {
  std::snprintf(out, kShaderNameSize, "ps_blend%d_type%d_igcolor%d_igtalpha%d.pso", index / 16, index / 4 % 4,
                index / 2 % 2, index % 2);
}

inline void MakeBuiltinPixelShaderName(char* out, int index) {
  if (index < kNoTextureShaderCount) {
    MakeNoTextureShaderName(out, index);
  } else if (index < kNoTextureShaderCount + kBlendShaderCount) {
    MakeBlendShaderName(out, index - kNoTextureShaderCount);
  } else {
    std::snprintf(out, kShaderNameSize, "%s", kMaskShaderName);
  }
}

struct ShaderBlob {
  const uint8_t* data;
  size_t size;
  uint32_t checksum;  // CRC-32 of the size bytes
};

// The blobs built into the program (a source generated at build time).
extern const ShaderBlob g_BuiltinShaderBlobs[kShaderBlobCount];

// CRC-32 (the polynomial of zip and PNG).
inline uint32_t ShaderBlobChecksum(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
