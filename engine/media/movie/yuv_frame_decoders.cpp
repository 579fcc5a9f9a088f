#include <cstddef>
#include <cstring>

#include "engine/media/movie/yuv_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

inline void Store(uint8_t* at, uint32_t pixel) { std::memcpy(at, &pixel, 4); }

bool Usable(const uint8_t* source, int width, int height, const PixelImage* image) {
  return source != nullptr && width > 0 && height > 0 && image != nullptr && image->pixels != nullptr &&
         image->format.pixelBytes == 4 && image->width >= width && image->height >= height;
}

inline uint8_t* Row(PixelImage* image, int y) { return image->pixels + static_cast<ptrdiff_t>(y) * image->pitch; }

// Planar luma with one chroma pair for each 2 x 2 block; chromaAt(bx, by) gives the
// block's U and V bytes.
template <typename ChromaAt>
void Decode2x2(const uint8_t* luma, int width, int height, PixelImage* image, ChromaAt chromaAt) {
  for (int by = 0; by < height / 2; ++by) {
    const uint8_t* y0 = luma + static_cast<ptrdiff_t>(2 * by) * width;
    const uint8_t* y1 = y0 + width;
    uint8_t* out0 = Row(image, 2 * by);
    uint8_t* out1 = Row(image, 2 * by + 1);
    for (int bx = 0; bx < width / 2; ++bx) {
      int u = 0;
      int v = 0;
      chromaAt(bx, by, &u, &v);
      Store(out0 + 8 * bx, YuvFullRangePixel(y0[2 * bx], u, v));
      Store(out0 + 8 * bx + 4, YuvFullRangePixel(y0[2 * bx + 1], u, v));
      Store(out1 + 8 * bx, YuvFullRangePixel(y1[2 * bx], u, v));
      Store(out1 + 8 * bx + 4, YuvFullRangePixel(y1[2 * bx + 1], u, v));
    }
  }
}

// Packed rows of width x 2 bytes, four bytes for each two pixels; the offsets name where
// Y0, U, Y1 and V sit in those four.
void DecodePacked(const uint8_t* source, int width, int height, PixelImage* image, int y0, int u, int y1, int v) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source + static_cast<ptrdiff_t>(y) * width * 2;
    uint8_t* out = Row(image, y);
    for (int i = 0; i < width / 2; ++i) {
      const uint8_t* p = in + 4 * i;
      Store(out + 8 * i, YuvFullRangePixel(p[y0], p[u], p[v]));
      Store(out + 8 * i + 4, YuvFullRangePixel(p[y1], p[u], p[v]));
    }
  }
}

}  // namespace

int DecodeYv12Frame(const uint8_t* source, int width, int height, PixelImage* image) {
  if (!Usable(source, width, height, image)) return -1;
  const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(width) * height;
  const int chromaWidth = width / 2;
  const uint8_t* vPlane = source + lumaBytes;
  const uint8_t* uPlane = vPlane + static_cast<ptrdiff_t>(chromaWidth) * (height / 2);
  Decode2x2(source, width, height, image, [&](int bx, int by, int* u, int* v) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(by) * chromaWidth + bx;
    *u = uPlane[at];
    *v = vPlane[at];
  });
  return 0;
}

int DecodeNv12Frame(const uint8_t* source, int width, int height, PixelImage* image) {
  if (!Usable(source, width, height, image)) return -1;
  const uint8_t* chroma = source + static_cast<ptrdiff_t>(width) * height;
  Decode2x2(source, width, height, image, [&](int bx, int by, int* u, int* v) {
    const uint8_t* pair = chroma + static_cast<ptrdiff_t>(by) * width + 2 * bx;
    *u = pair[0];
    *v = pair[1];
  });
  return 0;
}

int DecodeYuy2Frame(const uint8_t* source, int width, int height, PixelImage* image) {
  if (!Usable(source, width, height, image)) return -1;
  DecodePacked(source, width, height, image, 0, 1, 2, 3);
  return 0;
}

int DecodeUyvyFrame(const uint8_t* source, int width, int height, PixelImage* image) {
  if (!Usable(source, width, height, image)) return -1;
  DecodePacked(source, width, height, image, 1, 0, 3, 2);
  return 0;
}

int DecodeYvyuFrame(const uint8_t* source, int width, int height, PixelImage* image) {
  if (!Usable(source, width, height, image)) return -1;
  DecodePacked(source, width, height, image, 0, 3, 2, 1);
  return 0;
}

int DecodeNv11Frame(const uint8_t* source, int width, int height, PixelImage* image) {
  if (!Usable(source, width, height, image)) return -1;
  const uint8_t* chroma = source + static_cast<ptrdiff_t>(width) * height;
  const int chromaRow = width / 2;
  for (int y = 0; y < height; ++y) {
    const uint8_t* luma = source + static_cast<ptrdiff_t>(y) * width;
    const uint8_t* pairs = chroma + static_cast<ptrdiff_t>(y) * chromaRow;
    uint8_t* out = Row(image, y);
    for (int i = 0; i < width / 4; ++i) {
      const int u = pairs[2 * i];
      const int v = pairs[2 * i + 1];
      for (int k = 0; k < 4; ++k) Store(out + 16 * i + 4 * k, YuvFullRangePixel(luma[4 * i + k], u, v));
    }
  }
  return 0;
}
