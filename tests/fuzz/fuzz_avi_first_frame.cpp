// Fuzz target: the checks made on AVI files before the platform's parsers see them.
// Whatever the first-frame check says of a file, it reads inside it, a frame it finds
// whole lies inside it, and a cut it calls whole stays whole, with its frame in the same
// place, in every longer cut of the same bytes. An index found to need rebasing lies
// inside the file, and once rebased it needs it no more.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/media/movie/avi_first_frame.h"
#include "engine/media/movie/avi_index_rebase.h"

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

  AviIndexRebase rebase = {};
  if (FindAviIndexRebaseInMemory(data, bytes, &rebase) == 1) {
    if (rebase.entryCount < 1 || rebase.entries < 0 || rebase.entries + 16 * rebase.entryCount > bytes ||
        rebase.add >= size) {
      std::abort();
    }
    std::vector<uint8_t> copy(data, data + size);
    RebaseAviIndexEntries(copy.data() + rebase.entries, rebase.entryCount, rebase.add);
    AviIndexRebase again = {};
    if (FindAviIndexRebaseInMemory(copy.data(), bytes, &again) != 0) std::abort();
  }
  return 0;
}
