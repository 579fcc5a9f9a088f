// The DirectDraw object made on a thread of its own while the rest of the start runs.
// Its first creation in a process is the slow one (under Wine it loads and probes the
// OpenGL driver: most of a second), and nothing between COM and the graphics start
// needs it, so the window, input and sound come up meanwhile. The graphics start takes
// the object through the binding's createDirectDraw and directDrawInitialize, which log
// and judge its results as they would their own.
#pragma once

#include <cstdint>

// Starts the creation (CoCreateInstance and Initialize) on a worker thread. Call it once
// COM is up on the main thread: the worker joins the same multithreaded apartment and
// leaves it again without ending it. Nothing happens when a creation is already under
// way or the thread cannot be started (the graphics start then makes the object itself).
void BeginDirectDrawCreation();

// Waits for the creation begun and hands it over: 1 with the object (null when it could
// not be made) and the results of CoCreateInstance and Initialize; 0 when none was begun.
int TakeEarlyDirectDraw(void** object, int32_t* created, int32_t* initialised);

// Waits for a creation begun but not taken (a start that failed before the graphics)
// and releases its object.
void DiscardEarlyDirectDraw();
