// The program's run from start to end around its one main frame: the frame's
// pre-initialisation, the library's start-up (reported when it fails), the frame's
// initialisation, the frame loop with the quit question, the frame's exit and the
// library's end. The program entry binds the library's calls and hands them in, so the
// run can be followed natively over a fake.
#pragma once

class CMainFrame;

// What the run asks of the library beyond the interface's table of calls.
struct CZVProgramCalls {
  int (*EngineStartup)();  // 0, or -1 when the library did not start
  int (*EngineShutdown)();
  int (*ServiceWindowMessages)();  // -1 once the program must quit
  int (*SetCloseButtonCloses)(int closes);
  int (*TakeWindowCloseRequest)(int clear);  // 1 once after the close button was pressed
  // Told once when the first frame has been presented and once when the title screen
  // (the prologue over) first has; may be null.
  void (*ReportStartupMilestone)(int milestone);
};

// The moments of the start that the program logs with the time since its launch.
enum CZVStartupMilestone { kMilestoneFirstFrame = 0, kMilestoneTitle = 1 };

// The DirectInput key code of Escape.
const int kEscapeKey = 1;

// The whole run; the process's exit code: 0 after a normal end, -1 when the library
// did not start (then neither the frame's initialisation and exit nor the library's end
// run). When the frame's initialisation refuses broken data, the frame reports it, the
// library ends and the code is 0: no loop runs and the frame's exit (which writes the
// settings) does not either. What the first screen does not need is loaded after it has
// been shown, a step a frame; broken data found there ends the run in the same way.
int RunProgram(CMainFrame& frame, const CZVProgramCalls& calls, void* instance, void* previousInstance,
               const char* commandLine, int showCommand);

// One pass of the frame loop: messages, the quit question, the frame drawn (through
// the off-screen target when there is one) and presented, the start-up milestones told
// and one waiting step of the start run; once the start has finished, the files the game
// did not read as written are told (CMainFrame::ShowKeptFileNotices, once). False when
// the loop ends (also when that step found broken data).
bool RunFramePass(CMainFrame& frame, const CZVProgramCalls& calls);
