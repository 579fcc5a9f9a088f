// Presenting on Windows: the library's window, GDI for the software screen, a WM_TIMER of
// the main window for the front screen, and UpdateLayeredWindow for a layered window.
#include <windows.h>

#include <cstring>

#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window.h"
#include "engine/graphics/device/present_calls.h"
#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_convert.h"
#include "engine/media/pixel/pixel_image.h"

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

int UsesLayeredWindow() {
  HWND window = GetMainWindow();
  return window != nullptr && (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0 ? 1 : 0;
}

// Layering belongs to the top-level window. The screen is converted into a 32-bit
// top-down DIB with premultiplied alpha, which the window then shows at its own place.
int PresentLayeredWindow(const PixelImage* screen) {
  HWND window = GetMainWindow();
  if (window == nullptr || screen == nullptr || screen->pixels == nullptr) return -1;
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = screen->width;
  info.bmiHeader.biHeight = -screen->height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screenDc = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screenDc);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  int result = -1;
  if (memory != nullptr && bitmap != nullptr && bits != nullptr) {
    ColorFormat argb = {};
    InitArgb8ColorFormat(&argb);
    const PixelBufferView to = {bits, screen->width * 4, &argb};
    const PixelBufferView from = {screen->pixels, screen->pitch, &screen->format};
    const PixelRect all = {0, 0, screen->width, screen->height};
    const PixelConvertOptions plain = {};
    if (BlitPixelImageConvert(to, from, nullptr, 0, 0, all, plain) >= 0) {
      uint8_t* pixel = static_cast<uint8_t*>(bits);
      for (int i = 0; i < screen->width * screen->height; ++i, pixel += 4) {
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * pixel[3] / 255);
      }
      HGDIOBJ old = SelectObject(memory, bitmap);
      SIZE size = {screen->width, screen->height};
      POINT origin = {0, 0};
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      result = UpdateLayeredWindow(window, screenDc, nullptr, &size, memory, &origin, 0, &blend, ULW_ALPHA) ? 0 : -1;
      SelectObject(memory, old);
    }
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(nullptr, screenDc);
  return result;
}

const PresentCalls g_platformPresentCalls = {WindowScale,       IsMinimised,        IsActive,
                                             RunsWhileInactive, CopyBitmapToWindow, StartRedrawTimer,
                                             StopRedrawTimer,   UsesLayeredWindow,  PresentLayeredWindow};

}  // namespace

const PresentCalls* GetPlatformPresentCalls() { return &g_platformPresentCalls; }
