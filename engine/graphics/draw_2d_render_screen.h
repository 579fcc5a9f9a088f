// Where drawing goes: the back screen (-2), the front screen (-4; -3 and -5 select the
// main screen too) or a drawable image, and the size of that render screen. Selecting one
// binds its surface (hardware) or its MEMIMG (software) and its depth surface, and gives
// the draw area the whole new screen unless the size stayed the same.
#pragma once

// 0, or -1 for anything but a special screen or a valid, loaded, drawable image (on the
// software path also an image with an alpha channel); nothing changes then.
int SelectRenderScreen(int screen);
// The current render screen value and its size.
int CurrentRenderScreen();
void GetRenderScreenSize(int* width, int* height);
// Binds the depth surface for the current render screen: a render-target image's own,
// else the main depth buffer when it is at least as large, else none.
int SelectDepthSurface();
