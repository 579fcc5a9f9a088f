// The screen settings the game makes before start-up and the window reads: the main
// screen size and the drawing (logical) size derived from it, the colour depth, the
// refresh rate, the doubled 320 x 240 mode, the low-resolution setting and the
// software-only setting.
#pragma once

// Before the graphics system is initialised: stores the size (SetLogicalScreenSize),
// the colour bits and the refresh rate. 0.
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
// Main size := (width, height); the drawing size is 320 x 240 for a main size of
// 640 x 480 while the low-resolution setting or the doubled 320 x 240 mode is on, else
// the main size with 0 read as 640 and 480.
void SetLogicalScreenSize(int width, int height);
// The drawing size (640 x 480 while unset). 0.
int GetLogicalScreenSize(int* width, int* height);
// 16 while unset.
int GetScreenColorDepth();
int GetScreenRefreshRate();

// The software-only setting: EnableHardwareRendering(0) makes start-up skip Direct3D.
int IsHardwareRenderingEnabled();
int EnableHardwareRendering(int enable);

int SetLowResolutionMode(int flag);
int GetLowResolutionMode();
// A full-screen 320 x 240 request served by a 640 x 480 display mode.
void SetDoubled320x240Mode(int flag);
int IsDoubled320x240Mode();

// One usable mode of the primary display.
struct DisplayMode {
  int width;
  int height;
  int colorBits;
  int refreshRate;
};
int GetDisplayModeCount();
DisplayMode QueryDisplayMode(int index);
