// The graphics system's start-up and shut-down steps and the few graphics operations
// that the library's sequences and the window's events (window_graphics.h) call.
// InitializeGraphics brings up the device (or the software path) with its state cache;
// images, render screens, present and restore are not built yet and do nothing.
#pragma once

#include "engine/graphics/device_scene.h"
#include "engine/graphics/direct3d_objects.h"
#include "engine/graphics/direct3d_wrappers.h"
#include "engine/graphics/draw_settings.h"
#include "engine/graphics/graphics_system.h"

typedef int (*GraphicsRestoreCallback)();

// The graphics system started once: 0, or -1 when d3d9.dll or DirectDraw is missing.
int InitializeGraphics();
// Ends what InitializeGraphics started. 0.
int TerminateGraphics();
// Null selects the default restore after device loss.
int SetRestoreCallback(GraphicsRestoreCallback callback);

int RegisterSoftImageType();
int UnregisterSoftImageType();
int DeleteAllSoftImages();

int InitModelSystem();
int EndModelSystem();

// Render screens: -2 the back screen, -4 the front screen.
const int kBackScreen = -2;
const int kFrontScreen = -4;
int SetRenderScreen(int screen);
int GetRenderScreen();
int PresentKeepingBackBuffer();
int IsScreenFlipInProgress();

int RestoreGraphics();
int ReleaseGraphicsSystem();

int IsMaskScreenEnabled();
int EnableMaskScreen(int enable);
int ApplyDialogBoxModeSetting(int on);
int GetDialogBoxModeSetting();
// -1 in any argument but force keeps the current value.
int ApplyScreenMode(int width, int height, int colorBits, int force, int refreshRate);
