// Program entry: binds the interface's table of library calls, then runs the game around
// its one main frame (game/ui/frame/frame_loop.h): the frame's pre-initialisation, the
// library's start-up, the frame's initialisation, the frame loop with the quit question,
// the frame's exit and the library's end.
#include <windows.h>

#include "engine/library/game_library.h"
#include "game/ui/frame/frame_loop.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/win32/library_binding.h"

namespace {

// At most one frame every 16 ms: the loop does not spin faster than the screen shows,
// also when a present does not wait for the vertical blank.
const DWORD kFrameMilliseconds = 16;

int PacedServiceWindowMessages() {
  static DWORD last = 0;
  const DWORD elapsed = GetTickCount() - last;
  if (last != 0 && elapsed < kFrameMilliseconds) Sleep(kFrameMilliseconds - elapsed);
  last = GetTickCount();
  return ServiceWindowMessages();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  BindToolkitLibrary();
  CZVProgramCalls calls = {};
  calls.EngineStartup = EngineStartup;
  calls.EngineShutdown = EngineShutdown;
  calls.ServiceWindowMessages = PacedServiceWindowMessages;
  calls.SetCloseButtonCloses = SetCloseButtonCloses;
  calls.TakeWindowCloseRequest = TakeWindowCloseRequest;
  // The frame lives in the entry's own storage for the whole run.
  CMainFrame frame;
  return RunProgram(frame, calls, instance, previousInstance, commandLine, showCommand);
}
