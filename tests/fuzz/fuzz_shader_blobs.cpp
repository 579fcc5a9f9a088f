// Fuzz target: the three built-in shader blobs opened from arbitrary bytes. The input is
// u32 size of A, u32 size of B, then A, B and C; each blob gets the checksum of its bytes,
// so that the checks behind the checksum (LZ blocks, archives, program tables, program
// shapes) are what the fuzzer reaches. Whatever opens must give whole programs.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint32_t sizeA = 0;
  uint32_t sizeB = 0;
  std::memcpy(&sizeA, data, 4);
  std::memcpy(&sizeB, data + 4, 4);
  const size_t rest = size - 8;
  if (sizeA > rest || sizeB > rest - sizeA) return 0;
  const uint8_t* a = data + 8;
  const uint8_t* b = a + sizeA;
  const uint8_t* c = b + sizeB;
  const size_t sizeC = rest - sizeA - sizeB;
  const ShaderBlob blobs[kShaderBlobCount] = {{a, sizeA, ShaderBlobChecksum(a, sizeA)},
                                              {b, sizeB, ShaderBlobChecksum(b, sizeB)},
                                              {c, sizeC, ShaderBlobChecksum(c, sizeC)}};
  if (OpenShaderArchivesFrom(blobs) != 1) return 0;
  size_t n = 0;
  for (int e = 0; e < kBlendTableEntries; ++e) {
    for (int s = 0; s < kBlendTableSlots; ++s) {
      const uint8_t* p = GetBlendTableProgram(e, s, &n);
      if (p != nullptr && CheckShaderProgram(p, n, 0) != 0 && CheckShaderProgram(p, n, 1) != 0) std::abort();
    }
  }
  for (int v = 0; v < kModelPixelVariants; ++v) {
    for (int s = 0; s < kModelShaderSlots; ++s) {
      const uint8_t* p = GetModelVertexProgram(v, s, &n);
      if (p != nullptr && CheckShaderProgram(p, n, 1) != 0) std::abort();
      p = GetModelPixelProgram(v, s, &n);
      if (p != nullptr && CheckShaderProgram(p, n, 0) != 0) std::abort();
    }
  }
  const uint8_t* bytes = nullptr;
  FindBuiltinShaderFile(kMaskShaderName, &bytes, &n);
  FindFilterShaderFile("ps_filter.pso", &bytes, &n);
  CloseShaderArchives();
  return 0;
}
