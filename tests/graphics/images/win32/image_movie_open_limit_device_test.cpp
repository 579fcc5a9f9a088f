// A movie whose graph is not built within the open's limits, as the system's parsers
// never build one for some damaged files (an AVI none of whose frames they find waits in
// the graph's build for ever under Wine). The graph here is the system's filter graph
// wrapped so that its build waits until the test lets it go on (held_movie_graph.h). The
// picture load gives up in time and says so naming the file; the graph, the movie's
// renderer and a temporary copy stay with the build while it runs, and go once it
// returns. A build that goes on reading the file is slow, not stuck: it is waited for.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/images/image_load.h"
#include "engine/library/game_library.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/movie/win32/movie_graph_render.h"
#include "tests/graphics/images/win32/held_movie_graph.h"
#include "tests/graphics/images/win32/movie_image_device_fixture.h"
#include "tests/library/win32/engine_test_support.h"
#include "tools/gla_writer/gla_writer.h"

namespace {

using held_graph::LiveGraphs;

// The library's copies of movie files ("zvmovie-*.tmp" in the temporary folder).
std::set<std::string> TemporaryFilesNow() {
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

bool EndsWithText(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ImageMovieOpenLimitDeviceTest : public MovieImageDeviceFixture {
 protected:
  void SetUp() override {
    renderGoes_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, renderGoes_);
    held_graph::Current() = held_graph::Settings();
    held_graph::Current().buildGoes = renderGoes_;
    MovieImageDeviceFixture::SetUp();
    SetMovieGraphMaker(held_graph::MakeHeldMovieGraph);
  }
  void TearDown() override {
    SetMovieGraphMaker(nullptr);
    // A render still held would keep the graph past the library's end.
    SetEvent(renderGoes_);
    EXPECT_TRUE(AllLetGo());
    MovieImageDeviceFixture::TearDown();
    held_graph::Current() = held_graph::Settings();
    CloseHandle(renderGoes_);
  }
  // Waits (up to 10 s) until the held render's graph and every filter of the library's
  // in it are gone.
  static bool AllLetGo() {
    const ULONGLONG end = GetTickCount64() + 10000;
    while (GetTickCount64() < end) {
      if (InterlockedCompareExchange(&LiveGraphs(), 0, 0) == 0 && GetLiveDirectShowObjectCount() == 0) return true;
      Sleep(20);
    }
    return false;
  }
  // Loads the picture, which must fail within the limit (some seconds) with the log
  // line naming the file, then the open's and the load's failures.
  void ExpectGivenUpInTime(const char* name) {
    const ULONGLONG begun = GetTickCount64();
    EXPECT_EQ(-1, LoadImageFile(name, 0));
    EXPECT_LT(GetTickCount64() - begun, 20000u);
    const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
    const std::string gaveUp = "ムービーのグラフの構築が";
    const std::string named = std::string("\\") + name;
    const auto told = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      // Named by the path the library opened.
      return line.rfind(gaveUp, 0) == 0 && line.find("打ち切りました：") != std::string::npos &&
             EndsWithText(line, named);
    });
    ASSERT_NE(lines.end(), told) << Log();
    engine_test::ExpectInOrder(
        std::vector<std::string>(told, lines.end()),
        {"ムービーファイルオープン処理時にエラーが発生しました", "右記のグラフィックファイルのロードに失敗しました"});
  }

  HANDLE renderGoes_ = nullptr;
};

std::vector<uint8_t> MovieBytes(const char* name) {
  std::ifstream in(std::string(ZV_MOVIE_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ImageMovieOpenLimitDeviceTest, AGraphNotBuiltInTimeIsGivenUpNamingTheFileAndGoesOnceItsRenderReturns) {
  ASSERT_TRUE(
      CopyFileA((std::string(ZV_MOVIE_FIXTURES) + "/clip_mjpeg.avi").c_str(), folder_.file("slow.avi").c_str(), FALSE));
  ExpectGivenUpInTime("slow.avi");
  // The render still runs: the graph, and the movie's renderer in it, are kept for it.
  EXPECT_EQ(1, InterlockedCompareExchange(&LiveGraphs(), 0, 0));
  EXPECT_GT(GetLiveDirectShowObjectCount(), 0);
  // The program goes on meanwhile: the next movie is built in the system's graph and opens.
  SetMovieGraphMaker(nullptr);
  const int image = LoadImageFile("slow.avi", 0);
  ASSERT_GE(image, 0) << Log();
  EXPECT_EQ(0, DeleteHandle(image));
  SetEvent(renderGoes_);
  EXPECT_TRUE(AllLetGo());
}

TEST_F(ImageMovieOpenLimitDeviceTest, ATemporaryCopyGivenUpWithItsGraphIsDeletedOnceItsRenderReturns) {
  const std::vector<uint8_t> bytes = MovieBytes("clip_mjpeg.avi");
  ASSERT_FALSE(bytes.empty());
  GlaSourceEntry entry;
  entry.path = "clip.avi";
  entry.data = bytes;
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive({entry}, GlaWriteOptions(), &archive, &error)) << error;
  std::ofstream(folder_.file("MOVIES.GLA"), std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));

  const std::set<std::string> before = TemporaryFilesNow();
  ExpectGivenUpInTime("MOVIES\\clip.avi");
  // The copy the render reads stays while it runs.
  std::set<std::string> copies = TemporaryFilesNow();
  for (const std::string& name : before) copies.erase(name);
  EXPECT_EQ(1u, copies.size());
  SetEvent(renderGoes_);
  EXPECT_TRUE(AllLetGo());
  // Deleted by the render's thread right after the graph went.
  for (int wait = 0; wait < 250 && TemporaryFilesNow() != before; ++wait) Sleep(20);
  EXPECT_EQ(before, TemporaryFilesNow());
}

// A build that reads the file slowly, a byte at a time, for longer than the stall limit
// (ten seconds), and then renders it: a parser on a busy machine, waited for to its end.
TEST_F(ImageMovieOpenLimitDeviceTest, ABuildThatKeepsReadingTheFileIsWaitedForPastTheStallLimitAndOpens) {
  ASSERT_TRUE(
      CopyFileA((std::string(ZV_MOVIE_FIXTURES) + "/clip_mjpeg.avi").c_str(), folder_.file("slow.avi").c_str(), FALSE));
  held_graph::Current().buildGoes = nullptr;
  held_graph::Current().after = held_graph::AfterHold::kRender;
  held_graph::Current().slowReadMilliseconds = 12000;
  const ULONGLONG begun = GetTickCount64();
  const int image = LoadImageFile("slow.avi", 0);
  ASSERT_GE(image, 0) << Log();
  EXPECT_GE(GetTickCount64() - begun, 12000u);
  EXPECT_EQ(0, DeleteHandle(image));
  for (const std::string& line : engine_test::LogLinesOf(folder_.file("Log.txt"))) {
    EXPECT_EQ(std::string::npos, line.find("打ち切りました")) << line;
  }
}

}  // namespace
