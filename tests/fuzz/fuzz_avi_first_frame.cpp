// Fuzz target: the first-frame check of AVI files. Whatever it says of a file, it reads
// inside it, and a cut it calls whole stays whole in every longer cut of the same bytes.
#include <cstdint>
#include <cstdlib>

#include "engine/media/movie/avi_first_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t bytes = static_cast<int64_t>(size);
  const AviFirstFrameCheck whole = CheckAviFirstFrameInMemory(data, bytes);
  if (whole != kAviFrameWhole && whole != kAviFrameCut && whole != kAviNotChecked) std::abort();
  // A frame found whole lies in the first part of the file, the same in any longer file.
  if (size > 0 && CheckAviFirstFrameInMemory(data, bytes - 1) == kAviFrameWhole && whole != kAviFrameWhole) {
    std::abort();
  }
  return 0;
}
