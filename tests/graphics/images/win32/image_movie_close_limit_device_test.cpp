// Deleting a DirectShow movie returns within its limit (five seconds) whatever its graph
// does. Wine's graph could hang in its release when a movie was deleted while its frames
// were being timed, on a busy machine (a raw YUY2 movie cut inside its second frame,
// played a moment and deleted, hung in about one run of four under load): its own clock's
// release waited for ever on the clock's thread. Movies share one clock of the library's
// now, and a close that does not end in time is left to its thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/system/message_pump.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/library/game_library.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/movie/movie.h"
#include "tests/graphics/images/win32/avi_movie_writer.h"
#include "tests/graphics/images/win32/held_movie_graph.h"
#include "tests/graphics/images/win32/movie_image_device_fixture.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

// The delete's limit, and what a busy machine may add to it.
const ULONGLONG kCloseLimitMilliseconds = 5000;
const ULONGLONG kCloseSlack = 3000;

class ImageMovieCloseLimitDeviceTest : public MovieImageDeviceFixture {
 protected:
  void SetUp() override {
    stopGoes_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, stopGoes_);
    held_graph::Current() = held_graph::Settings();
    MovieImageDeviceFixture::SetUp();
  }
  void TearDown() override {
    SetMovieGraphMaker(nullptr);
    // A stop still held would keep the graph past the library's end.
    SetEvent(stopGoes_);
    const ULONGLONG end = GetTickCount64() + 10000;
    while (GetTickCount64() < end && (held_graph::LiveGraphs() != 0 || GetLiveDirectShowObjectCount() != 0)) Sleep(20);
    EXPECT_EQ(0, held_graph::LiveGraphs());
    EXPECT_EQ(0, GetLiveDirectShowObjectCount());
    MovieImageDeviceFixture::TearDown();
    held_graph::Current() = held_graph::Settings();
    CloseHandle(stopGoes_);
  }
  std::vector<std::string> LogLines() const { return engine_test::LogLinesOf(folder_.file("Log.txt")); }

  HANDLE stopGoes_ = nullptr;
};

std::vector<uint8_t> FixtureBytes(const char* name) {
  std::ifstream in(std::string(ZV_MOVIE_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool GaveUpClosing(const std::vector<std::string>& lines, const std::string& name) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind("ムービーのグラフの片付けが", 0) == 0 && line.find("打ち切りました：") != std::string::npos &&
           line.size() >= name.size() && line.substr(line.size() - name.size()) == name;
  });
}

TEST_F(ImageMovieCloseLimitDeviceTest, AMovieWhoseGraphDoesNotStopIsDeletedWithinTheLimitAndItsGraphGoesLater) {
  ASSERT_TRUE(CopyFileA((std::string(ZV_MOVIE_FIXTURES) + "/clip_mjpeg.avi").c_str(), folder_.file("stuck.avi").c_str(),
                        FALSE));
  held_graph::Current().after = held_graph::AfterHold::kRender;
  held_graph::Current().stopGoes = stopGoes_;
  SetMovieGraphMaker(held_graph::MakeHeldMovieGraph);
  const int image = LoadImageFile("stuck.avi", 0);
  ASSERT_GE(image, 0) << Log();
  ASSERT_EQ(0, PlayMovieHandle(GetImageRecord(image, 0)->movie, 1, 0));
  const ULONGLONG begun = GetTickCount64();
  EXPECT_EQ(0, DeleteHandle(image));
  EXPECT_LT(GetTickCount64() - begun, kCloseLimitMilliseconds + kCloseSlack);
  EXPECT_TRUE(GaveUpClosing(LogLines(), "stuck.avi")) << Log();
  // The graph stays with its close while the stop is held, and goes once it returns.
  EXPECT_EQ(1, held_graph::LiveGraphs());
  SetEvent(stopGoes_);
}

// A raw YUY2 movie cut inside its second frame, opened, played a moment and deleted,
// again and again while other threads keep the machine busy: each delete returns in
// time, and none has to be given up.
TEST_F(ImageMovieCloseLimitDeviceTest, ARawMovieCutInsideItsSecondFrameIsDeletedInTimeEveryTime) {
  std::vector<uint8_t> bytes = FixtureBytes("clip_yuy2.avi");
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(bytes);
  ASSERT_GE(frames.size(), 2u);
  const std::vector<uint8_t>& second = frames[1];
  const auto at = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
  ASSERT_NE(bytes.end(), at);
  bytes.resize(static_cast<size_t>(at - bytes.begin()) + second.size() / 2);
  std::ofstream(folder_.file("cut.avi"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  std::atomic<bool> busy{true};
  std::vector<std::thread> load;
  for (int i = 0; i < 2; ++i) {
    load.emplace_back([&busy] {
      volatile unsigned spin = 0;
      while (busy) ++spin;
    });
  }
  ULONGLONG longest = 0;
  for (int round = 0; round < 30 && !HasFailure(); ++round) {
    const int image = LoadImageFile("cut.avi", 0);
    ASSERT_GE(image, 0) << round << Log();
    const int movie = GetImageRecord(image, 0)->movie;
    ASSERT_EQ(0, PlayMovieHandle(movie, 1, 0));
    for (int k = 0; k < 10; ++k) {
      PumpMessages();
      UpdateMovieFrame(movie);
      Sleep(10);
    }
    const ULONGLONG begun = GetTickCount64();
    EXPECT_EQ(0, DeleteHandle(image)) << round;
    longest = std::max(longest, GetTickCount64() - begun);
  }
  busy = false;
  for (std::thread& thread : load) thread.join();
  std::printf("the longest delete took %llu ms\n", static_cast<unsigned long long>(longest));
  EXPECT_LT(longest, kCloseLimitMilliseconds + kCloseSlack);
  EXPECT_FALSE(GaveUpClosing(LogLines(), "cut.avi")) << Log();
}

}  // namespace
