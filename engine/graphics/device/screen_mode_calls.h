// What the screen-mode code needs of the system beyond Direct3D: the display settings of
// the primary display, the main window's style, the message pump and the fatal stop.
// Bound to Win32 and the library's window in the product (win32/screen_mode_binding.cpp);
// on Linux to a system with no display modes and no window; tests bind a fake.
#pragma once

struct ScreenModeCalls {
  // Changes the display to the mode: ChangeDisplaySettingsA with bits per pixel, width,
  // height and, when frequency is above 0, the display frequency; fullScreen asks for
  // CDS_FULLSCREEN, else 0. 0 when the change succeeded, -1 otherwise.
  int (*changeDisplayMode)(int width, int height, int colorBits, int frequency, int fullScreen);
  // The index-th mode of EnumDisplaySettingsA on the primary display. 0, or -1 past the
  // last one.
  int (*enumDisplayMode)(int index, int* width, int* height, int* colorBits, int* frequency);
  // The window's style, size and place for the current mode (ApplyWindowStyle).
  int (*applyWindowStyle)();
  // One pass of the library's message pump.
  int (*pumpMessages)();
  // The library's fatal stop (AbortWithLog). The product's never returns; a caller goes
  // on as after a failure should a test's return.
  void (*abortWithLog)(const char* text);
};

// The platform's table (win32/screen_mode_binding.cpp, posix/screen_mode_binding_posix.cpp).
const ScreenModeCalls* GetPlatformScreenModeCalls();
// Binds the table the screen-mode code calls; null binds the platform's again. The
// table must outlive its use.
void SetScreenModeCalls(const ScreenModeCalls* calls);
const ScreenModeCalls* GetScreenModeCalls();
