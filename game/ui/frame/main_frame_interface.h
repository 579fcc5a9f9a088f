// The frame interface the program entry drives: the library is started between the
// pre-initialisation and the initialisation, and the frame is updated once per pass of
// the frame loop until the loop ends, then told to exit before the library ends.
#pragma once

class CUI_MainFrame {
 public:
  virtual ~CUI_MainFrame() = default;

  // Before the library starts: everything the library needs for its start-up (window
  // title, icon, window mode, screen mode). The four arguments are the entry's own and
  // are not used.
  virtual int PreInit(void* instance, void* previousInstance, const char* commandLine, int showCommand) = 0;
  // The library did not start: tells the player and returns once acknowledged.
  virtual int ReportInitError() = 0;
  // After the library started: builds the whole interface and its resources.
  virtual int Init() = 0;
  virtual int Reserved1() { return 0; }
  // After the loop: stores what must outlive the run, releases what needs the library.
  virtual int Exit() = 0;
  virtual int Reserved2() { return 0; }
  // Once per frame: input, the game and the whole frame drawn into the current render
  // screen. 0 to go on, -1 to end the loop.
  virtual int UpdateFrame() = 0;
};
