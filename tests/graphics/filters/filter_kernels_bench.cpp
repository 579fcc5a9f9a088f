// The software path of each filter kernel and of two blend kernels on a 1024 x 1024
// picture, in megapixels per second, beside a plain loop that only reads the source's
// bytes and writes the destination's (the least any kernel must do). The ratio lines at
// the end give each kernel's speed against that loop.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/graphics/filters/blend_software_kernels.h"
#include "engine/graphics/filters/filter_software_kernels.h"
#include "engine/graphics/filters/filter_tables.h"
#include "engine/media/pixel/pixel_image.h"
#include "tests/bench_ratios.h"

namespace {

constexpr int kSide = 1024;

struct Pictures {
  PixelImage source = {};
  PixelImage blend = {};
  PixelImage destination = {};
  Pictures() {
    CreateArgb8PixelImage(kSide, kSide, &source);
    CreateArgb8PixelImage(kSide, kSide, &blend);
    CreateArgb8PixelImage(kSide, kSide, &destination);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        uint8_t* s = source.pixels + y * source.pitch + x * 4;
        uint8_t* b = blend.pixels + y * blend.pitch + x * 4;
        s[0] = static_cast<uint8_t>(x);
        s[1] = static_cast<uint8_t>(y);
        s[2] = static_cast<uint8_t>(x ^ y);
        s[3] = static_cast<uint8_t>(x + y);
        b[0] = static_cast<uint8_t>(y * 3);
        b[1] = static_cast<uint8_t>(x * 5);
        b[2] = static_cast<uint8_t>(x + 2 * y);
        b[3] = static_cast<uint8_t>(200 + x % 56);
      }
    }
    std::memset(destination.pixels, 0, static_cast<size_t>(destination.pitch) * kSide);
  }
  ~Pictures() {
    ReleasePixelImage(&source);
    ReleasePixelImage(&blend);
    ReleasePixelImage(&destination);
  }
};

Pictures& Shared() {
  static Pictures pictures;
  return pictures;
}

template <typename F>
void Run(benchmark::State& state, F kernel) {
  Pictures& p = Shared();
  for (auto _ : state) {
    kernel(p);
    benchmark::DoNotOptimize(p.destination.pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(kSide) * kSide / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainReadWrite(benchmark::State& state) {
  Run(state, [](Pictures& p) {
    for (int y = 0; y < kSide; ++y) {
      const uint32_t* s = reinterpret_cast<const uint32_t*>(p.source.pixels + y * p.source.pitch);
      uint32_t* d = reinterpret_cast<uint32_t*>(p.destination.pixels + y * p.destination.pitch);
      for (int x = 0; x < kSide; ++x) d[x] = s[x];
    }
  });
}
BENCHMARK(BM_PlainReadWrite);

void BM_Mono(benchmark::State& state) {
  Run(state, [](Pictures& p) { SoftwareMono(p.source, &p.destination, 20.0f, 40.0f); });
}
BENCHMARK(BM_Mono);

void BM_Gauss(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Run(state, [size](Pictures& p) { SoftwareGauss(p.source, &p.destination, size, 20.0f); });
}
BENCHMARK(BM_Gauss)->Arg(8)->Arg(16)->Arg(32);

void BM_DownScale(benchmark::State& state) {
  Run(state, [](Pictures& p) { SoftwareDownScale(p.source, &p.destination, 8); });
}
BENCHMARK(BM_DownScale);

void BM_BrightClip(benchmark::State& state) {
  const float fill[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  Run(state, [&](Pictures& p) { SoftwareBrightClip(p.source, &p.destination, 2, 0.4f, 1, fill); });
}
BENCHMARK(BM_BrightClip);

void BM_Hsb(benchmark::State& state) {
  Run(state, [](Pictures& p) { SoftwareHsb(p.source, &p.destination, 0, 0.2f, 0.5f, 0.1f); });
}
BENCHMARK(BM_Hsb);

void BM_Invert(benchmark::State& state) {
  Run(state, [](Pictures& p) { SoftwareInvert(p.source, &p.destination); });
}
BENCHMARK(BM_Invert);

void BM_Level(benchmark::State& state) {
  GammaTable table;
  UpdateGammaTable(&table, 1.5f);
  Run(state, [&](Pictures& p) { SoftwareLevel(p.source, &p.destination, 0.1f, 0.9f, 0.0f, 1.0f, table.entries); });
}
BENCHMARK(BM_Level);

void BM_TwoColor(benchmark::State& state) {
  const float low[4] = {0.0f, 0.0f, 0.5f, 1.0f};
  const float high[4] = {1.0f, 1.0f, 0.8f, 1.0f};
  Run(state, [&](Pictures& p) { SoftwareTwoColor(p.source, &p.destination, 128, low, high); });
}
BENCHMARK(BM_TwoColor);

void BM_GradientMap(benchmark::State& state) {
  Run(state, [](Pictures& p) { SoftwareGradientMap(p.source, &p.destination, p.blend, 0); });
}
BENCHMARK(BM_GradientMap);

void BM_PremultipliedAlpha(benchmark::State& state) {
  Run(state, [](Pictures& p) { SoftwarePremultipliedAlpha(p.source, &p.destination); });
}
BENCHMARK(BM_PremultipliedAlpha);

void BM_BlendBasic(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  Run(state, [type](Pictures& p) { SoftwareBlendBasic(p.source, p.blend, &p.destination, type, 0.75f); });
}
BENCHMARK(BM_BlendBasic)->Arg(0)->Arg(6)->Arg(14);

void BM_RgbaMix(benchmark::State& state) {
  const int selectors[4] = {6, 0, 7, 1};
  Run(state, [&](Pictures& p) { SoftwareRgbaMix(p.source, p.blend, &p.destination, selectors); });
}
BENCHMARK(BM_RgbaMix);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) {
    return name == "BM_PlainReadWrite" ? std::vector<std::string>{} : std::vector<std::string>{"BM_PlainReadWrite"};
  });
}
