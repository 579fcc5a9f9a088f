// Where drawing goes: the back screen (-2), the front screen (-4; -3 and -5 select the
// main screen too) or a drawable image, and the size of that render screen. Selecting one
// binds its surface (hardware) or its MEMIMG (software) and its depth surface, gives the
// draw area the whole new screen unless the size stayed the same, and resets the camera
// for the new screen.
#pragma once

struct ImageRecord;

const int kBackScreen = -2;
const int kFrontScreen = -4;

// 0, or -1 before graphics have started and for anything but a special screen or a
// valid, loaded, drawable image (on the software path also an image with an alpha
// channel); nothing changes then.
int SetRenderScreen(int screen);
// The current render screen value and its size.
int GetRenderScreen();
void GetRenderScreenSize(int* width, int* height);
// Binds the depth surface for the current render screen: a render-target image's own,
// else the main depth buffer when it is at least as large, else none.
int SelectDepthSurface();

// The surface drawing into an image goes to: its first tile's multisample surface, else
// its texture surface; null for none.
void* ImageRenderSurface(const ImageRecord* record);
// An image drawn into through a separate multisample surface gets that surface copied
// into its texture. 0 (also for anything else), -1 when the device copy fails.
int ResolveMultisampleTarget(int image);
