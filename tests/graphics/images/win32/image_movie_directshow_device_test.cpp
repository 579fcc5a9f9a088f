// Movies that are not Ogg Theora play through DirectShow under Wine, whose decoders come
// from its GStreamer bridge: AVI files of motion JPEG and of raw frames, made at build time
// with GStreamer's tools, are shown as images through the library's movie renderer. The
// drawn frames advance in order, loop, hold when paused and stop at the end of a movie
// played once; pictures of odd sizes, whose rows the decoder pads, show whole and in their
// colours, and so do motion JPEG of YCbCr and of RGB, and raw planar YUV written here,
// unless Wine cannot read its rows, when it is refused; the same file inside a GLA
// archive plays from a temporary copy that goes with the handle, and that the removal of
// copies left behind leaves alone; a movie whose index names only some of its frames
// shows them all, a long one opening as fast as with its whole index; a file DirectShow cannot render fails with its
// log lines, one that never receives a frame says so; and every object of the graphs is
// released.
#include <windows.h>

#include <control.h>
#include <strmif.h>
#include <uuids.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/present.h"
#include "engine/library/game_library.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/win32/movie_copy_files.h"
#include "engine/media/pixel/pixel_image.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/images/win32/avi_movie_writer.h"
#include "tests/graphics/images/win32/movie_image_device_fixture.h"
#include "tests/library/win32/engine_test_support.h"
#include "tests/media/image_fixtures.h"
#include "tests/media/movie_fixtures.h"
#include "tests/media/sound_fixtures.h"
#include "tools/gla_writer/gla_writer.h"

namespace {

const int kFrames = 20;  // 10 frames a second
// How far a drawn channel may be from the source picture's: raw BGR frames arrive as they
// were; YUV ones within the rounding of the studio-range rule (and of the encoder's own
// conversion to YUV); motion JPEG within the JPEG's loss too, largest on the fixtures'
// band of a different grey in every column, and paler by up to 16 (its encoder was handed
// studio-range planes, which a JPEG's full range shows as they are).
const int kRawTolerance = 0;
const int kYuvTolerance = 3;
const int kMotionJpegTolerance = 24;

std::string Fixture(const char* name) { return std::string(ZV_MOVIE_FIXTURES) + "/" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The library's copies of movie files ("zvmovie-*.tmp" in the temporary folder).
std::set<std::string> TemporaryFiles() {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA((std::string(folder) + "zvmovie-*.tmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(std::string(folder) + found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// Whether the log has a line that begins with `start` and ends with `end`.
bool LogHasLine(const std::vector<std::string>& lines, const std::string& start, const std::string& end) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0 && line.size() >= start.size() + end.size() &&
           line.compare(line.size() - end.size(), end.size(), end) == 0;
  });
}

class ImageMovieDirectShowDeviceTest : public MovieImageDeviceFixture {
 protected:
  void TearDown() override {
    // Every filter of the library's that a graph held is gone with the movies.
    EXPECT_EQ(0, GetLiveDirectShowObjectCount());
    MovieImageDeviceFixture::TearDown();
  }

  // Draws the image, presents, and reads the screen back: the frame whose colour the
  // movie's coloured part shows within the tolerance (per channel), or -1 when it shows
  // none of them (nothing yet, a colour off by more, or the still band not where it
  // belongs: rows upside down; pictures without the band, `band` false, are flat). Kept
  // as a picture when named.
  int Drawn(int image, const char* keep = nullptr, int tolerance = kMotionJpegTolerance, bool band = true) {
    const graphics_test::Pixels shown = DrawAndRead(image, keep);
    if (shown.argb.empty()) return -1;
    const int k = movie_fixtures::FrameOfColor(shown.rgb(32, 8), tolerance);
    if (k < 0 || !band) return k;
    // The band: grey, the colour of its column, whatever the frame.
    for (int x : {0, 20, 63}) {
      const int v = 32 + (x * 37) % 160;
      if (graphics_test::ChannelDistance(shown.rgb(x, 44), uint32_t(v) * 0x010101u) > tolerance) return -1;
    }
    return k;
  }
  // The frames drawn, looked at every 20 ms for the given time or until `enough` were
  // seen, each one once, in the order seen.
  std::vector<int> Watch(int image, int milliseconds, size_t enough = SIZE_MAX, int tolerance = kMotionJpegTolerance,
                         bool band = true) {
    std::vector<int> seen;
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (static_cast<LONG>(end - GetTickCount()) > 0 && seen.size() < enough) {
      PumpMessages();
      const int k = Drawn(image, nullptr, tolerance, band);
      if (seen.empty() || seen.back() != k) seen.push_back(k);
      Sleep(20);
    }
    return seen;
  }
  int MovieOf(int image) { return GetImageRecord(image, 0)->movie; }
};

std::string Listed(const std::vector<int>& frames) {
  std::string text;
  for (int k : frames) text += std::to_string(k) + " ";
  return text;
}

// Each frame seen follows the one before; the start may show nothing yet.
void ExpectInOrder(const std::vector<int>& seen, const char* what) {
  int previous = -1;
  for (int k : seen) {
    if (k < 0 && previous < 0) continue;
    EXPECT_GT(k, previous) << what << ": " << Listed(seen);
    previous = k;
  }
}

TEST_F(ImageMovieDirectShowDeviceTest, EachMovieShowsItsFramesInOrderAndStopsAtTheEnd) {
  const std::pair<const char*, int> movies[] = {
      {"clip_mjpeg.avi", kMotionJpegTolerance}, {"clip_raw.avi", kRawTolerance}, {"clip_yuy2.avi", kYuvTolerance}};
  for (const auto& [name, tolerance] : movies) {
    SCOPED_TRACE(name);
    int width = 0;
    int height = 0;
    const int image = LoadImageFile(Fixture(name).c_str(), 0);
    ASSERT_GE(image, 0) << Log();
    ASSERT_EQ(0, GetImageSize(image, &width, &height));
    EXPECT_EQ(64, width);
    EXPECT_EQ(48, height);
    const int movie = MovieOf(image);
    MovieRecord* record = GetMovieRecord(movie);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(nullptr, record->decoder);  // not the Theora engine
    ASSERT_EQ(0, PlayMovieHandle(movie, 1, 0));
    const std::vector<int> seen = Watch(image, 2800, SIZE_MAX, tolerance);
    std::printf("%s: frames in %d-byte pixels, seen %s\n", name, record->frameImage->format.pixelBytes,
                Listed(seen).c_str());
    ExpectInOrder(seen, name);
    ASSERT_FALSE(seen.empty());
    // Most of the twenty frames were drawn, and the last one stays.
    EXPECT_EQ(kFrames - 1, seen.back());
    EXPECT_GE(seen.size(), size_t{kFrames * 2 / 3});
    // Played once, it has stopped, and a window's activation does not start it again.
    EXPECT_EQ(1, record->stopped);
    EXPECT_EQ(0, record->resume);
    const std::string keep =
        std::string("movie_directshow_") + std::string(name).substr(5, std::strlen(name) - 9) + "_last.png";
    EXPECT_EQ(kFrames - 1, Drawn(image, keep.c_str(), tolerance));
    ASSERT_EQ(0, DeleteHandle(image));
    EXPECT_EQ(nullptr, GetMovieRecord(movie));
  }
}

// The same motion-JPEG frames with JUNK chunks in the frames' list before the first one
// (as writers pad a file), indexed as the format says, from that list. The system's
// parser took such an index for file positions and found no frame; the movie plays from
// a copy whose index counts from the file's start, which goes with the handle.
TEST_F(ImageMovieDirectShowDeviceTest, AMotionJpegMovieWithJunkBeforeItsFirstFrameShowsItsFramesInOrder) {
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(ReadBytes(Fixture("clip_mjpeg.avi")));
  ASSERT_EQ(size_t{kFrames}, frames.size());
  const std::set<std::string> before = TemporaryFiles();
  for (const std::vector<uint32_t>& junk : {std::vector<uint32_t>{4096}, std::vector<uint32_t>{1, 13, 4096}}) {
    SCOPED_TRACE(junk.size());
    WriteBytes(folder_.file("junk.avi"), avi_writer::WriteAvi(frames, "MJPG", 24, 64, 48, junk));
    const int image = LoadImageFile("junk.avi", 0);
    ASSERT_GE(image, 0) << Log();
    const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("ムービーの索引をファイルの先頭からの位置に書き直した一時ファイルで開きます：", 0) == 0 &&
             line.size() >= 8 && line.substr(line.size() - 8) == "junk.avi";
    })) << Log();
    const int movie = MovieOf(image);
    ASSERT_EQ(0, PlayMovieHandle(movie, 1, 0));
    const std::vector<int> seen = Watch(image, 2800);
    std::printf("JUNK of %zu chunks: seen %s\n", junk.size(), Listed(seen).c_str());
    ExpectInOrder(seen, "junk.avi");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(kFrames - 1, seen.back());
    // Frames, not one picture: a busy machine may drop some of them.
    EXPECT_GE(seen.size(), size_t{kFrames / 4});
    ASSERT_EQ(0, DeleteHandle(image));
  }
  EXPECT_EQ(before, TemporaryFiles());
}

// The odd-sized still picture of tests/media/win32/make_movie_fixtures.sh, as 0xRRGGBB:
// above the middle row four bands of colour, band x * 4 / w; from there down a grey ramp
// that rises and falls by 3 a step along x + 2 y.
uint32_t OddPicture(int x, int y, int w, int h) {
  static const uint32_t kBands[4] = {0xF03070, 0x30F0B0, 0x70B0F0, 0xB07030};
  if (y < h / 2) return kBands[x * 4 / w];
  int t = (x + 2 * y) % 128;
  if (t > 64) t = 128 - t;
  return uint32_t(32 + 3 * t) * 0x010101u;
}

// The first frame's bytes of an AVI file, or nothing.
std::vector<uint8_t> FirstFrameOfAvi(const std::vector<uint8_t>& file) {
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(file);
  return frames.empty() ? std::vector<uint8_t>() : frames.front();
}

// A JPEG file's picture as plain libjpeg decodes it (the JPEG file format's full-range
// rule), as 0xRRGGBB a pixel; empty when it is no JPEG of that size.
std::vector<uint32_t> JpegReference(const std::vector<uint8_t>& jpeg, int w, int h) {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<uint8_t> samples;
  if (jpeg.empty() || !fixtures::DecodeJpegReference(jpeg, &width, &height, &components, &samples) || width != w ||
      height != h || components != 3) {
    return {};
  }
  std::vector<uint32_t> picture(size_t(w) * size_t(h));
  for (size_t i = 0; i < picture.size(); ++i) {
    picture[i] = uint32_t(samples[3 * i]) << 16 | uint32_t(samples[3 * i + 1]) << 8 | samples[3 * i + 2];
  }
  return picture;
}

// A motion-JPEG AVI file of `frames` copies of one JPEG, 10 a second.
std::vector<uint8_t> MotionJpegAvi(const std::vector<uint8_t>& jpeg, int w, int h, int frames) {
  return avi_writer::WriteAvi(std::vector<std::vector<uint8_t>>(static_cast<size_t>(frames), jpeg), "MJPG", 24, w, h);
}

// Draws a movie's image until its pixel (x, y) is within 24 of `first`, or 5 seconds have
// passed, and reads it back.
graphics_test::Pixels FirstPictureOf(int image, int w, int h, int x, int y, uint32_t first) {
  graphics_test::Pixels shown;
  const ULONGLONG end = GetTickCount64() + 5000;
  while (GetTickCount64() < end) {
    PumpMessages();
    EXPECT_EQ(0, DrawImage(0, 0, image, 0));
    shown = graphics_test::ReadScreen(0, 0, w, h);
    EXPECT_EQ(0, PresentScreen());
    if (!shown.argb.empty() && graphics_test::ChannelDistance(shown.rgb(x, y), first) <= 24) break;
    Sleep(20);
  }
  return shown;
}

// Where two bands, or the bands and the ramp, meet, the chroma they share (and a JPEG's
// ringing) blurs the picture for a few pixels: those are not compared.
bool NearAnEdgeOfThePicture(int x, int y, int w, int h) {
  if (y >= h / 2 - 2 && y <= h / 2 + 1) return true;
  if (y >= h / 2) return false;
  for (int band = 1; band < 4; ++band) {
    if (std::abs(4 * x - band * w) < 4 * 4) return true;
  }
  return false;
}

// Movies of odd sizes from another encoder, whose decoder hands over rows padded to four
// bytes: each shows its picture from the first column to the last, neither sheared by the
// padding nor washed out or stretched by the wrong range. Raw frames and YUV (studio
// range; I420 reaches the renderer as YV12) show the source picture. Motion JPEG is full
// range by its file format, whatever its encoder was given: it shows what plain libjpeg
// decodes from the same file's first frame (this encoder was handed studio-range planes,
// so that picture is paler than the source), up to the chroma that Wine's decoder halves.
// The encoder codes the right edge's partial block of 8 columns wrongly (libjpeg shows
// the same tints there), so that block is not compared.
TEST_F(ImageMovieDirectShowDeviceTest, OddSizedMoviesShowTheirWholePicture) {
  struct Kind {
    const char* name;
    int tolerance;
    double meanTolerance;
    bool skipPartialBlock;
  };
  const Kind kinds[] = {{"mjpeg", 10, 3.0, true},
                        {"raw", kRawTolerance, 0.0, false},
                        {"yuy2", kYuvTolerance, 2.0, false},
                        {"i420", kYuvTolerance, 2.0, false}};
  for (const auto& [w, h] : {std::pair{33, 17}, std::pair{175, 97}}) {
    for (const Kind& kind : kinds) {
      const std::string name = "odd" + std::to_string(w) + "x" + std::to_string(h) + "_" + kind.name;
      SCOPED_TRACE(name);
      const int image = LoadImageFile(Fixture((name + ".avi").c_str()).c_str(), 0);
      ASSERT_GE(image, 0) << Log();
      int width = 0;
      int height = 0;
      ASSERT_EQ(0, GetImageSize(image, &width, &height));
      ASSERT_EQ(w, width);
      ASSERT_EQ(h, height);
      const bool jpeg = std::string(kind.name) == "mjpeg";
      const std::vector<uint32_t> decoded =
          jpeg ? JpegReference(FirstFrameOfAvi(ReadBytes(Fixture((name + ".avi").c_str()))), w, h)
               : std::vector<uint32_t>();
      if (jpeg) {
        ASSERT_EQ(size_t(w) * size_t(h), decoded.size());
      }
      auto expected = [&](int x, int y) { return jpeg ? decoded[size_t(y) * w + x] : OddPicture(x, y, w, h); };
      ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), 1, 0));
      // Every frame is the same picture: the first one drawn will do.
      const graphics_test::Pixels shown = FirstPictureOf(image, w, h, 0, 0, expected(0, 0));
      ASSERT_EQ(size_t(w) * size_t(h), shown.argb.size());
      graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/movie_directshow_" + name + ".png");
      int worst = 0;
      int worstX = 0;
      int worstY = 0;
      double sum = 0;
      int compared = 0;
      const int compareWidth = kind.skipPartialBlock ? w / 8 * 8 : w;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < compareWidth; ++x) {
          if (NearAnEdgeOfThePicture(x, y, w, h)) continue;
          const int d = graphics_test::ChannelDistance(shown.rgb(x, y), expected(x, y));
          sum += d;
          ++compared;
          if (d > worst) {
            worst = d;
            worstX = x;
            worstY = y;
          }
        }
      }
      std::printf("%s: largest difference %d at %d,%d, mean %.2f\n", name.c_str(), worst, worstX, worstY,
                  sum / compared);
      EXPECT_LE(worst, kind.tolerance) << "at " << worstX << "," << worstY << ": drawn " << std::hex
                                       << shown.rgb(worstX, worstY) << ", expected " << expected(worstX, worstY);
      EXPECT_LE(sum / compared, kind.meanTolerance);
      ASSERT_EQ(0, DeleteHandle(image));
    }
  }
}

// A JPEG file without its Adobe marker (APP14), or unchanged when it has none.
std::vector<uint8_t> WithoutAdobeMarker(const std::vector<uint8_t>& jpeg) {
  for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA;) {
    const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (jpeg[at + 1] == 0xEE) {
      std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<long>(at));
      out.insert(out.end(), jpeg.begin() + static_cast<long>(at + 2 + length), jpeg.end());
      return out;
    }
    at += 2 + length;
  }
  return jpeg;
}

// Motion-JPEG movies whose frames plain libjpeg wrote (full range, as every standard
// encoder writes them), at the 170 x 96 whose rows Wine pads: flat fields of grey from
// black to white and of colour show what libjpeg decodes from the same frame, a grey 220
// as 220. Frames of YCbCr, read as studio range, would show it as 237; frames that keep
// RGB (said by an Adobe marker, or by the components' names alone) reach the renderer
// through a colour converter at studio range, and read as full range would show it as
// 205.
TEST_F(ImageMovieDirectShowDeviceTest, AMotionJpegMovieWrittenByLibjpegShowsItsOwnLevels) {
  const int w = 170;
  const int h = 96;
  // Six columns of fields, two rows: greys above, colours below.
  const uint32_t fields[2][6] = {{0x000000, 0x3C3C3C, 0x808080, 0xB4B4B4, 0xDCDCDC, 0xFFFFFF},
                                 {0xDC1E1E, 0x1EDC1E, 0x1E1EDC, 0xF0DC28, 0x28C8E6, 0xB43CC8}};
  auto field = [&](int x, int y) { return fields[y * 2 / h][x * 6 / w]; };
  // Inside each field, away from its edges, where the chroma of two fields meets (the
  // decoder hands over 4:2:0, halved through a filter of a few taps).
  const int margin = 8;
  auto insideAField = [&](int x, int y) {
    return field(x, y) == field(std::max(0, x - margin), y) && field(x, y) == field(std::min(w - 1, x + margin), y) &&
           field(x, y) == field(x, std::max(0, y - margin)) && field(x, y) == field(x, std::min(h - 1, y + margin));
  };
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int shift : {16, 8, 0}) rgb.push_back(static_cast<uint8_t>(field(x, y) >> shift));
    }
  }
  const struct {
    const char* name;
    bool keepRgb;
    bool withoutAdobeMarker;
  } codings[] = {{"ycbcr", false, false}, {"rgb", true, false}, {"rgb_named", true, true}};
  for (const auto& coding : codings) {
    SCOPED_TRACE(coding.name);
    std::vector<uint8_t> jpeg = fixtures::EncodeJpeg(w, h, 3, rgb, 95, coding.keepRgb);
    if (coding.withoutAdobeMarker) {
      const size_t before = jpeg.size();
      jpeg = WithoutAdobeMarker(jpeg);
      ASSERT_EQ(before - 16, jpeg.size());  // the marker, its length and its 12 bytes
    }
    const std::vector<uint32_t> decoded = JpegReference(jpeg, w, h);
    ASSERT_EQ(size_t(w) * size_t(h), decoded.size());
    // libjpeg reads each file as it was written: its decode is the source picture.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!insideAField(x, y)) continue;
        ASSERT_LE(graphics_test::ChannelDistance(decoded[size_t(y) * w + x], field(x, y)), 2) << x << "," << y;
      }
    }
    const std::string name = std::string("libjpeg_") + coding.name;
    WriteBytes(folder_.file((name + ".avi").c_str()), MotionJpegAvi(jpeg, w, h, 4));

    const int image = LoadImageFile((name + ".avi").c_str(), 0);
    ASSERT_GE(image, 0) << Log();
    ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), 1, 0));
    // Waited for by the white field: the black one is what the image shows before a frame.
    const int whiteX = 5 * w / 6 + 14;
    const graphics_test::Pixels shown = FirstPictureOf(image, w, h, whiteX, h / 4, decoded[size_t(h / 4) * w + whiteX]);
    ASSERT_EQ(size_t(w) * size_t(h), shown.argb.size());
    graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/movie_directshow_" + name + ".png");
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!insideAField(x, y)) continue;
        const int d = graphics_test::ChannelDistance(shown.rgb(x, y), decoded[size_t(y) * w + x]);
        if (d > worst) {
          worst = d;
          worstX = x;
          worstY = y;
        }
      }
    }
    std::printf("%s movie: largest difference %d at %d,%d; grey 220 drawn %06x, decoded %06x\n", name.c_str(), worst,
                worstX, worstY, shown.rgb(4 * w / 6 + 14, h / 4), decoded[size_t(h / 4) * w + 4 * w / 6 + 14]);
    EXPECT_LE(worst, 3) << "at " << worstX << "," << worstY << ": drawn " << std::hex << shown.rgb(worstX, worstY)
                        << ", decoded " << decoded[size_t(worstY) * w + worstX];
    ASSERT_EQ(0, DeleteHandle(image));
  }
}

// A raw planar 4:2:0 picture whose every luma sample and every block's chroma differ from
// their neighbours', so that a row or plane read from the wrong place shows.
int RawLuma(int x, int y) { return 16 + (x * 3 + y * 5) % 220; }
int RawU(int bx, int by) { return 40 + (bx * 7 + by * 3) % 176; }
int RawV(int bx, int by) { return 216 - (bx * 5 + by * 11) % 176; }

// The picture's frame as an AVI file stores it under the FOURCC (YV12 keeps V before U),
// its rows run together or, `padded`, as a bitmap's: every row of every plane rounded up
// to four bytes and the luma plane in whole pairs of rows.
std::vector<uint8_t> RawPlanarFrame(const std::string& fourcc, int w, int h, bool padded) {
  const int cw = (w + 1) / 2;
  const int ch = (h + 1) / 2;
  const int lumaStride = padded ? (w + 3) / 4 * 4 : w;
  const int lumaRows = padded ? 2 * ch : h;
  const int chromaStride = padded ? (cw + 3) / 4 * 4 : cw;
  const size_t lumaBytes = size_t(lumaStride) * size_t(lumaRows);
  const size_t plane = size_t(chromaStride) * size_t(ch);
  std::vector<uint8_t> frame(lumaBytes + 2 * plane, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) frame[size_t(y) * lumaStride + x] = uint8_t(RawLuma(x, y));
  }
  const size_t u = fourcc == "YV12" ? lumaBytes + plane : lumaBytes;
  const size_t v = fourcc == "YV12" ? lumaBytes : lumaBytes + plane;
  for (int by = 0; by < ch; ++by) {
    for (int bx = 0; bx < cw; ++bx) {
      frame[u + size_t(by) * chromaStride + bx] = uint8_t(RawU(bx, by));
      frame[v + size_t(by) * chromaStride + bx] = uint8_t(RawV(bx, by));
    }
  }
  return frame;
}

// A pixel of the raw picture by the BT.601 studio-range formula, as 0xRRGGBB.
uint32_t RawPicture(int x, int y) {
  const double luma = (RawLuma(x, y) - 16) * 255.0 / 219.0;
  const double cb = (RawU(x / 2, y / 2) - 128) * 255.0 / 224.0;
  const double cr = (RawV(x / 2, y / 2) - 128) * 255.0 / 224.0;
  auto channel = [](double c) { return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c + 0.5); };
  return channel(luma + 1.402 * cr) << 16 | channel(luma - 0.344136 * cb - 0.714136 * cr) << 8 |
         channel(luma + 1.772 * cb);
}

// Raw planar 4:2:0 movies (I420, IYUV, YV12) as a writer stores them that runs the rows
// of each plane together: where the size makes that layout the bitmap's (a width of a
// multiple of 8 and an even height), or where the rows are stored padded, the movie shows
// its picture within the rounding of the studio-range rule. Of any other size Wine's
// decoders hand over buffers they never wrote (all zeros showed flat green): the movie is
// refused with a log line saying why, rather than shown blank.
TEST_F(ImageMovieDirectShowDeviceTest, RawPlanarMoviesShowTheirPictureOrAreRefusedWhenWineCannotReadTheirRows) {
  const struct {
    const char* fourcc;
    int w, h;
    bool padded;
    bool shown;
  } cases[] = {
      {"I420", 175, 97, false, false}, {"I420", 170, 96, false, false}, {"I420", 33, 18, false, false},
      {"I420", 6, 4, false, false},    {"IYUV", 170, 96, false, false}, {"YV12", 33, 18, false, false},
      {"I420", 160, 96, false, true},  {"IYUV", 160, 96, false, true},  {"YV12", 160, 96, false, true},
      {"I420", 175, 97, true, true},   {"YV12", 33, 18, true, true},
  };
  const std::set<std::string> before = TemporaryFiles();
  for (const auto& c : cases) {
    const std::string name = std::string("raw_") + c.fourcc + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
                             (c.padded ? "_padded" : "");
    SCOPED_TRACE(name);
    const std::vector<uint8_t> frame = RawPlanarFrame(c.fourcc, c.w, c.h, c.padded);
    WriteBytes(folder_.file((name + ".avi").c_str()),
               avi_writer::WriteAvi(std::vector<std::vector<uint8_t>>(4, frame), c.fourcc, 12, c.w, c.h, {},
                                    uint32_t(frame.size())));
    const int image = LoadImageFile((name + ".avi").c_str(), 0);
    if (!c.shown) {
      EXPECT_EQ(-1, image);
      if (image >= 0) DeleteHandle(image);
      const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
      // The line names the frame's size as stored and as Wine reads it (the padded layout).
      const std::string said = "ムービーの映像( " + std::string(c.fourcc) + "、" + std::to_string(c.w) + " x " +
                               std::to_string(c.h) + " )は１フレーム " + std::to_string(frame.size()) +
                               " バイトで格納されていて、このシステムのデコーダーが読む並び( " +
                               std::to_string(RawPlanarFrame(c.fourcc, c.w, c.h, true).size()) +
                               " バイト )より短いため表示しません";
      EXPECT_EQ(1, std::count(lines.begin(), lines.end(), said)) << Log();
      const auto told = std::find(lines.begin(), lines.end(), said);
      engine_test::ExpectInOrder(std::vector<std::string>(told, lines.end()),
                                 {"ムービーファイルオープン処理時にエラーが発生しました", name + ".avi"});
      continue;
    }
    ASSERT_GE(image, 0) << Log();
    ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), 1, 0));
    const graphics_test::Pixels shown = FirstPictureOf(image, c.w, c.h, 0, 0, RawPicture(0, 0));
    ASSERT_EQ(size_t(c.w) * size_t(c.h), shown.argb.size());
    graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/movie_directshow_" + name + ".png");
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const int d = graphics_test::ChannelDistance(shown.rgb(x, y), RawPicture(x, y));
        if (d > worst) {
          worst = d;
          worstX = x;
          worstY = y;
        }
      }
    }
    std::printf("%s: largest difference %d at %d,%d\n", name.c_str(), worst, worstX, worstY);
    EXPECT_LE(worst, kYuvTolerance) << "at " << worstX << "," << worstY << ": drawn " << std::hex
                                    << shown.rgb(worstX, worstY) << ", expected " << RawPicture(worstX, worstY);
    ASSERT_EQ(0, DeleteHandle(image));
  }
  EXPECT_EQ(before, TemporaryFiles());
}

TEST_F(ImageMovieDirectShowDeviceTest, ALoopingMovieComesRoundAgainAndAPauseHoldsItsFrame) {
  const int image = LoadImageFile(Fixture("clip_mjpeg.avi").c_str(), 0);
  ASSERT_GE(image, 0) << Log();
  const int movie = MovieOf(image);
  ASSERT_EQ(0, PlayMovieHandle(movie, kMovieLoopBit | kMoviePlayOnce, 0));
  const std::vector<int> first = Watch(image, 1000);
  ExpectInOrder(first, "first second");
  ASSERT_FALSE(first.empty());
  const int before = Drawn(image, "movie_directshow_frame_before_pause.png");
  ASSERT_GE(before, 0) << Listed(first);

  // Paused, the picture holds for a while, and the renderer draws nothing new.
  ASSERT_EQ(0, PauseMovieHandle(movie, 0));
  const int held = Drawn(image);
  const std::vector<int> paused = Watch(image, 600);
  EXPECT_EQ(std::vector<int>{held}, paused);
  EXPECT_LE(held - before, 1);
  MovieRecord* record = GetMovieRecord(movie);
  EXPECT_EQ(1, record->stopped);
  // Nothing new to take; after a device loss the held frame is taken again, to be
  // written into the image made anew.
  EXPECT_EQ(0, TakeMovieFrame(record, nullptr));
  ASSERT_EQ(0, ReleaseMovieImage(movie));
  EXPECT_EQ(1, TakeMovieFrame(record, nullptr));
  EXPECT_EQ(held, movie_fixtures::NearestFrameColor(GetPixelImageArgb(record->frameImage, 32, 8) & 0xFFFFFFu));
  EXPECT_EQ(0, TakeMovieFrame(record, nullptr));

  // Played again it goes on from there, past the end and round to the first frames.
  ASSERT_EQ(0, PlayMovieHandle(movie, -1, 0));
  const std::vector<int> after = Watch(image, 2600);
  std::printf("before pause %d, held %d, then %s\n", before, held, Listed(after).c_str());
  ASSERT_GE(after.size(), size_t{2});
  EXPECT_GE(after[0], held);
  size_t wrap = 0;
  for (size_t i = 1; i < after.size() && wrap == 0; ++i) {
    if (after[i] >= 0 && after[i] < after[i - 1]) wrap = i;
  }
  ASSERT_NE(0u, wrap) << "no loop in " << Listed(after);
  EXPECT_LE(after[wrap], 3) << Listed(after);
  // The last frame had its time before the movie came round.
  EXPECT_EQ(kFrames - 1, after[wrap - 1]) << Listed(after);
  ExpectInOrder(std::vector<int>(after.begin() + static_cast<long>(wrap), after.end()), "after the loop");
  EXPECT_EQ(0, record->stopped);
  Drawn(image, "movie_directshow_looped.png");

  // The window's deactivation pauses it (for a game that does not run while inactive, and
  // draws nothing meanwhile): half a second later, activated again, it goes on from the
  // frame it had reached.
  SetRunWhileInactive(0);
  const int beforeDeactivation = Drawn(image);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(1, record->stopped);
  EXPECT_EQ(1, record->resume);
  Sleep(500);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(0, record->stopped);
  const std::vector<int> resumed = Watch(image, 600);
  std::printf("deactivated at %d, then %s\n", beforeDeactivation, Listed(resumed).c_str());
  ASSERT_FALSE(resumed.empty());
  EXPECT_LE((resumed[0] - beforeDeactivation + kFrames) % kFrames, 1);
  EXPECT_GE(resumed.size(), size_t{3});
  ASSERT_EQ(0, DeleteHandle(image));
}

TEST_F(ImageMovieDirectShowDeviceTest, AMovieInsideAnArchivePlaysFromATemporaryCopyGoneWithTheHandle) {
  const std::vector<uint8_t> bytes = ReadBytes(Fixture("clip_mjpeg.avi"));
  ASSERT_FALSE(bytes.empty());
  GlaSourceEntry entry;
  entry.path = "clip.avi";
  entry.data = bytes;
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive({entry}, GlaWriteOptions(), &archive, &error)) << error;
  WriteBytes(folder_.file("MOVIES.GLA"), archive);

  const std::set<std::string> before = TemporaryFiles();
  const int image = LoadImageFile("MOVIES\\clip.avi", 0);
  ASSERT_GE(image, 0) << Log();
  // DirectShow could not open the name, so it plays a copy of the archived file.
  std::set<std::string> copies = TemporaryFiles();
  for (const std::string& name : before) copies.erase(name);
  ASSERT_EQ(1u, copies.size());
  EXPECT_EQ(bytes, ReadBytes(*copies.begin()));
  EXPECT_EQ(1, GetHeldMovieCopyFileCount());

  // The library's start removes the copies programs of the library left behind, and none
  // that a running program still holds: the library holds each of its copies open,
  // sharing reading and writing but not the deletion, for as long as it plays from it,
  // as this program does; another program's copy is held the same way.
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string left = std::string(folder) + "zvmovie-0-left.tmp";
  const std::string held = std::string(folder) + "zvmovie-0-held.tmp";
  WriteBytes(left, {1, 2, 3});
  WriteBytes(held, {1, 2, 3});
  const HANDLE other = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, other);
  EXPECT_EQ(1, RemoveLeftMovieCopyFiles());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(left.c_str()));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(held.c_str()));
  EXPECT_EQ(bytes, ReadBytes(*copies.begin()));
  const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
  EXPECT_TRUE(
      LogHasLine(lines, "以前に終了したプログラムが残したムービーの一時ファイル ", "zvmovie-0-left.tmp を削除しました"))
      << Log();
  const std::string playing = copies.begin()->substr(copies.begin()->rfind('\\') + 1);
  for (const std::string& line : lines) {
    if (line.find("以前に終了したプログラムが残した") == std::string::npos) continue;
    EXPECT_EQ(std::string::npos, line.find("zvmovie-0-held.tmp")) << line;
    EXPECT_EQ(std::string::npos, line.find(playing)) << line;
  }
  CloseHandle(other);
  EXPECT_TRUE(DeleteFileA(held.c_str()));

  const int movie = MovieOf(image);
  ASSERT_EQ(0, PlayMovieHandle(movie, 1, 0));
  // A busy machine can hold DirectShow's first frames back a good while; playing is what counts.
  const std::vector<int> seen = Watch(image, 5000, 4);
  ExpectInOrder(seen, "from the archive");
  EXPECT_GE(seen.size(), size_t{4}) << Listed(seen);
  Drawn(image, "movie_directshow_from_archive.png");
  ASSERT_EQ(0, DeleteHandle(image));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(copies.begin()->c_str()));
  EXPECT_EQ(0, GetHeldMovieCopyFileCount());
  EXPECT_EQ(before, TemporaryFiles());
}

TEST_F(ImageMovieDirectShowDeviceTest, AFileDirectShowCannotRenderFailsWithItsLogLinesAndLeavesNothing) {
  WriteBytes(folder_.file("noise.avi"), sound_fixtures::NoiseBytes(20000, 2463534242u));
  const std::set<std::string> before = TemporaryFiles();
  const DWORD start = GetTickCount();
  EXPECT_EQ(-1, LoadImageFile("noise.avi", 0));
  EXPECT_LT(GetTickCount() - start, 20000u);
  const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
  engine_test::ExpectInOrder(lines, {"グラフの構築に失敗しました", "noise.avi が開けませんでした",
                                     "ムービーファイルオープン処理時にエラーが発生しました",
                                     "右記のグラフィックファイルのロードに失敗しました"});
  EXPECT_EQ(before, TemporaryFiles());
  EXPECT_EQ(0, GetLiveDirectShowObjectCount());
}

// A file of sound alone builds a graph without the renderer: it is no movie to show.
TEST_F(ImageMovieDirectShowDeviceTest, AFileWithoutPicturesIsRefusedAndLeavesNothing) {
  // Half a second of 16-bit mono silence as a RIFF WAVE file.
  const uint32_t rate = 22050;
  const uint32_t data = rate;
  std::vector<uint8_t> wave;
  auto put = [&wave](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wave.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  for (char c : std::string("RIFF")) wave.push_back(static_cast<uint8_t>(c));
  put(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) wave.push_back(static_cast<uint8_t>(c));
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  for (char c : std::string("data")) wave.push_back(static_cast<uint8_t>(c));
  put(data, 4);
  wave.resize(wave.size() + data, 0);
  WriteBytes(folder_.file("silence.wav"), wave);
  const std::set<std::string> before = TemporaryFiles();
  EXPECT_EQ(-1, LoadImageFile("silence.wav", 0));
  engine_test::ExpectInOrder(
      engine_test::LogLinesOf(folder_.file("Log.txt")),
      {"ムービーの映像を表示できる形式で受け取れませんでした", "ムービーファイルオープン処理時にエラーが発生しました"});
  EXPECT_EQ(before, TemporaryFiles());
  EXPECT_EQ(0, GetLiveDirectShowObjectCount());
}

// A raw movie cut inside its first frame, its header whole: no frame could ever be shown,
// and the open refuses it at once, naming the file, before any graph is built for it.
TEST_F(ImageMovieDirectShowDeviceTest, ARawMovieCutInsideItsFirstFrameIsRefusedNamingTheFile) {
  std::vector<uint8_t> bytes = ReadBytes(Fixture("odd33x17_raw.avi"));
  const std::string movi = "movi";
  const auto list = std::search(bytes.begin(), bytes.end(), movi.begin(), movi.end());
  ASSERT_NE(bytes.end(), list);
  const size_t chunk = static_cast<size_t>(list - bytes.begin()) + 4;
  ASSERT_EQ(0, std::memcmp(&bytes[chunk], "00db", 4));
  uint32_t size = 0;
  std::memcpy(&size, &bytes[chunk + 4], 4);
  bytes.resize(chunk + 8 + size / 2);
  WriteBytes(folder_.file("cut.avi"), bytes);

  const std::set<std::string> before = TemporaryFiles();
  EXPECT_EQ(-1, LoadImageFile("cut.avi", 0));
  const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
  const std::string said = "ムービーの最初のフレームがファイルの終わりで途切れているため開けません：";
  // Named by the path the library opened.
  EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) {
                               return l.rfind(said, 0) == 0 && l.size() >= 7 && l.substr(l.size() - 7) == "cut.avi";
                             }))
      << Log();
  EXPECT_EQ(before, TemporaryFiles());
  EXPECT_EQ(0, GetLiveDirectShowObjectCount());
}

// Pictures of the index tests: four flat fields across and two down, greys above and
// colours below, as 0xRRGGBB; inside a field means away from its edges by `margin`, where
// the chroma of two fields meets (Wine's decoder hands motion JPEG over as 4:2:0).
uint32_t IndexFieldPicture(int x, int y, int w, int h) {
  static const uint32_t kFields[2][4] = {{0x000000, 0x808080, 0xDCDCDC, 0xFFFFFF},
                                         {0xDC1E1E, 0x1EDC1E, 0x1E1EDC, 0xF0DC28}};
  return kFields[y * 2 / h][x * 4 / w];
}
bool InsideAnIndexField(int x, int y, int w, int h) {
  const int margin = 8;
  const uint32_t field = IndexFieldPicture(x, y, w, h);
  return field == IndexFieldPicture(std::max(0, x - margin), y, w, h) &&
         field == IndexFieldPicture(std::min(w - 1, x + margin), y, w, h) &&
         field == IndexFieldPicture(x, std::max(0, y - margin), w, h) &&
         field == IndexFieldPicture(x, std::min(h - 1, y + margin), w, h);
}

// A raw YUY2 picture whose every luma sample and every pair's chroma differ from their
// neighbours', so that a frame read from the wrong place shows; and its pixels by the
// BT.601 studio-range formula, as 0xRRGGBB.
int YuyvLuma(int x, int y) { return 16 + (x * 5 + y * 3) % 220; }
int YuyvU(int pair, int y) { return 40 + (pair * 7 + y * 5) % 176; }
int YuyvV(int pair, int y) { return 216 - (pair * 3 + y * 11) % 176; }
std::vector<uint8_t> YuyvFrame(int w, int h) {
  std::vector<uint8_t> frame;
  for (int y = 0; y < h; ++y) {
    for (int pair = 0; pair < w / 2; ++pair) {
      for (int v : {YuyvLuma(2 * pair, y), YuyvU(pair, y), YuyvLuma(2 * pair + 1, y), YuyvV(pair, y)}) {
        frame.push_back(uint8_t(v));
      }
    }
  }
  return frame;
}
uint32_t YuyvPicture(int x, int y) {
  const double luma = (YuyvLuma(x, y) - 16) * 255.0 / 219.0;
  const double cb = (YuyvU(x / 2, y) - 128) * 255.0 / 224.0;
  const double cr = (YuyvV(x / 2, y) - 128) * 255.0 / 224.0;
  auto channel = [](double c) { return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c + 0.5); };
  return channel(luma + 1.402 * cr) << 16 | channel(luma - 0.344136 * cb - 0.714136 * cr) << 8 |
         channel(luma + 1.772 * cb);
}

// Frames in `LIST rec ` groups behind a JUNK chunk of 4096 bytes, the index counted from
// the frames' list, as the format says, and giving each group's own entry before its
// frame's. The system's parser took that first entry, a group's, for a file position and
// read every frame from the wrong place: motion JPEG never decoded (the open was given up
// after 10 s and the process died at its end), raw YUY2 showed a picture shifted by a
// quarter. Each plays from a copy whose index counts from the file's start, opened at
// once, and shows what plain libjpeg decodes from its frame, or the BT.601 studio-range
// formula's picture.
TEST_F(ImageMovieDirectShowDeviceTest, MoviesInRecGroupsBehindJunkShowTheirPicture) {
  const int w = 160;
  const int h = 96;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int shift : {16, 8, 0}) rgb.push_back(static_cast<uint8_t>(IndexFieldPicture(x, y, w, h) >> shift));
    }
  }
  const std::vector<uint8_t> jpeg = fixtures::EncodeJpeg(w, h, 3, rgb, 95, false);
  const std::vector<uint32_t> decoded = JpegReference(jpeg, w, h);
  ASSERT_EQ(size_t(w) * size_t(h), decoded.size());
  avi_writer::AviLayout layout;
  layout.junkSizes = {4096};
  layout.recGroups = true;
  const std::set<std::string> before = TemporaryFiles();
  for (const bool motionJpeg : {false, true}) {
    const char* name = motionJpeg ? "rec_mjpeg.avi" : "rec_yuy2.avi";
    SCOPED_TRACE(name);
    WriteBytes(folder_.file(name),
               motionJpeg
                   ? avi_writer::WriteAviLaidOut(std::vector<std::vector<uint8_t>>(8, jpeg), "MJPG", 24, w, h, layout)
                   : avi_writer::WriteAviLaidOut(std::vector<std::vector<uint8_t>>(8, YuyvFrame(w, h)), "YUY2", 16, w,
                                                 h, layout));
    auto expected = [&](int x, int y) { return motionJpeg ? decoded[size_t(y) * w + x] : YuyvPicture(x, y); };
    const ULONGLONG begun = GetTickCount64();
    const int image = LoadImageFile(name, 0);
    ASSERT_GE(image, 0) << Log();
    EXPECT_LT(GetTickCount64() - begun, 5000u);
    EXPECT_TRUE(LogHasLine(engine_test::LogLinesOf(folder_.file("Log.txt")),
                           "ムービーの索引をファイルの先頭からの位置に書き直した一時ファイルで開きます：", name))
        << Log();
    ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), 1, 0));
    // Waited for by the white field: the image is black before a frame.
    const int whiteX = 7 * w / 8;
    const graphics_test::Pixels shown = FirstPictureOf(image, w, h, whiteX, h / 4, expected(whiteX, h / 4));
    ASSERT_EQ(size_t(w) * size_t(h), shown.argb.size());
    graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/movie_directshow_" +
                                      std::string(name).substr(0, std::strlen(name) - 4) + ".png");
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (motionJpeg && !InsideAnIndexField(x, y, w, h)) continue;
        const int d = graphics_test::ChannelDistance(shown.rgb(x, y), expected(x, y));
        if (d > worst) {
          worst = d;
          worstX = x;
          worstY = y;
        }
      }
    }
    std::printf("%s: largest difference %d at %d,%d\n", name, worst, worstX, worstY);
    EXPECT_LE(worst, motionJpeg ? 3 : kYuvTolerance)
        << "at " << worstX << "," << worstY << ": drawn " << std::hex << shown.rgb(worstX, worstY) << ", expected "
        << expected(worstX, worstY);
    ASSERT_EQ(0, DeleteHandle(image));
  }
  EXPECT_EQ(before, TemporaryFiles());
}

// Whole motion-JPEG movies whose index is damaged: offsets past the file's end, all zero,
// or two bytes off behind a JUNK chunk. The system's parser read every frame from where
// the index said, found none, and the open was given up after 10 s (the process then died
// at its end). Each opens at once and plays its frames in order from a copy whose index
// is made anew from the frames' list; played in a loop, it comes round to its first
// frames.
TEST_F(ImageMovieDirectShowDeviceTest, AMotionJpegMovieWithADamagedIndexPlaysItsFramesAtOnce) {
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(ReadBytes(Fixture("clip_mjpeg.avi")));
  ASSERT_EQ(size_t{kFrames}, frames.size());
  const struct {
    const char* name;
    std::vector<uint32_t> junk;
    avi_writer::IndexOffsets offsets;
  } cases[] = {
      {"past_end.avi", {}, avi_writer::IndexOffsets::kPastTheEnd},
      {"zero.avi", {}, avi_writer::IndexOffsets::kZero},
      {"two_bytes_off.avi", {4096}, avi_writer::IndexOffsets::kTwoBytesOff},
  };
  const std::set<std::string> before = TemporaryFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    avi_writer::AviLayout layout;
    layout.junkSizes = c.junk;
    layout.offsets = c.offsets;
    WriteBytes(folder_.file(c.name), avi_writer::WriteAviLaidOut(frames, "MJPG", 24, 64, 48, layout));
    const ULONGLONG begun = GetTickCount64();
    const int image = LoadImageFile(c.name, 0);
    ASSERT_GE(image, 0) << Log();
    EXPECT_LT(GetTickCount64() - begun, 5000u);
    EXPECT_TRUE(LogHasLine(engine_test::LogLinesOf(folder_.file("Log.txt")),
                           "ムービーの索引(idx1)がフレームを指していないため、索引を作り直した一時ファイルで開きます：",
                           c.name))
        << Log();
    ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), kMovieLoopBit | kMoviePlayOnce, 0));
    const std::vector<int> seen = Watch(image, 3500);
    std::printf("%s: seen %s\n", c.name, Listed(seen).c_str());
    size_t wrap = 0;
    for (size_t i = 1; i < seen.size() && wrap == 0; ++i) {
      if (seen[i] >= 0 && seen[i] < seen[i - 1]) wrap = i;
    }
    ASSERT_NE(0u, wrap) << "no loop in " << Listed(seen);
    EXPECT_EQ(kFrames - 1, seen[wrap - 1]) << Listed(seen);
    EXPECT_LE(seen[wrap], 3) << Listed(seen);
    ExpectInOrder(std::vector<int>(seen.begin(), seen.begin() + static_cast<long>(wrap)), c.name);
    // Frames, not one picture: a busy machine may drop some of them.
    EXPECT_GE(wrap, size_t{kFrames / 4}) << Listed(seen);
    ASSERT_EQ(0, DeleteHandle(image));
  }
  EXPECT_EQ(before, TemporaryFiles());
}

// Whole motion-JPEG movies of 20 frames whose index names only some of them: an old index
// of the first frame alone or of the first 10 (the frames in `rec ` groups too), and
// OpenDML files of 10 frames in a RIFF AVI and 10 in a RIFF AVIX whose OpenDML index is
// damaged (its super index pointing past the end, or its standard indexes' entries two
// bytes late), beside an old index of the first RIFF's frames, as writers leave it. The
// system's parser played what the index it read named: a still, 10 frames, and, the
// damaged OpenDML index taken away, the old index's 10. Each plays all 20 from a copy
// whose old index is made anew, naming the frames of both RIFFs; the log says which
// index named how many of the chunks. The same OpenDML file with its index right plays
// all 20 as it is.
TEST_F(ImageMovieDirectShowDeviceTest, MoviesWhoseIndexNamesOnlySomeFramesShowThemAll) {
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(ReadBytes(Fixture("clip_mjpeg.avi")));
  ASSERT_EQ(size_t{kFrames}, frames.size());
  auto indexing = [&](int indexed, bool recGroups) {
    avi_writer::AviLayout layout;
    layout.indexedFrames = indexed;
    layout.recGroups = recGroups;
    return avi_writer::WriteAviLaidOut(frames, "MJPG", 24, 64, 48, layout);
  };
  auto openDml = [&](avi_writer::OpenDmlIndex index) {
    avi_writer::OpenDmlLayout layout;
    layout.riffFrames = kFrames / 2;
    layout.index = index;
    return avi_writer::WriteOpenDmlAvi(frames, "MJPG", 24, 64, 48, layout);
  };
  const std::string remade = "索引を作り直した一時ファイルで開きます：";
  const std::string noFrame = "ムービーの索引(OpenDML)がフレームを指していないため、" + remade;
  const std::string firstRiff =
      "ムービーの索引(idx1)がデータのチャンク 20 個のうち 10 個しか指していないため、" + remade;
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<std::string> said;  // the log's lines on the copy
  } cases[] = {
      {"first_of_20.avi",
       indexing(1, false),
       {"ムービーの索引(idx1)がデータのチャンク 20 個のうち 1 個しか指していないため、" + remade}},
      {"first_10_of_20.avi", indexing(kFrames / 2, false), {firstRiff}},
      {"rec_first_10_of_20.avi", indexing(kFrames / 2, true), {firstRiff}},
      {"avix_super_past_end.avi", openDml(avi_writer::OpenDmlIndex::kSuperPastTheEnd), {noFrame, firstRiff}},
      {"avix_two_bytes_late.avi", openDml(avi_writer::OpenDmlIndex::kStandardTwoBytesLate), {noFrame, firstRiff}},
      {"avix_right.avi", openDml(avi_writer::OpenDmlIndex::kRight), {}},
  };
  const std::set<std::string> before = TemporaryFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder_.file(c.name), c.file);
    const int image = LoadImageFile(c.name, 0);
    ASSERT_GE(image, 0) << Log();
    const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
    for (const std::string& said : c.said) EXPECT_TRUE(LogHasLine(lines, said, c.name)) << said << "\n" << Log();
    EXPECT_EQ(!c.said.empty(), LogHasLine(lines, "ムービーの索引", c.name)) << Log();
    ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), 1, 0));
    // Watched until the last frame shows, or long past the movie's 2 s.
    std::vector<int> seen;
    const ULONGLONG end = GetTickCount64() + 3500;
    while (GetTickCount64() < end && (seen.empty() || seen.back() != kFrames - 1)) {
      PumpMessages();
      const int k = Drawn(image);
      if (seen.empty() || seen.back() != k) seen.push_back(k);
      Sleep(20);
    }
    std::printf("%s: seen %s\n", c.name, Listed(seen).c_str());
    ExpectInOrder(seen, c.name);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(kFrames - 1, seen.back());
    // Frames, not one picture: a busy machine may drop some of them.
    EXPECT_GE(seen.size(), size_t{kFrames / 4});
    ASSERT_EQ(0, DeleteHandle(image));
  }
  EXPECT_EQ(before, TemporaryFiles());
}

// An OpenDML super index whose 16,384 entries all name one standard index of 16,384
// entries (a file of 400 KB). The open's check read that standard index once for each
// entry, for seconds on the thread that opens the movie, before the graph's watch starts;
// the parser would read it as often. It opens within about a second of the plain file of
// one super entry, from a copy without that index.
TEST_F(ImageMovieDirectShowDeviceTest, ASuperIndexNamingOneStandardIndexOverAndOverOpensAsFastAsAPlainOne) {
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(ReadBytes(Fixture("clip_mjpeg.avi")));
  ASSERT_EQ(size_t{kFrames}, frames.size());
  ULONGLONG took[2] = {};
  const char* names[2] = {"plain.avi", "repeated.avi"};
  for (int repeated = 0; repeated < 2; ++repeated) {
    const char* name = names[repeated];
    SCOPED_TRACE(name);
    avi_writer::OpenDmlLayout layout;
    layout.standardEntries = 16384;
    layout.superEntries = repeated ? 16384 : 1;
    WriteBytes(folder_.file(name), avi_writer::WriteOpenDmlAvi(frames, "MJPG", 24, 64, 48, layout));
    const ULONGLONG begun = GetTickCount64();
    const int image = LoadImageFile(name, 0);
    took[repeated] = GetTickCount64() - begun;
    ASSERT_GE(image, 0) << Log();
    EXPECT_EQ(
        repeated == 1,
        LogHasLine(engine_test::LogLinesOf(folder_.file("Log.txt")),
                   "ムービーの索引(OpenDML)がフレームを指していないため、索引を外した一時ファイルで開きます：", name))
        << Log();
    ASSERT_EQ(0, DeleteHandle(image));
  }
  std::printf("opened in %llu ms, the plain file in %llu ms\n", static_cast<unsigned long long>(took[1]),
              static_cast<unsigned long long>(took[0]));
  EXPECT_LE(took[1], took[0] + 1000);
}

// The length of the movie in a file as the system's own graph reads it, in 100 ns units,
// or -1 when it cannot be rendered.
LONGLONG SystemGraphDuration(const std::string& path) {
  IGraphBuilder* graph = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&graph)))) {
    return -1;
  }
  WCHAR wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  LONGLONG duration = -1;
  IMediaSeeking* seeking = nullptr;
  if (SUCCEEDED(graph->RenderFile(wide, nullptr)) &&
      SUCCEEDED(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)))) {
    if (FAILED(seeking->GetDuration(&duration))) duration = -1;
    seeking->Release();
  }
  graph->Release();
  return duration;
}

// Movies of 100,000 motion-JPEG frames (the 20 colours in turn, flat pictures of a few
// hundred bytes, 10 a second): one whose old index leaves out the last frame, and an
// OpenDML file of 5 RIFFs of 20,000 frames whose last standard index leaves out its last
// frame (beside an old index of the first RIFF, as writers leave it), each beside the
// same file with whole indexes. Handed a copy without those indexes, the parser walked
// every chunk, 7-11 s against 0.2 s. Each opens within 4 times its whole twin's time,
// the copy's making included, from a copy whose new index names every frame (of every
// RIFF: the system's graph reads the whole 10,000 s from the OpenDML file's), and plays
// its frames.
TEST_F(ImageMovieDirectShowDeviceTest, ABigMovieWhoseIndexMissesOneFrameOpensAsFastAsAWholeOne) {
  const size_t kBigFrames = 100000;
  std::vector<std::vector<uint8_t>> colours;
  for (int k = 0; k < kFrames; ++k) {
    const uint32_t c = movie_fixtures::FrameColor(k);
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 64 * 48; ++i) rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    colours.push_back(fixtures::EncodeJpeg(64, 48, 3, rgb, 50, false, true));
  }
  const avi_writer::CyclingFrames frames = {&colours, kBigFrames};
  avi_writer::OpenDmlLayout riffs;
  riffs.riffFrames = kBigFrames / 5;
  auto le32 = [](const std::vector<uint8_t>& file, size_t at) {
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
           uint32_t(file[at + 3]) << 24;
  };
  // The old index, the file's last chunk, without its last entry.
  auto withoutLastOldEntry = [&](std::vector<uint8_t> file) {
    const size_t index = file.size() - 8 - 16 * kBigFrames;
    avi_writer::Put32At(file, index + 4, le32(file, index + 4) - 16);
    avi_writer::Put32At(file, 4, le32(file, 4) - 16);
    file.resize(file.size() - 16);
    return file;
  };
  // The last standard index, the file's last chunk, counting one entry less.
  auto lastStandardOneShort = [&](std::vector<uint8_t> file) {
    const size_t index = file.size() - (8 + 24 + 8 * kBigFrames / 5);
    avi_writer::Put32At(file, index + 8 + 4, le32(file, index + 8 + 4) - 1);
    return file;
  };
  const std::string remade = "索引を作り直した一時ファイルで開きます：";
  std::vector<uint8_t> plain = avi_writer::WriteAviLaidOut(frames, "MJPG", 24, 64, 48, avi_writer::AviLayout());
  std::vector<uint8_t> openDml = avi_writer::WriteOpenDmlAvi(frames, "MJPG", 24, 64, 48, riffs);
  const struct {
    const char* name;
    std::vector<uint8_t> whole;
    std::vector<uint8_t> missing;
    bool riffs;
    std::vector<std::string> said;
  } cases[] = {
      {"big.avi",
       plain,
       withoutLastOldEntry(plain),
       false,
       {"ムービーの索引(idx1)がデータのチャンク 100000 個のうち 99999 個しか指していないため、" + remade}},
      {"big_riffs.avi",
       openDml,
       lastStandardOneShort(openDml),
       true,
       {"ムービーの索引(OpenDML)がデータのチャンク 100000 個のうち 99999 個しか指していないため、" + remade,
        "ムービーの索引(idx1)がデータのチャンク 100000 個のうち 20000 個しか指していないため、" + remade}},
  };
  plain.clear();
  openDml.clear();
  std::printf("frames of %zu bytes, files of %zu and %zu bytes\n", colours[0].size(), cases[0].whole.size(),
              cases[1].whole.size());
  const std::set<std::string> before = TemporaryFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ULONGLONG took[2] = {};
    for (int missing = 0; missing < 2; ++missing) {
      WriteBytes(folder_.file(c.name), missing ? c.missing : c.whole);
      const ULONGLONG begun = GetTickCount64();
      const int image = LoadImageFile(c.name, 0);
      took[missing] = GetTickCount64() - begun;
      ASSERT_GE(image, 0) << Log();
      if (missing) {
        const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
        for (const std::string& said : c.said) EXPECT_TRUE(LogHasLine(lines, said, c.name)) << said << "\n" << Log();
        std::set<std::string> copies = TemporaryFiles();
        for (const std::string& name : before) copies.erase(name);
        ASSERT_EQ(1u, copies.size());
        if (c.riffs) {
          EXPECT_EQ(LONGLONG{kBigFrames} * 1000000, SystemGraphDuration(*copies.begin()));
        }
        ASSERT_EQ(0, PlayMovieHandle(MovieOf(image), 1, 0));
        const std::vector<int> seen = Watch(image, 3000, 6, kMotionJpegTolerance, false);
        std::printf("%s: seen %s\n", c.name, Listed(seen).c_str());
        ExpectInOrder(seen, c.name);
        EXPECT_GE(seen.size(), size_t{5}) << Listed(seen);
      }
      ASSERT_EQ(0, DeleteHandle(image));
    }
    std::printf("%s: opened in %llu ms, with its whole index in %llu ms\n", c.name,
                static_cast<unsigned long long>(took[1]), static_cast<unsigned long long>(took[0]));
    EXPECT_LE(took[1], 4 * took[0]);
    DeleteFileA(folder_.file(c.name).c_str());
  }
  EXPECT_EQ(before, TemporaryFiles());
}

// A movie that must be played from a temporary copy (one whose index is mended, one inside
// an archive) whose copy cannot be made, the temporary folder being missing: it is
// refused at once, and the log says which step failed, where.
TEST_F(ImageMovieDirectShowDeviceTest, AMovieWhoseCopyCannotBeMadeIsRefusedAtOnceSayingWhy) {
  const std::vector<uint8_t> clip = ReadBytes(Fixture("clip_mjpeg.avi"));
  WriteBytes(folder_.file("junk.avi"), avi_writer::WriteAvi(avi_writer::FramesOfAvi(clip), "MJPG", 24, 64, 48, {4096}));
  GlaSourceEntry entry;
  entry.path = "clip.avi";
  entry.data = clip;
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive({entry}, GlaWriteOptions(), &archive, &error)) << error;
  WriteBytes(folder_.file("MOVIES.GLA"), archive);

  const std::string missing = folder_.file("missing") + "\\";
  char tmp[MAX_PATH] = {};
  char temp[MAX_PATH] = {};
  const bool hadTmp = GetEnvironmentVariableA("TMP", tmp, MAX_PATH) != 0;
  const bool hadTemp = GetEnvironmentVariableA("TEMP", temp, MAX_PATH) != 0;
  SetEnvironmentVariableA("TMP", missing.c_str());
  SetEnvironmentVariableA("TEMP", missing.c_str());
  for (const char* name : {"junk.avi", "MOVIES\\clip.avi"}) {
    SCOPED_TRACE(name);
    const ULONGLONG begun = GetTickCount64();
    EXPECT_EQ(-1, LoadImageFile(name, 0));
    EXPECT_LT(GetTickCount64() - begun, 5000u);
    // The file is named by the path the library opened.
    const std::string said =
        std::string(name) + " を書き写す一時ファイルを一時フォルダ " + missing + " に作れませんでした(エラー ";
    const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.rfind("ムービーファイル ", 0) == 0 && line.find(said) != std::string::npos;
    })) << Log();
  }
  SetEnvironmentVariableA("TMP", hadTmp ? tmp : nullptr);
  SetEnvironmentVariableA("TEMP", hadTemp ? temp : nullptr);
  EXPECT_EQ(0, GetLiveDirectShowObjectCount());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(missing.c_str()));
}

// Run by ctest as graphics_image_movie_directshow_without_decoders, with no GStreamer
// plugin for Wine's decoders to find: a real movie then cannot be rendered either, and the
// load fails with its log lines instead of hanging.
TEST_F(ImageMovieDirectShowDeviceTest, WithoutDecodersAMovieFailsWithItsLogLines) {
  char flag[8];
  if (GetEnvironmentVariableA("ZV_NO_GSTREAMER_PLUGINS", flag, sizeof flag) == 0) GTEST_SKIP();
  const std::set<std::string> before = TemporaryFiles();
  const ULONGLONG begun = GetTickCount64();
  EXPECT_EQ(-1, LoadImageFile(Fixture("clip_mjpeg.avi").c_str(), 0));
  EXPECT_LT(GetTickCount64() - begun, 20000u);
  const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
  engine_test::ExpectInOrder(lines, {"グラフの構築に失敗しました", "clip_mjpeg.avi が開けませんでした",
                                     "ムービーファイルオープン処理時にエラーが発生しました"});
  EXPECT_EQ(before, TemporaryFiles());
}

}  // namespace
