// The video renderer's share that needs no DirectShow: the subtypes it draws and how it
// checks a type, the frame a connection's bitmap header gives, and a sample into the
// frame buffer, rows flipped or converted, a short one refused rather than read past.
#include "engine/media/movie/movie_renderer_frame.h"

#include <gtest/gtest.h>

#include <array>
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

// A planar sample as a decoder lays it out: luma rows at lumaStride (lumaRows of them),
// then the chroma rows at chromaStride (V plane then U plane for YV12; U, V pairs for NV12
// and NV11), the padding after each row's samples holding a value no sample has.
struct PlanarSampleShape {
  int lumaStride;
  int lumaRows;
  int chromaStride;
};
int LumaAt(int x, int y) { return 16 + (x * 3 + y * 5) % 200; }
int UAt(int bx, int by) { return 60 + (bx * 7 + by * 3) % 120; }
int VAt(int bx, int by) { return 200 - (bx * 5 + by * 11) % 120; }
std::vector<uint8_t> PlanarSample(int format, int w, int h, const PlanarSampleShape& shape) {
  const int across = format == kMovieNv11 ? (w + 3) / 4 : (w + 1) / 2;
  const int down = format == kMovieNv11 ? h : (h + 1) / 2;
  const size_t lumaBytes = size_t(shape.lumaStride) * size_t(shape.lumaRows);
  const size_t plane = size_t(shape.chromaStride) * size_t(down);
  std::vector<uint8_t> sample(lumaBytes + (format == kMovieYv12 ? 2 : 1) * plane, 0xEE);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) sample[size_t(y) * shape.lumaStride + x] = uint8_t(LumaAt(x, y));
  }
  for (int by = 0; by < down; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      const size_t row = lumaBytes + size_t(by) * shape.chromaStride;
      if (format == kMovieYv12) {
        sample[row + bx] = uint8_t(VAt(bx, by));
        sample[plane + row + bx] = uint8_t(UAt(bx, by));
      } else {
        sample[row + 2 * bx] = uint8_t(UAt(bx, by));
        sample[row + 2 * bx + 1] = uint8_t(VAt(bx, by));
      }
    }
  }
  return sample;
}

// Decoders lay planar frames out in one of three ways: Wine's rounds every plane's rows up
// to four bytes (and keeps 4:2:0 luma in pairs of rows); the documented layout gives the
// chroma rows a fixed share of the luma row's stride (half for YV12 and NV11, all of it for
// NV12's pairs); some write rows of their samples alone. Each is told by the sample's size
// and drawn whole, at odd and even sizes.
TEST_F(MovieSampleTest, EveryRowLayoutADecoderMayUseIsToldByTheSampleSize) {
  auto roundUp = [](int bytes) { return (bytes + 3) / 4 * 4; };
  for (const int format : {kMovieYv12, kMovieNv12, kMovieNv11}) {
    for (const auto& [w, h] : {std::pair{170, 96}, std::pair{175, 97}, std::pair{33, 17}, std::pair{6, 4}}) {
      const int chromaSamples = format == kMovieYv12   ? (w + 1) / 2
                                : format == kMovieNv12 ? 2 * ((w + 1) / 2)
                                                       : 2 * ((w + 3) / 4);
      const int pairedRows = format == kMovieNv11 ? h : (h + 1) / 2 * 2;
      const int shareOfStride = format == kMovieNv12 ? 1 : 2;
      const PlanarSampleShape shapes[] = {
          {roundUp(w), pairedRows, roundUp(chromaSamples)},  // Wine's
          {roundUp(w), h, roundUp(w) / shareOfStride},       // documented
          {w, h, chromaSamples},                             // unpadded
      };
      MovieFrameLayout layout;
      ASSERT_EQ(0, MakeMovieFrameLayout(format, w, h, &layout));
      ReleasePixelImage(&conversion_);
      ASSERT_EQ(0, CreateXrgb8PixelImage(w, h, &conversion_));
      for (const PlanarSampleShape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << format << " " << w << "x" << h << " rows of " << shape.lumaStride
                                        << ", chroma rows of " << shape.chromaStride);
        const std::vector<uint8_t> sample = PlanarSample(format, w, h, shape);
        std::vector<uint8_t> frame = Frame(layout);
        ASSERT_EQ(0, RenderMovieSample(layout, sample.data(), int64_t(sample.size()), &conversion_, frame.data()));
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const int bx = format == kMovieNv11 ? x / 4 : x / 2;
            const int by = format == kMovieNv11 ? y : y / 2;
            uint32_t got;
            std::memcpy(&got, frame.data() + y * layout.pitch + 4 * x, 4);
            ASSERT_EQ(YuvTablePixel(GetYuvTables(), LumaAt(x, y), UAt(bx, by), VAt(bx, by)), got)
                << "pixel " << x << "," << y;
          }
        }
      }
    }
  }
}

// A 170 x 96 YV12 frame takes 24,960 bytes in Wine's layout, 24,768 in the documented one
// and 24,480 unpadded: each is read in its own layout, a sample longer than all of them in
// Wine's, and one of any other length fits none and is dropped.
TEST(MovieSampleRows, A170By96Yv12SampleIsReadInTheLayoutItsSizeNames) {
  MovieFrameLayout layout;
  ASSERT_EQ(0, MakeMovieFrameLayout(kMovieYv12, 170, 96, &layout));
  ASSERT_EQ(3, layout.rowLayouts);
  const struct {
    int64_t length;
    int rowLayout;
    int lumaStride;
    int chromaStride;
  } cases[] = {{24960, 0, 172, 88}, {24768, 1, 172, 86}, {24480, 2, 170, 85}, {30000, 0, 172, 88},
               {24959, -1, 0, 0},   {24700, -1, 0, 0},   {24479, -1, 0, 0},   {0, -1, 0, 0}};
  for (const auto& c : cases) {
    const int chosen = MovieSampleRowLayoutOf(layout, c.length);
    EXPECT_EQ(c.rowLayout, chosen) << c.length;
    if (chosen < 0 || c.rowLayout < 0) continue;
    EXPECT_EQ(c.lumaStride, layout.rows[chosen].yuv.lumaStride) << c.length;
    EXPECT_EQ(c.chromaStride, layout.rows[chosen].yuv.chromaStride) << c.length;
  }
  std::vector<uint8_t> between(24700, 16);
  PixelImage conversion = {};
  ASSERT_EQ(0, CreateXrgb8PixelImage(170, 96, &conversion));
  std::vector<uint8_t> frame(static_cast<size_t>(layout.frameBytes), 0xEE);
  EXPECT_EQ(-1, RenderMovieSample(layout, between.data(), int64_t(between.size()), &conversion, frame.data()));
  EXPECT_EQ(std::vector<uint8_t>(frame.size(), 0xEE), frame);
  ReleasePixelImage(&conversion);
}

// A FOURCC as the bytes of its characters in order.
uint32_t FourCcOf(const char* s) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

// The range follows how the stream was coded: a JPEG-coded one (motion JPEG under its
// writers' names) is full range, raw YUV and other codings studio range.
TEST(MovieSampleRange, AJpegCodedStreamIsFullRangeAndOthersStudio) {
  for (const char* full : {"MJPG", "mjpg", "JPEG", "jpeg", "AVRn", "dmb1"}) {
    EXPECT_EQ(1, MovieCodingIsFullRange(FourCcOf(full))) << full;
  }
  for (const char* studio : {"YUY2", "YV12", "I420", "UYVY", "NV12", "MJP2", "XVID", "H264"}) {
    EXPECT_EQ(0, MovieCodingIsFullRange(FourCcOf(studio))) << studio;
  }
  EXPECT_EQ(0, MovieCodingIsFullRange(0));  // an uncompressed bitmap (BI_RGB)
  EXPECT_EQ(FourCcOf("MJPG"), MovieSubtypeFourCc(ParseGuid("47504a4d-0000-0010-8000-00aa00389b71")));
  EXPECT_EQ(FourCcOf("YUY2"), MovieSubtypeFourCc(ParseGuid("32595559-0000-0010-8000-00aa00389b71")));
  EXPECT_EQ(0u, MovieSubtypeFourCc(ParseGuid("e436eb7d-524f-11ce-9f53-0020af0ba770")));  // RGB24
}

// A JPEG of RGB keeps the JPEG's range out of its YUV: the decoder's RGB reaches the
// renderer through a colour converter, at studio range. Where the frame's colours are not
// known, a JPEG-coded stream stays full range.
TEST(MovieSampleRange, AJpegOfRgbIsStudioRangeAsItsConverterMakesIt) {
  const struct {
    const char* coding;
    JpegFrameColors firstFrame;
    int fullRange;
  } cases[] = {
      {"MJPG", kJpegColorsYcbcr, 1}, {"MJPG", kJpegColorsUnknown, 1}, {"MJPG", kJpegColorsRgb, 0},
      {"mjpg", kJpegColorsRgb, 0},   {"AVRn", kJpegColorsYcbcr, 1},   {"I420", kJpegColorsUnknown, 0},
      {"YUY2", kJpegColorsYcbcr, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fullRange, MovieSamplesAreFullRange(FourCcOf(c.coding), c.firstFrame))
        << c.coding << " " << c.firstFrame;
  }
}

// Wine's parser reads a raw planar 4:2:0 frame in the bitmap layout alone: a file that
// stores it shorter (rows run together, at a width that is no multiple of 8 or an odd
// height) cannot be read; one that stores the bitmap layout, or more, can. Other codings,
// and frames of unknown size, are not judged.
TEST(MovieStoredFrames, ARawPlanarFrameStoredShorterThanTheBitmapLayoutCannotBeRead) {
  // Rows run together: w x h of luma, two planes of the chroma blocks. The bitmap layout:
  // rows of four bytes each, the luma plane in whole pairs of rows.
  auto unpadded = [](int w, int h) { return int64_t(w) * h + 2 * int64_t((w + 1) / 2) * ((h + 1) / 2); };
  auto bitmap = [](int w, int h) {
    auto up4 = [](int n) { return int64_t((n + 3) / 4 * 4); };
    return up4(w) * ((h + 1) / 2 * 2) + 2 * up4((w + 1) / 2) * ((h + 1) / 2);
  };
  const struct {
    const char* coding;
    int w, h;
    int64_t stored;
    int64_t read;  // the bytes the parser reads a frame in; 0 when it takes them as they come
    int readable;
  } cases[] = {
      {"I420", 175, 97, unpadded(175, 97), bitmap(175, 97), 0},
      {"I420", 170, 96, unpadded(170, 96), bitmap(170, 96), 0},
      {"I420", 33, 18, unpadded(33, 18), bitmap(33, 18), 0},
      {"I420", 6, 4, unpadded(6, 4), bitmap(6, 4), 0},
      {"IYUV", 164, 96, unpadded(164, 96), bitmap(164, 96), 0},
      {"YV12", 168, 97, unpadded(168, 97), bitmap(168, 97), 0},
      {"yv12", 33, 18, unpadded(33, 18), bitmap(33, 18), 0},
      {"I420", 175, 97, bitmap(175, 97) - 1, bitmap(175, 97), 0},
      {"I420", 160, 96, unpadded(160, 96), bitmap(160, 96), 1},
      {"IYUV", 168, 96, unpadded(168, 96), bitmap(168, 96), 1},
      {"I420", 175, 97, bitmap(175, 97), bitmap(175, 97), 1},
      {"YV12", 33, 17, bitmap(33, 17), bitmap(33, 17), 1},
      {"I420", 175, 97, bitmap(175, 97) + 16, bitmap(175, 97), 1},
      {"I420", 175, 97, 0, bitmap(175, 97), 1},  // no frame found
      {"YUY2", 33, 17, 66 * 17, 0, 1},
      {"MJPG", 175, 97, 900, 0, 1},
      {"I420", 16385, 97, 900, 0, 1},  // no picture's size
      {"I420", 175, -97, 900, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.read, MovieParserFrameBytes(FourCcOf(c.coding), c.w, c.h)) << c.coding << " " << c.w << "x" << c.h;
    EXPECT_EQ(c.readable, MovieStoredFramesReadable(FourCcOf(c.coding), c.w, c.h, c.stored))
        << c.coding << " " << c.w << "x" << c.h << " stored in " << c.stored;
  }
  // The bitmap layout is the layout the renderer reads first.
  MovieFrameLayout layout;
  ASSERT_EQ(0, MakeMovieFrameLayout(kMovieYv12, 175, 97, &layout));
  EXPECT_EQ(bitmap(175, 97), layout.rows[0].bytes);
}

// The head of an AVI file: a main header, then one stream list for each (type, handler,
// compression), with a stream of sound's format being a short WAVEFORMAT.
std::vector<uint8_t> AviHead(const std::vector<std::array<const char*, 3>>& streams) {
  std::vector<uint8_t> out;
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  auto put32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto patch = [&out](size_t at) {
    const uint32_t size = static_cast<uint32_t>(out.size() - at - 4);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(size >> (8 * i));
  };
  tag("RIFF");
  put32(100000);  // the whole file's size, most of it not in the head
  tag("AVI ");
  tag("LIST");
  const size_t hdrl = out.size();
  put32(0);
  tag("hdrl");
  tag("avih");
  put32(56);
  out.resize(out.size() + 56, 0);
  for (const auto& [type, handler, compression] : streams) {
    tag("LIST");
    const size_t strl = out.size();
    put32(0);
    tag("strl");
    tag("strh");
    put32(56);
    tag(type);
    tag(handler);
    out.resize(out.size() + 48, 0);
    tag("strn");  // a name, of an odd length: the chunk after it starts on an even byte
    put32(3);
    out.insert(out.end(), {'a', 'b', 0, 0});
    tag("strf");
    if (std::string(type) == "vids") {
      put32(40);
      for (uint32_t v : {40u, 64u, 48u, 0x00180001u}) put32(v);
      tag(compression);
      out.resize(out.size() + 20, 0);
    } else {
      put32(16);
      out.resize(out.size() + 16, 0);
    }
    patch(strl);
  }
  patch(hdrl);
  tag("LIST");
  put32(90000);
  tag("movi");
  return out;
}

// The coding of an AVI file's video is read from the first video stream's format, else its
// stream header's handler; a head that is no AVI, or is cut before that stream's format,
// or whose chunks claim more than there is, gives 0 and is not read past (the sanitizer
// sees to that, each head being allocated to its exact length).
TEST(MovieSampleRange, AnAviFilesVideoCodingIsReadFromItsHeader) {
  const char kNone[] = {0, 0, 0, 0, 0};
  struct Case {
    std::vector<std::array<const char*, 3>> streams;
    uint32_t coding;
  };
  const Case cases[] = {
      {{{"vids", "MJPG", "MJPG"}}, FourCcOf("MJPG")},
      {{{"auds", kNone, kNone}, {"vids", "mjpg", "MJPG"}}, FourCcOf("MJPG")},  // the sound's list is passed over
      {{{"vids", "YUY2", "YUY2"}}, FourCcOf("YUY2")},
      {{{"vids", "DIB ", kNone}}, FourCcOf("DIB ")},  // raw bitmaps: compression 0, the handler says
      {{{"vids", kNone, kNone}}, 0u},
      {{{"auds", kNone, kNone}}, 0u},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> head = AviHead(c.streams);
    EXPECT_EQ(c.coding, AviVideoCoding(head.data(), int64_t(head.size()))) << c.streams.size();
  }
  // Every cut of a head whose handler and compression differ in case: with the format's
  // compression whole, that; with the stream header's type and handler, the handler; else 0.
  const std::vector<uint8_t> head = AviHead({{"vids", "mjpg", "MJPG"}});
  const std::string text(head.begin(), head.end());
  const size_t strh = text.find("strh");
  const size_t strf = text.find("strf");
  for (size_t length = 0; length <= head.size(); ++length) {
    const std::vector<uint8_t> cut(head.begin(), head.begin() + static_cast<long>(length));
    const uint32_t expected = length >= strf + 8 + 20 ? FourCcOf("MJPG") : length >= strh + 16 ? FourCcOf("mjpg") : 0u;
    EXPECT_EQ(expected, AviVideoCoding(cut.empty() ? nullptr : cut.data(), int64_t(length))) << length;
  }
  // Not an AVI file, and chunks whose sizes run past the head.
  std::vector<uint8_t> wave = head;
  std::memcpy(&wave[8], "WAVE", 4);
  EXPECT_EQ(0u, AviVideoCoding(wave.data(), int64_t(wave.size())));
  for (size_t at = 16; at + 4 <= head.size(); at += 4) {
    std::vector<uint8_t> bad = head;
    std::memcpy(&bad[at], "\xff\xff\xff\xff", 4);
    AviVideoCoding(bad.data(), int64_t(bad.size()));
  }
}

// A full-range sample's levels are the picture's own: a grey 220 stays 220 (the studio rule
// would stretch it to 237), held against the JPEG file format's conversion in floating
// point, in every YUV format.
TEST_F(MovieSampleTest, AFullRangeSampleKeepsItsLevels) {
  const int lumas[] = {0, 16, 60, 128, 220, 235, 255};
  const int chromas[][2] = {{128, 128}, {90, 170}, {200, 60}, {16, 240}};
  for (int format = kMovieYv12; format <= kMovieNv11; ++format) {
    for (const auto& uv : chromas) {
      for (const int luma : lumas) {
        MovieFrameLayout layout;
        ASSERT_EQ(0, MakeMovieFrameLayout(format, 4, 2, &layout));
        layout.fullRange = 1;
        ReleasePixelImage(&conversion_);
        ASSERT_EQ(0, CreateXrgb8PixelImage(4, 2, &conversion_));
        // Every pixel the same: luma bytes and chroma bytes where each format keeps them.
        std::vector<uint8_t> sample(static_cast<size_t>(layout.sampleBytes), uint8_t(luma));
        switch (format) {
          case kMovieYv12:  // 4 luma bytes a row, 2 rows, then a V row and a U row of 4
            for (int i = 0; i < 2; ++i) {
              sample[8 + i] = uint8_t(uv[1]);
              sample[12 + i] = uint8_t(uv[0]);
            }
            break;
          case kMovieNv12:
          case kMovieNv11:
            for (size_t i = 8; i + 1 < sample.size(); i += 2) {
              sample[i] = uint8_t(uv[0]);
              sample[i + 1] = uint8_t(uv[1]);
            }
            break;
          default: {  // packed: the chroma bytes' places in each group of four
            const int u = format == kMovieYuy2 ? 1 : format == kMovieUyvy ? 0 : 3;
            const int v = format == kMovieYuy2 ? 3 : format == kMovieUyvy ? 2 : 1;
            for (size_t i = 0; i < sample.size(); i += 4) {
              sample[i + u] = uint8_t(uv[0]);
              sample[i + v] = uint8_t(uv[1]);
            }
          }
        }
        std::vector<uint8_t> frame = Frame(layout);
        ASSERT_EQ(0, RenderMovieSample(layout, sample.data(), layout.sampleBytes, &conversion_, frame.data()));
        const double cb = uv[0] - 128.0;
        const double cr = uv[1] - 128.0;
        auto clamp = [](double c) { return c < 0 ? 0.0 : c > 255 ? 255.0 : c; };
        const double expected[3] = {clamp(luma + 1.772 * cb), clamp(luma - 0.344136 * cb - 0.714136 * cr),
                                    clamp(luma + 1.402 * cr)};  // B, G, R
        for (int pixel = 0; pixel < 8; ++pixel) {
          for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(expected[c], frame[4 * pixel + c], 1.0)
                << "format " << format << " Y " << luma << " U " << uv[0] << " V " << uv[1] << " channel " << c;
          }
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
