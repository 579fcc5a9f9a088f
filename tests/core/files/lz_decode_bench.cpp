// LZ decoding throughput beside a plain memcpy of the unpacked bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/core/files/lz_decode.h"
#include "tools/gla_writer/lz_encode.h"

namespace {

// Text-like data with repeats near and far, and long runs: what archives hold.
std::vector<uint8_t> Sample() {
  std::mt19937 rng(7);
  std::vector<uint8_t> data;
  while (data.size() < (4u << 20)) {
    const unsigned kind = rng() % 10;
    if (kind < 6 && data.size() > 64) {
      const size_t from = data.size() - 1 - rng() % (data.size() < 60000 ? data.size() - 1 : 60000);
      const size_t n = 4 + rng() % 60;
      for (size_t i = 0; i < n; ++i) data.push_back(data[from + i]);
    } else if (kind < 7) {
      data.insert(data.end(), 200 + rng() % 500, static_cast<uint8_t>(rng()));
    } else {
      data.push_back(static_cast<uint8_t>('a' + rng() % 26));
    }
  }
  return data;
}

void BM_DecodeLZ(benchmark::State& state) {
  const std::vector<uint8_t> data = Sample();
  const std::vector<uint8_t> block = EncodeLZ(data.data(), data.size());
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeLZ(block.data(), block.size(), out.data(), out.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
  state.counters["ratio"] = static_cast<double>(block.size()) / static_cast<double>(data.size());
}
BENCHMARK(BM_DecodeLZ);

void BM_MemcpyReference(benchmark::State& state) {
  const std::vector<uint8_t> data = Sample();
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), data.data(), data.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MemcpyReference);

}  // namespace
