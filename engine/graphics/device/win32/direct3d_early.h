// The Direct3D 9Ex object made on a thread of its own from the first moment of the start.
// Under Wine its creation loads and probes the OpenGL driver (most of a second on a slow
// machine) and needs no window, so the log, the window, input and sound come up meanwhile.
// The graphics start takes the object through the binding's callCreate9Ex, which judges
// its result as it would its own.
#pragma once

#include <cstdint>

// Loads d3d9.dll and calls Direct3DCreate9Ex on a worker thread. Nothing happens when a
// creation is already under way or the thread cannot be started (the graphics start then
// makes the object itself).
void BeginDirect3DCreation();

// Waits for the creation begun and hands it over: 1 with the object (null when it could
// not be made) and the result of Direct3DCreate9Ex; 0 when none was begun.
int TakeEarlyDirect3D(void** object, int32_t* created);

// Waits for a creation begun but not taken (a start that failed, a plain object chosen,
// the software path) and releases its object.
void DiscardEarlyDirect3D();
