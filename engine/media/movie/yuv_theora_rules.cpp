#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/media/movie/yuv_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

inline void StorePixel(uint8_t* at, uint32_t pixel) { std::memcpy(at, &pixel, 4); }

inline uint32_t TruncateAndClamp(float value) {
  const int truncated = static_cast<int>(value);
  return static_cast<uint32_t>(truncated < 0 ? 0 : truncated > 255 ? 255 : truncated);
}

// The part of the picture that fits the image; false when nothing does.
bool Fit(const YuvFrame& frame, const PixelImage* image, int* width, int* height) {
  if (image == nullptr || image->pixels == nullptr) return false;
  *width = std::min(frame.width, image->width);
  *height = std::min(frame.height, image->height);
  return *width > 0 && *height > 0;
}

// Every pixel on its own, for any chroma layout and picture offset.
template <typename Pixel>
void ConvertEachPixel(const YuvFrame& frame, PixelImage* image, int width, int height, Pixel pixel) {
  for (int row = 0; row < height; ++row) {
    const int fy = frame.pictureY + row;
    const uint8_t* luma = frame.y + static_cast<ptrdiff_t>(fy) * frame.yStride + frame.pictureX;
    const ptrdiff_t chromaRow = static_cast<ptrdiff_t>(fy >> frame.chromaShiftY) * frame.uvStride;
    uint8_t* out = image->pixels + static_cast<ptrdiff_t>(row) * image->pitch;
    for (int x = 0; x < width; ++x) {
      const ptrdiff_t c = chromaRow + ((frame.pictureX + x) >> frame.chromaShiftX);
      StorePixel(out + 4 * x, pixel(luma[x], frame.u[c], frame.v[c]));
    }
  }
}

}  // namespace

uint32_t YuvFloatPixel(int y, int u, int v) {
  const float luma = 1.164f * static_cast<float>(y - 16);
  const float cu = static_cast<float>(u - 128);
  const float cv = static_cast<float>(v - 128);
  const uint32_t r = TruncateAndClamp(luma + 1.596f * cv);
  const uint32_t g = TruncateAndClamp(luma - 0.391f * cu - 0.813f * cv);
  const uint32_t b = TruncateAndClamp(luma + 2.018f * cu);
  return 0xFF000000u | r << 16 | g << 8 | b;
}

void ConvertYuvTableRule(const YuvFrame& frame, PixelImage* image) {
  int width = 0;
  int height = 0;
  if (!Fit(frame, image, &width, &height)) return;
  const YuvTables& t = GetYuvTables();
  const bool aligned =
      frame.chromaShiftX == 1 && frame.chromaShiftY == 1 && (frame.pictureX & 1) == 0 && (frame.pictureY & 1) == 0;
  if (!aligned) {
    ConvertEachPixel(frame, image, width, height, [&t](int y, int u, int v) { return YuvTablePixel(t, y, u, v); });
    return;
  }
  // Two rows and two pixels at a time: the chroma terms of a 2 x 2 block are looked up once.
  auto pixel = [&t](int y, int32_t red, int32_t green, int32_t blue) {
    const int32_t l = t.luma[y];
    return 0xFF000000u | uint32_t{t.clamp[kYuvClampBias + (l + red) / 16384]} << 16 |
           uint32_t{t.clamp[kYuvClampBias + (l + green) / 16384]} << 8 | t.clamp[kYuvClampBias + (l + blue) / 16384];
  };
  const int pairs = width / 2;
  for (int row = 0; row < height; row += 2) {
    const int fy = frame.pictureY + row;
    const uint8_t* luma0 = frame.y + static_cast<ptrdiff_t>(fy) * frame.yStride + frame.pictureX;
    const uint8_t* luma1 = luma0 + frame.yStride;
    const ptrdiff_t chroma = static_cast<ptrdiff_t>(fy >> 1) * frame.uvStride + (frame.pictureX >> 1);
    const uint8_t* u = frame.u + chroma;
    const uint8_t* v = frame.v + chroma;
    uint8_t* out0 = image->pixels + static_cast<ptrdiff_t>(row) * image->pitch;
    uint8_t* out1 = out0 + image->pitch;
    const bool second = row + 1 < height;
    for (int i = 0; i < pairs; ++i) {
      const int32_t red = t.redFromV[v[i]];
      const int32_t green = t.greenFromU[u[i]] + t.greenFromV[v[i]];
      const int32_t blue = t.blueFromU[u[i]];
      StorePixel(out0 + 8 * i, pixel(luma0[2 * i], red, green, blue));
      StorePixel(out0 + 8 * i + 4, pixel(luma0[2 * i + 1], red, green, blue));
      if (second) {
        StorePixel(out1 + 8 * i, pixel(luma1[2 * i], red, green, blue));
        StorePixel(out1 + 8 * i + 4, pixel(luma1[2 * i + 1], red, green, blue));
      }
    }
    if ((width & 1) != 0) {
      const int x = width - 1;
      StorePixel(out0 + 4 * x, YuvTablePixel(t, luma0[x], u[pairs], v[pairs]));
      if (second) StorePixel(out1 + 4 * x, YuvTablePixel(t, luma1[x], u[pairs], v[pairs]));
    }
  }
}

void ConvertYuvFloatRule(const YuvFrame& frame, PixelImage* image) {
  int width = 0;
  int height = 0;
  if (!Fit(frame, image, &width, &height)) return;
  ConvertEachPixel(frame, image, width, height, YuvFloatPixel);
}
