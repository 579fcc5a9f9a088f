// Fuzz target: the AVI header walk that finds how a file's video stream is coded. It reads
// only the bytes it is given: ASan sees a read past the input's own allocation, and the
// same bytes followed by two different tails inside one allocation must read the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/media/movie/movie_renderer_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t bytes = static_cast<int64_t>(size);
  const uint32_t coding = AviVideoCoding(data, bytes);
  for (const uint8_t tail : {uint8_t{0x00}, uint8_t{0xFF}}) {
    std::vector<uint8_t> padded(data, data + size);
    // A tail that would read as large chunk sizes, or as none.
    padded.resize(size + 64, tail);
    if (AviVideoCoding(padded.data(), bytes) != coding) std::abort();
  }
  return 0;
}
