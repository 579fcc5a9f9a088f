// Theora movies shown as images through the whole library on Wine's Direct3D: the drawn
// frame follows the movie's clock and loops, a pause holds it, also across the window's
// deactivation, the library's own clock moves it, a sound track's play time leads the
// picture, and the end of the library leaves no block behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/present.h"
#include "engine/library/game_library.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/theora_decoder.h"
#include "engine/media/sound/sound.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/images/win32/movie_image_device_fixture.h"
#include "tests/library/win32/engine_test_support.h"
#include "tests/media/movie_fixtures.h"

namespace {

int64_t g_deviceNow = 0;
int64_t DeviceTestClock() { return g_deviceNow; }

class ImageMovieDeviceTest : public MovieImageDeviceFixture {
 protected:
  void TearDown() override {
    SetMovieClock(nullptr);
    MovieImageDeviceFixture::TearDown();
  }
  std::string WriteMovie(const char* name, const movie_fixtures::MovieRecipe& recipe) {
    const movie_fixtures::Bytes bytes = movie_fixtures::EncodeMovie(recipe);
    const std::string path = folder_.file(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Draws the image, presents, and reads the screen back: the fixture frame whose colour
  // the movie's coloured part shows, -1 for a colour of no frame (the black of an image no
  // frame reached). The screen is kept as a picture when a name is given.
  int Drawn(int image, const char* keep = nullptr) {
    const graphics_test::Pixels shown = DrawAndRead(image, keep);
    if (shown.argb.empty()) return -1;
    return movie_fixtures::FrameOfColor(shown.rgb(32, 16));
  }
  int DrawnAt(int image, double seconds, const char* keep = nullptr) {
    g_deviceNow = static_cast<int64_t>(seconds * 1000000);
    return Drawn(image, keep);
  }
};

TEST_F(ImageMovieDeviceTest, TheDrawnFrameFollowsTheClockLoopsAndHoldsWhenPaused) {
  g_deviceNow = 0;
  SetMovieClock(DeviceTestClock);
  const int image = LoadImageFile(WriteMovie("loop.ogv", movie_fixtures::MovieRecipe{}).c_str(), 0);
  ASSERT_GE(image, 0);
  const int movie = GetImageRecord(image, 0)->movie;
  ASSERT_EQ(0, PlayMovieHandle(movie, kMovieLoopBit | kMoviePlayOnce, 0));
  // Two screenshots some frames apart, in order, and the movie round again.
  EXPECT_EQ(2, DrawnAt(image, 2.5 / 24, "movie_image_frame_2.png"));
  EXPECT_EQ(9, DrawnAt(image, 9.5 / 24, "movie_image_frame_9.png"));
  EXPECT_EQ(17, DrawnAt(image, 17.5 / 24));
  EXPECT_EQ(4, DrawnAt(image, 28.5 / 24, "movie_image_looped_frame_4.png"));

  // The frames reach the image through a YUV surface where the device offers one; a
  // device loss releases it, and the next draw makes it again and shows the frame.
  TheoraDecoder* decoder = GetMovieRecord(movie)->decoder;
  const bool surfaces = GetTheoraYuvSurface(decoder) != nullptr;
  std::printf("frames through %s\n", surfaces ? "a YUV surface" : "X8R8G8B8 pictures");
  ASSERT_EQ(0, ReleaseMovieImage(movie));
  EXPECT_EQ(nullptr, GetTheoraYuvSurface(decoder));
  EXPECT_EQ(4, Drawn(image));
  EXPECT_EQ(surfaces, GetTheoraYuvSurface(decoder) != nullptr);
  // The device converted the surface itself: no picture was made of the frame.
  if (surfaces) {
    EXPECT_EQ(0, decoder->imageConverted);
  }

  // The window's deactivation pauses it (for a game that does not run while inactive): a
  // second later, activated again, it shows the same frame and goes on from there.
  SetRunWhileInactive(0);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(1, GetMovieRecord(movie)->stopped);
  g_deviceNow += 1000000;
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(0, GetMovieRecord(movie)->stopped);
  EXPECT_EQ(4, Drawn(image));
  g_deviceNow += 3000000 / 24;
  EXPECT_EQ(7, Drawn(image));

  // Paused by the game, it holds its frame through a deactivation and an activation.
  ASSERT_EQ(0, PauseMovieHandle(movie, 0));
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(1, GetMovieRecord(movie)->stopped);
  g_deviceNow += 2000000;
  EXPECT_EQ(7, Drawn(image));
  ASSERT_EQ(0, DeleteHandle(image));
  EXPECT_EQ(nullptr, GetMovieRecord(movie));
}

TEST_F(ImageMovieDeviceTest, TheLibrarysClockMovesThePicture) {
  movie_fixtures::MovieRecipe recipe;
  recipe.frames = 30;
  recipe.fpsNumerator = 10;
  const int image = LoadImageFile(WriteMovie("clock.ogv", recipe).c_str(), 0);
  ASSERT_GE(image, 0);
  ASSERT_EQ(0, PlayMovieHandle(GetImageRecord(image, 0)->movie, 1, 0));
  const int first = Drawn(image);
  Sleep(450);
  const int later = Drawn(image);
  // Ten frames a second: four or five frames on, whatever Wine's timing adds.
  EXPECT_GE(later - first, 3);
  EXPECT_LE(later - first, 8);
}

// The sound track plays as a stream sound and its play time is the movie's clock.
TEST_F(ImageMovieDeviceTest, WithASoundTrackThePictureFollowsTheSound) {
  movie_fixtures::MovieRecipe recipe;
  recipe.frames = 30;
  recipe.fpsNumerator = 10;
  recipe.sound = true;
  const int image = LoadImageFile(WriteMovie("sound.ogv", recipe).c_str(), 0);
  ASSERT_GE(image, 0);
  const int movie = GetImageRecord(image, 0)->movie;
  const int sound = GetMovieRecord(movie)->sound;
  ASSERT_GE(sound, 0);
  ASSERT_EQ(0, PlayMovieHandle(movie, 1, 0));
  for (int i = 0; i < 60; ++i) {
    PumpMessages();
    Sleep(10);
  }
  EXPECT_EQ(1, IsSoundHandlePlaying(sound));
  const int heard = GetSoundPlayTime(sound);
  const int shown = Drawn(image, "movie_image_with_sound.png");
  EXPECT_GT(heard, 200);
  // The frame of the time heard, give or take the frame that began meanwhile.
  EXPECT_GE(shown, heard / 100);
  EXPECT_LE(shown, heard / 100 + 1);
}

// The first draw after a load shows frame 0, whether the movie was played first or not.
TEST_F(ImageMovieDeviceTest, TheFirstDrawAfterALoadShowsFrameZero) {
  g_deviceNow = 0;
  SetMovieClock(DeviceTestClock);
  const std::string path = WriteMovie("first.ogv", movie_fixtures::MovieRecipe{});
  for (const bool played : {false, true}) {
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GE(image, 0);
    if (played) {
      ASSERT_EQ(0, PlayMovieHandle(GetImageRecord(image, 0)->movie, kMoviePlayOnce, 0));
    }
    EXPECT_EQ(0, Drawn(image, played ? "movie_image_first_draw.png" : nullptr)) << (played ? "played" : "stopped");
    ASSERT_EQ(0, DeleteHandle(image));
  }
}

// A movie played once whose sound track has played to its end stays on its last frame
// when it is paused and played again, by the game or by the window's deactivation and
// activation; the track is not heard again.
TEST_F(ImageMovieDeviceTest, AfterItsTrackHasPlayedOutAPausedMovieResumesAtItsLastFrame) {
  movie_fixtures::MovieRecipe recipe;
  recipe.frames = 8;
  recipe.fpsNumerator = 10;
  recipe.sound = true;
  const int image = LoadImageFile(WriteMovie("once.ogv", recipe).c_str(), 0);
  ASSERT_GE(image, 0);
  const int movie = GetImageRecord(image, 0)->movie;
  const int sound = GetMovieRecord(movie)->sound;
  ASSERT_GE(sound, 0);
  ASSERT_EQ(0, PlayMovieHandle(movie, kMoviePlayOnce, 0));
  // The track lasts 0.8 s, then the silence after it until its buffer stops.
  for (int waited = 0; waited < 500 && IsSoundHandlePlaying(sound) == 1; ++waited) {
    PumpMessages();
    Sleep(10);
  }
  ASSERT_EQ(0, IsSoundHandlePlaying(sound));
  EXPECT_EQ(7, Drawn(image));
  // Half a second after the play, still the last frame, and nothing plays.
  const auto expectLastFrameAndSilence = [&](const char* how, const char* keep) {
    for (int i = 0; i < 3; ++i) {
      Sleep(150);
      PumpMessages();
      EXPECT_EQ(7, Drawn(image, i == 2 ? keep : nullptr)) << how;
    }
    EXPECT_EQ(0, IsSoundHandlePlaying(sound)) << how;
    EXPECT_EQ(0, GetMovieRecord(movie)->stopped) << how;
  };
  ASSERT_EQ(0, PauseMovieHandle(movie, 0));
  ASSERT_EQ(0, PlayMovieHandle(movie, -1, 0));
  expectLastFrameAndSilence("the game's pause and play", nullptr);
  SetRunWhileInactive(0);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(1, GetMovieRecord(movie)->stopped);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  expectLastFrameAndSilence("the window's deactivation and activation", "movie_image_played_out_resumed.png");
  ASSERT_EQ(0, DeleteHandle(image));
}

}  // namespace
