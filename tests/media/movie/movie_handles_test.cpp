// Movie handles over the Theora engine: opening, the frame chosen from the clock or the
// sound track, play types and the loop bit, pause, pause-all and play-all, and closing.
// The clock is the test's own; the sound track plays on the recording sound device.
#include "engine/media/movie/movie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/media_startup.h"
#include "engine/media/movie/theora_decoder.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_record.h"
#include "tests/media/fake_sound_device.h"
#include "tests/media/movie/movie_test_support.h"

namespace {

using movie_test::Bytes;
using movie_test::MovieRecipe;

int64_t g_now = 0;
int64_t TestClock() { return g_now; }

// What the frame callback saw: the decoder's frame and the colour it shows.
struct Shown {
  int frame;
  int color;  // the fixture frame whose colour the picture's centre has
};
std::vector<Shown> g_shown;

int RecordFrame(MovieRecord* record, int userData) {
  EXPECT_EQ(77, userData);
  ConvertTheoraFrame(record->decoder, 1, 0, 0);
  uint32_t centre = 0;
  const PixelImage* image = record->frameImage;
  std::memcpy(&centre, image->pixels + (image->height / 3) * image->pitch + 4 * (image->width / 2), 4);
  g_shown.push_back(
      Shown{GetTheoraCurrentFrame(record->decoder), movie_fixtures::NearestFrameColor(centre & 0xFFFFFF)});
  return 0;
}

// What the image's frame callback would be handed: TakeMovieFrame's answer and, when it
// handed a picture over, the frame whose colour it shows (-1 for none).
struct Taken {
  int result;
  int color;
};
std::vector<Taken> g_taken;

int TakeFrameAsTheImageDoes(MovieRecord* record, int) {
  const int result = TakeMovieFrame(record, nullptr);
  int color = -1;
  if (result == 1) {
    uint32_t centre = 0;
    const PixelImage* image = record->frameImage;
    std::memcpy(&centre, image->pixels + (image->height / 3) * image->pitch + 4 * (image->width / 2), 4);
    color = movie_fixtures::FrameOfColor(centre & 0xFFFFFF);
  }
  g_taken.push_back(Taken{result, color});
  return 0;
}

class MovieHandlesTest : public movie_test::MovieLogFixture {
 protected:
  void SetUp() override {
    movie_test::MovieLogFixture::SetUp();
    ASSERT_EQ(0, StartSoundSystem(&device_.table));
    blocksBefore_ = LiveBlocks();
    ASSERT_EQ(0, InitMovieHandles());
    g_now = 1000000;
    g_shown.clear();
    g_taken.clear();
    SetMovieClock(TestClock);
  }
  void TearDown() override {
    EXPECT_EQ(0, TerminateMovieHandles());
    // Every movie, its decoder, file and sound track have gone.
    EXPECT_EQ(blocksBefore_, LiveBlocks());
    StopSoundSystem();
    SetMovieClock(nullptr);
    movie_test::MovieLogFixture::TearDown();
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_.file(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // A 24-frame movie at 24 frames a second, opened, with the recording callback.
  int Open(const MovieRecipe& recipe = MovieRecipe{}) {
    int width = 0;
    int height = 0;
    const int movie = OpenMovie(Write("m.ogv", movie_fixtures::EncodeMovie(recipe)).c_str(), &width, &height, 0);
    EXPECT_GE(movie, 0);
    EXPECT_EQ(recipe.width, width);
    EXPECT_EQ(recipe.height, height);
    if (movie >= 0) SetMovieFrameCallback(movie, RecordFrame, 77);
    return movie;
  }
  // A movie with a sound track (its stream first or second in the file), opened; null
  // when it has no track.
  MovieRecord* OpenWithTrack(bool soundFirst = false) {
    MovieRecipe recipe;
    recipe.sound = true;
    recipe.soundFirst = soundFirst;
    movie_ = Open(recipe);
    MovieRecord* record = GetMovieRecord(movie_);
    return record != nullptr && record->sound >= 0 ? record : nullptr;
  }
  // The frame shown by an update at t seconds after the clock's start.
  Shown UpdateAt(double seconds) {
    g_now = 1000000 + static_cast<int64_t>(seconds * 1000000);
    const size_t before = g_shown.size();
    EXPECT_EQ(0, UpdateMovieFrame(movie_));
    EXPECT_EQ(before + 1, g_shown.size());
    return g_shown.empty() ? Shown{-1, -1} : g_shown.back();
  }
  int ShownFrameAt(double seconds) {
    const Shown shown = UpdateAt(seconds);
    EXPECT_EQ(shown.frame % 32, shown.color) << "the picture shows the frame's colour";
    return shown.frame;
  }

  fake_sound::Device device_;
  int movie_ = -1;
  int blocksBefore_ = 0;
};

TEST_F(MovieHandlesTest, OpensStoppedAtFrameZero) {
  movie_ = Open();
  ASSERT_GE(movie_, 0);
  EXPECT_EQ(kHandleTypeMovie, HandleTypeOf(movie_));
  MovieRecord* record = GetMovieRecord(movie_);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(1, record->stopped);
  EXPECT_EQ(kMoviePlayOnce, record->playType);
  EXPECT_EQ(-1, record->sound);
  // Stopped, the clock moves nothing.
  EXPECT_EQ(0, ShownFrameAt(0.5));
  EXPECT_EQ(1, record->frameShown);
  EXPECT_EQ(0, DeleteHandle(movie_));
  EXPECT_EQ(nullptr, GetMovieRecord(movie_));
}

// The image a movie feeds has nothing until its first update hands it frame 0; a frame
// is handed over once, and the next one when the clock reaches it.
TEST_F(MovieHandlesTest, TheFirstUpdateHandsFrameZeroOver) {
  movie_ = Open();
  ASSERT_EQ(0, SetMovieFrameCallback(movie_, TakeFrameAsTheImageDoes, 0));
  g_now = 1000000;
  ASSERT_EQ(0, UpdateMovieFrame(movie_));
  ASSERT_EQ(0, UpdateMovieFrame(movie_));
  ASSERT_EQ(0, PlayMovieHandle(movie_, 1, 0));
  ASSERT_EQ(0, UpdateMovieFrame(movie_));
  g_now += 1500000 / 24;
  ASSERT_EQ(0, UpdateMovieFrame(movie_));
  ASSERT_EQ(4u, g_taken.size());
  const Taken expected[] = {{1, 0}, {0, -1}, {0, -1}, {1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(expected[i].result, g_taken[i].result) << "update " << i;
    EXPECT_EQ(expected[i].color, g_taken[i].color) << "update " << i;
  }
}

TEST_F(MovieHandlesTest, PlaysTheFrameOfTheClockAndStopsAfterTheLast) {
  movie_ = Open();
  g_now = 1000000;
  // Play type 0 plays once.
  ASSERT_EQ(0, PlayMovieHandle(movie_, 0, 0));
  EXPECT_EQ(kMoviePlayOnce, GetMovieRecord(movie_)->playType);
  const struct {
    double seconds;
    int frame;
  } steps[] = {{0.0, 0}, {0.02, 0}, {0.05, 1}, {0.30, 7}, {0.34, 8}, {0.71, 17}, {0.99, 23}, {1.5, 23}};
  for (const auto& step : steps) EXPECT_EQ(step.frame, ShownFrameAt(step.seconds)) << step.seconds;
  // The update that finds the last frame shown again stops the movie.
  EXPECT_EQ(1, GetMovieRecord(movie_)->stopped);
  EXPECT_EQ(0, GetMovieRecord(movie_)->resume);
  EXPECT_EQ(23, ShownFrameAt(3.0));
}

TEST_F(MovieHandlesTest, ALoopingMovieWithoutSoundWrapsWithTheClock) {
  movie_ = Open();
  ASSERT_EQ(0, PlayMovieHandle(movie_, kMovieLoopBit | kMoviePlayOnce, 0));
  EXPECT_EQ(20, ShownFrameAt(20.5 / 24));
  EXPECT_EQ(2, ShownFrameAt(26.5 / 24));
  EXPECT_EQ(23, ShownFrameAt(47.5 / 24));
  EXPECT_EQ(5, ShownFrameAt(53.5 / 24));
  EXPECT_EQ(0, GetMovieRecord(movie_)->stopped);
}

TEST_F(MovieHandlesTest, PauseHoldsTheFrameAndPlayResumesFromIt) {
  movie_ = Open();
  ASSERT_EQ(0, PlayMovieHandle(movie_, 1, 0));
  EXPECT_EQ(4, ShownFrameAt(4.5 / 24));
  // Frame 7 begins at 291666.67 microseconds: the resumed clock must not fall short of it.
  g_now = 1000000 + 7500000 / 24;
  // The pause brings the frame up to the clock first.
  ASSERT_EQ(0, PauseMovieHandle(movie_, 0));
  EXPECT_EQ(7, g_shown.back().frame);
  EXPECT_EQ(7, ShownFrameAt(5.0));
  // Playing again at 5 s goes on from frame 7.
  ASSERT_EQ(0, PlayMovieHandle(movie_, -1, 0));
  EXPECT_EQ(7, ShownFrameAt(5.0));
  EXPECT_EQ(10, ShownFrameAt(5.0 + 3.2 / 24));
}

// The window's deactivation pauses what plays and its activation resumes exactly that: a
// movie the game paused itself stays paused.
TEST_F(MovieHandlesTest, PauseAllAndPlayAllResumeOnlyWhatPlayed) {
  movie_ = Open();
  const int other = OpenMovie(dir_.file("m.ogv").c_str(), nullptr, nullptr, 0);
  ASSERT_GE(other, 0);
  ASSERT_EQ(0, PlayMovieHandle(movie_, 1, 0));
  ASSERT_EQ(0, PlayMovieHandle(other, 1, 0));
  ASSERT_EQ(0, PauseMovieHandle(other, 0));
  ASSERT_EQ(0, PauseAllMovies());
  EXPECT_EQ(1, GetMovieRecord(movie_)->stopped);
  EXPECT_EQ(1, GetMovieRecord(other)->stopped);
  // Held across the inactive time.
  EXPECT_EQ(0, ShownFrameAt(0.5));
  ASSERT_EQ(0, PlayAllMovies());
  EXPECT_EQ(0, GetMovieRecord(movie_)->stopped);
  EXPECT_EQ(1, GetMovieRecord(other)->stopped);
  EXPECT_EQ(2, ShownFrameAt(0.5 + 2.5 / 24));
}

TEST_F(MovieHandlesTest, BadHandlesAndFilesAreRefused) {
  EXPECT_EQ(-1, PlayMovieHandle(-1, 1, 0));
  EXPECT_EQ(-1, PauseMovieHandle(12345, 0));
  EXPECT_EQ(-1, UpdateMovieFrame(-1));
  EXPECT_EQ(-1, SetMovieFrameCallback(-1, RecordFrame, 0));
  EXPECT_EQ(-1, ReleaseMovieImage(-1));
  EXPECT_EQ(nullptr, GetMovieRecord(0));
  EXPECT_EQ(-1, OpenMovie(Write("n.ogv", Bytes(300, 'x')).c_str(), nullptr, nullptr, 0));
  EXPECT_TRUE(Logged("ムービーファイルオープン処理時にエラーが発生しました"));
  EXPECT_EQ(-1, OpenMovie(dir_.file("missing.ogv").c_str(), nullptr, nullptr, 0));
  EXPECT_EQ(0, CheckMovieSystem());
  // Set up once only.
  EXPECT_EQ(-1, InitMovieHandles());
}

TEST_F(MovieHandlesTest, AtMostAHundredMovies) {
  Write("m.ogv", movie_fixtures::EncodeMovie(MovieRecipe{}));
  std::vector<int> movies;
  for (int i = 0; i < 100; ++i) {
    movies.push_back(OpenMovie(dir_.file("m.ogv").c_str(), nullptr, nullptr, 0));
    ASSERT_GE(movies.back(), 0) << i;
  }
  EXPECT_EQ(-1, OpenMovie(dir_.file("m.ogv").c_str(), nullptr, nullptr, 0));
  // The end of the handle type closes them all (checked by the tear-down).
}

// The sound track's play time is the clock: the picture follows what is heard, and a
// looping movie's track loops with it, so that the picture comes round again.
TEST_F(MovieHandlesTest, WithASoundTrackThePictureFollowsTheSound) {
  MovieRecord* record = OpenWithTrack();
  ASSERT_NE(nullptr, record);
  SoundRecord* sound = fake_sound::RecordOf(record->sound);
  ASSERT_EQ(kSoundStream, sound->kind);
  ASSERT_EQ(0, PlayMovieHandle(movie_, kMovieLoopBit | kMoviePlayOnce, 0));
  EXPECT_EQ(kPlayLoop, sound->stream.playType);
  fake_sound::Buffer* buffer = device_.buffers.back().get();
  ASSERT_TRUE(buffer->playing);
  // The clock alone would say frame 12; the sound has played nothing yet.
  EXPECT_EQ(0, ShownFrameAt(0.5));
  const uint32_t bytesPerSecond = sound->format.avgBytesPerSec;
  std::vector<int> frames;
  // Two seconds of sound in steps of a tenth of a second, the stream refilled between.
  for (int step = 1; step <= 20; ++step) {
    fake_sound::Device::Advance(buffer, bytesPerSecond / 10);
    RefillAllStreamSounds();
    frames.push_back(ShownFrameAt(0.5));
  }
  EXPECT_EQ(12, frames[4]);  // half a second heard
  EXPECT_EQ(21, frames[8]);
  // Past the track's end it starts again, and so does the picture.
  EXPECT_LT(frames[12], 12);
  EXPECT_EQ(0, record->stopped);
  // Pausing stops the track; playing again resumes it.
  ASSERT_EQ(0, PauseMovieHandle(movie_, 0));
  EXPECT_EQ(0, IsSoundHandlePlaying(record->sound));
  ASSERT_EQ(0, PlayMovieHandle(movie_, -1, 0));
  EXPECT_EQ(1, IsSoundHandlePlaying(record->sound));
}

// A track whose whole audio sits on one page, in time among the picture's pages or after all
// of them, as muxers write a short one (and at a low bitrate one of seconds), is heard from its
// first sample to its last: what reaches the device is what a plain decoder makes of the track
// alone.
TEST_F(MovieHandlesTest, AShortTrackOnOnePageIsHeardWhole) {
  struct Case {
    double seconds;
    bool pageLast;
    int frames;     // the picture's, longer than the track for a page among the picture's
    float quality;  // the Vorbis quality: the lowest puts seconds of the tone on one page
  };
  const Case cases[] = {{0.3, false, 24, 0.4f},  {0.9, false, 24, 0.4f},  {0.3, true, 24, 0.4f},
                        {1.5, false, 48, -0.1f}, {3.0, false, 96, -0.1f}, {2.0, true, 24, -0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, page last " << c.pageLast);
    MovieRecipe recipe;
    recipe.frames = c.frames;
    recipe.soundQuality = c.quality;
    recipe.sound = true;
    recipe.soundSeconds = c.seconds;
    recipe.soundPacketsPerPage = 0;
    recipe.soundPageLast = c.pageLast;
    // The fixture is what it claims: one page of the track's audio, the file's last when asked.
    const Bytes file = movie_fixtures::EncodeMovie(recipe);
    ogg_sync_state sync;
    const std::vector<ogg_page> pages = movie_fixtures::ReadPages(file, &sync);
    int audioPages = 0;
    for (const ogg_page& page : pages) {
      if (ogg_page_serialno(&page) == sound_fixtures::kOggSerial && ogg_page_granulepos(&page) > 0) ++audioPages;
    }
    const bool audioLast = !pages.empty() && ogg_page_serialno(&pages.back()) == sound_fixtures::kOggSerial;
    ogg_sync_clear(&sync);
    ASSERT_EQ(1, audioPages);
    ASSERT_TRUE(audioLast || !c.pageLast);
    const Bytes track = movie_fixtures::EncodeSoundTrack(recipe);
    sound_fixtures::PlainVorbis plain(&track);
    ASSERT_TRUE(plain.open);
    const Bytes expected = plain.ReadAll();
    ASSERT_EQ(static_cast<size_t>(movie_fixtures::SoundTrackSamples(recipe)) * 2, expected.size());

    MovieRecord* record = GetMovieRecord(movie_ = Open(recipe));
    ASSERT_NE(nullptr, record);
    ASSERT_GE(record->sound, 0);
    ASSERT_EQ(0, PlayMovieHandle(movie_, 1, 0));
    SoundRecord* sound = fake_sound::RecordOf(record->sound);
    fake_sound::Buffer* buffer = fake_sound::SlotBuffer(record->sound, sound->currentBuffer);
    const int steps = static_cast<int>((c.seconds + 2) * 8);
    for (int step = 0; step < steps && buffer->playing; ++step) {
      fake_sound::Device::Advance(buffer, sound->format.avgBytesPerSec / 8);
      RefillAllStreamSounds();
    }
    EXPECT_EQ(0, IsSoundHandlePlaying(record->sound));
    ASSERT_GE(buffer->heard.size(), expected.size());
    EXPECT_TRUE(expected == Bytes(buffer->heard.begin(), buffer->heard.begin() + static_cast<long>(expected.size())));
    EXPECT_EQ(0, DeleteHandle(movie_));
  }
}

TEST_F(MovieHandlesTest, WithoutLoopBitASoundTrackKeepsTheLastFrameAndPlays) {
  MovieRecord* record = OpenWithTrack(true);
  ASSERT_NE(nullptr, record);
  ASSERT_EQ(0, PlayMovieHandle(movie_, 1, 0));
  SoundRecord* sound = fake_sound::RecordOf(record->sound);
  fake_sound::Buffer* buffer = device_.buffers.back().get();
  for (int step = 0; step < 20; ++step) {
    fake_sound::Device::Advance(buffer, sound->format.avgBytesPerSec / 8);
    RefillAllStreamSounds();
  }
  // The track has ended (and gone back to its start); the clock that started with it
  // holds the last frame.
  EXPECT_EQ(0, IsSoundHandlePlaying(record->sound));
  EXPECT_EQ(23, ShownFrameAt(2.5));
  EXPECT_EQ(23, ShownFrameAt(2.6));
  EXPECT_EQ(0, record->stopped);
}

// A movie played once whose track has played to its end stays on its last frame through
// a pause and a play, the game's own or the window's deactivation and activation: the
// track, back at its start, is not heard again and does not take the picture back to
// frame 0. Played again as a loop, the track starts again and the picture with it.
TEST_F(MovieHandlesTest, APausedMovieWhoseTrackHasPlayedOutResumesAtItsLastFrame) {
  MovieRecord* record = OpenWithTrack();
  ASSERT_NE(nullptr, record);
  ASSERT_EQ(0, PlayMovieHandle(movie_, 1, 0));
  const uint32_t bytesPerSecond = fake_sound::RecordOf(record->sound)->format.avgBytesPerSec;
  fake_sound::Buffer* buffer = device_.buffers.back().get();
  // The clock runs with the sound, an eighth of a second a step.
  double seconds = 0;
  const auto step = [&] {
    fake_sound::Device::Advance(buffer, bytesPerSecond / 8);
    RefillAllStreamSounds();
    seconds += 0.125;
    return ShownFrameAt(seconds);
  };
  while (seconds < 2.5) step();
  ASSERT_EQ(0, IsSoundHandlePlaying(record->sound));
  ASSERT_EQ(23, step());
  const struct {
    const char* how;
    std::function<void()> pause;
    std::function<void()> play;
  } ways[] = {
      {"paused and played by the game", [&] { PauseMovieHandle(movie_, 0); }, [&] { PlayMovieHandle(movie_, -1, 0); }},
      {"paused and played by the window", [] { PauseAllMovies(); }, [] { PlayAllMovies(); }},
  };
  for (const auto& way : ways) {
    way.pause();
    EXPECT_EQ(1, record->stopped) << way.how;
    EXPECT_EQ(23, step()) << way.how;
    way.play();
    EXPECT_EQ(0, record->stopped) << way.how;
    EXPECT_EQ(0, IsSoundHandlePlaying(record->sound)) << way.how;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(23, step()) << way.how;
  }
  ASSERT_EQ(0, PauseMovieHandle(movie_, 0));
  ASSERT_EQ(0, PlayMovieHandle(movie_, kMovieLoopBit | kMoviePlayOnce, 0));
  EXPECT_EQ(1, IsSoundHandlePlaying(record->sound));
  EXPECT_EQ(0, ShownFrameAt(seconds));
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(12, ShownFrameAt(seconds));
}

}  // namespace
