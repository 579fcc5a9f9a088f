// The graphics system's start and end: the Direct3D device with everything made for it,
// or the software path when no device can be used; the graphics handle types, the draw
// settings, the font manager and the mask type around it.
#pragma once

// The queries of the path the start took (IsHardwarePath and the like).
#include "engine/graphics/state/graphics_state.h"

// The whole graphics system, in this order: the screen size and colour bits where the
// game set none (640 x 480, 16 bits), the doubled display for a full-screen 320 x 240,
// the shader side's hooks and constant cache, StartGraphicsSystem, the handle types of
// images, shaders and vertex and index buffers, the device-state cache (or the software
// screen), the draw settings' defaults, the software renderer's blend tables, the font
// manager, the mask type, and the device state sent whole. 0 (at once when already initialised), or
// -1 when StartGraphicsSystem failed (what was made is ended again). On the hardware path
// the DirectDraw object with the timing of the vertical blank and (with shaders) the
// brightness volume texture are left to FinishGraphicsStart, and the filter self-test to
// the first filter (filter_self_test.h).
int InitializeGraphics();
// What the start left for its first presented frames. The present calls it after every
// frame shown; nothing is done when nothing is left. The first call makes the brightness
// volume texture and begins the DirectDraw object on a thread of its own; the call after
// that object is done takes it (logged as the start would) and times the vertical blank.
// Until then presents do not wait for the blank; when the object cannot be had they
// never do.
void FinishGraphicsStart();
// Ends what InitializeGraphics made: every image, shader, buffer, light, mask and model
// handle is deleted. The font manager is ended even when graphics are not initialised.
// 0.
int TerminateGraphics();

// d3d9.dll and the DirectDraw object, then (unless hardware rendering is switched off)
// the Direct3D object, the device, the Z buffer and the built-in shaders, starting again
// without Ex when an Ex device fails; any other failure falls back to the software path,
// which in full screen changes the display mode. Then the vertical blank is timed. 0,
// or -1 when d3d9.dll or DirectDraw is missing or the software path cannot have its
// display mode (nothing is left made).
int StartGraphicsSystem();
// Releases every Direct3D object and DirectDraw, frees d3d9.dll, gives the display back
// its desktop mode where the start changed it, and forgets the display-mode list. 0.
int EndGraphicsSystem();
