#include "game/ui/frame/frame_loop.h"

#include "game/ui/frame/main_frame.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

const int kFrontScreen = -4;

// The close button, or Escape over no window it closes: OK ends the run. Cancel is the
// question's default, so that a reflex Escape and Enter never ends an unsaved game. While
// the question is shown the tools are disabled; Cancel gives them back as they were.
bool AskToQuit(CMainFrame& frame) {
  const bool toolsEnabled = frame.AreToolsEnabled();
  frame.EnableTools(false);
  if (g_UILibrary.ShowMessageBox(CMainFrame::kQuitQuestion, CMainFrame::kTitle, kMessageBoxOkCancelDefault, 1) ==
      kMessageBoxOk)
    return true;
  frame.EnableTools(toolsEnabled);
  return false;
}

// The first presented frame, and the first presented with the title screen itself (its
// controls shown, the prologue over), each told once.
void ReportMilestones(CMainFrame& frame, const CZVProgramCalls& calls) {
  if (!calls.ReportStartupMilestone) return;
  if (frame.TakeMilestone(kMilestoneFirstFrame)) calls.ReportStartupMilestone(kMilestoneFirstFrame);
  if (frame.IsTitleMode() && !frame.IsTitleTickerRunning() && frame.TakeMilestone(kMilestoneTitle))
    calls.ReportStartupMilestone(kMilestoneTitle);
}

int EndOverBrokenData(CMainFrame& frame, const CZVProgramCalls& calls) {
  frame.ReportInitError();
  calls.EngineShutdown();
  return 0;
}

}  // namespace

bool RunFramePass(CMainFrame& frame, const CZVProgramCalls& calls) {
  if (calls.ServiceWindowMessages() == -1) return false;
  const bool closeRequested = calls.TakeWindowCloseRequest(1) == 1;
  // Escape counts when it goes down: held, it closes one window and asks nothing more.
  const bool escapeDown = g_UILibrary.IsKeyDown(kEscapeKey) != 0;
  const bool escape = escapeDown && !frame.IsEscapeHeld();
  frame.SetEscapeHeld(escapeDown);
  if (closeRequested && AskToQuit(frame)) return false;
  if (escape && !closeRequested && !frame.CloseTopWindow() && AskToQuit(frame)) return false;
  bool goOn = true;
  const int target = frame.GetOffscreenTarget();
  if (target != 0) {
    g_UILibrary.SetRenderScreen(target);
    goOn = frame.UpdateFrame() != -1;
    g_UILibrary.SetRenderScreen(kFrontScreen);
    g_UILibrary.DrawImageStretched(0, 0, frame.GetWindowWidth() - 1, frame.GetWindowHeight() - 1, target, 0);
  } else {
    goOn = frame.UpdateFrame() != -1;
  }
  if (!goOn) return false;
  g_UILibrary.PresentScreen();
  ReportMilestones(frame, calls);
  // The rest of the start, a step a frame once the first screen is up; broken data found
  // there ends the run as it would have before the first frame.
  if (frame.RunStartupStep() != 0) return false;
  // The start done, the player learns of the files the game did not read as written.
  if (frame.IsStartupFinished()) frame.ShowKeptFileNotices();
  return true;
}

int RunProgram(CMainFrame& frame, const CZVProgramCalls& calls, void* instance, void* previousInstance,
               const char* commandLine, int showCommand) {
  frame.PreInit(instance, previousInstance, commandLine, showCommand);
  if (calls.EngineStartup() == -1) {
    frame.ReportInitError();
    return -1;
  }
  calls.SetCloseButtonCloses(0);
  // Broken data: the player is told what is wrong, and the program ends as after a game,
  // but without storing anything (no settings are written).
  if (frame.InitFirstScreen() != 0) return EndOverBrokenData(frame, calls);
  while (RunFramePass(frame, calls)) {
  }
  if (!frame.GetStartupProblems().empty()) return EndOverBrokenData(frame, calls);
  frame.Exit();
  calls.EngineShutdown();
  return 0;
}
