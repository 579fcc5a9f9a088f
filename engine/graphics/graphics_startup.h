// The graphics system's start-up and shut-down steps and the few graphics operations
// that the library's sequences and the window's events (window_graphics.h) call.
// Restore and models are not built yet and those steps do nothing.
#pragma once

#include "engine/graphics/device_scene.h"
#include "engine/graphics/direct3d_objects.h"
#include "engine/graphics/direct3d_wrappers.h"
#include "engine/graphics/draw_settings.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/mask.h"
#include "engine/graphics/present.h"
#include "engine/graphics/render_screen.h"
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

int RestoreGraphics();
int ReleaseGraphicsSystem();
