// Movie frames: a 640 x 480 Theora file played through the library's decoder (decode-ahead
// thread, frame stock, conversion to X8R8G8B8) beside plain libtheora decoding the same
// file, and the conversion of one frame beside a memcpy of the frame's pixels. Movies play
// at 30 frames a second or less: frames_per_s must stay well above that.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/media/media_startup.h"
#include "engine/media/movie/theora_decoder.h"
#include "engine/media/movie/yuv_convert.h"
#include "engine/media/pixel/pixel_image.h"
#include "tests/bench_ratios.h"
#include "tests/media/movie_fixtures.h"

namespace {

using movie_fixtures::Bytes;

const int kFrames = 48;

const Bytes& Movie640() {
  static const Bytes bytes = [] {
    movie_fixtures::MovieSpec spec;
    spec.width = 640;
    spec.height = 480;
    spec.frames = kFrames;
    spec.fpsNumerator = 30;
    spec.keyInterval = 30;
    spec.picture = movie_fixtures::Picture::kTexture;
    spec.pageBytes = 4096;
    return movie_fixtures::EncodeMovie(spec);
  }();
  return bytes;
}

void FramesPerSecond(benchmark::State& state, int frames) {
  state.counters["frames_per_s"] = benchmark::Counter(
      static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Open, every frame in order converted to pixels, close.
void BM_LibraryDecodeAndConvert(benchmark::State& state) {
  InitYuvTables();
  movie_fixtures::MemoryFiles files(Movie640());
  for (auto _ : state) {
    TheoraDecoder* decoder = OpenTheoraDecoder(files.table(), files.OpenFile(), kMovieFrameStock, 0);
    if (decoder == nullptr) {
      state.SkipWithError("the movie does not open");
      return;
    }
    for (int k = 1; k < kFrames; ++k) {
      AdvanceTheoraFrames(decoder, 1);
      ConvertTheoraFrame(decoder, 1, 0, 0);
    }
    CloseTheoraDecoder(decoder);
  }
  FramesPerSecond(state, kFrames);
}
BENCHMARK(BM_LibraryDecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plain libtheora over the same bytes: every packet decoded and its planes taken.
void BM_PlainLibtheoraDecode(benchmark::State& state) {
  const Bytes& movie = Movie640();
  for (auto _ : state) {
    movie_fixtures::PlainTheora plain(movie);
    if (!plain.ok || plain.frames.size() != kFrames) {
      state.SkipWithError("plain libtheora does not decode the movie");
      return;
    }
    benchmark::DoNotOptimize(plain.frames.back().plane[0].data());
  }
  FramesPerSecond(state, kFrames);
}
BENCHMARK(BM_PlainLibtheoraDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 4:2:0 frame through the table rule.
void BM_ConvertFrameTableRule(benchmark::State& state) {
  InitYuvTables();
  movie_fixtures::PlainTheora plain(Movie640());
  const movie_fixtures::Planes& planes = plain.frames[5];
  PixelImage image = {};
  CreateXrgb8PixelImage(640, 480, &image);
  const YuvFrame frame = {planes.plane[0].data(),
                          planes.plane[1].data(),
                          planes.plane[2].data(),
                          planes.width[0],
                          planes.width[1],
                          1,
                          1,
                          static_cast<int>(plain.info.pic_x),
                          static_cast<int>(plain.info.pic_y),
                          640,
                          480};
  for (auto _ : state) {
    ConvertYuvTableRule(frame, &image);
    benchmark::DoNotOptimize(image.pixels);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480 * 4);
  FramesPerSecond(state, 1);
  ReleasePixelImage(&image);
}
BENCHMARK(BM_ConvertFrameTableRule)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpyReference(benchmark::State& state) {
  std::vector<uint8_t> from(640 * 480 * 4, 7);
  std::vector<uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
  FramesPerSecond(state, 1);
}
BENCHMARK(BM_FrameMemcpyReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name == "BM_LibraryDecodeAndConvert/real_time") return {"BM_PlainLibtheoraDecode/real_time"};
    if (name == "BM_ConvertFrameTableRule") return {"BM_FrameMemcpyReference"};
    return {};
  });
}
