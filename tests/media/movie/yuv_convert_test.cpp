#include "engine/media/movie/yuv_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/media/media_startup.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

struct PixelCase {
  int y, u, v;
  uint32_t expected;
};

// Worked by hand from the coefficients: (luma + chroma terms) / 16384 toward zero, clamped.
TEST(YuvTableRule, GivesTheHandComputedColours) {
  InitYuvTables();
  const PixelCase cases[] = {
      {16, 128, 128, Rgb(0, 0, 0)},         // studio black
      {235, 128, 128, Rgb(254, 254, 254)},  // studio white: 4176330 / 16384 = 254.9, not rounded up
      {128, 128, 128, Rgb(130, 130, 130)}, {81, 90, 240, Rgb(254, 0, 0)},  // red; green and blue fall just below 0
      {255, 128, 128, Rgb(255, 255, 255)},                                 // above white clamps
      {0, 128, 128, Rgb(0, 0, 0)},                                         // below black clamps
      {255, 0, 255, Rgb(255, 224, 19)},                                    // saturated: red 480 and blue clamp, no wrap
      {16, 255, 0, Rgb(0, 54, 255)},                                       // red -204 and blue 256 clamp
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(c.expected, YuvTablePixel(GetYuvTables(), c.y, c.u, c.v)) << c.y << " " << c.u << " " << c.v;
  }
}

TEST(YuvFloatRule, GivesTheHandComputedColoursTruncated) {
  const PixelCase cases[] = {
      {16, 128, 128, Rgb(0, 0, 0)},     {235, 128, 128, Rgb(254, 254, 254)},  // 254.916 truncated
      {81, 90, 240, Rgb(254, 0, 0)},                                          // green -0.54 and blue -1.02 become 0
      {255, 0, 255, Rgb(255, 224, 19)}, {255, 255, 255, Rgb(255, 125, 255)},
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(c.expected, YuvFloatPixel(c.y, c.u, c.v)) << c.y << " " << c.u << " " << c.v;
  }
}

TEST(YuvFullRangeRule, GivesTheHandComputedColours) {
  const PixelCase cases[] = {
      {0, 128, 128, Rgb(0, 0, 0)},          // full-range black
      {255, 128, 128, Rgb(255, 255, 255)},  // 255 x 32768 is not above the limit: white
      {128, 128, 128, Rgb(128, 128, 128)}, {255, 255, 255, Rgb(255, 120, 255)},  // red and blue saturate, no wrap
      {0, 0, 0, Rgb(0, 135, 0)},                                                 // red and blue below 0
      {100, 200, 50, Rgb(0, 130, 227)},
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(c.expected, YuvFullRangePixel(c.y, c.u, c.v)) << c.y << " " << c.u << " " << c.v;
  }
}

const uint32_t kUnwritten = 0x12345678;

// An X8R8G8B8 picture filled with kUnwritten.
PixelImage Canvas(int width, int height) {
  PixelImage image = {};
  EXPECT_EQ(0, CreateXrgb8PixelImage(width, height, &image));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) std::memcpy(image.pixels + y * image.pitch + 4 * x, &kUnwritten, 4);
  }
  return image;
}

uint32_t At(const PixelImage& image, int x, int y) {
  uint32_t v;
  std::memcpy(&v, image.pixels + y * image.pitch + 4 * x, 4);
  return v;
}

// Planes whose every sample differs from its neighbours.
struct TestPlanes {
  int width, height, chromaWidth, chromaHeight;
  std::vector<uint8_t> y, u, v;
  TestPlanes(int w, int h, int shiftX, int shiftY)
      : width(w), height(h), chromaWidth((w + shiftX) >> shiftX), chromaHeight((h + shiftY) >> shiftY) {
    for (int i = 0; i < w * h; ++i) y.push_back(static_cast<uint8_t>(16 + (i * 37) % 220));
    for (int i = 0; i < chromaWidth * chromaHeight; ++i) {
      u.push_back(static_cast<uint8_t>((i * 53 + 7) % 256));
      v.push_back(static_cast<uint8_t>((i * 91 + 200) % 256));
    }
  }
};

struct FrameCase {
  int frameWidth, frameHeight, pictureX, pictureY, width, height;
};

// A 4:2:0 frame goes through the table rule two rows and two pixels at a time; every
// pixel must still take its own luma and the chroma of its 2 x 2 block, also for odd sizes
// and pictures that start on an odd row or column.
TEST(YuvTableRule, TakesEachPixelsLumaAndItsBlocksChroma) {
  const FrameCase cases[] = {
      {8, 6, 0, 0, 8, 6}, {8, 6, 0, 0, 7, 5}, {10, 8, 2, 2, 6, 4}, {10, 8, 1, 1, 5, 5}, {4, 4, 0, 0, 1, 1},
  };
  for (const FrameCase& c : cases) {
    TestPlanes planes(c.frameWidth, c.frameHeight, 1, 1);
    const YuvFrame frame = {planes.y.data(), planes.u.data(), planes.v.data(), planes.width, planes.chromaWidth, 1, 1,
                            c.pictureX,      c.pictureY,      c.width,         c.height};
    // The image is one pixel larger both ways: the pixels beyond the picture stay as they were.
    PixelImage image = Canvas(c.width + 1, c.height + 1);
    ConvertYuvTableRule(frame, &image);
    for (int y = 0; y <= c.height; ++y) {
      for (int x = 0; x <= c.width; ++x) {
        uint32_t expected = kUnwritten;
        if (x < c.width && y < c.height) {
          const int fx = c.pictureX + x;
          const int fy = c.pictureY + y;
          const int chroma = (fy / 2) * planes.chromaWidth + fx / 2;
          expected =
              YuvTablePixel(GetYuvTables(), planes.y[fy * planes.width + fx], planes.u[chroma], planes.v[chroma]);
        }
        ASSERT_EQ(expected, At(image, x, y)) << "case " << c.width << "x" << c.height << " at " << c.pictureX << ","
                                             << c.pictureY << ": pixel " << x << "," << y;
      }
    }
    ReleasePixelImage(&image);
  }
}

// Other layouts take the chroma sample of the pixel's own place: whole chroma for 4:4:4,
// half as wide for 4:2:2.
TEST(YuvFloatRule, Takes444And422ChromaAtThePixelsOwnPlace) {
  for (const int shiftX : {0, 1}) {
    TestPlanes planes(6, 4, shiftX, 0);
    const YuvFrame frame = {
        planes.y.data(), planes.u.data(), planes.v.data(), 6, planes.chromaWidth, shiftX, 0, 0, 0, 6, 4};
    PixelImage image = Canvas(6, 4);
    ConvertYuvFloatRule(frame, &image);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const int chroma = y * planes.chromaWidth + (x >> shiftX);
        ASSERT_EQ(YuvFloatPixel(planes.y[y * 6 + x], planes.u[chroma], planes.v[chroma]), At(image, x, y))
            << "shift " << shiftX << " pixel " << x << "," << y;
      }
    }
    ReleasePixelImage(&image);
  }
}

// A frame's geometry in a renderer's sample: the bytes from one row of luma (or of packed
// pixels) to the next and from one chroma row to the next, the rows of the luma plane,
// and the chroma samples of a row and the chroma rows that serve pixels.
struct Geometry {
  int w, h;
  int lumaStride, chromaStride, lumaRows, chromaColumns, chromaRows;
};

// Where a renderer format puts a pixel's samples, written out independently of the
// converters: offsets of Y, U and V for pixel (x, y) in a sample of the geometry, and the
// block of pixels that share one chroma pair.
struct Layout {
  const char* name;
  int (*convert)(const uint8_t*, const YuvSampleLayout&, int, int, PixelImage*);
  int blockWidth, blockHeight;
  int packed;
  int chromaSampleBytes;  // of a planar chroma row's sample: 1, or 2 for U, V pairs
  std::function<size_t(const Geometry& g)> size;
  std::function<size_t(const Geometry&g, int x, int y)> luma, u, v;
};

size_t Plane(const Geometry& g) { return size_t(g.lumaStride) * size_t(g.lumaRows); }
size_t ChromaPlane(const Geometry& g) { return size_t(g.chromaStride) * size_t(g.chromaRows); }
// The pair of packed pixel x: a closing half pair (odd width) reads the chroma of the pair
// before it.
int ChromaPair(const Geometry& g, int x) { return x / 2 == g.w / 2 && g.w % 2 == 1 && x > 1 ? x / 2 - 1 : x / 2; }

std::vector<Layout> Layouts() {
  auto planar = [](const Geometry& g, int x, int y) { return size_t(y * g.lumaStride + x); };
  auto packed = [](int y0, int u, int y1, int v) {
    return std::vector<std::function<size_t(const Geometry&, int, int)>>{
        [=](const Geometry& g, int x, int y) { return size_t(y * g.lumaStride + (x / 2) * 4 + (x % 2 ? y1 : y0)); },
        [=](const Geometry& g, int x, int y) { return size_t(y * g.lumaStride + ChromaPair(g, x) * 4 + u); },
        [=](const Geometry& g, int x, int y) { return size_t(y * g.lumaStride + ChromaPair(g, x) * 4 + v); }};
  };
  auto packedSize = [](const Geometry& g) { return size_t(g.lumaStride) * size_t(g.h); };
  const auto yuy2 = packed(0, 1, 2, 3);
  const auto uyvy = packed(1, 0, 3, 2);
  const auto yvyu = packed(0, 3, 2, 1);
  return {
      {"YV12", DecodeYv12Frame, 2, 2, 0, 1, [](const Geometry& g) { return Plane(g) + 2 * ChromaPlane(g); }, planar,
       [](const Geometry& g, int x, int y) {
         return Plane(g) + ChromaPlane(g) + size_t((y / 2) * g.chromaStride + x / 2);
       },
       [](const Geometry& g, int x, int y) { return Plane(g) + size_t((y / 2) * g.chromaStride + x / 2); }},
      {"NV12", DecodeNv12Frame, 2, 2, 0, 2, [](const Geometry& g) { return Plane(g) + ChromaPlane(g); }, planar,
       [](const Geometry& g, int x, int y) { return Plane(g) + size_t((y / 2) * g.chromaStride + (x / 2) * 2); },
       [](const Geometry& g, int x, int y) { return Plane(g) + size_t((y / 2) * g.chromaStride + (x / 2) * 2 + 1); }},
      {"YUY2", DecodeYuy2Frame, 2, 1, 1, 0, packedSize, yuy2[0], yuy2[1], yuy2[2]},
      {"UYVY", DecodeUyvyFrame, 2, 1, 1, 0, packedSize, uyvy[0], uyvy[1], uyvy[2]},
      {"YVYU", DecodeYvyuFrame, 2, 1, 1, 0, packedSize, yvyu[0], yvyu[1], yvyu[2]},
      {"NV11", DecodeNv11Frame, 4, 1, 0, 2, [](const Geometry& g) { return Plane(g) + ChromaPlane(g); }, planar,
       [](const Geometry& g, int x, int y) { return Plane(g) + size_t(y * g.chromaStride + (x / 4) * 2); },
       [](const Geometry& g, int x, int y) { return Plane(g) + size_t(y * g.chromaStride + (x / 4) * 2 + 1); }},
  };
}

// Rows that hold exactly their pixels, and a chroma sample for whole blocks only.
Geometry Gapless(const Layout& l, int w, int h) {
  const int lumaStride = l.packed ? 2 * w : w;
  const int chromaStride = l.blockWidth == 4 ? w / 2 : l.chromaSampleBytes == 2 ? w : w / 2;
  return Geometry{w, h, lumaStride, chromaStride, h, w / l.blockWidth, h / l.blockHeight};
}

// Rows as a decoder hands them over: each rounded up to four bytes, a chroma sample for a
// partial block too, and the luma plane of a 4:2:0 frame in whole pairs of rows.
Geometry Padded(const Layout& l, int w, int h) {
  auto roundUp = [](int bytes) { return (bytes + 3) / 4 * 4; };
  const int columns = (w + l.blockWidth - 1) / l.blockWidth;
  const int rows = (h + l.blockHeight - 1) / l.blockHeight;
  const int lumaStride = l.packed ? 4 * columns : roundUp(w);
  return Geometry{w, h, lumaStride, roundUp(columns * l.chromaSampleBytes), rows * l.blockHeight, columns, rows};
}

YuvSampleLayout SampleLayoutOf(const Layout& l, const Geometry& g) {
  YuvSampleLayout s = {};
  s.lumaStride = g.lumaStride;
  s.chromaStride = g.chromaStride;
  s.chromaColumns = g.chromaColumns;
  s.chromaRows = g.chromaRows;
  if (!l.packed) {
    s.uOffset = static_cast<int64_t>(l.u(g, 0, 0));
    s.vOffset = static_cast<int64_t>(l.v(g, 0, 0));
  }
  return s;
}

// Converts a sample of the geometry whose every byte differs from its neighbours (the
// padding too) and holds each pixel against the studio rule over the samples the layout
// names for it; pixels of no chroma sample stay as they were.
void ExpectEachPixelFromItsSamples(const Layout& layout, const Geometry& g) {
  std::vector<uint8_t> source(layout.size(g));
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>((i * 29 + 11) % 256);
  PixelImage image = Canvas(g.w, g.h);
  ASSERT_EQ(0, layout.convert(source.data(), SampleLayoutOf(layout, g), g.w, g.h, &image)) << layout.name;
  for (int y = 0; y < g.h; ++y) {
    for (int x = 0; x < g.w; ++x) {
      uint32_t expected = kUnwritten;
      if (x / layout.blockWidth < g.chromaColumns && y / layout.blockHeight < g.chromaRows) {
        expected = YuvTablePixel(GetYuvTables(), source[layout.luma(g, x, y)], source[layout.u(g, x, y)],
                                 source[layout.v(g, x, y)]);
      }
      ASSERT_EQ(expected, At(image, x, y)) << layout.name << " " << g.w << "x" << g.h << " pixel " << x << "," << y;
    }
  }
  ReleasePixelImage(&image);
}

// Every converter takes each pixel's samples from where its format puts them; with rows
// that hold exactly their pixels, a width or height that does not fill a whole block
// leaves the last pixels unwritten (a YUY2 frame of odd width its last column).
TEST(YuvRendererFormats, EachConverterReadsItsLayoutAndLeavesPartBlocksUnwritten) {
  InitYuvTables();
  for (const Layout& layout : Layouts()) {
    for (const auto& [w, h] : {std::pair{8, 4}, std::pair{7, 4}, std::pair{8, 3}, std::pair{6, 2}}) {
      ExpectEachPixelFromItsSamples(layout, Gapless(layout, w, h));
    }
  }
}

// Rows with padding after their pixels are read at their stride, not run together, and a
// partial block at an odd edge takes its own chroma sample, so that every pixel is written
// (a packed row's closing half pair with the chroma of the pair before it).
TEST(YuvRendererFormats, EachConverterReadsPaddedRowsAndFillsOddEdges) {
  InitYuvTables();
  for (const Layout& layout : Layouts()) {
    for (const auto& [w, h] :
         {std::pair{33, 17}, std::pair{7, 5}, std::pair{6, 2}, std::pair{1, 1}, std::pair{10, 3}}) {
      ExpectEachPixelFromItsSamples(layout, Padded(layout, w, h));
    }
  }
}

// The renderer's formats are studio range: 16 is black and 235 white, not dark grey and
// light grey, and saturated chroma clamps without wrapping.
TEST(YuvRendererFormats, ConvertWithTheStudioRangeRule) {
  InitYuvTables();
  const PixelCase cases[] = {
      {16, 128, 128, Rgb(0, 0, 0)},        {235, 128, 128, Rgb(254, 254, 254)},
      {126, 128, 128, Rgb(128, 128, 128)},  // (126 - 16) x 1.164 = 128.04
      {81, 90, 240, Rgb(254, 0, 0)},       {255, 0, 255, Rgb(255, 224, 19)},
  };
  for (const Layout& layout : Layouts()) {
    for (const PixelCase& c : cases) {
      const Geometry g = Padded(layout, 4, 2);
      std::vector<uint8_t> source(layout.size(g));
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
          source[layout.luma(g, x, y)] = static_cast<uint8_t>(c.y);
          source[layout.u(g, x, y)] = static_cast<uint8_t>(c.u);
          source[layout.v(g, x, y)] = static_cast<uint8_t>(c.v);
        }
      }
      PixelImage image = Canvas(4, 2);
      ASSERT_EQ(0, layout.convert(source.data(), SampleLayoutOf(layout, g), 4, 2, &image));
      EXPECT_EQ(c.expected, At(image, 3, 1)) << layout.name << " " << c.y << " " << c.u << " " << c.v;
      ReleasePixelImage(&image);
    }
  }
}

TEST(YuvRendererFormats, RefuseAnImageSmallerThanTheFrame) {
  std::vector<uint8_t> source(64 * 2, 100);
  PixelImage image = Canvas(4, 2);
  for (const Layout& layout : Layouts()) {
    const YuvSampleLayout sample = SampleLayoutOf(layout, Gapless(layout, 8, 2));
    EXPECT_EQ(-1, layout.convert(source.data(), sample, 8, 2, &image)) << layout.name;
    EXPECT_EQ(-1, layout.convert(source.data(), sample, 0, 2, &image)) << layout.name;
  }
  EXPECT_EQ(kUnwritten, At(image, 0, 0));
  ReleasePixelImage(&image);
}

}  // namespace
