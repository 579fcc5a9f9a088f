// The screen mode as the game sets it, and the primary display's modes. The settings
// themselves are kept by the core, which the window reads them from
// (engine/core/system/screen_settings.h).
#pragma once

#include "engine/core/system/screen_settings.h"

// Before the library has started: stores the size (SetLogicalScreenSize), the colour
// bits and the refresh rate, and sets the software renderer's default colour type to
// match; 0. Afterwards the screen is made again in the new mode: 0 when it got it; -2
// when it could not and the default mode (640 x 480, windowed 16 bits at the driver's
// refresh rate) took its place; -1 otherwise. -1 at once for a size of 0 or less or
// colour bits other than 8, 16 and 32.
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
// The drawing size (320 x 240 while the low-resolution setting or the doubled 320 x 240
// mode is on, else the main size) and the colour bits as stored. Each out may be null.
// 0.
int GetScreenMode(int* width, int* height, int* colorBits);

// One usable mode of the primary display (16 colour bits or more).
struct DisplayMode {
  int width;
  int height;
  int colorBits;
  int refreshRate;
};
// Lists the modes the display enumerates, in its order, dropping those below 16 bits;
// an old list is freed first. A list that cannot be allocated is empty. 0.
int BuildDisplayModeList();
// Frees the list; the next query builds it again.
void FreeDisplayModeList();
// The number of modes (the list is built on first use).
int GetDisplayModeCount();
// The index-th mode; all four fields -1 for an index outside the list.
DisplayMode QueryDisplayMode(int index);
// 1 when a mode has the width, height and colour bits (the refresh rate is not
// compared), else 0.
int IsDisplayModeAvailable(int width, int height, int colorBits);
// 1 when a mode has the size.
int HasDisplayModeOfSize(int width, int height);
