// The graphics system's start and end: the Direct3D device with everything made for it,
// or the software path when no device can be used; the graphics handle types, the draw
// settings, the font manager and the mask type around it.
#pragma once

// The start and end of the device beneath (StartGraphicsSystem and the like).
#include "engine/graphics/start/graphics_device_start.h"
// The queries of the path the start took (IsHardwarePath and the like).
#include "engine/graphics/state/graphics_state.h"

// The whole graphics system, in this order: the screen size and colour bits where the
// game set none (640 x 480, 16 bits), the doubled display for a full-screen 320 x 240,
// the shader side's hooks and constant cache, the present's rebuild of a lost device
// (RestoreGraphics, present.h), StartGraphicsSystem, the handle types of
// images, shaders and vertex and index buffers, the device-state cache (or the software
// screen), the draw settings' defaults, the software renderer's blend tables, the font
// manager, the mask type, and the device state sent whole. 0 (at once when already initialised), or
// -1 when StartGraphicsSystem failed (what was made is ended again). On the hardware path
// the DirectDraw object with the timing of the vertical blank and (with shaders) the
// brightness volume texture are left to FinishGraphicsStart, and the filter self-test to
// the first filter (filter_self_test.h).
int InitializeGraphics();
// Ends what InitializeGraphics made: every image, shader, buffer, light, mask and model
// handle is deleted. The font manager is ended even when graphics are not initialised.
// 0.
int TerminateGraphics();
