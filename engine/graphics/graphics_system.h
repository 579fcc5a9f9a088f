// The graphics system's start and end: the Direct3D device with everything made for it,
// or the software path when no device can be used.
#pragma once

// d3d9.dll and the DirectDraw object, then (unless hardware rendering is switched off)
// the Direct3D object, the device, the Z buffer and the built-in shaders, starting again
// without Ex when an Ex device fails; any other failure falls back to the software path.
// Then the vertical blank is timed. 0, or -1 when d3d9.dll or DirectDraw is missing.
int StartGraphicsSystem();
// Releases every Direct3D object and DirectDraw, frees d3d9.dll, and gives the display
// back its desktop mode where the start changed it. 0.
int EndGraphicsSystem();

// 1 when the last start made a device, 0 on the software path.
int IsHardwarePath();
int IsSoftwareRendering();
