// Pictures for the map tests on top of the recording fake library: every loaded file gets
// a handle of its own (the file name tells which sheet a draw used), soft images keep
// their pixels so a test can read the minimap back, and converting one makes a new image.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/ui/ui_fake_library.h"

namespace ui_test {

struct SoftPixels {
  int width = 0, height = 0;
  std::vector<int> rgba;  // 0xRRGGBBAA per pixel, -1 never written
};

struct FakeImages {
  std::map<std::string, int> loaded;  // file name (after the last '/') -> handle
  std::map<int, std::pair<int, int>> sizes;
  std::map<int, SoftPixels> soft;
  int nextImage = 500;
  int nextSoft = 900;
  bool failSoft = false;
  bool failConvert = false;
};

inline FakeImages& Images() {
  static FakeImages images;
  return images;
}

// Binds the fake and the pictures; every picture is 64 x 48 unless SetImageSize says else.
inline void BindFakeImages() {
  BindFake();
  Images() = FakeImages();
  g_UILibrary.LoadImageFile = [](const char* path, int flags) {
    std::string name = path;
    name = name.substr(name.find_last_of('/') + 1);
    Record("LoadImageFile", {flags}, name.c_str());
    const int handle = Images().nextImage++;
    Images().loaded[name] = handle;
    Images().sizes[handle] = {64, 48};
    return handle;
  };
  g_UILibrary.GetImageSize = [](int image, int* w, int* h) {
    auto found = Images().sizes.find(image);
    if (found == Images().sizes.end()) return -1;
    *w = found->second.first;
    *h = found->second.second;
    return 0;
  };
  g_UILibrary.CreateSoftImage = [](int w, int h) {
    Record("CreateSoftImage", {w, h});
    if (Images().failSoft) return -1;
    const int handle = Images().nextSoft++;
    Images().soft[handle] = {w, h, std::vector<int>(size_t(w) * size_t(h), -1)};
    return handle;
  };
  g_UILibrary.PutSoftImagePixel = [](int s, int x, int y, int r, int g, int b, int a) {
    auto found = Images().soft.find(s);
    if (found == Images().soft.end() || x < 0 || y < 0 || x >= found->second.width || y >= found->second.height)
      return -1;
    found->second.rgba[size_t(x + y * found->second.width)] = (r << 24) | (g << 16) | (b << 8) | a;
    return 0;
  };
  g_UILibrary.ConvertSoftImageToImage = [](int s) {
    Record("ConvertSoftImageToImage", {s});
    if (Images().failConvert || !Images().soft.count(s)) return -1;
    return Images().nextImage++;
  };
  g_UILibrary.FreeSoftImage = [](int s) {
    Record("FreeSoftImage", {s});
    return Images().soft.erase(s) ? 0 : -1;
  };
}

inline int ImageOf(const std::string& fileName) {
  auto found = Images().loaded.find(fileName);
  return found == Images().loaded.end() ? -1 : found->second;
}

// The pixel of a soft image as 0xRRGGBBAA, -1 when never written, -2 outside it.
inline int SoftPixel(int softImage, int x, int y) {
  auto found = Images().soft.find(softImage);
  if (found == Images().soft.end() || x < 0 || y < 0 || x >= found->second.width || y >= found->second.height)
    return -2;
  return found->second.rgba[size_t(x + y * found->second.width)];
}

inline int Rgba(int r, int g, int b) { return (r << 24) | (g << 16) | (b << 8) | 255; }

}  // namespace ui_test
