// Where drawing goes: the back screen (-2), the front screen (-4; -3 and -5 select the
// main screen too) or a drawable image, and the size of that render screen. Selecting one
// binds its surface (hardware) or its MEMIMG (software) and its depth surface, gives the
// draw area the whole new screen unless the size stayed the same, and resets the camera
// for the new screen.
#pragma once

#include "engine/graphics/images/special_screens.h"

struct ImageRecord;

// Drawing goes to the screen: the device's render target (or the software draw target),
// the draw area and the camera follow it. 0, or -1 before graphics have started and for
// anything but a special screen or a valid, loaded, drawable image (on the software path
// also an image with an alpha channel); nothing changes then. The game's selection is
// SetRenderScreen (render_screen_selection.h), which adds the front screen's redraw timer.
int SelectRenderScreen(int screen);
// The current render screen value and its size.
int GetRenderScreen();
void GetRenderScreenSize(int* width, int* height);
// Binds the depth surface for the current render screen: the selected depth image's when
// that image is at least as large as the render screen; else a render-target image's own,
// else the main depth buffer when it is at least as large (always for the screens), else
// none.
int SelectDepthSurface();
// Prefers the depth surface of a drawable image that has one (see SelectDepthSurface);
// any value that is no valid image selects none. Re-selects the depth surface. 0, or -1
// before graphics start-up and for a valid image without a depth surface (logged; the
// selection stays).
int SelectDepthImage(int image);
int GetDepthImage();
// The image is going: when it is the depth image, none is selected any more.
void ForgetDepthImage(int image);
// The depth surface of a render-target image, or null.
void* ImageDepthSurface(const ImageRecord* record);

// The surface drawing into an image goes to: its first tile's multisample surface, else
// its texture surface; null for none.
void* ImageRenderSurface(const ImageRecord* record);
// An image drawn into through a separate multisample surface gets that surface copied
// into its texture. 0 (also for anything else), -1 when the device copy fails.
int ResolveMultisampleTarget(int image);
