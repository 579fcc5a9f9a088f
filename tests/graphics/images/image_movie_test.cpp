// Movie images on the software path: a Theora file loaded as an image shows the movie's
// frame of the moment at every draw, a device loss makes the next draw write the frame
// again, and deleting the image closes the movie.
#include "engine/graphics/images/image_movie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/full_path.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/media/media_startup.h"
#include "engine/media/movie/movie.h"
#include "tests/graphics/graphics_start_fixture.h"
#include "tests/media/movie_fixtures.h"

namespace {

int64_t g_now = 0;
int64_t TestClock() { return g_now; }

class ImageMovieTest : public graphics_test::GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    StoreScreenMode(64, 48, 32, 0);
    EnableHardwareRendering(0);
    Start();
    InitYuvTables();
    ASSERT_EQ(0, InitMovieHandles());
    g_now = 0;
    SetMovieClock(TestClock);
    path_ = dir_.file("movie.ogv");
    const movie_fixtures::Bytes bytes = movie_fixtures::EncodeMovie(movie_fixtures::MovieRecipe{});
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    TerminateMovieHandles();
    SetMovieClock(nullptr);
    GraphicsStartFixture::TearDown();
  }
  // The fixture frame whose colour the screen shows in the coloured part of the movie; -1
  // for a colour of no frame (the black of an image no frame reached).
  int ShownFrame() {
    const MEMIMG* screen = GetScreenMemImage();
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(screen->firstPixel + 16 * screen->storage->pitch)[32];
    return movie_fixtures::FrameOfColor(pixel & 0xFFFFFF);
  }
  int DrawnFrameAt(double seconds) {
    g_now = static_cast<int64_t>(seconds * 1000000);
    EXPECT_EQ(0, DrawImage(0, 0, image_, 0));
    return ShownFrame();
  }

  std::string path_;
  int image_ = -1;
};

TEST_F(ImageMovieTest, EveryDrawShowsTheFrameOfTheMoment) {
  image_ = LoadImageFile(path_.c_str(), 0);
  ASSERT_GE(image_, 0) << LogText();
  int width = 0;
  int height = 0;
  ASSERT_EQ(0, GetImageSize(image_, &width, &height));
  EXPECT_EQ(64, width);
  EXPECT_EQ(48, height);
  const int movie = GetImageRecord(image_, 0)->movie;
  ASSERT_NE(nullptr, GetMovieRecord(movie));
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  // The first draw after the load shows frame 0, and so does the next.
  EXPECT_EQ(0, DrawnFrameAt(0.0));
  EXPECT_EQ(0, DrawnFrameAt(0.0));
  ASSERT_EQ(0, PlayMovieHandle(movie, kMovieLoopBit | kMoviePlayOnce, 0));
  EXPECT_EQ(3, DrawnFrameAt(3.5 / 24));
  EXPECT_EQ(10, DrawnFrameAt(10.5 / 24));
  EXPECT_EQ(22, DrawnFrameAt(22.5 / 24));
  // It loops.
  EXPECT_EQ(1, DrawnFrameAt(25.5 / 24));
  // Paused, it holds its frame.
  ASSERT_EQ(0, PauseMovieHandle(movie, 0));
  EXPECT_EQ(1, DrawnFrameAt(40.5 / 24));
}

TEST_F(ImageMovieTest, AfterADeviceLossTheNextDrawWritesTheFrameAgain) {
  image_ = LoadImageFile(path_.c_str(), 0);
  ASSERT_GE(image_, 0) << LogText();
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  EXPECT_EQ(0, DrawnFrameAt(0.0));
  // The image's pixels spoilt: the same frame is not written again...
  ASSERT_EQ(0, FillImage(image_, 255, 0, 0, 255, 0));
  EXPECT_EQ(0, DrawImage(0, 0, image_, 0));
  const MEMIMG* screen = GetScreenMemImage();
  EXPECT_EQ(0xFF0000u,
            reinterpret_cast<const uint32_t*>(screen->firstPixel + 16 * screen->storage->pitch)[32] & 0xFFFFFF);
  // ...unless the device has gone meanwhile.
  ReleaseMovieImagesDeviceResources();
  EXPECT_EQ(0, DrawnFrameAt(0.0));
}

TEST_F(ImageMovieTest, DeletingTheImageClosesItsMovie) {
  const int before = GetHandleTypeRecord(kHandleTypeMovie)->liveCount;
  image_ = LoadImageFile(path_.c_str(), 0);
  ASSERT_GE(image_, 0) << LogText();
  const int movie = GetImageRecord(image_, 0)->movie;
  EXPECT_EQ(before + 1, GetHandleTypeRecord(kHandleTypeMovie)->liveCount);
  ASSERT_EQ(0, DeleteHandle(image_));
  EXPECT_EQ(nullptr, GetMovieRecord(movie));
  EXPECT_EQ(before, GetHandleTypeRecord(kHandleTypeMovie)->liveCount);
}

// A file no reader takes and no movie engine plays leaves nothing behind.
TEST_F(ImageMovieTest, AFileThatIsNoMovieIsRefused) {
  const std::string text = dir_.file("notes.bmp");
  std::ofstream(text) << "not a picture at all";
  EXPECT_EQ(-1, LoadImageFile(text.c_str(), 0));
  EXPECT_TRUE(LogText().find("ムービーファイルオープン処理時にエラーが発生しました") != std::string::npos);
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeMovie)->liveCount);
}

}  // namespace

TEST_F(ImageMovieTest, ADamagedPictureIsNotOfferedToTheMovieEngines) {
  // A file that begins as a picture of a known kind but that its reader refuses is a
  // damaged picture; a file of no known kind goes on to the movie engines.
  struct Case {
    const char* name;
    std::string bytes;
    bool offeredAsMovie;
  };
  const Case cases[] = {
      {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), false},
      {"cut.jpg", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), false},
      {"cut.bmp", std::string("BM\x36\0\0\0", 6), false},
      {"cut.dds", std::string("DDS \x7c\0", 6), false},
      {"clip.avi", std::string("RIFF\0\0\0\0AVI ", 12), true},
  };
  const auto movieFailures = [&] {
    int count = 0;
    for (const std::string& line : Lines()) count += line == "ムービーファイルオープン処理時にエラーが発生しました";
    return count;
  };
  for (const Case& c : cases) {
    const std::string path = dir_.file(c.name);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
    std::fclose(file);
    const int failuresBefore = movieFailures();
    EXPECT_EQ(-1, LoadImageFile(path.c_str(), 0)) << c.name;
    char full[kFullPathCapacity];
    ASSERT_EQ(0, ToFullPath(path.c_str(), full, sizeof full, nullptr));
    EXPECT_TRUE(Logged(std::string("右記のグラフィックファイルのロードに失敗しました：") + full + " ")) << c.name;
    EXPECT_EQ(failuresBefore + (c.offeredAsMovie ? 1 : 0), movieFailures()) << c.name;
    std::remove(path.c_str());
  }
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
}
