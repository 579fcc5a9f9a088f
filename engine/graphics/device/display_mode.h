// The primary display's modes. The screen mode as the game sets it is the graphics
// system's (screen_mode.h at the top of engine/graphics); its settings are kept by the
// core, which the window reads them from (engine/core/system/screen_settings.h).
#pragma once

#include "engine/core/system/screen_settings.h"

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
