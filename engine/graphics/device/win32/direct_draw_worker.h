// The DirectDraw object made on a thread of its own once the first frame is up. It only
// waits for the vertical blank, and under Wine its creation loads and probes the OpenGL
// driver a second time (a few hundred milliseconds), so the first screen does not wait
// for it. The graphics start takes the object through the binding's createDirectDraw and
// directDrawInitialize, which log and judge its results as they would their own.
#pragma once

#include <cstdint>

// Starts the creation (CoInitializeEx, CoCreateInstance and Initialize) on a worker
// thread. Call it once COM is up on the main thread: the worker joins the multithreaded
// apartment and leaves it again without ending it. Nothing happens when a creation is
// already under way or the thread cannot be started (the object is then made where it is
// asked for).
void BeginDirectDrawCreation();

// 1 while a creation begun has not finished, so that a caller that must not wait can
// come back later; 0 otherwise.
int IsDirectDrawCreationRunning();

// Waits for the creation begun and hands it over: 1 with the object (null when it could
// not be made) and the results of CoCreateInstance and Initialize; 0 when none was begun.
int TakeMadeDirectDraw(void** object, int32_t* created, int32_t* initialised);

// Waits for a creation begun but not taken (a start that failed, the library's end) and
// releases its object.
void DiscardMadeDirectDraw();
