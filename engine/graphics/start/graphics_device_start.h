// The start and end of the device beneath the whole graphics system (graphics_system.h):
// d3d9.dll, DirectDraw, the Direct3D device or the software path, the built-in shaders,
// and what the start leaves for the first frames. The rebuild after a lost device
// (graphics_restore.h) ends and starts this part alone.
#pragma once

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
// StartGraphicsSystem as the whole system's start runs it: on the hardware path the
// DirectDraw object with the timing of the vertical blank and (with shaders) the
// brightness volume texture are left to FinishGraphicsStart.
int StartGraphicsSystemForFirstFrame();
// What the start left for its first presented frames. The present calls it after every
// frame shown; nothing is done when nothing is left. The first call makes the brightness
// volume texture and begins the DirectDraw object on a thread of its own; the call after
// that object is done takes it (logged as the start would) and times the vertical blank.
// Until then presents do not wait for the blank; when the object cannot be had they
// never do.
void FinishGraphicsStart();
