// Loading a 1024 x 1024 PNG and JPEG through the library's loader (reader order,
// stream layer, source manager, byte order of the library's formats) beside plain
// libpng and libjpeg decoding the same bytes from memory. The ratio of the two
// throughputs is the overhead of the library's layers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/bench_ratios.h"
#include "tests/media/image_fixtures.h"

namespace {

constexpr int kSide = 1024;

// A photograph-like picture: smooth gradients with some noise, so that both codecs
// work about as hard as on real pictures.
std::vector<uint8_t> RgbSamples() {
  std::vector<uint8_t> samples(static_cast<size_t>(kSide) * kSide * 3);
  uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28) - 8;
      uint8_t* p = samples.data() + (static_cast<size_t>(y) * kSide + x) * 3;
      p[0] = static_cast<uint8_t>(std::abs((x / 4 + noise) % 256));
      p[1] = static_cast<uint8_t>(std::abs((y / 4 + noise) % 256));
      p[2] = static_cast<uint8_t>(std::abs(((x + y) / 8 + noise) % 256));
    }
  }
  return samples;
}

const std::vector<uint8_t>& PngFile() {
  static const std::vector<uint8_t> file = [] {
    const std::vector<uint8_t> samples = RgbSamples();
    fixtures::PngLayout layout;
    layout.width = kSide;
    layout.height = kSide;
    layout.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < kSide; ++y) {
      const uint8_t* row = samples.data() + static_cast<size_t>(y) * kSide * 3;
      layout.rows.emplace_back(row, row + kSide * 3);
    }
    return fixtures::EncodePng(layout);
  }();
  return file;
}

const std::vector<uint8_t>& JpegFile() {
  static const std::vector<uint8_t> file = fixtures::EncodeJpeg(kSide, kSide, 3, RgbSamples(), 90);
  return file;
}

void LoadThroughLibrary(benchmark::State& state, const std::vector<uint8_t>& file) {
  for (auto _ : state) {
    PixelImage image{};
    if (fixtures::LoadFromBytes(file, &image) != 0) {
      state.SkipWithError("the library refused the picture");
      break;
    }
    benchmark::DoNotOptimize(image.pixels);
    ReleasePixelImage(&image);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

void BM_LibraryPng(benchmark::State& state) { LoadThroughLibrary(state, PngFile()); }
void BM_LibraryJpeg(benchmark::State& state) { LoadThroughLibrary(state, JpegFile()); }

void BM_PlainLibpng(benchmark::State& state) {
  const std::vector<uint8_t>& file = PngFile();
  std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 3);
  std::vector<png_bytep> rows(kSide);
  for (int y = 0; y < kSide; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * kSide * 3;
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      state.SkipWithError("libpng refused the picture");
      break;
    }
    fixtures::PngMemory memory{file.data(), file.size(), 0};
    png_set_read_fn(png, &memory, fixtures::PngReadMemory);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

void BM_PlainLibjpeg(benchmark::State& state) {
  const std::vector<uint8_t>& file = JpegFile();
  std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 3);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * kSide * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

BENCHMARK(BM_PlainLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

// The library's loader against plain libpng and libjpeg on the same bytes.
int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name == "BM_LibraryPng") return {"BM_PlainLibpng"};
    if (name == "BM_LibraryJpeg") return {"BM_PlainLibjpeg"};
    return {};
  });
}
