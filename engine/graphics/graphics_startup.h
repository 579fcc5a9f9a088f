// The graphics system's start-up and shut-down steps and the few graphics operations
// that the library's sequences and the window's events (window_graphics.h) call.
// Render screens are only the special screens so far (selecting one resets the camera);
// images, present, restore and models are not built yet and those steps do nothing.
#pragma once

#include "engine/graphics/device_scene.h"
#include "engine/graphics/direct3d_objects.h"
#include "engine/graphics/direct3d_wrappers.h"
#include "engine/graphics/draw_settings.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/mask.h"
#include "engine/graphics/screen_mode.h"
#include "engine/graphics/soft_image.h"

typedef int (*GraphicsRestoreCallback)();

// Null selects the default restore after device loss. 0.
int SetRestoreCallback(GraphicsRestoreCallback callback);

int InitModelSystem();
int EndModelSystem();
// No model is ever made; these run over the empty tables.
int DeleteAllModels();
int DeleteAllModelBases();
int ReleaseAllModelBuffers();

// Render screens: -2 the back screen, -4 the front screen (-3 and -5 select the main
// screen too).
const int kBackScreen = -2;
const int kFrontScreen = -4;
// A special screen becomes the render screen: the software draw target is the screen,
// the draw area is kept (the whole screen the first time) and the camera is reset for
// it. 0; -1 before graphics start-up and for any other value (images cannot be render
// screens yet).
int SetRenderScreen(int screen);
int GetRenderScreen();
int PresentKeepingBackBuffer();
int IsScreenFlipInProgress();

int RestoreGraphics();
int ReleaseGraphicsSystem();
