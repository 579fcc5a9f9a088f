// The AVI index check, run on the thread that opens a movie before the graph's watch
// starts, and the copy it has made where the parser would misread the index.
//   - A file whose OpenDML super index names one standard index of 16,384 entries 16,384
//     times over (393 KB), beside the plain file of one super entry naming that standard
//     index. The check read the standard index once for each entry, for seconds; it reads
//     each standard index once, so the two take about as long.
//   - A motion-JPEG file of 100,000 frames (31 MB) whose old index leaves out the last,
//     beside the same file with its whole index: the check, which plans the copy's new
//     index, beside the check of the whole file; and the copy made with its new index
//     beside a plain copy of the file's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/media/movie/avi_index_check.h"
#include "tests/bench_ratios.h"
#include "tests/media/movie/avi_chunk_builder.h"

namespace {

const int kEntries = 16384;
const int kLongFrames = 100000;

void CheckFile(benchmark::State& state, const std::string& file, AviIndexCheck expected) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
  for (auto _ : state) {
    AviIndexRepair repair = {};
    const AviIndexCheck check = CheckAviIndexInMemory(data, static_cast<int64_t>(file.size()), &repair);
    benchmark::DoNotOptimize(repair.dropCount);
    ReleaseAviIndexRepair(&repair);
    if (check != expected) {
      state.SkipWithError("the check said otherwise");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

const std::string& LongMovie(bool whole) {
  static const std::string wholeFile = avi_build::LongMovie(kLongFrames, kLongFrames);
  static const std::string shortFile = avi_build::LongMovie(kLongFrames, kLongFrames - 1);
  return whole ? wholeFile : shortFile;
}

void BM_CheckSuperIndexNamingOneStandardIndexOverAndOver(benchmark::State& state) {
  CheckFile(state, avi_build::SuperIndexNamingOneStandardIndex(kEntries, kEntries), kAviIndexToMend);
}
BENCHMARK(BM_CheckSuperIndexNamingOneStandardIndexOverAndOver)->Unit(benchmark::kMicrosecond);

void BM_CheckOneStandardIndexReference(benchmark::State& state) {
  CheckFile(state, avi_build::SuperIndexNamingOneStandardIndex(1, kEntries), kAviIndexRight);
}
BENCHMARK(BM_CheckOneStandardIndexReference)->Unit(benchmark::kMicrosecond);

void BM_CheckOldIndexMissingTheLastOf100000Frames(benchmark::State& state) {
  CheckFile(state, LongMovie(false), kAviIndexToMend);
}
BENCHMARK(BM_CheckOldIndexMissingTheLastOf100000Frames)->Unit(benchmark::kMillisecond);

void BM_CheckWholeOldIndexOf100000FramesReference(benchmark::State& state) {
  CheckFile(state, LongMovie(true), kAviIndexRight);
}
BENCHMARK(BM_CheckWholeOldIndexOf100000FramesReference)->Unit(benchmark::kMillisecond);

// The copy with its new index, from the check's repair, into memory made ready for it.
void BM_CopyWithANewIndexOf100000Frames(benchmark::State& state) {
  const std::string& file = LongMovie(false);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
  const int64_t bytes = static_cast<int64_t>(file.size());
  AviIndexRepair repair = {};
  if (CheckAviIndexInMemory(data, bytes, &repair) != kAviIndexToMend || repair.indexCount != kLongFrames) {
    state.SkipWithError("no new index");
    ReleaseAviIndexRepair(&repair);
    return;
  }
  std::vector<uint8_t> copy(static_cast<size_t>(MendedAviBytes(bytes, repair)));
  for (auto _ : state) {
    MendAviInMemory(data, bytes, repair, copy.data());
    benchmark::DoNotOptimize(copy.data());
  }
  ReleaseAviIndexRepair(&repair);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_CopyWithANewIndexOf100000Frames)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOf100000FramesReference(benchmark::State& state) {
  const std::string& file = LongMovie(false);
  std::vector<uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_PlainCopyOf100000FramesReference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name == "BM_CheckSuperIndexNamingOneStandardIndexOverAndOver") return {"BM_CheckOneStandardIndexReference"};
    if (name == "BM_CheckOldIndexMissingTheLastOf100000Frames") {
      return {"BM_CheckWholeOldIndexOf100000FramesReference"};
    }
    if (name == "BM_CopyWithANewIndexOf100000Frames") {
      return {"BM_PlainCopyOf100000FramesReference", "BM_CheckWholeOldIndexOf100000FramesReference"};
    }
    return {};
  });
}
