// The stretched blit and the four-point (two-triangle) image drawing beside the same
// operations in pixman and in SDL2's surface blits, in one run: a 320 x 320 image
// enlarged to 512 x 512, and the same image rotated by 30 degrees about the centre of a
// 512 x 512 destination, both with nearest-pixel sampling.
//
// The operations compared: copy (pixman SRC, or OVER of an opaque source where pixels
// outside the image must stay; SDL without blending), source-alpha blending (pixman
// OVER of a8r8g8b8, SDL BLEND), saturating add (pixman ADD, SDL ADD) and multiply (pixman
// MULTIPLY, SDL MOD). The arithmetic differs in rounding (pixman works on premultiplied
// colour and divides by 255), the work does not. Mpixels/s counts the destination pixels
// the image covers, the same number for every library. Without pixman or SDL2 their
// lines are left out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/softrender/softrender.h"
#include "tests/bench_ratios.h"

#if defined(ZV_HAVE_PIXMAN)
#include <pixman.h>
#endif
#if defined(ZV_HAVE_SDL2)
#include <SDL.h>
#endif

namespace {

constexpr int kDest = 512;
constexpr int kImage = 320;
constexpr double kAngle = 30.0 * 3.14159265358979323846 / 180.0;

enum Op { kCopy = 0, kAlpha = 1, kAdd = 2, kMultiply = 3 };
enum Shape { kStretch = 0, kRotate = 1 };

// The image drawn and the destination, in the renderer's own images. 32-bit pixels are
// X8R8G8B8 (A8R8G8B8 for the alpha source), 16-bit R5G6B5 (with an alpha byte per pixel
// for the renderer's 16-bit alpha source, which pixman and SDL2 have no format for: they
// draw an A8R8G8B8 image onto the R5G6B5 destination instead).
struct Scene {
  MEMIMG src{}, dst{};
  int bits;
  bool alpha;

  Scene(int bitsPerPixel, bool withAlpha) : bits(bitsPerPixel), alpha(withAlpha) {
    const int type = bits == 32 ? kMemImageXrgb8 : kMemImageRgb565;
    CreateMemImage(&src, kImage, kImage, -1, 0, type, 0, alpha ? 1 : 0, nullptr);
    CreateMemImage(&dst, kDest, kDest, -1, 0, type, 0, 0, nullptr);
    uint32_t seed = 2024;
    for (MEMIMG* img : {&src, &dst}) {
      const size_t bytes = static_cast<size_t>(img->storage->pitch) * img->height;
      for (size_t i = 0; i < bytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        img->storage->pixels[i] = static_cast<uint8_t>(seed >> 16);
      }
    }
  }
  ~Scene() {
    ReleaseMemImage(&src);
    ReleaseMemImage(&dst);
  }
};

void Corners(float c[8]) {
  const double ex[4] = {0, kImage, 0, kImage}, ey[4] = {0, 0, kImage, kImage};
  for (int i = 0; i < 4; ++i) {
    const double dx = ex[i] - kImage / 2.0, dy = ey[i] - kImage / 2.0;
    c[2 * i] = static_cast<float>(kDest / 2.0 + dx * std::cos(kAngle) - dy * std::sin(kAngle));
    c[2 * i + 1] = static_cast<float>(kDest / 2.0 + dx * std::sin(kAngle) + dy * std::cos(kAngle));
  }
}

void SetState(int mode, int param) {
  static const bool built = (BuildMemImageBlendTables(), BuildBlendImageAlphaTable(128, 255), true);
  (void)built;
  const int area[4] = {0, 0, kDest, kDest};
  SetMemImageDrawArea(area);
  SetMemImageBlendMode(mode, param);
  SetMemImageTint(0xFFFFFF);
}

// Destination pixels the shape covers: every one for the stretch; for the rotated image
// those the renderer's own draw gives a texel.
int64_t CoveredPixels(Shape shape) {
  if (shape == kStretch) return int64_t(kDest) * kDest;
  static int64_t rotated = 0;
  if (rotated == 0) {
    MEMIMG ones{}, count{};
    CreateMemImage(&ones, kImage, kImage, -1, 0, kMemImageXrgb8, 0, 0, nullptr);
    CreateMemImage(&count, kDest, kDest, -1, 0, kMemImageXrgb8, 0, 0, nullptr);
    FillMemImageRaw(&ones, nullptr, 1);
    FillMemImageRaw(&count, nullptr, 0);
    SetState(kBlendAdd, 255);
    DrawTargetMemImage = &count;
    float c[8];
    Corners(c);
    SoftwareDrawImageQuadF(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], &ones, 0);
    DrawTargetMemImage = nullptr;
    for (int y = 0; y < kDest; ++y) {
      const uint8_t* row = count.firstPixel + static_cast<ptrdiff_t>(y) * count.storage->pitch;
      for (int x = 0; x < kDest; ++x) rotated += row[4 * x] != 0;
    }
    ReleaseMemImage(&ones);
    ReleaseMemImage(&count);
  }
  return rotated;
}

void Report(benchmark::State& state, Shape shape) {
  const int64_t pixels = CoveredPixels(shape);
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["Mpixels/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * pixels) / 1e6, benchmark::Counter::kIsRate);
}

// Arguments of every benchmark: operation, bits per destination pixel, shape.
void ShapeArgs(benchmark::internal::Benchmark* b, std::initializer_list<int> shapes) {
  b->ArgNames({"op", "bits", "shape"});
  for (int shape : shapes)
    for (int bits : {32, 16})
      for (int op : {kCopy, kAlpha, kAdd, kMultiply}) b->Args({op, bits, shape});
}
void Args(benchmark::internal::Benchmark* b) { ShapeArgs(b, {kStretch, kRotate}); }
void StretchArgs(benchmark::internal::Benchmark* b) { ShapeArgs(b, {kStretch}); }

// simd 1: the renderer as the program runs it; 0: its general pixel loops alone (the
// processor flag off), the form it had before its packed row forms.
void RunRenderer(benchmark::State& state, int simd) {
  SetMemImageMmxAvailable(simd);
  const Op op = static_cast<Op>(state.range(0));
  const Shape shape = static_cast<Shape>(state.range(2));
  Scene scene(static_cast<int>(state.range(1)), op == kAlpha);
  const int modes[] = {kBlendCopy, kBlendCopy, kBlendAdd, kBlendMultiply};
  SetState(modes[op], 255);
  const int rect[4] = {0, 0, kDest, kDest};
  float c[8];
  Corners(c);
  DrawTargetMemImage = &scene.dst;
  // The transparency flag is on for the alpha source, as the game draws it: opaque
  // pixels are copied, transparent ones skipped and the rest blended.
  const int trans = op == kAlpha ? 1 : 0;
  for (auto _ : state) {
    if (shape == kStretch) {
      StretchBlitMemImage(&scene.dst, &scene.src, rect, trans, nullptr);
    } else {
      SoftwareDrawImageQuadF(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], &scene.src, trans);
    }
    benchmark::ClobberMemory();
  }
  DrawTargetMemImage = nullptr;
  SetMemImageMmxAvailable(1);
  Report(state, shape);
}
void BM_Renderer(benchmark::State& state) { RunRenderer(state, 1); }
BENCHMARK(BM_Renderer)->Apply(Args);
void BM_RendererGeneralLoops(benchmark::State& state) { RunRenderer(state, 0); }
BENCHMARK(BM_RendererGeneralLoops)->Apply(Args);

#if defined(ZV_HAVE_PIXMAN)
void BM_Pixman(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  const int bits = static_cast<int>(state.range(1));
  const Shape shape = static_cast<Shape>(state.range(2));
  Scene scene(bits, false);
  // pixman reads 32-bit source images of its own; the alpha source is A8R8G8B8.
  MEMIMG src32{};
  CreateMemImage(&src32, kImage, kImage, -1, 0, kMemImageXrgb8, 0, 0, nullptr);
  std::memset(src32.storage->pixels, 0x9C, static_cast<size_t>(src32.storage->pitch) * kImage);
  const bool srcIs32 = bits == 32 || op == kAlpha;
  const MEMIMG& s = srcIs32 && bits == 16 ? src32 : scene.src;
  const pixman_format_code_t srcFormat =
      op == kAlpha ? PIXMAN_a8r8g8b8 : (bits == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5);
  const pixman_format_code_t dstFormat = bits == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5;
  pixman_image_t* src =
      pixman_image_create_bits(srcFormat, kImage, kImage, reinterpret_cast<uint32_t*>(s.firstPixel), s.storage->pitch);
  pixman_image_t* dst = pixman_image_create_bits(
      dstFormat, kDest, kDest, reinterpret_cast<uint32_t*>(scene.dst.firstPixel), scene.dst.storage->pitch);
  pixman_transform_t t;
  int x0 = 0, y0 = 0, w = kDest, h = kDest;
  if (shape == kStretch) {
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kImage) / kDest),
                                pixman_double_to_fixed(double(kImage) / kDest));
  } else {
    // Destination to source: rotate back about the destination's centre.
    const double c = std::cos(kAngle), sn = std::sin(kAngle), half = kDest / 2.0, img = kImage / 2.0;
    pixman_f_transform_t f;
    pixman_f_transform_init_identity(&f);
    f.m[0][0] = c;
    f.m[0][1] = sn;
    f.m[0][2] = img - c * half - sn * half;
    f.m[1][0] = -sn;
    f.m[1][1] = c;
    f.m[1][2] = img + sn * half - c * half;
    pixman_transform_from_pixman_f_transform(&t, &f);
    // Only the rotated image's bounding box is composited.
    const double r = kImage / 2.0 * (c + sn);
    x0 = y0 = static_cast<int>(half - r);
    w = h = static_cast<int>(2 * r) + 1;
  }
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
  // A copy of the rotated image must leave the pixels outside it alone: an opaque source
  // composited OVER does that, where SRC would clear them.
  const pixman_op_t ops[] = {shape == kStretch ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, PIXMAN_OP_OVER, PIXMAN_OP_ADD,
                             PIXMAN_OP_MULTIPLY};
  for (auto _ : state) {
    pixman_image_composite32(ops[op], src, nullptr, dst, x0, y0, 0, 0, x0, y0, w, h);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  ReleaseMemImage(&src32);
  Report(state, shape);
}
BENCHMARK(BM_Pixman)->Apply(Args);
#endif

#if defined(ZV_HAVE_SDL2)
// SDL2's surface blits scale with nearest sampling but do not rotate.
void BM_Sdl(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  const int bits = static_cast<int>(state.range(1));
  Scene scene(bits, false);
  MEMIMG src32{};
  CreateMemImage(&src32, kImage, kImage, -1, 0, kMemImageXrgb8, 0, 0, nullptr);
  std::memset(src32.storage->pixels, 0x9C, static_cast<size_t>(src32.storage->pitch) * kImage);
  const bool alphaSource = op == kAlpha;
  const MEMIMG& s = alphaSource && bits == 16 ? src32 : scene.src;
  const Uint32 srcFormat =
      alphaSource ? SDL_PIXELFORMAT_ARGB8888 : (bits == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565);
  const Uint32 dstFormat = bits == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(s.firstPixel, kImage, kImage, alphaSource ? 32 : bits,
                                                        s.storage->pitch, srcFormat);
  SDL_Surface* dst =
      SDL_CreateRGBSurfaceWithFormatFrom(scene.dst.firstPixel, kDest, kDest, bits, scene.dst.storage->pitch, dstFormat);
  const SDL_BlendMode modes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD};
  SDL_SetSurfaceBlendMode(src, modes[op]);
  SDL_Rect to{0, 0, kDest, kDest};
  for (auto _ : state) {
    SDL_Rect d = to;
    SDL_BlitScaled(src, nullptr, dst, &d);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  ReleaseMemImage(&src32);
  Report(state, kStretch);
}
BENCHMARK(BM_Sdl)->Apply(StretchArgs);
#endif

}  // namespace

// The renderer against pixman and SDL2 drawing the same operation, format and shape, and
// against its own general loops.
int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    const std::string prefix = "BM_Renderer/";
    if (name.compare(0, prefix.size(), prefix) != 0) return {};
    const std::string args = name.substr(prefix.size());
    return {"BM_Pixman/" + args, "BM_Sdl/" + args, "BM_RendererGeneralLoops/" + args};
  });
}
