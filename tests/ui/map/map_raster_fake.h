// A raster behind the recording fake library, for the map view's region images: the back
// screen and every image made blank are grids of values. A part draw writes on each pixel
// it covers a value naming the picture's texel there (an opaque draw replaces what was
// there, a transparent one stacks on it); a blank image drawn whole copies its values
// (opaque) or stacks them. Two ways of drawing one picture leave equal grids.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "tests/ui/map_fake_images.h"

namespace ui_test {

struct RasterSurface {
  int width = 0, height = 0;
  std::vector<uint64_t> values;
};

struct FakeRaster {
  static constexpr int kScreen = -2;
  std::map<int, RasterSurface> surfaces;  // the screen and the blank images
  int current = kScreen;
  int nextBlank = 7000;
  bool refuseBlank = false;
  int (*restoreCallback)() = nullptr;
  int reloads = 0;
};

inline FakeRaster& Raster() {
  static FakeRaster raster;
  return raster;
}

inline uint64_t TexelValue(int image, int x, int y) {
  return uint64_t(image) * 1000003u + uint64_t(x) * 1009u + uint64_t(y) + 1u;
}

// Writes value(x, y) for each pixel of the rectangle on the current render screen.
template <class Value>
void RasterWrite(int x1, int y1, int x2, int y2, bool transparent, Value value) {
  RasterSurface& s = Raster().surfaces[Raster().current];
  for (int y = std::max(y1, 0); y < std::min(y2, s.height); ++y) {
    for (int x = std::max(x1, 0); x < std::min(x2, s.width); ++x) {
      uint64_t& pixel = s.values[size_t(x + y * s.width)];
      const uint64_t v = value(x, y);
      pixel = transparent ? pixel * 31u + v : v;
    }
  }
}

// The map pictures (BindFakeImages) and the raster bound, the screen w x h and cleared.
inline void BindFakeRaster(int width, int height) {
  BindFakeImages();
  Raster() = FakeRaster();
  Raster().surfaces[FakeRaster::kScreen] = {width, height, std::vector<uint64_t>(size_t(width) * size_t(height), 0)};
  g_UILibrary.GetRenderScreen = [] { return Raster().current; };
  g_UILibrary.SetRenderScreen = [](int screen) {
    Record("SetRenderScreen", {screen});
    if (!Raster().surfaces.count(screen)) return -1;
    Raster().current = screen;
    return 0;
  };
  g_UILibrary.ClearRenderScreen = [](const int*) {
    Record("ClearRenderScreen", {Raster().current});
    RasterSurface& s = Raster().surfaces[Raster().current];
    std::fill(s.values.begin(), s.values.end(), 0);
    return 0;
  };
  g_UILibrary.CreateBlankImage = [](int w, int h, int alpha) {
    Record("CreateBlankImage", {w, h, alpha});
    if (Raster().refuseBlank || w <= 0 || h <= 0) return -1;
    const int image = Raster().nextBlank++;
    // A new render target holds whatever the device left there.
    Raster().surfaces[image] = {w, h, std::vector<uint64_t>(size_t(w) * size_t(h), 0xBAD)};
    return image;
  };
  g_UILibrary.DeleteHandle = [](int handle, int) {
    Record("DeleteHandle", {handle});
    if (handle == FakeRaster::kScreen || !Raster().surfaces.erase(handle)) return -1;
    return 0;
  };
  g_UILibrary.DrawImagePartStretched = [](int x1, int y1, int x2, int y2, int sx, int sy, int sw, int sh, int image,
                                          int t) {
    Record("DrawImagePartStretched", {x1, y1, x2, y2, sx, sy, sw, sh, image, t});
    const int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return -1;
    RasterWrite(x1, y1, x2, y2, t != 0, [&](int x, int y) {
      return TexelValue(image, sx + (2 * (x - x1) + 1) * sw / (2 * w), sy + (2 * (y - y1) + 1) * sh / (2 * h));
    });
    return 0;
  };
  g_UILibrary.DrawImage = [](int x, int y, int image, int t) {
    Record("DrawImage", {x, y, image, t});
    auto found = Raster().surfaces.find(image);
    if (found == Raster().surfaces.end() || image == Raster().current) return -1;
    const RasterSurface source = found->second;
    RasterWrite(x, y, x + source.width, y + source.height, t != 0,
                [&](int px, int py) { return source.values[size_t(px - x + (py - y) * source.width)]; });
    return 0;
  };
  g_UILibrary.SetRestoreCallback = [](int (*callback)()) {
    Raster().restoreCallback = callback;
    return 0;
  };
  g_UILibrary.ReloadAllImages = [] {
    ++Raster().reloads;
    return 0;
  };
}

// The device lost and rebuilt: every blank image comes back without its pixels, then the
// library runs the restore callback (or its own reload).
inline void LoseDevice() {
  for (auto& [handle, surface] : Raster().surfaces)
    if (handle != FakeRaster::kScreen) std::fill(surface.values.begin(), surface.values.end(), 0xBAD);
  if (Raster().restoreCallback)
    Raster().restoreCallback();
  else
    ++Raster().reloads;
}

inline const std::vector<uint64_t>& ScreenValues() { return Raster().surfaces[FakeRaster::kScreen].values; }

}  // namespace ui_test
