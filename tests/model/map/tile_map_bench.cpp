// Building the tile map of a 240 x 240 map file, and one cold path tree on it, beside
// plain references: copying the grids, and a textbook Dijkstra over a flat cost array.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "game/model/files/map_file.h"
#include "game/model/map/tile_map.h"
#include "tests/model/test_registries.h"

namespace {

constexpr int kSide = 240;
constexpr int kTiles = kSide * kSide;

const CZVMapFile& BigMap() {
  static CZVMapFile map = [] {
    test_registries::Load();
    CZVMapFile m;
    m.SetSize(kSide, kSide);
    uint32_t s = 12345;
    const int terrains[] = {101, 101, 101, 102, 109, 106};
    for (int i = 0; i < kTiles; ++i) {
      s = s * 1664525u + 1013904223u;
      m.TerrainGrid()[size_t(i)] = terrains[(s >> 16) % 6];
      m.TransportGrid()[size_t(i)] = ((s >> 8) % 11 == 0) ? 201 : -1;
    }
    return m;
  }();
  return map;
}

void BM_BuildTileMapFromMapFile(benchmark::State& state) {
  const CZVMapFile& file = BigMap();
  for (auto _ : state) {
    CZVTileMap map;
    map.BuildFromMapFile(file);
    benchmark::DoNotOptimize(map.GetWidth());
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_BuildTileMapFromMapFile)->Unit(benchmark::kMillisecond);

// The whole road from the file on disk: reading, unscrambling and checking the map file,
// then building the tile map from it.
void BM_LoadMapFileAndBuildTileMap(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  if (BigMap().Serialize(&bytes) != 0) {
    state.SkipWithError("the map does not serialise");
    return;
  }
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zv_bench_map_" + std::to_string(getpid()) + ".zvm")).string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      state.SkipWithError("the map file cannot be written");
      return;
    }
  }
  for (auto _ : state) {
    CZVMapFile file;
    if (file.Load(path.c_str()) != 0) {
      state.SkipWithError("the map file does not load");
      break;
    }
    CZVTileMap map;
    map.BuildFromMapFile(file);
    benchmark::DoNotOptimize(map.GetWidth());
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * kTiles);
  state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadMapFileAndBuildTileMap)->Unit(benchmark::kMillisecond);

void BM_ReferenceCopyGrids(benchmark::State& state) {
  const CZVMapFile& file = BigMap();
  std::vector<int32_t> layers[4];
  for (auto _ : state) {
    layers[0] = file.GetTerrainGrid();
    layers[1] = file.GetTransportGrid();
    layers[2].assign(kTiles, -1);
    layers[3] = file.GetNationGrid();
    benchmark::DoNotOptimize(layers[1].data());
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_ReferenceCopyGrids)->Unit(benchmark::kMillisecond);

void BM_ColdPathTree(benchmark::State& state) {
  CZVTileMap map;
  map.BuildFromMapFile(BigMap());
  const int source = kSide / 2 + (kSide / 2) * kSide;
  for (auto _ : state) {
    auto tree = map.GetGoodsGraph().BuildPathTree(source);
    benchmark::DoNotOptimize(tree->GetDistance(0));
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_ColdPathTree)->Unit(benchmark::kMillisecond);

// The same search problem (goods costs of the same map) on a flat array with a binary heap.
void BM_ReferenceDijkstraFlatGrid(benchmark::State& state) {
  CZVTileMap map;
  map.BuildFromMapFile(BigMap());
  std::vector<float> cost(kTiles);
  for (int i = 0; i < kTiles; ++i) cost[size_t(i)] = float(int(map.GetTransportCostAt(i % kSide, i / kSide)));
  const int source = kSide / 2 + (kSide / 2) * kSide;
  for (auto _ : state) {
    std::vector<float> dist(kTiles, -1.0f);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
    dist[size_t(source)] = 0;
    pq.push({0.0f, source});
    while (!pq.empty()) {
      auto [d, u] = pq.top();
      pq.pop();
      if (d != dist[size_t(u)]) continue;
      const int c = u % kSide, r = u / kSide;
      const int nb[4] = {c > 0 ? u - 1 : -1, r > 0 ? u - kSide : -1, c + 1 < kSide ? u + 1 : -1,
                         r + 1 < kSide ? u + kSide : -1};
      for (int v : nb) {
        if (v < 0 || cost[size_t(v)] < 0) continue;
        const float nd = d + cost[size_t(v)];
        if (dist[size_t(v)] < 0 || nd < dist[size_t(v)]) {
          dist[size_t(v)] = nd;
          pq.push({nd, v});
        }
      }
    }
    benchmark::DoNotOptimize(dist[0]);
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_ReferenceDijkstraFlatGrid)->Unit(benchmark::kMillisecond);

}  // namespace
