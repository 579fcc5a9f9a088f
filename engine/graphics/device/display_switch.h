// Whether the program runs full screen, and the switch of the display to the screen mode
// as stored (the display's own list of modes is display_mode.h). Below the graphics
// start, which switches the display before it makes a full-screen device.
#pragma once

// 1 in full screen, 0 in a window.
int IsFullscreenMode();
// Switches the display to the main size and colour bits (and the refresh rate where one
// is set; without it when the display refuses it), a 320 x 240 screen to the doubled
// 640 x 480 one when the display refuses that too. 0, or -1 (logged).
int ChangeScreenResolution();
