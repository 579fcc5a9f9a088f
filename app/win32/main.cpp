// Program entry: binds the interface's table of library calls, then runs the game around
// its one main frame (game/ui/frame/frame_loop.h): the frame's pre-initialisation, the
// library's start-up, the frame's initialisation, the frame loop with the quit question,
// the frame's exit and the library's end.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/base/process_end.h"
#include "engine/library/game_library.h"
#include "game/model/base/model_messages.h"
#include "game/ui/frame/frame_loop.h"
#include "game/ui/frame/frame_time_log.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/toolkit/win32/library_binding.h"

namespace {

// At most one frame every 16 ms: the loop does not spin faster than the screen shows,
// also when a present does not wait for the vertical blank.
const DWORD kFrameMilliseconds = 16;

// With ZV_FRAME_TIMES set in the environment the log gets a benchmark line every group of
// frames: the work of a frame from the end of one pump to the start of the next (the
// frame's drawing and present), without the pacing wait.
bool g_frameTimesWanted = false;
LARGE_INTEGER g_frameStart = {};

void MeasureFrame() {
  static CZVFrameTimeLog log;
  static LARGE_INTEGER frequency = {};
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  if (g_frameStart.QuadPart != 0 &&
      log.Add(1000.0 * static_cast<double>(now.QuadPart - g_frameStart.QuadPart) / frequency.QuadPart)) {
    LogPrintf("フレーム時間: 中央値 %.2f ms, 最長 %.2f ms (%d フレーム)", log.GetMedian(), log.GetLongest(),
              CZVFrameTimeLog::kGroupFrames);
  }
}

int PacedServiceWindowMessages() {
  if (g_frameTimesWanted) MeasureFrame();
  static DWORD last = 0;
  const DWORD elapsed = GetTickCount() - last;
  if (last != 0 && elapsed < kFrameMilliseconds) Sleep(kFrameMilliseconds - elapsed);
  last = GetTickCount();
  const int result = ServiceWindowMessages();
  if (g_frameTimesWanted) QueryPerformanceCounter(&g_frameStart);
  return result;
}

// The game model's messages (a table's refused row, a save that does not load) belong
// in the log beside the library's own. The settings and tables are read before the
// library starts and creates the log, so the first messages wait here until it has.
std::vector<std::string> g_earlyMessages;

void KeepEarlyMessage(const char* message) { g_earlyMessages.push_back(message); }

void WriteMessageToLog(const char* message) { LogPrintf("%s", message); }

int StartLibrary() {
  const int result = EngineStartup();
  for (const std::string& message : g_earlyMessages) WriteMessageToLog(message.c_str());
  g_earlyMessages.clear();
  SetModelMessageHandler(WriteMessageToLog);
  return result;
}

// Milliseconds since the process was created (what the player waited since launching
// it), or since WinMain began when the system does not tell the creation time.
ULONGLONG g_entryTime = 0;

ULONGLONG FileTimeOf(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

ULONGLONG NowFileTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return FileTimeOf(now);
}

long MillisecondsSinceLaunch() {
  FILETIME creation, exitTime, kernel, user;
  ULONGLONG start = g_entryTime;
  if (GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user) && FileTimeOf(creation) != 0 &&
      FileTimeOf(creation) <= g_entryTime)
    start = FileTimeOf(creation);
  // File times count 100-nanosecond steps.
  return static_cast<long>((NowFileTime() - start) / 10000);
}

void LogStartupMilestone(int milestone) {
  const long elapsed = MillisecondsSinceLaunch();
  if (milestone == kMilestoneFirstFrame)
    LogPrintf("最初の画面を表示しました (起動から %ld ms)", elapsed);
  else if (milestone == kMilestoneTitle)
    LogPrintf("タイトル画面を表示しました (起動から %ld ms)", elapsed);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  g_entryTime = NowFileTime();
  BindToolkitLibrary();
  const char* frameTimes = std::getenv("ZV_FRAME_TIMES");
  g_frameTimesWanted = frameTimes != nullptr && frameTimes[0] != 0;
  CZVProgramCalls calls = {};
  SetModelMessageHandler(KeepEarlyMessage);
  calls.EngineStartup = StartLibrary;
  calls.EngineShutdown = EngineShutdown;
  calls.ServiceWindowMessages = PacedServiceWindowMessages;
  calls.SetCloseButtonCloses = SetCloseButtonCloses;
  calls.TakeWindowCloseRequest = TakeWindowCloseRequest;
  calls.ReportStartupMilestone = LogStartupMilestone;
  // The frame lives in the entry's own storage for the whole run.
  CMainFrame frame;
  const int exitCode = RunProgram(frame, calls, instance, previousInstance, commandLine, showCommand);
  // The game's own end (windows, sounds, the log and its allocator list) has run: the
  // process ends with the game's code, not with what the system's end makes of it.
  EndProcess(exitCode);
}
