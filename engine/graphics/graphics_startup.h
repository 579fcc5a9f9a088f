// The graphics system's start-up and shut-down steps and the few graphics operations
// that the library's sequences and the window's events (window_graphics.h) call.
#pragma once

#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/graphics_restore.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/mask.h"
#include "engine/graphics/images/soft_image.h"
#include "engine/graphics/present.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/scene3d/model_system.h"
#include "engine/graphics/screen_mode.h"
