// What presenting needs of the window beyond Direct3D: its scale and state, the GDI copy
// of the software screen into its client area, the front screen's redraw timer, and the
// present of a layered window.
// Bound to Win32 and the library's window in the product (win32/present_binding.cpp), to
// a system without a window on Linux; tests bind a recording fake.
#pragma once

#include <cstdint>

struct PixelImage;

// A top-down bitmap with bit-field colours: width is the row length in pixels (the
// pitch), height the number of rows.
struct ScreenBitmap {
  int width;
  int height;
  int bitCount;  // 16 or 32
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
  const void* bits;
};

// A source rectangle of the bitmap (from its top-left corner) and where it goes in the
// client area.
struct BitmapCopy {
  int sourceX, sourceY, sourceWidth, sourceHeight;
  int destX, destY, destWidth, destHeight;
};

struct PresentCalls {
  // The window's horizontal and vertical scale (1 in full screen).
  void (*windowScale)(double* horizontal, double* vertical);
  int (*isWindowMinimised)();
  int (*isWindowActive)();
  int (*runsWhileInactive)();
  // Copies the rectangle into the draw window through GDI (1:1 when the sizes are equal,
  // else stretched, source copy). 0, or -1 when the window has no device context.
  int (*copyBitmapToWindow)(const ScreenBitmap* bitmap, const BitmapCopy* copy);
  // The 32 ms timer of the main window that calls proc; stopping a stopped timer does
  // nothing.
  void (*startRedrawTimer)(void (*proc)());
  void (*stopRedrawTimer)();
  // 1 when the draw window is a layered window, which is shown by handing it the screen's
  // pixels (with their alpha) instead of presenting into it.
  int (*usesLayeredWindow)();
  // Shows the whole screen's pixels in the layered window. 0, or -1 when it cannot.
  int (*presentLayeredWindow)(const PixelImage* screen);
};

// The platform's table (win32/present_binding.cpp, posix/present_binding_posix.cpp).
const PresentCalls* GetPlatformPresentCalls();
// Binds the table; null binds the platform's again. The table must outlive its use.
void SetPresentCalls(const PresentCalls* calls);
const PresentCalls* GetPresentCalls();
