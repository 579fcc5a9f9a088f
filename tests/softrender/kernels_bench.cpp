// Throughput of the blit, the fill, the stretched blit and the triangle per blend mode on
// 16-bit and 32-bit destinations, in destination Mpixels/s, beside a memcpy of the same
// bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/softrender/softrender.h"

namespace {

constexpr int kSize = 512;

struct Images {
  MEMIMG src{}, dst{};
  Images(int colorType, int srcSize) {
    CreateMemImage(&src, srcSize, srcSize, -1, 0, colorType, 0, 0, nullptr);
    CreateMemImage(&dst, kSize, kSize, -1, 0, colorType, 0, 0, nullptr);
    uint32_t seed = 12345;
    for (MEMIMG* img : {&src, &dst}) {
      const size_t bytes = static_cast<size_t>(img->storage->pitch) * img->height;
      for (size_t i = 0; i < bytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        img->storage->pixels[i] = static_cast<uint8_t>(seed >> 16);
      }
    }
  }
  ~Images() {
    ReleaseMemImage(&src);
    ReleaseMemImage(&dst);
  }
};

void SetUpState(int mode, int param) {
  static const bool built = (BuildMemImageBlendTables(), true);
  (void)built;
  const int area[4] = {0, 0, kSize, kSize};
  SetMemImageDrawArea(area);
  SetMemImageBlendMode(mode, param);
  SetMemImageTint(0xFFFFFF);
}

void Report(benchmark::State& state, int64_t pixels, int bytesPerPixel) {
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * bytesPerPixel);
  state.counters["Mpixels/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * pixels) / 1e6, benchmark::Counter::kIsRate);
}

// Arguments: blend mode, parameter, bits per pixel.
void BM_Blit(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(2));
  Images im(bits == 32 ? kMemImageXrgb8 : kMemImageRgb565, kSize);
  SetUpState(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    BlitMemImage(&im.dst, &im.src, 0, 0, 0, nullptr);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(kSize) * kSize, bits / 8);
}

void BM_Fill(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(2));
  Images im(bits == 32 ? kMemImageXrgb8 : kMemImageRgb565, 1);
  SetUpState(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    FillMemImageRect(&im.dst, nullptr, 0x00806040u & (bits == 32 ? 0xFFFFFFFFu : 0xFFFFu));
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(kSize) * kSize, bits / 8);
}

// A 384-pixel source enlarged to the whole destination.
void BM_StretchBlit(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(2));
  Images im(bits == 32 ? kMemImageXrgb8 : kMemImageRgb565, 384);
  SetUpState(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int rect[4] = {0, 0, kSize, kSize};
  for (auto _ : state) {
    StretchBlitMemImage(&im.dst, &im.src, rect, 0, nullptr);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(kSize) * kSize, bits / 8);
}

// A 384-pixel image turned by 30 degrees about the destination's centre, drawn as two
// triangles onto four corner points. Counted are the pixels that take a texel.
void QuadCorners(float c[8]) {
  const double a = 30.0 * 3.14159265358979323846 / 180.0;
  const double ex[4] = {0, 384, 0, 384}, ey[4] = {0, 0, 384, 384};
  for (int i = 0; i < 4; ++i) {
    const double dx = ex[i] - 192, dy = ey[i] - 192;
    c[2 * i] = static_cast<float>(kSize / 2 + dx * std::cos(a) - dy * std::sin(a));
    c[2 * i + 1] = static_cast<float>(kSize / 2 + dx * std::sin(a) + dy * std::cos(a));
  }
}

int64_t QuadPixels() {
  static int64_t pixels = 0;
  if (pixels == 0) {
    Images im(kMemImageXrgb8, 384);
    FillMemImageRaw(&im.src, nullptr, 1);
    FillMemImageRaw(&im.dst, nullptr, 0);
    SetUpState(kBlendAdd, 255);
    float c[8];
    QuadCorners(c);
    DrawTargetMemImage = &im.dst;
    SoftwareDrawImageQuadF(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], &im.src, 0);
    DrawTargetMemImage = nullptr;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels += im.dst.firstPixel[y * im.dst.storage->pitch + 4 * x] != 0;
  }
  return pixels;
}

void BM_ImageQuad(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(2));
  Images im(bits == 32 ? kMemImageXrgb8 : kMemImageRgb565, 384);
  const int64_t pixels = QuadPixels();
  SetUpState(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  float c[8];
  QuadCorners(c);
  DrawTargetMemImage = &im.dst;
  for (auto _ : state) {
    SoftwareDrawImageQuadF(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], &im.src, 0);
    benchmark::ClobberMemory();
  }
  DrawTargetMemImage = nullptr;
  Report(state, pixels, bits / 8);
}

// One flat-colour triangle over half the destination.
void BM_FlatTriangle(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(2));
  Images im(bits == 32 ? kMemImageXrgb8 : kMemImageRgb565, 1);
  SetUpState(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const MemImageVertex tri[3] = {{0, 0, 0, 0}, {kSize, 0, 0, 0}, {0, kSize, 0, 0}};
  for (auto _ : state) {
    DrawMemImageTriangle(&im.dst, nullptr, tri, 0, nullptr, 0x00806040u & (bits == 32 ? 0xFFFFFFFFu : 0xFFFFu));
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(kSize) * (kSize + 1) / 2, bits / 8);
}

// The reference line: copying the destination's bytes.
void BM_Memcpy(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const size_t bytes = size_t(kSize) * kSize * (bits / 8);
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(kSize) * kSize, bits / 8);
}

void ModeArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "p", "bits"});
  for (int bits : {16, 32}) {
    for (int mode : {0, 1, 2, 3, 4, 10, 11}) b->Args({mode, 200, bits});
    b->Args({1, 128, bits});  // the blit's averaging
    b->Args({2, 255, bits});  // unscaled add
    b->Args({3, 255, bits});  // unscaled subtract
  }
}

BENCHMARK(BM_Memcpy)->ArgName("bits")->Arg(16)->Arg(32);
BENCHMARK(BM_Blit)->Apply(ModeArgs);
BENCHMARK(BM_Fill)->Apply(ModeArgs);
BENCHMARK(BM_StretchBlit)->Apply(ModeArgs);
BENCHMARK(BM_ImageQuad)->Apply(ModeArgs);
BENCHMARK(BM_FlatTriangle)->Apply(ModeArgs);

}  // namespace
