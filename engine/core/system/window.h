// The library's one top-level window: its creation and end, windowed and full-screen
// mode, activation, the close request, and the small services on it (title, icon,
// cursor, wheel). Everything here runs on the main thread: the thread that created the
// window, which alone dispatches its messages. The calls that take or give the window's
// handle are in win32/main_window.h.
//
// Where its functions are:
//   win32/main_window_create.cpp   creation, end and the state queries
//   win32/main_window_mode.cpp     windowed and full-screen mode, the scale, the desktop
//   win32/window_proc.cpp          the close request
//   win32/window_services.cpp      the services and the foreground test
#pragma once

// Window states.
const int kWindowRunning = 0;
const int kWindowEnding = 1;
const int kWindowCloseRequested = 4;

// Creation and end (start-up and end-sequence steps, in this order at the end: the
// window state becomes ending first, so that the close then destroys the window).
int CreateMainWindow();
int SetWindowEnding();
int DestroyMainWindow();
// Pumps until the destruction has gone through, unregisters the window class (again
// after destroying any window of the class left over) and forgets the window. 0.
int EndMainWindow();

// 1 windowed, 0 full screen. Before start-up it only stores the flag. 0, -1 when full
// screen is refused, or the result of re-creating the screen.
int ChangeWindowMode(int windowed);
// Stores the flag and logs the change. 0.
int SetWindowedFlag(int windowed);
// Gives the window the style, size and place of the current mode. 0.
int ApplyWindowStyle();
// Resizes the window, keeping its top-left corner, so that the client area is the
// logical size x the window scale. 0.
int FitWindowToClientSize();
// The horizontal scale; either out may be null. Values at or below 0 read as 1, and
// full screen reports 1 and 1.
double GetWindowScale(double* horizontal, double* vertical);

// Whether the window is active, as its activation messages last said.
int IsWindowActive();
// 1 while the window exists and is the foreground window (the one the keyboard goes to).
int IsWindowInForeground();
int IsWindowedMode();
// 1 once the library itself has posted WM_CLOSE to its window.
int IsQuitRequested();
// 1 once the window has received WM_DESTROY.
int IsMainWindowDestroyed();
// After start-up the values measured at window creation; before, the live ones. Each
// out may be null. 0.
int GetDesktopMode(int* width, int* height, int* colorBits);
// Switches desktop composition when the flag differs from the remembered state. 0.
int EnableDesktopComposition(int enable);

// 0: the close button only records a close request; anything else: it destroys the
// window (the default). 0.
int SetCloseButtonCloses(int closes);
// 1 when a close has been requested; with clear 1 the request is taken (the window goes
// back to running). The game calls it once a frame.
int TakeWindowCloseRequest(int clear);

// Services.
int SetMainWindowTitle(const char* title);
int SetMainWindowIcon(int resourceId);
int SetRunWhileInactive(int flag);
int GetRunWhileInactive();
// 1 show, 0 hide, -1 apply the wanted state again. 0.
int SetCursorVisible(int flag);
int UpdateMenuAutoDisplay();
// The cursor in logical screen coordinates (windowed: relative to the client area and
// divided by the window scale). Either out may be null. 0.
int GetCursorPosition(int* x, int* y);
// left, top, right, bottom. 0.
int GetClientRectOnScreen(int* rectangle);
// Whole wheel notches (delta / 120, toward zero); keepRemainder leaves only the rest
// (with the delta's sign) for later.
int TakeWheelNotches(int keepRemainder);
// The presses and releases of a mouse button (0 left, 1 right, 2 middle) that reached the
// window since the last call; both counts start again from 0. The buttons' state is read
// once a frame, so a press and its release between two frames would otherwise be lost.
// Either out may be null. 0; -1 (outs untouched) for another button.
int TakeMouseButtonEvents(int button, int* presses, int* releases);
