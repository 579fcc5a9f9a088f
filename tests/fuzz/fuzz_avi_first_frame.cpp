// Fuzz target: the first-frame check of AVI files. Whatever it says of a file, it reads
// inside it, a frame it finds whole lies inside it, and a cut it calls whole stays whole,
// with its frame in the same place, in every longer cut of the same bytes.
#include <cstdint>
#include <cstdlib>

#include "engine/media/movie/avi_first_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t bytes = static_cast<int64_t>(size);
  AviFrameSpan frame = {-1, 0};
  const AviFirstFrameCheck whole = CheckAviFirstFrameInMemory(data, bytes, &frame);
  if (whole != kAviFrameWhole && whole != kAviFrameCut && whole != kAviNotChecked) std::abort();
  if (whole == kAviFrameWhole && (frame.offset < 8 || frame.bytes == 0 || frame.offset + frame.bytes > bytes)) {
    std::abort();
  }
  // A frame found whole lies in the first part of the file, the same in any longer file.
  AviFrameSpan shorter = {-1, 0};
  if (size > 0 && CheckAviFirstFrameInMemory(data, bytes - 1, &shorter) == kAviFrameWhole &&
      (whole != kAviFrameWhole || shorter.offset != frame.offset || shorter.bytes != frame.bytes)) {
    std::abort();
  }
  return 0;
}
