#include <cstddef>
#include <cstring>

#include "engine/media/movie/yuv_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

inline void Store(uint8_t* at, uint32_t pixel) { std::memcpy(at, &pixel, 4); }

bool Usable(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, const PixelImage* image) {
  return source != nullptr && width > 0 && height > 0 && layout.lumaStride > 0 && layout.chromaColumns >= 0 &&
         layout.chromaRows >= 0 && image != nullptr && image->pixels != nullptr && image->format.pixelBytes == 4 &&
         image->width >= width && image->height >= height;
}

inline uint8_t* Row(PixelImage* image, int y) { return image->pixels + static_cast<ptrdiff_t>(y) * image->pitch; }

inline int Min(int a, int b) { return a < b ? a : b; }

// The two rules as pixel functions, so that a frame's loops are built for each.
struct StudioRangePixel {
  const YuvTables& t;
  uint32_t operator()(int y, int u, int v) const { return YuvTablePixel(t, y, u, v); }
};
struct FullRangePixel {
  uint32_t operator()(int y, int u, int v) const { return YuvFullRangePixel(y, u, v); }
};

// Runs decode with the pixel function of the layout's range.
template <typename Decode>
void WithRangeOf(const YuvSampleLayout& layout, Decode decode) {
  if (layout.fullRange) {
    decode(FullRangePixel{});
  } else {
    decode(StudioRangePixel{GetYuvTables()});
  }
}

// Planar luma with one chroma pair for each 2 x 2 block; chromaAt(bx, by) gives the
// block's U and V bytes. A block cut by the frame's right or bottom edge serves the pixels
// it holds.
template <typename Pixel, typename ChromaAt>
void Decode2x2(const uint8_t* luma, const YuvSampleLayout& layout, int width, int height, PixelImage* image,
               Pixel pixel, ChromaAt chromaAt) {
  const int blocksAcross = Min(layout.chromaColumns, (width + 1) / 2);
  const int blocksDown = Min(layout.chromaRows, (height + 1) / 2);
  const int wholeAcross = Min(blocksAcross, width / 2);
  for (int y = 0; y < 2 * blocksDown && y < height; ++y) {
    const uint8_t* in = luma + static_cast<ptrdiff_t>(y) * layout.lumaStride;
    uint8_t* out = Row(image, y);
    int bx = 0;
    for (; bx < wholeAcross; ++bx) {
      int u = 0;
      int v = 0;
      chromaAt(bx, y / 2, &u, &v);
      Store(out + 8 * bx, pixel(in[2 * bx], u, v));
      Store(out + 8 * bx + 4, pixel(in[2 * bx + 1], u, v));
    }
    if (bx < blocksAcross) {  // the half block of an odd width
      int u = 0;
      int v = 0;
      chromaAt(bx, y / 2, &u, &v);
      Store(out + 8 * bx, pixel(in[2 * bx], u, v));
    }
  }
}

// Packed rows, four bytes for each two pixels; the offsets name where Y0, U, Y1 and V sit
// in those four.
template <typename Pixel>
void DecodePackedRows(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image,
                      Pixel pixel, int y0, int u, int y1, int v) {
  const int pairs = Min(layout.chromaColumns, (width + 1) / 2);
  const int wholePairs = Min(pairs, width / 2);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source + static_cast<ptrdiff_t>(y) * layout.lumaStride;
    uint8_t* out = Row(image, y);
    int i = 0;
    for (; i < wholePairs; ++i) {
      const uint8_t* p = in + 4 * i;
      Store(out + 8 * i, pixel(p[y0], p[u], p[v]));
      Store(out + 8 * i + 4, pixel(p[y1], p[u], p[v]));
    }
    if (i < pairs) {  // the half pair of an odd width, with the chroma of the pair before
      const uint8_t* chroma = in + 4 * (i > 0 ? i - 1 : i);
      Store(out + 8 * i, pixel(in[4 * i + y0], chroma[u], chroma[v]));
    }
  }
}

void DecodePacked(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image,
                  int y0, int u, int y1, int v) {
  WithRangeOf(layout, [&](auto pixel) { DecodePackedRows(source, layout, width, height, image, pixel, y0, u, y1, v); });
}

}  // namespace

int DecodeYv12Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image) {
  if (!Usable(source, layout, width, height, image)) return -1;
  const uint8_t* uPlane = source + layout.uOffset;
  const uint8_t* vPlane = source + layout.vOffset;
  WithRangeOf(layout, [&](auto pixel) {
    Decode2x2(source, layout, width, height, image, pixel, [&](int bx, int by, int* u, int* v) {
      const ptrdiff_t at = static_cast<ptrdiff_t>(by) * layout.chromaStride + bx;
      *u = uPlane[at];
      *v = vPlane[at];
    });
  });
  return 0;
}

int DecodeNv12Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image) {
  if (!Usable(source, layout, width, height, image)) return -1;
  const uint8_t* chroma = source + layout.uOffset;
  WithRangeOf(layout, [&](auto pixel) {
    Decode2x2(source, layout, width, height, image, pixel, [&](int bx, int by, int* u, int* v) {
      const uint8_t* pair = chroma + static_cast<ptrdiff_t>(by) * layout.chromaStride + 2 * bx;
      *u = pair[0];
      *v = pair[1];
    });
  });
  return 0;
}

int DecodeYuy2Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image) {
  if (!Usable(source, layout, width, height, image)) return -1;
  DecodePacked(source, layout, width, height, image, 0, 1, 2, 3);
  return 0;
}

int DecodeUyvyFrame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image) {
  if (!Usable(source, layout, width, height, image)) return -1;
  DecodePacked(source, layout, width, height, image, 1, 0, 3, 2);
  return 0;
}

int DecodeYvyuFrame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image) {
  if (!Usable(source, layout, width, height, image)) return -1;
  DecodePacked(source, layout, width, height, image, 0, 3, 2, 1);
  return 0;
}

int DecodeNv11Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image) {
  if (!Usable(source, layout, width, height, image)) return -1;
  const uint8_t* chroma = source + layout.uOffset;
  const int quads = Min(layout.chromaColumns, (width + 3) / 4);
  WithRangeOf(layout, [&](auto pixel) {
    for (int y = 0; y < Min(height, layout.chromaRows); ++y) {
      const uint8_t* luma = source + static_cast<ptrdiff_t>(y) * layout.lumaStride;
      const uint8_t* pairs = chroma + static_cast<ptrdiff_t>(y) * layout.chromaStride;
      uint8_t* out = Row(image, y);
      for (int i = 0; i < quads; ++i) {
        const int u = pairs[2 * i];
        const int v = pairs[2 * i + 1];
        const int pixels = Min(4, width - 4 * i);
        for (int k = 0; k < pixels; ++k) Store(out + 16 * i + 4 * k, pixel(luma[4 * i + k], u, v));
      }
    }
  });
  return 0;
}
