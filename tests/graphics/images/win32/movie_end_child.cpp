// A small program of the library that opens movies as pictures and ends, run by
// movie_process_end.sh, which checks that it ends with its own exit code (kChildExitCode)
// and a clean log. Usage:
//   movie_end_child <folder> junk <motion-JPEG AVI>  writes junk.avi, the AVI's frames with
//                                                   JUNK chunks before the first one, and
//                                                   opens it; then gives a graph up over a
//                                                   copy (below) and ends
//   movie_end_child <folder> indexes <motion-JPEG AVI> <raw YUY2 AVI>
//                          writes the AVIs' frames (64 x 48) with indexes of the shapes the
//                          system's parser misreads, and opens each within 5 s:
//     rec_mjpeg.avi, rec_yuy2.avi  each frame in a `LIST rec ` group behind a JUNK chunk of
//                                  4096 bytes, the groups' own entries in the index too
//     past_the_end.avi             motion JPEG, offsets past the file's end
//     zero.avi                     motion JPEG, offsets all zero
//     two_bytes_off.avi            motion JPEG, offsets two bytes past their chunks, behind
//                                  a JUNK chunk
//   movie_end_child <folder> late <file>            the graph's build is held past the
//                                                   open's limit and let go before the
//                                                   library ends: it builds the graph for
//                                                   real and reads on for three seconds
// Given up over a copy, in the junk case: before the library starts, the temporary
// folder is made the case's own (its folder's "temp"), and a copy is left in it as an
// earlier program of the library would have left it (zvmovie-0-left.tmp); once junk.avi
// has played, the AVI's frames are written with an old index of the first 10 alone, the
// library copies that file as it does to play it (with a new index; the copy's name goes
// into copy.txt), and a graph over the copy that never finishes is given up within half a
// second with the copy handed over to it, as a movie's open gives one up at its limit;
// the library ends with that build still waiting.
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
#include "engine/core/base/process_end.h"
#include "engine/graphics/images/image_load.h"
#include "engine/library/game_library.h"
#include "engine/media/movie/avi_index_check.h"
#include "engine/media/movie/win32/movie_graph_render.h"
#include "engine/media/movie/win32/movie_temp_copy.h"
#include "tests/graphics/images/win32/avi_movie_writer.h"
#include "tests/graphics/images/win32/held_movie_graph.h"

namespace {

const int kChildExitCode = 23;  // it did what it was asked and ended of itself
const int kChildUsage = 2;      // bad arguments, or no movie to write
const int kChildNoLibrary = 3;  // the library did not start
const int kChildOpened = 4;     // a build held past the limit was not given up
const int kChildNotOpened = 5;  // the file did not open
const int kChildSlowOpen = 6;   // the file opened, but not within kOpenLimit
const int kChildNoCopy = 7;     // the copy could not be made as the library makes it
const ULONGLONG kOpenLimit = 5000;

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

// Writes the movies of the index shapes from the frames of the two sources; false when
// one has no frames or a file could not be written.
bool WriteIndexMovies(const char* motionJpeg, const char* yuy2, std::vector<std::string>* names) {
  auto framesOf = [](const char* source) {
    std::ifstream in(source, std::ios::binary);
    return avi_writer::FramesOfAvi(
        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  };
  const std::vector<std::vector<uint8_t>> jpegFrames = framesOf(motionJpeg);
  const std::vector<std::vector<uint8_t>> yuy2Frames = framesOf(yuy2);
  if (jpegFrames.empty() || yuy2Frames.empty()) return false;
  avi_writer::AviLayout recGroups;
  recGroups.junkSizes = {4096};
  recGroups.recGroups = true;
  avi_writer::AviLayout pastTheEnd;
  pastTheEnd.offsets = avi_writer::IndexOffsets::kPastTheEnd;
  avi_writer::AviLayout zero;
  zero.offsets = avi_writer::IndexOffsets::kZero;
  avi_writer::AviLayout twoBytesOff;
  twoBytesOff.junkSizes = {4096};
  twoBytesOff.offsets = avi_writer::IndexOffsets::kTwoBytesOff;
  const struct {
    const char* name;
    bool yuy2;
    const avi_writer::AviLayout& layout;
  } movies[] = {{"rec_mjpeg.avi", false, recGroups},
                {"rec_yuy2.avi", true, recGroups},
                {"past_the_end.avi", false, pastTheEnd},
                {"zero.avi", false, zero},
                {"two_bytes_off.avi", false, twoBytesOff}};
  for (const auto& m : movies) {
    const std::vector<uint8_t> movie = m.yuy2 ? avi_writer::WriteAviLaidOut(yuy2Frames, "YUY2", 16, 64, 48, m.layout)
                                              : avi_writer::WriteAviLaidOut(jpegFrames, "MJPG", 24, 64, 48, m.layout);
    std::ofstream out(m.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    if (!out) return false;
    names->push_back(m.name);
  }
  return true;
}

// Starts the library in a small window, its log in the current folder.
int StartLibrary() {
  SetLogFolder("");
  SetMainWindowTitle(("zv movie end " + std::to_string(GetCurrentProcessId())).c_str());
  SetRunWhileInactive(1);
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  return EngineStartup();
}

// The junk case's temporary folder is a folder of its own ("temp" in the case's folder):
// every start of a program of the library deletes the copies no program holds from the
// temporary folder, so a test program starting beside this one in the same Wine prefix
// would delete the copy left behind before this program's start could.
bool UseOwnTemporaryFolder() {
  char folder[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA("temp", MAX_PATH - 1, folder, nullptr);
  if (length == 0 || length >= MAX_PATH - 1) return false;
  if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  return SetEnvironmentVariableA("TMP", folder) && SetEnvironmentVariableA("TEMP", folder);
}

// A copy as an earlier program of the library leaves one when it cannot delete it.
bool LeaveCopyBehind() {
  char folder[MAX_PATH] = {};
  if (GetTempPathA(MAX_PATH, folder) == 0) return false;
  std::ofstream out(std::string(folder) + "zvmovie-0-left.tmp", std::ios::binary);
  out << "left";
  return static_cast<bool>(out);
}

// Writes the AVI's frames with an old index of the first 10 alone, has the library copy
// it as it does to play it, and builds a graph over the copy that waits for ever, given up
// within half a second with the copy handed over. The program's result.
int GiveUpAGraphOverACopy(const char* source) {
  std::ifstream in(source, std::ios::binary);
  const std::vector<std::vector<uint8_t>> frames = avi_writer::FramesOfAvi(
      std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  if (frames.size() < 20) return kChildUsage;
  avi_writer::AviLayout layout;
  layout.indexedFrames = 10;
  const std::vector<uint8_t> movie = avi_writer::WriteAviLaidOut(frames, "MJPG", 24, 64, 48, layout);
  std::ofstream("partial.avi", std::ios::binary)
      .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
  AviIndexRepair repair = {};
  const AviIndexCheck check = CheckAviFileIndex("partial.avi", &repair);
  WCHAR copy[MAX_PATH] = {};
  const int copied = check == kAviIndexToMend ? CopyMovieToTempFile("partial.avi", copy, MAX_PATH, &repair) : -1;
  ReleaseAviIndexRepair(&repair);
  if (copied != 0) return kChildNoCopy;
  // Its name, for the shell to look for once the process has ended.
  char name[2 * MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, copy, -1, name, sizeof name, nullptr, nullptr);
  std::ofstream("copy.txt") << std::strrchr(name, '\\') + 1 << "\n";
  g_buildGoes = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  held_graph::Current().buildGoes = g_buildGoes;
  IGraphBuilder* graph = nullptr;
  D_CMovieFileSource* fileSource = CreateMovieFileSource(copy);
  if (fileSource == nullptr || FAILED(held_graph::MakeHeldMovieGraph(&graph))) return kChildNotOpened;
  static_cast<IBaseFilter*>(fileSource)->AddRef();
  MovieGraphHandOver handOver = {};
  handOver.references[handOver.count++] = graph;
  handOver.references[handOver.count++] = static_cast<IBaseFilter*>(fileSource);
  std::memcpy(handOver.deleteFile, copy, sizeof copy);
  const MovieGraphLimits limits = {500, 5000};
  if (RenderMovieGraphWithin(graph, fileSource, limits, handOver) != kMovieGraphRenderStalled) return kChildOpened;
  return kChildExitCode;
}

int RunChild(int argc, char** argv) {
  if (argc < 4 || !SetCurrentDirectoryA(argv[1])) return kChildUsage;
  const bool late = std::strcmp(argv[2], "late") == 0;
  const bool junk = std::strcmp(argv[2], "junk") == 0;
  std::vector<std::string> files;
  if (late && argc == 4) {
    files.push_back(argv[3]);
    g_buildGoes = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    held_graph::Current().buildGoes = g_buildGoes;
    held_graph::Current().after = held_graph::AfterHold::kRender;
    held_graph::Current().readAfterMilliseconds = 3000;
    SetMovieGraphMaker(held_graph::MakeHeldMovieGraph);
  } else if (junk && argc == 4 && WriteJunkMovie(argv[3]) && UseOwnTemporaryFolder() && LeaveCopyBehind()) {
    files.push_back("junk.avi");
  } else if (std::strcmp(argv[2], "indexes") != 0 || argc != 5 || !WriteIndexMovies(argv[3], argv[4], &files)) {
    return kChildUsage;
  }
  if (StartLibrary() != 0) return kChildNoLibrary;
  int result = kChildExitCode;
  for (const std::string& file : files) {
    const ULONGLONG begun = GetTickCount64();
    const int image = LoadImageFile(file.c_str(), 0);
    const ULONGLONG opening = GetTickCount64() - begun;
    if (image >= 0) DeleteHandle(image);
    if (late) {
      if (image >= 0) result = kChildOpened;
    } else if (image < 0) {
      result = kChildNotOpened;
    } else if (opening > kOpenLimit && result == kChildExitCode) {
      result = kChildSlowOpen;
    }
  }
  // The held build goes on, and has built the graph for real when the library ends.
  if (late) {
    SetEvent(g_buildGoes);
    Sleep(1500);
  }
  if (junk && result == kChildExitCode) result = GiveUpAGraphOverACopy(argv[3]);
  EngineShutdown();
  return result;
}

}  // namespace

// The process ends with the program's own code once the library's end has run, as the
// game's does: returned from main, the system's end runs the exit handlers of the Unix
// libraries Wine loaded, and on a loaded machine Wine's server killed the process (137)
// while they ran.
int main(int argc, char** argv) { EndProcess(RunChild(argc, argv)); }
