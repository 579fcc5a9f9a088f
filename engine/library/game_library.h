// The game library as the program sees it: start-up, the frame's message pump and the
// end, with the settings made before start-up (window title, icon, windowed or full
// screen, screen mode, running while inactive) and the window queries and services of
// a frame (close request, activation, cursor, wheel), and the frame's drawing: the render
// screen, clearing it and presenting it.
//
// The program makes its settings, calls EngineStartup once, then ServiceWindowMessages
// once a frame until it returns -1, and EngineShutdown once at exit. All three run under
// the library lock, on the thread that then pumps the window's messages.
//
// EngineStartup and ServiceWindowMessages are in win32/engine_startup.cpp, EngineShutdown
// in win32/engine_shutdown.cpp.
#pragma once

#include "engine/core/system/window.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/present.h"
#include "engine/graphics/screen_mode.h"

// 0, or -1 when start-up failed (the caller then ends without EngineShutdown). 0 at
// once when the library is already started.
int EngineStartup();
// 0. Does nothing when the library is not started; otherwise runs the end sequence and
// closes the library lock.
int EngineShutdown();
// The frame's message pump: 0 to go on, -1 once the window is destroyed or WM_QUIT was
// seen.
int ServiceWindowMessages();
