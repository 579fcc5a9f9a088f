// Presenting on Windows: the library's window, GDI for the software screen and a
// WM_TIMER of the main window for the front screen.
#include <windows.h>

#include <cstring>

#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window.h"
#include "engine/graphics/present_calls.h"

namespace {

const UINT_PTR kRedrawTimerId = 0x7FFF;
const UINT kRedrawPeriod = 32;
void (*g_redrawProc)() = nullptr;

void WindowScale(double* horizontal, double* vertical) { GetWindowScale(horizontal, vertical); }
int IsMinimised() { return IsIconic(GetMainWindow()) ? 1 : 0; }
int IsActive() { return IsWindowActive(); }
int RunsWhileInactive() { return GetRunWhileInactive(); }

// A BITMAPINFO with room for the three bit-field masks after the header.
struct BitfieldInfo {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

int CopyBitmapToWindow(const ScreenBitmap* bitmap, const BitmapCopy* copy) {
  HWND window = GetDrawWindow();
  HDC dc = window != nullptr ? GetDC(window) : nullptr;
  if (dc == nullptr) return -1;
  BitfieldInfo info;
  std::memset(&info, 0, sizeof info);
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = bitmap->width;
  info.header.biHeight = -bitmap->height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitmap->bitCount);
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = bitmap->redMask;
  info.masks[1] = bitmap->greenMask;
  info.masks[2] = bitmap->blueMask;
  const BITMAPINFO* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  if (copy->sourceWidth == copy->destWidth && copy->sourceHeight == copy->destHeight && copy->sourceX == 0 &&
      copy->sourceY == 0) {
    SetDIBitsToDevice(dc, copy->destX, copy->destY, static_cast<DWORD>(copy->destWidth),
                      static_cast<DWORD>(copy->destHeight), 0, 0, 0, static_cast<UINT>(bitmap->height), bitmap->bits,
                      bmi, DIB_RGB_COLORS);
  } else {
    // StretchDIBits counts the source rectangle's rows from the picture's bottom even for
    // a top-down picture: the copy's top-left rectangle starts that many rows up.
    const int sourceBottom = bitmap->height - copy->sourceY - copy->sourceHeight;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, copy->destX, copy->destY, copy->destWidth, copy->destHeight, copy->sourceX, sourceBottom,
                  copy->sourceWidth, copy->sourceHeight, bitmap->bits, bmi, DIB_RGB_COLORS, SRCCOPY);
  }
  ReleaseDC(window, dc);
  return 0;
}

void CALLBACK RedrawTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_redrawProc != nullptr) g_redrawProc();
}

void StartRedrawTimer(void (*proc)()) {
  g_redrawProc = proc;
  SetTimer(GetMainWindow(), kRedrawTimerId, kRedrawPeriod, RedrawTimer);
}

void StopRedrawTimer() { KillTimer(GetMainWindow(), kRedrawTimerId); }

const PresentCalls g_calls = {WindowScale,        IsMinimised,      IsActive,       RunsWhileInactive,
                              CopyBitmapToWindow, StartRedrawTimer, StopRedrawTimer};

}  // namespace

const PresentCalls* GetPlatformPresentCalls() { return &g_calls; }
