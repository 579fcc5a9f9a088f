// The software path's screens: the screen MEMIMG that drawing goes to when no image is
// the render screen, and the two work images text drawing composes strings in; and the
// software renderer's draw target and blend image, kept in step with the render screen
// and the blend source.
#pragma once

struct MEMIMG;

// The screen MEMIMG of the main screen's size (16-bit on a 16-bit screen, else 32-bit),
// cleared to black and made the draw target, and the two text work images of the same
// size and colour type, one without and one with an alpha channel. 0, or -1 (logged)
// when the screen cannot be made.
int CreateMemImgScreens();
// Releases the three; the draw target becomes none.
void ReleaseMemImgScreens();

// The screen MEMIMG (invalid before CreateMemImgScreens and on the hardware path).
MEMIMG* GetScreenMemImage();
// The text work image without (0) or with (1) an alpha channel (text_software_draw.h
// keeps them).
MEMIMG* TextWorkImages(int withAlpha);
// Where software drawing goes now, and the blend image it reads (null when none).
MEMIMG* CurrentDrawTarget();
const MEMIMG* CurrentBlendImage();

// Software drawing goes to the screen (a special screen value) or into an image's view.
// -1 for an image that is invalid or has no view.
int SelectSoftwareDrawTarget(int screen);
// A view that is going away stops being the draw target: drawing returns to the screen.
void ForgetSoftwareDrawTarget(const MEMIMG* view);
