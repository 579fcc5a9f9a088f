// The scenario-results reader: any bytes are offered as "result.zvr". A file it accepts
// must serialise to a file that reads back the same and whole, every record it takes is
// in range, and adding results must keep working.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/files/results_file.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);
  CZVResultFile file;
  file.AddResult("before", 1, 11, 0);
  if (file.LoadFromMemory(data, size) != 0) {
    // A refused file leaves the record as it was.
    if (file.FindRecord("before") != 0 || file.GetCount() != 1) std::abort();
    return 0;
  }
  std::vector<uint8_t> first, second;
  file.Serialize(&first);
  CZVResultFile copy;
  if (copy.LoadFromMemory(first.data(), first.size()) != 0) std::abort();
  copy.Serialize(&second);
  if (first != second || copy.GetCount() != file.GetCount() || copy.GetDroppedCount() != 0) std::abort();
  for (int i = 0; i < file.GetCount(); ++i) {
    if (!CZVResultFile::IsRecordInRange(file.GetResult(i), file.GetDateCode(i), file.GetCasualties(i))) std::abort();
  }
  file.AddResult("new map", 2, 41, 3);
  if (file.FindRecord("new map") < 0) std::abort();
  return 0;
}
