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

// Where a renderer format puts a pixel's samples, written out independently of the
// converters: offsets of Y, U and V for pixel (x, y) of a width x height frame, and the
// block of pixels that share one chroma pair.
struct Layout {
  const char* name;
  int (*convert)(const uint8_t*, int, int, PixelImage*);
  int blockWidth, blockHeight;
  std::function<size_t(int w, int h)> size;
  std::function<size_t(int x, int y, int w, int h)> luma, u, v;
};

std::vector<Layout> Layouts() {
  auto planar = [](int x, int y, int w, int) { return static_cast<size_t>(y * w + x); };
  return {
      {"YV12", DecodeYv12Frame, 2, 2, [](int w, int h) { return size_t(w * h + 2 * (w / 2) * (h / 2)); }, planar,
       [](int x, int y, int w, int h) { return size_t(w * h + (w / 2) * (h / 2) + (y / 2) * (w / 2) + x / 2); },
       [](int x, int y, int w, int h) { return size_t(w * h + (y / 2) * (w / 2) + x / 2); }},
      {"NV12", DecodeNv12Frame, 2, 2, [](int w, int h) { return size_t(w * h + (h / 2) * w); }, planar,
       [](int x, int y, int w, int h) { return size_t(w * h + (y / 2) * w + (x / 2) * 2); },
       [](int x, int y, int w, int h) { return size_t(w * h + (y / 2) * w + (x / 2) * 2 + 1); }},
      {"YUY2", DecodeYuy2Frame, 2, 1, [](int w, int h) { return size_t(w * h * 2); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + (x % 2) * 2); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + 1); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + 3); }},
      {"UYVY", DecodeUyvyFrame, 2, 1, [](int w, int h) { return size_t(w * h * 2); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + 1 + (x % 2) * 2); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + 2); }},
      {"YVYU", DecodeYvyuFrame, 2, 1, [](int w, int h) { return size_t(w * h * 2); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + (x % 2) * 2); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + 3); },
       [](int x, int y, int w, int) { return size_t(y * w * 2 + (x / 2) * 4 + 1); }},
      {"NV11", DecodeNv11Frame, 4, 1, [](int w, int h) { return size_t(w * h + h * (w / 2)); }, planar,
       [](int x, int y, int w, int h) { return size_t(w * h + y * (w / 2) + (x / 4) * 2); },
       [](int x, int y, int w, int h) { return size_t(w * h + y * (w / 2) + (x / 4) * 2 + 1); }},
  };
}

// Every converter takes each pixel's samples from where its format puts them; a width or
// height that does not fill a whole block leaves the last pixels unwritten (a YUY2 frame of
// odd width its last column).
TEST(YuvRendererFormats, EachConverterReadsItsLayoutAndLeavesPartBlocksUnwritten) {
  for (const Layout& layout : Layouts()) {
    for (const auto& [w, h] : {std::pair{8, 4}, std::pair{7, 4}, std::pair{8, 3}, std::pair{6, 2}}) {
      std::vector<uint8_t> source(layout.size(w, h));
      for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>((i * 29 + 11) % 256);
      PixelImage image = Canvas(w, h);
      ASSERT_EQ(0, layout.convert(source.data(), w, h, &image)) << layout.name;
      const int coveredWidth = w / layout.blockWidth * layout.blockWidth;
      const int coveredHeight = h / layout.blockHeight * layout.blockHeight;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          uint32_t expected = kUnwritten;
          if (x < coveredWidth && y < coveredHeight) {
            expected = YuvFullRangePixel(source[layout.luma(x, y, w, h)], source[layout.u(x, y, w, h)],
                                         source[layout.v(x, y, w, h)]);
          }
          ASSERT_EQ(expected, At(image, x, y)) << layout.name << " " << w << "x" << h << " pixel " << x << "," << y;
        }
      }
      ReleasePixelImage(&image);
    }
  }
}

TEST(YuvRendererFormats, RefuseAnImageSmallerThanTheFrame) {
  std::vector<uint8_t> source(64 * 2, 100);
  PixelImage image = Canvas(4, 2);
  for (const Layout& layout : Layouts()) {
    EXPECT_EQ(-1, layout.convert(source.data(), 8, 2, &image)) << layout.name;
    EXPECT_EQ(-1, layout.convert(source.data(), 0, 2, &image)) << layout.name;
  }
  EXPECT_EQ(kUnwritten, At(image, 0, 0));
  ReleasePixelImage(&image);
}

}  // namespace
