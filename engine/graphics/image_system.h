// The image side of the graphics start and end: the image handle type, the software
// path's screens, and the draw settings of 2D drawing.
#pragma once

#include "engine/core/base/handle_manager.h"

// Type 1 with the handle manager ("グラフィック", at most 32768 images), deleted through
// ReleaseImage. 0 or -1.
int RegisterImageType();
// The delete callback of type 1: the movie goes, drawing lets go of the image (the render
// screen falls back to the front screen, the depth image, the blend source and the
// software draw target forget it), then the record lets go of its pixels
// (ReleaseImageRecord). 0.
int ReleaseImage(HandleHeader* record);

// After the device (or the software path) is up: type 1 registered, and on the software
// path the screen MEMIMG and the text work images made. 0, or -1 (the start fails).
int StartImageSystem();
// After the device-state cache is started: the software renderer's blend tables, the
// creation settings and the 2D draw settings to their defaults, the draw area the whole
// render screen, and the fonts' hooks bound. 0.
int StartDraw2D();
// The image side's links to the stage set-up (an image's first tile texture) and to the
// fonts, made and cut apart by the graphics start and end (the steps above take them too).
void BindImageSystem();
void UnbindImageSystem();
// Before the device goes: the fonts' hooks unbound, every image deleted, the staging pool emptied, the software
// screens and the polygon scratch freed, type 1 ended. 0.
int EndImageSystem();
