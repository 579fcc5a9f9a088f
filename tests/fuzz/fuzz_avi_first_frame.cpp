// Fuzz target: the checks made on AVI files before the platform's parsers see them.
// Whatever the first-frame check says of a file, it reads inside it, a frame it finds
// whole lies inside it, and a cut it calls whole stays whole, with its frame in the same
// place, in every longer cut of the same bytes. An index repair changes bytes inside the
// file only, the repaired copy's index checks right (a repair is done once), and its
// first frame is found where it was.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/media/movie/avi_first_frame.h"
#include "engine/media/movie/avi_index_check.h"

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

  AviIndexRepair repair = {};
  repair.dropCount = -1;
  const AviIndexCheck index = CheckAviIndexInMemory(data, bytes, &repair);
  if (index != kAviIndexToMend) {
    if (index != kAviIndexRight && index != kAviIndexNotChecked && index != kAviIndexCannotMend) std::abort();
    if (repair.dropCount != 0 || repair.rebaseCount != 0 || repair.indexCount != 0 || repair.indexEntries != nullptr) {
      std::abort();
    }
    return 0;
  }
  // Something to do, and all of it inside the file.
  if (repair.dropCount < 0 || repair.dropCount > kAviMaxDroppedIndexes ||
      (repair.dropCount == 0 && repair.rebaseCount == 0 && repair.indexCount == 0)) {
    std::abort();
  }
  for (int i = 0; i < repair.dropCount; ++i) {
    if (repair.drop[i] < 12 || repair.drop[i] + 8 > bytes) std::abort();
  }
  if (repair.rebaseCount < 0 || (repair.rebaseCount > 0 && (repair.rebaseEntries < 20 || repair.add >= size ||
                                                            repair.rebaseEntries + 16 * repair.rebaseCount > bytes))) {
    std::abort();
  }
  if (repair.indexCount < 0 ||
      (repair.indexCount > 0 && (repair.indexEntries == nullptr || repair.indexAt < 20 ||
                                 repair.indexAt > repair.replacedEnd || repair.replacedEnd > bytes ||
                                 repair.rebaseCount != 0 || MendedAviBytes(bytes, repair) > int64_t{0xFFFFFFFF}))) {
    std::abort();
  }
  std::vector<uint8_t> copy(static_cast<size_t>(MendedAviBytes(bytes, repair)));
  MendAviInMemory(data, bytes, repair, copy.data());
  const int64_t copyBytes = static_cast<int64_t>(copy.size());
  AviIndexRepair again = {};
  if (CheckAviIndexInMemory(copy.data(), copyBytes, &again) != kAviIndexRight) std::abort();
  AviFrameSpan repairedFrame = {-1, 0};
  if (CheckAviFirstFrameInMemory(copy.data(), copyBytes, &repairedFrame) != whole ||
      repairedFrame.offset != frame.offset || repairedFrame.bytes != frame.bytes) {
    std::abort();
  }
  ReleaseAviIndexRepair(&repair);
  return 0;
}
