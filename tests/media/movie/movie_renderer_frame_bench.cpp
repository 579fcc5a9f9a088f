// A DirectShow movie's frame into the renderer's frame buffer, 640 x 480, in the formats a
// decoder most often delivers: bottom-up RGB rows turned over, and YUV converted, each
// beside a memcpy of the frame's bytes. Frames come at 30 a second or less:
// frames_per_s must stay far above that, since the streaming thread does this in time
// with the movie.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/media/movie/movie_renderer_frame.h"
#include "engine/media/pixel/pixel_image.h"
#include "tests/bench_ratios.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;

void RenderFrames(benchmark::State& state, int format) {
  MovieFrameLayout layout;
  if (MakeMovieFrameLayout(format, kWidth, kHeight, &layout) != 0) {
    state.SkipWithError("no layout");
    return;
  }
  std::vector<uint8_t> sample(static_cast<size_t>(layout.sampleBytes));
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<uint8_t>(i * 7 + i / 640);
  std::vector<uint8_t> frame(static_cast<size_t>(layout.frameBytes));
  PixelImage conversion = {};
  CreateXrgb8PixelImage(kWidth, kHeight, &conversion);
  for (auto _ : state) {
    if (RenderMovieSample(layout, sample.data(), layout.sampleBytes, &conversion, frame.data()) != 0) {
      state.SkipWithError("the sample was refused");
      break;
    }
    benchmark::DoNotOptimize(frame.data());
  }
  ReleasePixelImage(&conversion);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * layout.frameBytes);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderRgb32BottomUp(benchmark::State& state) { RenderFrames(state, kMovieRgb32); }
BENCHMARK(BM_RenderRgb32BottomUp)->Unit(benchmark::kMicrosecond);
void BM_RenderRgb24BottomUp(benchmark::State& state) { RenderFrames(state, kMovieRgb24); }
BENCHMARK(BM_RenderRgb24BottomUp)->Unit(benchmark::kMicrosecond);
void BM_RenderYuy2(benchmark::State& state) { RenderFrames(state, kMovieYuy2); }
BENCHMARK(BM_RenderYuy2)->Unit(benchmark::kMicrosecond);
void BM_RenderYv12(benchmark::State& state) { RenderFrames(state, kMovieYv12); }
BENCHMARK(BM_RenderYv12)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpyReference(benchmark::State& state) {
  std::vector<uint8_t> from(kWidth * kHeight * 4, 7);
  std::vector<uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameMemcpyReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name.rfind("BM_Render", 0) == 0) return {"BM_FrameMemcpyReference"};
    return {};
  });
}
