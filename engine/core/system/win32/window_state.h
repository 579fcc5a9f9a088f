// The window state record that the window, its procedure, the pump and the window
// services share. Only the library's window sources include this. The record and the
// helpers below are defined in main_window_create.cpp.
#pragma once

#include <windows.h>

#include <cstdint>

// The window's extended styles: windowed, and above every other window at full screen.
const DWORD kWindowedExStyle = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;  // 0x300
const DWORD kFullScreenExStyle = WS_EX_TOPMOST;                      // 0x8
// A repaint owed to the window is made at most this often (milliseconds).
const int kRedrawInterval = 64;

const int kActivationRingSize = 512;
const int kWindowTextSize = 256;

struct ActivationChange {
  int wParam;
  int fromActivateApp;
};

struct WindowState {
  HINSTANCE instance;
  HWND mainWindow;
  DWORD mainThreadId;
  int windowed;
  int windowState;  // kWindowRunning, kWindowEnding, kWindowCloseRequested
  int quit;
  int destroyed;
  int closePosted;
  int active;
  int minimised;
  int creating;
  int pumpDepth;  // calls of PumpMessages in progress on the main thread (nested ones too)
  int inTextInput;
  int changingMode;
  int visibleStyle;
  int runWhileInactive;
  int closeButtonOnlyRequests;
  int iconId;
  char title[kWindowTextSize];
  char className[kWindowTextSize];
  RECT clientRectOnScreen;
  RECT windowRect;
  double scaleX;
  double scaleY;
  int screenWidth;
  int screenHeight;
  int desktopColorBits;
  int compositionOff;
  int cursorShownWanted;
  int cursorShownNow;
  int wheelDelta;
  // Presses and releases of the left, right and middle buttons since they were last taken.
  int buttonPresses[3];
  int buttonReleases[3];
  ActivationChange ring[kActivationRingSize];
  int ringCount;
  int ringRead;
  int ringWrite;
  int painting;
  int redrawPending;
  int lastRedrawTime;
  HWND modelessDialog;
  HACCEL accelerator;
  UINT timerPeriod;        // the period given to timeBeginPeriod, 0 when none
  int screenSaverChanged;  // the screen saver was switched off at creation
  BOOL screenSaverWasActive;
  int classRegistered;
};

extern WindowState g_Window;

// The window exists and has not been destroyed.
inline bool MainWindowExists() { return g_Window.mainWindow != nullptr && !g_Window.destroyed; }

// The client size: the logical size (640 x 480 in the doubled 320 x 240 mode) times the
// window scale, truncated.
void GetScaledClientSize(int* width, int* height);

// The class name a window created now gets: the title, or "G123987L" without one.
const char* EffectiveClassName();

// Runs the pause (paused = the game does not run while inactive and the window is
// inactive or minimised).
bool IsPaused();
