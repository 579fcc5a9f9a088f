// A small program of the library that opens one movie as a picture and ends, run by
// movie_process_end.sh, which checks that it ends with its own exit code (kChildExitCode)
// and a clean log. Usage:
//   movie_end_child <folder> junk <motion-JPEG AVI>  writes junk.avi, the AVI's frames with
//                                                   JUNK chunks before the first one, and
//                                                   opens it
//   movie_end_child <folder> late <file>            the graph's build is held past the
//                                                   open's limit and let go before the
//                                                   library ends: it builds the graph for
//                                                   real and reads on for three seconds
// The folder becomes the current folder and gets the log.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/graphics/images/image_load.h"
#include "engine/library/game_library.h"
#include "tests/graphics/images/win32/avi_movie_writer.h"
#include "tests/graphics/images/win32/held_movie_graph.h"

namespace {

const int kChildExitCode = 23;  // it did what it was asked and ended of itself
const int kChildUsage = 2;      // bad arguments, or no movie to write
const int kChildNoLibrary = 3;  // the library did not start
const int kChildOpened = 4;     // a build held past the limit was not given up
const int kChildNotOpened = 5;  // the file did not open

HANDLE g_buildGoes = nullptr;

bool WriteJunkMovie(const char* source) {
  std::ifstream in(source, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(bytes);
  if (frames.empty()) return false;
  const std::vector<uint8_t> movie = avi_writer::WriteAvi(frames, "MJPG", 24, 64, 48, {1, 13, 4096});
  std::ofstream out("junk.avi", std::ios::binary);
  out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || !SetCurrentDirectoryA(argv[1])) return kChildUsage;
  const bool late = std::strcmp(argv[2], "late") == 0;
  const char* file = argv[3];
  if (late) {
    g_buildGoes = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    held_graph::Current().buildGoes = g_buildGoes;
    held_graph::Current().after = held_graph::AfterHold::kRender;
    held_graph::Current().readAfterMilliseconds = 3000;
    SetMovieGraphMaker(held_graph::MakeHeldMovieGraph);
  } else if (std::strcmp(argv[2], "junk") == 0 && WriteJunkMovie(file)) {
    file = "junk.avi";
  } else {
    return kChildUsage;
  }
  SetLogFolder("");
  SetMainWindowTitle(("zv movie end " + std::to_string(GetCurrentProcessId())).c_str());
  SetRunWhileInactive(1);
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  if (EngineStartup() != 0) return kChildNoLibrary;
  const int image = LoadImageFile(file, 0);
  if (image >= 0) DeleteHandle(image);
  // The held build goes on, and has built the graph for real when the library ends.
  if (late) {
    SetEvent(g_buildGoes);
    Sleep(1500);
  }
  EngineShutdown();
  if (late) return image < 0 ? kChildExitCode : kChildOpened;
  return image >= 0 ? kChildExitCode : kChildNotOpened;
}
