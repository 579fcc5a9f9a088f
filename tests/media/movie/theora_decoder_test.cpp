#include "engine/media/movie/theora_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/base/thread_functions.h"
#include "engine/media/movie/movie_surface_calls.h"
#include "engine/media/movie/yuv_convert.h"
#include "tests/media/movie/movie_test_support.h"

namespace {

using movie_fixtures::MemoryFiles;
using movie_fixtures::PlainTheora;
using movie_test::Bytes;
using movie_test::MovieRecipe;
using movie_test::Planes;
using movie_test::PlanesOf;
using movie_test::WithinSeconds;

// The movies, made once: 24 frames of 64 x 48, a key frame every 8.
const Bytes& Movie(const MovieRecipe& recipe, const char* name) {
  static std::map<std::string, Bytes> made;
  auto found = made.find(name);
  if (found == made.end()) found = made.emplace(name, movie_fixtures::EncodeMovie(recipe)).first;
  return found->second;
}
const Bytes& Plain420() { return Movie(MovieRecipe{}, "420"); }
const Bytes& VorbisFirst() {
  MovieRecipe recipe;
  recipe.sound = true;
  recipe.soundFirst = true;
  return Movie(recipe, "vorbis first");
}
const Bytes& Halves444() {
  MovieRecipe recipe;
  recipe.format = TH_PF_444;
  recipe.picture = movie_fixtures::Picture::kHalves;
  recipe.frames = 6;
  return Movie(recipe, "444");
}

class TheoraDecoderTest : public movie_test::MovieLogFixture {
 protected:
  void SetUp() override {
    movie_test::MovieLogFixture::SetUp();
    blocksBefore_ = LiveBlocks();
    logMark_ = LogText().size();
  }
  void TearDown() override {
    if (decoder_ != nullptr) CloseTheoraDecoder(decoder_);
    files_.reset();
    // The decoder's memory, and that of every refused open, has all gone back.
    EXPECT_EQ(blocksBefore_, LiveBlocks());
    movie_test::MovieLogFixture::TearDown();
  }
  TheoraDecoder* Open(const Bytes& bytes) {
    files_ = std::make_unique<MemoryFiles>(bytes);
    decoder_ = OpenTheoraDecoder(files_->table(), files_->OpenFile(), kMovieFrameStock, 0);
    return decoder_;
  }
  // The current frame's planes as the decoder stocks them.
  Planes Current() {
    const TheoraFrameStockEntry* entry = WaitForTheoraFrame(decoder_);
    EXPECT_NE(nullptr, entry);
    return entry != nullptr ? PlanesOf(*entry) : Planes{};
  }
  // What the test itself logged.
  std::string NewLog() const { return LogText().substr(logMark_); }
  // The thread comes to hold the expected frames in stock and sleeps (within two seconds).
  void ExpectStockSettles(const std::multiset<int>& expected) {
    std::multiset<int> frames;
    for (int i = 0; i < 2000; ++i, SleepMs(1)) {
      frames.clear();
      for (int e = 0; e < decoder_->stockSize; ++e) {
        if (decoder_->stock[e].inUse.load() != 0) frames.insert(decoder_->stock[e].frame.load());
      }
      if (frames == expected && decoder_->state.load() == kTheoraStockFull) break;
    }
    EXPECT_EQ(expected, frames);
    EXPECT_EQ(kTheoraStockFull, decoder_->state.load());
  }

  std::unique_ptr<MemoryFiles> files_;
  TheoraDecoder* decoder_ = nullptr;
  int blocksBefore_ = 0;
  size_t logMark_ = 0;
};

TEST_F(TheoraDecoderTest, TheFixtureHasKeyFramesEveryEightFrames) {
  PlainTheora plain(Plain420());
  ASSERT_TRUE(plain.ok);
  ASSERT_EQ(24u, plain.frames.size());
  for (int k = 0; k < 24; ++k) EXPECT_EQ(k % 8 == 0, bool(plain.keyFrames[k])) << k;
}

TEST_F(TheoraDecoderTest, PlaysEveryFrameInOrderAsPlainLibtheoraDecodesIt) {
  PlainTheora plain(Plain420());
  ASSERT_NE(nullptr, Open(Plain420()));
  TheoraInfo info;
  GetTheoraInfo(decoder_, &info);
  EXPECT_EQ(24, info.frameCount);
  EXPECT_DOUBLE_EQ(24.0, info.framesPerSecond);
  EXPECT_EQ(64, info.width);
  EXPECT_EQ(48, info.height);
  EXPECT_EQ(0, GetTheoraCurrentFrame(decoder_));
  for (int k = 0; k < 24; ++k) {
    ASSERT_EQ(k, GetTheoraCurrentFrame(decoder_));
    ASSERT_TRUE(plain.frames[k] == Current()) << "frame " << k;
    AdvanceTheoraFrames(decoder_, 1);
  }
  // Past the last frame it wraps to the first.
  EXPECT_EQ(0, GetTheoraCurrentFrame(decoder_));
  EXPECT_TRUE(plain.frames[0] == Current());
  EXPECT_TRUE(plain.frames[1] == (AdvanceTheoraFrames(decoder_, 1), Current()));
}

TEST_F(TheoraDecoderTest, SeeksForwardAndBackLandOnTheRightFrame) {
  PlainTheora plain(Plain420());
  ASSERT_NE(nullptr, Open(Plain420()));
  // Key frames, the frames on either side of them, the last frame, and beyond the end.
  for (const int target : {13, 3, 22, 8, 7, 9, 0, 23, 16, 15, 1, 40, -5}) {
    SeekTheoraFrame(decoder_, target);
    const int expected = target < 0 ? 0 : target > 23 ? 23 : target;
    ASSERT_EQ(expected, GetTheoraCurrentFrame(decoder_)) << target;
    ASSERT_TRUE(plain.frames[expected] == Current()) << "seek to " << target;
  }
}

TEST_F(TheoraDecoderTest, JumpsAheadAndAroundTheEndDecodeTheRightFrame) {
  PlainTheora plain(Plain420());
  ASSERT_NE(nullptr, Open(Plain420()));
  int frame = 0;
  // Jumps past the stock, over key frames, onto them, and around the end of the movie.
  for (const int jump : {1, 12, 3, 9, 5, 2, 17, 11, 23, 7}) {
    AdvanceTheoraFrames(decoder_, jump);
    frame = (frame + jump) % 24;
    ASSERT_EQ(frame, GetTheoraCurrentFrame(decoder_));
    ASSERT_TRUE(plain.frames[frame] == Current()) << "jump of " << jump << " to " << frame;
  }
}

// The thread decodes ahead into its stock of ten and then sleeps; as the current frame
// moves on it lets the frames behind go and decodes the next ones, past the last frame
// from the first.
TEST_F(TheoraDecoderTest, KeepsTheTenFramesFromTheCurrentOneInStock) {
  ASSERT_NE(nullptr, Open(Plain420()));
  ExpectStockSettles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  AdvanceTheoraFrames(decoder_, 3);
  ExpectStockSettles({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  SeekTheoraFrame(decoder_, 20);
  ExpectStockSettles({20, 21, 22, 23, 0, 1, 2, 3, 4, 5});
  AdvanceTheoraFrames(decoder_, 6);
  EXPECT_EQ(2, GetTheoraCurrentFrame(decoder_));
  ExpectStockSettles({2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}

TEST_F(TheoraDecoderTest, FindsTheTheoraStreamBehindAVorbisStream) {
  const Bytes& bytes = VorbisFirst();
  ogg_sync_state sync;
  const std::vector<ogg_page> pages = movie_fixtures::ReadPages(bytes, &sync);
  ASSERT_GE(pages.size(), 2u);
  // The first page is the Vorbis stream's.
  ASSERT_EQ(0, std::memcmp(pages[0].body, "\x01vorbis", 7));
  ogg_sync_clear(&sync);
  PlainTheora plain(bytes);
  ASSERT_NE(nullptr, Open(bytes));
  TheoraInfo info;
  GetTheoraInfo(decoder_, &info);
  EXPECT_EQ(24, info.frameCount);
  for (const int target : {0, 17, 5}) {
    SeekTheoraFrame(decoder_, target);
    EXPECT_TRUE(plain.frames[target] == Current()) << target;
  }
}

// The frame image is the table rule over a 4:2:0 frame's planes.
TEST_F(TheoraDecoderTest, ConvertsA420FrameByTheTableRule) {
  PlainTheora plain(Plain420());
  ASSERT_NE(nullptr, Open(Plain420()));
  AdvanceTheoraFrames(decoder_, 5);
  EXPECT_EQ(1, ConvertTheoraFrame(decoder_, 1, 0, 0));
  // Nothing more to do for the same frame.
  EXPECT_EQ(0, ConvertTheoraFrame(decoder_, 1, 0, 0));
  const Planes& planes = plain.frames[5];
  const PixelImage* image = GetTheoraFrameImage(decoder_);
  ASSERT_EQ(64, image->width);
  ASSERT_EQ(48, image->height);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int c = (y / 2) * planes.width[1] + x / 2;
      const uint32_t expected = YuvTablePixel(GetYuvTables(), planes.plane[0][y * planes.width[0] + x],
                                              planes.plane[1][c], planes.plane[2][c]);
      uint32_t got;
      std::memcpy(&got, image->pixels + y * image->pitch + 4 * x, 4);
      ASSERT_EQ(expected, got) << x << "," << y;
    }
  }
  // And it is frame 5's colour, within the codec's loss.
  uint32_t centre;
  std::memcpy(&centre, image->pixels + 24 * image->pitch + 4 * 32, 4);
  EXPECT_EQ(5, movie_fixtures::NearestFrameColor(centre & 0xFFFFFF));
}

// A 4:4:4 frame goes through the floating-point rule, each pixel with its own chroma:
// the two halves keep their two colours up to the seam.
TEST_F(TheoraDecoderTest, ConvertsA444FrameByTheFloatRuleWithItsOwnChroma) {
  PlainTheora plain(Halves444());
  ASSERT_NE(nullptr, Open(Halves444()));
  AdvanceTheoraFrames(decoder_, 3);
  EXPECT_EQ(1, ConvertTheoraFrame(decoder_, 1, 0, 0));
  const Planes& planes = plain.frames[3];
  ASSERT_EQ(planes.width[0], planes.width[1]);
  const PixelImage* image = GetTheoraFrameImage(decoder_);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int at = y * planes.width[0] + x;
      uint32_t got;
      std::memcpy(&got, image->pixels + y * image->pitch + 4 * x, 4);
      ASSERT_EQ(YuvFloatPixel(planes.plane[0][at], planes.plane[1][at], planes.plane[2][at]), got) << x << "," << y;
    }
  }
  uint32_t left, right;
  std::memcpy(&left, image->pixels + 24 * image->pitch + 4 * 8, 4);
  std::memcpy(&right, image->pixels + 24 * image->pitch + 4 * 56, 4);
  EXPECT_EQ(3, movie_fixtures::NearestFrameColor(left & 0xFFFFFF));
  EXPECT_EQ(19, movie_fixtures::NearestFrameColor(right & 0xFFFFFF));
}

TEST_F(TheoraDecoderTest, RefusesAFileThatIsNotOggAtOnce) {
  Bytes bytes = Plain420();
  bytes[0] = 'R';
  EXPECT_EQ(nullptr, Open(bytes));
  // Another engine may play it: no line.
  EXPECT_EQ("", NewLog());
  EXPECT_EQ(nullptr, Open(Bytes{'O', 'g', 'g'}));
}

TEST_F(TheoraDecoderTest, RefusesAnOggFileWithoutTheoraQuietly) {
  const Bytes ogg = sound_fixtures::EncodeOggVorbis(sound_fixtures::Tone(4410, 1, 44100, 440, 8000), 1, 44100);
  EXPECT_EQ(nullptr, Open(ogg));
  EXPECT_EQ("", NewLog());
}

// The length of the pages up to the one that completes the third header of the file's
// first stream.
size_t HeaderBytes(const Bytes& file) {
  ogg_sync_state sync;
  const std::vector<ogg_page> pages = movie_fixtures::ReadPages(file, &sync);
  ogg_stream_state stream;
  ogg_stream_init(&stream, ogg_page_serialno(&pages[0]));
  size_t bytes = 0;
  int packets = 0;
  for (ogg_page page : pages) {
    if (ogg_stream_pagein(&stream, &page) != 0) continue;
    bytes += static_cast<size_t>(page.header_len + page.body_len);
    ogg_packet packet;
    while (ogg_stream_packetout(&stream, &packet) == 1) ++packets;
    if (packets >= 3) break;
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return bytes;
}

// Cut inside the headers, the file is refused; cut inside the frames, it plays the frames
// it holds whole. Either way the open and the play end (a hang fails the program).
TEST_F(TheoraDecoderTest, ATruncatedFileEndsCleanly) {
  const Bytes& whole = Plain420();
  const size_t headers = HeaderBytes(whole);
  ASSERT_LT(headers, whole.size());
  PlainTheora plain(whole);
  WithinSeconds(20, "the truncated movies", [&] {
    EXPECT_EQ(nullptr, Open(Bytes(whole.begin(), whole.begin() + 200)));
    EXPECT_TRUE(Logged("Theora ムービーのヘッダーを読み込めませんでした"));
    for (const double part : {0.45, 0.7, 0.95}) {
      const size_t length = headers + static_cast<size_t>(static_cast<double>(whole.size() - headers) * part);
      ASSERT_NE(nullptr, Open(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)))) << part;
      TheoraInfo info;
      GetTheoraInfo(decoder_, &info);
      EXPECT_GT(info.frameCount, 0);
      EXPECT_LT(info.frameCount, 24);
      for (int k = 0; k < info.frameCount + 3; ++k) {
        const int frame = k % info.frameCount;
        ASSERT_EQ(frame, GetTheoraCurrentFrame(decoder_));
        ASSERT_TRUE(plain.frames[frame] == Current()) << part << " frame " << frame;
        AdvanceTheoraFrames(decoder_, 1);
      }
      SeekTheoraFrame(decoder_, info.frameCount / 2);
      EXPECT_TRUE(plain.frames[info.frameCount / 2] == Current()) << part;
      CloseTheoraDecoder(decoder_);
      decoder_ = nullptr;
    }
  });
}

TEST_F(TheoraDecoderTest, AFileWithoutFramePacketsIsRefused) {
  const Bytes headers(Plain420().begin(), Plain420().begin() + static_cast<ptrdiff_t>(HeaderBytes(Plain420())));
  WithinSeconds(10, "the movie without frames", [&] { EXPECT_EQ(nullptr, Open(headers)); });
  EXPECT_TRUE(Logged("Theora ムービーにフレームがありません"));
}

// The identification header's frame rate (bytes 22-25 of its packet) rewritten to 0: the
// stream is not taken for Theora.
TEST_F(TheoraDecoderTest, AFrameRateOfZeroIsRefused) {
  ogg_sync_state sync;
  Bytes bytes;
  for (ogg_page page : movie_fixtures::ReadPages(Plain420(), &sync)) {
    if (ogg_page_bos(&page)) {
      std::memset(page.body + 22, 0, 4);
      ogg_page_checksum_set(&page);
    }
    const Bytes b = movie_fixtures::PageBytes(page);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  ogg_sync_clear(&sync);
  WithinSeconds(10, "the movie at 0 frames a second", [&] { EXPECT_EQ(nullptr, Open(bytes)); });
}

}  // namespace

namespace {

// A graphics device's YUV surfaces in memory: the FOURCC it offers, and a switch that
// makes locks fail as on a lost device.
struct FakeSurfaces {
  static FakeSurfaces*& Current() {
    static FakeSurfaces* current = nullptr;
    return current;
  }
  struct Surface {
    std::vector<uint8_t> bits;
    int pitch;
  };
  uint32_t fourcc = kFourccYv12;
  int creates = 0;
  int releases = 0;
  bool lockFails = false;
  std::vector<std::unique_ptr<Surface>> made;

  static void* Create(int width, int height, int, uint32_t* fourcc) {
    FakeSurfaces* self = Current();
    ++self->creates;
    *fourcc = self->fourcc;
    auto surface = std::make_unique<Surface>();
    surface->pitch = (self->fourcc == kFourccYv12 ? width : width * 2) + 32;
    surface->bits.assign(static_cast<size_t>(surface->pitch) * height * 2, 0xEE);
    self->made.push_back(std::move(surface));
    return self->made.back().get();
  }
  static void Release(void*, int) { ++Current()->releases; }
  static int Lock(void* surface, int, uint8_t** bits, int* pitch) {
    if (Current()->lockFails) return -1;
    *bits = static_cast<Surface*>(surface)->bits.data();
    *pitch = static_cast<Surface*>(surface)->pitch;
    return 0;
  }
  static void Unlock(void*, int) {}

  FakeSurfaces() {
    Current() = this;
    const MovieSurfaceCalls calls = {Create, Release, Lock, Unlock};
    SetMovieSurfaceCalls(&calls);
  }
  ~FakeSurfaces() {
    SetMovieSurfaceCalls(nullptr);
    Current() = nullptr;
  }
  Surface* Last() { return made.back().get(); }
};

class TheoraSurfaceTest : public TheoraDecoderTest {
 protected:
  // The surface holds the frame's picture: Y rows, then V rows, then U rows at half the
  // pitch (YV12), or Y0 U Y1 V pairs (YUY2).
  void ExpectSurfaceHolds(const Planes& planes, uint32_t fourcc) {
    const FakeSurfaces::Surface* surface = surfaces_.Last();
    const uint8_t* bits = surface->bits.data();
    const int pitch = surface->pitch;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const uint8_t luma = planes.plane[0][y * planes.width[0] + x];
        const int c = (y / 2) * planes.width[1] + x / 2;
        if (fourcc == kFourccYv12) {
          ASSERT_EQ(luma, bits[y * pitch + x]) << x << "," << y;
          const uint8_t* vRows = bits + 48 * pitch;
          const uint8_t* uRows = vRows + 24 * (pitch / 2);
          ASSERT_EQ(planes.plane[2][c], vRows[(y / 2) * (pitch / 2) + x / 2]) << x << "," << y;
          ASSERT_EQ(planes.plane[1][c], uRows[(y / 2) * (pitch / 2) + x / 2]) << x << "," << y;
        } else {
          const uint8_t* pair = bits + y * pitch + 4 * (x / 2);
          ASSERT_EQ(luma, pair[(x & 1) * 2]) << x << "," << y;
          ASSERT_EQ(planes.plane[1][c], pair[1]);
          ASSERT_EQ(planes.plane[2][c], pair[3]);
        }
      }
    }
  }
  FakeSurfaces surfaces_;
};

TEST_F(TheoraSurfaceTest, CopiesTheFrameIntoTheSurfaceInItsLayout) {
  PlainTheora plain(Plain420());
  for (const uint32_t fourcc : {kFourccYv12, kFourccYuy2}) {
    surfaces_.fourcc = fourcc;
    ASSERT_NE(nullptr, Open(Plain420()));
    ASSERT_NE(nullptr, GetTheoraYuvSurface(decoder_));
    // The open converted frame 0 into it.
    ExpectSurfaceHolds(plain.frames[0], fourcc);
    AdvanceTheoraFrames(decoder_, 9);
    EXPECT_EQ(1, ConvertTheoraFrame(decoder_, 0, 1, 0));
    ExpectSurfaceHolds(plain.frames[9], fourcc);
    CloseTheoraDecoder(decoder_);
    decoder_ = nullptr;
  }
  EXPECT_EQ(surfaces_.creates, surfaces_.releases);
}

TEST_F(TheoraSurfaceTest, ALostSurfaceIsMadeAgainAtTheNextConversion) {
  PlainTheora plain(Plain420());
  ASSERT_NE(nullptr, Open(Plain420()));
  EXPECT_EQ(1, surfaces_.creates);
  MarkTheoraSurfaceLost(decoder_);
  EXPECT_EQ(nullptr, GetTheoraYuvSurface(decoder_));
  EXPECT_EQ(1, surfaces_.releases);
  // The same frame is converted again, into a new surface.
  EXPECT_EQ(1, ConvertTheoraFrame(decoder_, 1, 1, 0));
  EXPECT_EQ(2, surfaces_.creates);
  ExpectSurfaceHolds(plain.frames[0], kFourccYv12);
  // A surface that cannot be locked is made again, three times at most.
  surfaces_.lockFails = true;
  AdvanceTheoraFrames(decoder_, 1);
  EXPECT_EQ(0, ConvertTheoraFrame(decoder_, 0, 1, 0));
  EXPECT_EQ(5, surfaces_.creates);
  surfaces_.lockFails = false;
  EXPECT_EQ(1, ConvertTheoraFrame(decoder_, 0, 1, 0));
  ExpectSurfaceHolds(plain.frames[1], kFourccYv12);
}

// Frames that are not 4:2:0 have no surface: the graphics side draws the converted picture.
TEST_F(TheoraSurfaceTest, A444MovieGetsNoSurface) {
  ASSERT_NE(nullptr, Open(Halves444()));
  EXPECT_EQ(nullptr, GetTheoraYuvSurface(decoder_));
  EXPECT_EQ(0, surfaces_.creates);
  EXPECT_EQ(1, (AdvanceTheoraFrames(decoder_, 1), ConvertTheoraFrame(decoder_, 1, 1, 0)));
}

}  // namespace
