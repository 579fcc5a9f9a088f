// The AVI index check, run on the thread that opens a movie before the graph's watch
// starts, on a file whose OpenDML super index names one standard index of 16,384 entries
// 16,384 times over (393 KB), beside the plain file of one super entry naming that
// standard index. The check read the standard index once for each entry, for seconds;
// it reads each standard index once, so the two take about as long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/media/movie/avi_index_check.h"
#include "tests/bench_ratios.h"
#include "tests/media/movie/avi_chunk_builder.h"

namespace {

const int kEntries = 16384;

void CheckFile(benchmark::State& state, int superEntries, AviIndexCheck expected) {
  const std::string file = avi_build::SuperIndexNamingOneStandardIndex(superEntries, kEntries);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
  for (auto _ : state) {
    AviIndexRepair repair = {};
    if (CheckAviIndexInMemory(data, static_cast<int64_t>(file.size()), &repair) != expected) {
      state.SkipWithError("the check said otherwise");
      break;
    }
    benchmark::DoNotOptimize(repair.dropCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

void BM_CheckSuperIndexNamingOneStandardIndexOverAndOver(benchmark::State& state) {
  CheckFile(state, kEntries, kAviIndexToMend);
}
BENCHMARK(BM_CheckSuperIndexNamingOneStandardIndexOverAndOver)->Unit(benchmark::kMicrosecond);

void BM_CheckOneStandardIndexReference(benchmark::State& state) { CheckFile(state, 1, kAviIndexRight); }
BENCHMARK(BM_CheckOneStandardIndexReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name == "BM_CheckSuperIndexNamingOneStandardIndexOverAndOver") return {"BM_CheckOneStandardIndexReference"};
    return {};
  });
}
