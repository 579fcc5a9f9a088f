// Fuzz target: LZ blocks decoded into a buffer of the announced size, and into one that
// is too small.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/files/lz_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t unpacked = DecodeLZ(data, size, nullptr, 0);
  if (unpacked < 0) return 0;
  const size_t capacity = unpacked < (int64_t(1) << 22) ? static_cast<size_t>(unpacked) : 4096;
  std::vector<uint8_t> out(capacity);
  const int64_t result = DecodeLZ(data, size, out.data(), out.size());
  if (result != -1 && result != unpacked) std::abort();
  if (unpacked > 0) {
    uint8_t small[64];
    const size_t capacity = static_cast<size_t>(unpacked <= 64 ? unpacked - 1 : 64);
    if (DecodeLZ(data, size, small, capacity) != -1) std::abort();
  }
  return 0;
}
