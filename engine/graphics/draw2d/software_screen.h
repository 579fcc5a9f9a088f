// The software path's screen: a MEMIMG of the main screen size that software drawing
// writes into and the present copies to the window, and the two work records in which
// text drawing composes a string (one without, one with an alpha channel). Made at
// graphics start-up on the software path, released at shut-down.
#pragma once

#include "engine/softrender/softrender.h"

// The screen, 32-bit unless the screen has 16 colour bits, cleared to black and made the
// draw target; the work records made of the same size and colour type (text goes
// without its work area when they cannot be had, logged). A screen that cannot be made
// is fatal; the result is then -1 should the stop return.
int CreateMemImgScreens();
// Releases all three; the draw target is left pointing nowhere when it was the screen. 0.
int ReleaseMemImgScreens();
// The screen, or null when there is none.
MEMIMG* GetScreenMemImage();
// The text work record without (0) or with (1) an alpha channel.
MEMIMG* GetTextWorkMemImage(int withAlpha);
