// The video renderer's share that needs no DirectShow: the subtypes it draws and how it
// checks a type, the frame a connection's bitmap header gives, and a sample into the
// frame buffer, rows flipped or converted, a short one refused rather than read past.
#include "engine/media/movie/movie_renderer_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/media/movie/yuv_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// A GUID from its registry form, laid out as Windows keeps it in memory.
MediaGuid ParseGuid(const std::string& text) {
  std::string hex;
  for (char c : text) {
    if (c != '-') hex += c;
  }
  uint8_t raw[16];
  for (int i = 0; i < 16; ++i) raw[i] = static_cast<uint8_t>(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
  MediaGuid g{};
  const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) g.bytes[i] = raw[order[i]];
  return g;
}

const char* const kVideo = "73646976-0000-0010-8000-00aa00389b71";
const char* const kVideoInfo = "05589f80-c356-11ce-bf01-00aa0055595a";

TEST(MovieRendererFormat, EachDrawnSubtypeHasItsCodeAndOthersNone) {
  struct Case {
    const char* subtype;
    int code;
  };
  const Case cases[] = {
      {"e436eb7d-524f-11ce-9f53-0020af0ba770", kMovieRgb24}, {"e436eb7e-524f-11ce-9f53-0020af0ba770", kMovieRgb32},
      {"32315659-0000-0010-8000-00aa00389b71", kMovieYv12},  {"3231564e-0000-0010-8000-00aa00389b71", kMovieNv12},
      {"32595559-0000-0010-8000-00aa00389b71", kMovieYuy2},  {"59565955-0000-0010-8000-00aa00389b71", kMovieUyvy},
      {"55595659-0000-0010-8000-00aa00389b71", kMovieYvyu},  {"3131564e-0000-0010-8000-00aa00389b71", kMovieNv11},
      {"30323449-0000-0010-8000-00aa00389b71", -1},  // I420: planar, but not one the renderer takes
      {"e436eb7b-524f-11ce-9f53-0020af0ba770", -1},  // RGB565
      {"47504a4d-0000-0010-8000-00aa00389b71", -1},  // MJPG: compressed
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, MovieRendererFormatOf(ParseGuid(c.subtype))) << c.subtype;
}

TEST(MovieRendererFormat, TypeChecksRunFormatBlockThenMajorTypeThenSubtype) {
  const MediaGuid yuy2 = ParseGuid("32595559-0000-0010-8000-00aa00389b71");
  const MediaGuid audio = ParseGuid("73647561-0000-0010-8000-00aa00389b71");
  const MediaGuid waveFormat = ParseGuid("05589f81-c356-11ce-bf01-00aa0055595a");
  const MediaGuid mjpg = ParseGuid("47504a4d-0000-0010-8000-00aa00389b71");
  int format = -1;
  EXPECT_EQ(kMovieTypeAccepted, CheckMovieRendererType({ParseGuid(kVideo), yuy2, ParseGuid(kVideoInfo)}, &format));
  EXPECT_EQ(kMovieYuy2, format);
  EXPECT_EQ(kMovieTypeNotVideoInfo, CheckMovieRendererType({audio, mjpg, waveFormat}, &format));
  EXPECT_EQ(kMovieTypeNotVideo, CheckMovieRendererType({audio, yuy2, ParseGuid(kVideoInfo)}, &format));
  EXPECT_EQ(kMovieTypeNotDrawn, CheckMovieRendererType({ParseGuid(kVideo), mjpg, ParseGuid(kVideoInfo)}, &format));
  EXPECT_EQ(kMovieYuy2, format);  // a refused type leaves it
}

TEST(MovieFrameLayout, TheBitmapHeaderGivesSizeRowOrderPitchAndSampleSize) {
  struct Case {
    int format;
    int32_t width, height;
    int bottomUp, pitch;
    int64_t sampleBytes;
  };
  const Case cases[] = {
      {kMovieRgb24, 5, 3, 1, 16, 48},        // 15 bytes of pixels, rows kept to four bytes
      {kMovieRgb24, 4, -3, 0, 12, 36},       // a negative height: top row first
      {kMovieRgb32, 7, 2, 1, 28, 56},        //
      {kMovieRgb32, 7, -2, 0, 28, 56},       //
      {kMovieYv12, 6, 4, 0, 24, 48},         // YUV is top-down whatever the height's sign; rows of 8 and 4 bytes
      {kMovieYv12, 5, 3, 0, 20, 48},         // odd sides: chroma for the partial blocks, luma rows in pairs
      {kMovieYv12, 175, 97, 0, 700, 25872},  // luma rows of 176 bytes, 98 of them; chroma rows of 88
      {kMovieNv12, 6, -4, 0, 24, 48},        //
      {kMovieYuy2, 6, 4, 0, 24, 48},         //
      {kMovieYuy2, 33, 17, 0, 132, 1156},    // rows of 68 bytes, a half pair closing each
      {kMovieUyvy, 3, 2, 0, 12, 16},         //
      {kMovieYvyu, 2, 2, 0, 8, 8},           //
      {kMovieNv11, 8, 2, 0, 32, 24},         // four pixels to a chroma pair, every row
  };
  for (const Case& c : cases) {
    MovieFrameLayout layout;
    ASSERT_EQ(0, MakeMovieFrameLayout(c.format, c.width, c.height, &layout)) << c.format << " " << c.width;
    EXPECT_EQ(c.width, layout.width);
    EXPECT_EQ(std::abs(c.height), layout.height);
    EXPECT_EQ(c.bottomUp, layout.bottomUp) << c.format << " " << c.height;
    EXPECT_EQ(c.pitch, layout.pitch) << c.format << " " << c.width;
    EXPECT_EQ(c.sampleBytes, layout.sampleBytes) << c.format << " " << c.width << "x" << c.height;
    EXPECT_EQ(int64_t{c.pitch} * std::abs(c.height), layout.frameBytes);
  }
}

TEST(MovieFrameLayout, SizesWithoutAFrameOrBeyondAPictureAreRefused) {
  const int32_t refused[][3] = {
      {kMovieRgb32, 0, 10},
      {kMovieRgb32, 10, 0},
      {kMovieRgb32, -10, 10},
      {kMovieRgb32, 16385, 1},
      {kMovieRgb32, 1, 16385},
      {kMovieRgb32, 1, INT32_MIN},
      {kMovieRgb32, 16384, 8192},
      {8, 10, 10},
      {-1, 10, 10},  // 512 MB, and unknown codes
  };
  for (const auto& r : refused) {
    MovieFrameLayout layout = {};
    layout.width = 77;
    EXPECT_EQ(-1, MakeMovieFrameLayout(r[0], r[1], r[2], &layout)) << r[0] << " " << r[1] << "x" << r[2];
    EXPECT_EQ(77, layout.width);
  }
}

class MovieSampleTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleasePixelImage(&conversion_); }
  // A frame buffer with a guard value in every byte.
  std::vector<uint8_t> Frame(const MovieFrameLayout& layout) {
    return std::vector<uint8_t>(static_cast<size_t>(layout.frameBytes), 0xEE);
  }
  PixelImage conversion_ = {};
};

TEST_F(MovieSampleTest, BottomUpRgbRowsAreTurnedTopFirstAndTopDownOnesCopied) {
  MovieFrameLayout layout;
  ASSERT_EQ(0, MakeMovieFrameLayout(kMovieRgb24, 2, 3, &layout));
  std::vector<uint8_t> sample(static_cast<size_t>(layout.sampleBytes));
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> frame = Frame(layout);
  ASSERT_EQ(0, RenderMovieSample(layout, sample.data(), static_cast<int64_t>(sample.size()), nullptr, frame.data()));
  // The sample's last row (bytes 16-23) is the frame's first.
  EXPECT_EQ(std::vector<uint8_t>(sample.begin() + 16, sample.end()),
            std::vector<uint8_t>(frame.begin(), frame.begin() + 8));
  EXPECT_EQ(std::vector<uint8_t>(sample.begin(), sample.begin() + 8),
            std::vector<uint8_t>(frame.begin() + 16, frame.end()));

  ASSERT_EQ(0, MakeMovieFrameLayout(kMovieRgb24, 2, -3, &layout));
  frame = Frame(layout);
  ASSERT_EQ(0, RenderMovieSample(layout, sample.data(), static_cast<int64_t>(sample.size()), nullptr, frame.data()));
  EXPECT_EQ(sample, frame);
}

// A decoder's odd-sized frame as it comes: every row of every plane rounded up to four
// bytes (the padding holds a value no pixel has), a chroma sample for the partial blocks,
// the 4:2:0 luma plane in whole pairs of rows. Each pixel of the frame takes its own luma
// and its block's chroma through the studio rule, none sheared by the padding, the last
// column and row included.
TEST_F(MovieSampleTest, OddSizedYuvSamplesOfPaddedRowsComeOutWhole) {
  auto roundUp = [](int bytes) { return (bytes + 3) / 4 * 4; };
  auto lumaOf = [](int x, int y) { return 16 + (x * 3 + y * 5) % 200; };
  auto uOf = [](int bx, int by) { return 60 + (bx * 7 + by * 3) % 120; };
  auto vOf = [](int bx, int by) { return 200 - (bx * 5 + by * 11) % 120; };
  for (const int format : {kMovieYv12, kMovieNv12, kMovieYuy2}) {
    for (const auto& [w, h] : {std::pair{175, 97}, std::pair{33, 17}}) {
      MovieFrameLayout layout;
      ASSERT_EQ(0, MakeMovieFrameLayout(format, w, h, &layout));
      const int cw = (w + 1) / 2;
      const int ch = (h + 1) / 2;
      std::vector<uint8_t> sample(static_cast<size_t>(layout.sampleBytes), 0xEE);
      if (format == kMovieYuy2) {
        ASSERT_EQ(int64_t{roundUp(2 * w)} * h, layout.sampleBytes);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) sample[y * roundUp(2 * w) + (x / 2) * 4 + (x % 2) * 2] = uint8_t(lumaOf(x, y));
          for (int bx = 0; bx < cw; ++bx) {
            sample[y * roundUp(2 * w) + bx * 4 + 1] = uint8_t(uOf(bx, y / 2));
            // A half pair's V is left as the decoder found it.
            if (2 * bx + 1 < w) sample[y * roundUp(2 * w) + bx * 4 + 3] = uint8_t(vOf(bx, y / 2));
          }
        }
      } else {
        const int lumaBytes = roundUp(w) * 2 * ch;
        const int chromaStride = format == kMovieYv12 ? roundUp(cw) : roundUp(2 * cw);
        ASSERT_EQ(lumaBytes + (format == kMovieYv12 ? 2 : 1) * chromaStride * ch, layout.sampleBytes);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) sample[y * roundUp(w) + x] = uint8_t(lumaOf(x, y));
        }
        for (int by = 0; by < ch; ++by) {
          for (int bx = 0; bx < cw; ++bx) {
            if (format == kMovieYv12) {  // V plane, then U plane
              sample[lumaBytes + by * chromaStride + bx] = uint8_t(vOf(bx, by));
              sample[lumaBytes + chromaStride * ch + by * chromaStride + bx] = uint8_t(uOf(bx, by));
            } else {
              sample[lumaBytes + by * chromaStride + 2 * bx] = uint8_t(uOf(bx, by));
              sample[lumaBytes + by * chromaStride + 2 * bx + 1] = uint8_t(vOf(bx, by));
            }
          }
        }
      }
      ReleasePixelImage(&conversion_);
      ASSERT_EQ(0, CreateXrgb8PixelImage(w, h, &conversion_));
      std::vector<uint8_t> frame = Frame(layout);
      ASSERT_EQ(0, RenderMovieSample(layout, sample.data(), layout.sampleBytes, &conversion_, frame.data()));
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // YUY2 rows carry a chroma pair for each two pixels; the closing half pair of an
          // odd width takes the pair before it.
          int bx = x / 2;
          if (format == kMovieYuy2 && bx == w / 2 && w % 2 == 1 && bx > 0) --bx;
          const int by = y / 2;
          const uint32_t expected = YuvTablePixel(GetYuvTables(), lumaOf(x, y), uOf(bx, by), vOf(bx, by));
          uint32_t got;
          std::memcpy(&got, frame.data() + y * layout.pitch + 4 * x, 4);
          ASSERT_EQ(expected, got) << format << " " << w << "x" << h << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(MovieSampleTest, YuvSamplesArriveConvertedTopFirst) {
  MovieFrameLayout layout;
  ASSERT_EQ(0, MakeMovieFrameLayout(kMovieYuy2, 2, 2, &layout));
  ASSERT_EQ(0, CreateXrgb8PixelImage(2, 2, &conversion_));
  // Row 0 white and black, row 1 black and white (Y0 U Y1 V); the positive height does
  // not turn YUV rows over.
  const std::vector<uint8_t> sample = {255, 128, 0, 128, 0, 128, 255, 128};
  std::vector<uint8_t> frame = Frame(layout);
  ASSERT_EQ(0, RenderMovieSample(layout, sample.data(), 8, &conversion_, frame.data()));
  const std::vector<uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  EXPECT_EQ(expected, frame);
}

// A sample that ends before the frame does is dropped: nothing is read past its end (the
// sanitizer sees to that, the sample being allocated to its exact length) and the frame
// buffer keeps what it showed.
TEST_F(MovieSampleTest, AShortSampleIsDroppedInEveryFormat) {
  for (int format = kMovieRgb24; format <= kMovieNv11; ++format) {
    for (int32_t height : {6, -6}) {
      MovieFrameLayout layout;
      ASSERT_EQ(0, MakeMovieFrameLayout(format, 8, height, &layout));
      ReleasePixelImage(&conversion_);
      ASSERT_EQ(0, CreateXrgb8PixelImage(8, 6, &conversion_));
      std::vector<uint8_t> frame = Frame(layout);
      std::vector<uint8_t> shortSample(static_cast<size_t>(layout.sampleBytes - 1), 16);
      EXPECT_EQ(-1, RenderMovieSample(layout, shortSample.data(), static_cast<int64_t>(shortSample.size()),
                                      &conversion_, frame.data()))
          << format;
      EXPECT_EQ(Frame(layout), frame) << format;
      // A sample that reports no bytes is refused too.
      EXPECT_EQ(-1, RenderMovieSample(layout, shortSample.data(), 0, &conversion_, frame.data()));
      // Exactly a frame's bytes is enough.
      const std::vector<uint8_t> whole(static_cast<size_t>(layout.sampleBytes), 16);
      EXPECT_EQ(0,
                RenderMovieSample(layout, whole.data(), static_cast<int64_t>(whole.size()), &conversion_, frame.data()))
          << format;
      EXPECT_NE(Frame(layout), frame) << format;
    }
  }
}

TEST_F(MovieSampleTest, AYuvSampleWithoutAConversionImageOfTheFrameIsRefused) {
  MovieFrameLayout layout;
  ASSERT_EQ(0, MakeMovieFrameLayout(kMovieYv12, 8, 6, &layout));
  const std::vector<uint8_t> sample(static_cast<size_t>(layout.sampleBytes), 16);
  std::vector<uint8_t> frame = Frame(layout);
  EXPECT_EQ(-1, RenderMovieSample(layout, sample.data(), layout.sampleBytes, nullptr, frame.data()));
  ASSERT_EQ(0, CreateXrgb8PixelImage(4, 6, &conversion_));  // narrower than the frame
  EXPECT_EQ(-1, RenderMovieSample(layout, sample.data(), layout.sampleBytes, &conversion_, frame.data()));
  EXPECT_EQ(Frame(layout), frame);
}

}  // namespace
