// Showing the frame: the present of the back buffer to the window (a swap-chain present
// with the window's scale and the doubled 320 x 240 mode, or on the software path a GDI
// copy of the screen MEMIMG), the sub back buffer that keeps the front screen's picture
// in full screen, and the front screen's 32 ms redraw timer.
#pragma once

// What a present runs when it finds the device lost and ready to be reset: the rebuild
// of the graphics above it, which the graphics start binds (RestoreGraphics,
// graphics_restore.h). Null: nothing is rebuilt, and the check waits for the next
// present.
void SetLostDeviceRestore(int (*restore)());
// Presents the back buffer; the game calls it once a frame. 0; -1 before the library has
// started and while it is quitting. A failed device present is logged and does not
// fail the call: the next present tests the device and restores it when it was lost.
int PresentScreen();
// The same; the rectangle is not used (null from every caller).
int PresentScreenRect(const int* rect);
// The device or GDI step behind PresentScreen: 0, or -1 when the device present failed.
int PresentBackBuffer(const int* rect);
// In full screen on the hardware path drawing moves to the sub back buffer first; then
// PresentScreen.
int PresentKeepingBackBuffer();
// Makes the sub back buffer (a copy of the back buffer), draws into it from now on and
// copies it into the back buffer before every present. 0, or -1 when it cannot be made.
int UseSubBackBuffer();
// 1 while PresentScreen runs.
int IsScreenFlipInProgress();

// With 1 the redraw timer runs: every 32 ms, while the front screen is the render
// screen, the window shows it (when active) and the timer goes on; otherwise it stops.
int StartRedrawTimer(int flag);
void RedrawTimerProc();

// The size a windowed present fills: the logical screen times the window scale; the
// screen in full screen; 640 x 480 in the doubled 320 x 240 mode.
void GetPresentDestinationSize(int* width, int* height);
// 1 when the 640 x 480 screen is shown as its top-left 320 x 240 doubled.
int IsShownDoubled();
