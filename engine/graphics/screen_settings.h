// The screen mode as the game sets it before start-up, and the primary display's modes.
// The settings themselves are kept by the core, which the window reads them from
// (engine/core/system/screen_settings.h).
#pragma once

#include "engine/core/system/screen_settings.h"

// Before the graphics system is initialised: stores the size (SetLogicalScreenSize),
// the colour bits and the refresh rate, and sets the software renderer's default
// colour type to match (type 1 for 32 bits, 0 otherwise). 0.
int SetScreenMode(int width, int height, int colorBits, int refreshRate);

// One usable mode of the primary display.
struct DisplayMode {
  int width;
  int height;
  int colorBits;
  int refreshRate;
};
int GetDisplayModeCount();
DisplayMode QueryDisplayMode(int index);
// 1 when one of the modes has the size.
int HasDisplayModeOfSize(int width, int height);
