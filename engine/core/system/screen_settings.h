// The screen settings the game makes before start-up and the window reads: the main
// screen size and the drawing (logical) size derived from it, the colour depth, the
// refresh rate, the doubled 320 x 240 mode, the low-resolution setting and the
// software-only setting. The game sets the mode through SetScreenMode
// (engine/graphics/screen_settings.h), which also chooses the software renderer's
// colour type.
#pragma once

// Stores the size (SetLogicalScreenSize), the colour bits and the refresh rate.
void StoreScreenMode(int width, int height, int colorBits, int refreshRate);
// Main size := (width, height); the drawing size is 320 x 240 for a main size of
// 640 x 480 while the low-resolution setting or the doubled 320 x 240 mode is on, else
// the main size with 0 read as 640 and 480. The drawing size becomes the projection's
// screen size (SetProjectionScreenSize).
void SetLogicalScreenSize(int width, int height);
// The main size and colour bits as stored: 0 where not set yet. 0.
int GetStoredScreenMode(int* width, int* height, int* colorBits);
// The drawing size (640 x 480 while unset). 0.
int GetLogicalScreenSize(int* width, int* height);
// The main size: the size of the screen the device or window is made for (640 x 480
// while unset). 0.
int GetMainScreenSize(int* width, int* height);
// 16 while unset.
int GetScreenColorDepth();
// The depth the screen was made with (a windowed device takes the desktop's).
void SetScreenColorDepth(int colorBits);
int GetScreenRefreshRate();
void SetScreenRefreshRate(int refreshRate);

// The software-only setting: EnableHardwareRendering(0) makes start-up skip Direct3D.
// It can change only before the library has started: afterwards -1, and nothing
// changes.
int IsHardwareRenderingEnabled();
int EnableHardwareRendering(int enable);

int SetLowResolutionMode(int flag);
int GetLowResolutionMode();
// A full-screen 320 x 240 request served by a 640 x 480 display mode.
void SetDoubled320x240Mode(int flag);
int IsDoubled320x240Mode();

// The doubled display. No display mode is 320 x 240, so while the doubled mode or the
// low-resolution setting is on, a 320 x 240 screen is shown at twice its size.
const int kDoubledScreenWidth = 640;
const int kDoubledScreenHeight = 480;
// 1 while the doubled mode or the low-resolution setting is on.
int IsScreenShownDoubled();
// The size the screen takes on the display before any window scale: the drawing size,
// except 320 x 240 on the doubled display, which is 640 x 480.
void GetShownScreenSize(int* width, int* height);
// Whether full screen can show the drawing size: it needs a display mode of that size
// (asked of the window hooks; none without them), except 320 x 240, which hardware
// rendering shows doubled in a 640 x 480 mode. -1 when it cannot; otherwise 0, and a
// 320 x 240 screen has been switched to the doubled mode (main size 640 x 480).
int PrepareFullScreenSize();
