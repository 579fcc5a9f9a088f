// Where drawing goes: the back screen (-2), the front screen (-4; -3 and -5 select the
// main screen too) or a drawable image, and the size of that render screen. Selecting one
// binds its surface (hardware) or its MEMIMG (software) and its depth surface, gives the
// draw area the whole new screen unless the size stayed the same, and resets the camera
// for the new screen.
#pragma once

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
