// The rebuild of the whole hardware graphics state after the device was lost, keeping
// the screen mode and every handle value: images are refilled from their recorded
// sources, fonts made again under their handles, and the render screen, the draw area
// and the camera are as they were.
#pragma once

typedef int (*GraphicsRestoreCallback)();

// Null selects the default restore (ReloadAllImages). 0.
int SetRestoreCallback(GraphicsRestoreCallback callback);
// With loading on worker threads held off: the restore function, the model textures and
// every font made again. 0.
int RunRestoreCallback();

// The rebuild with the current screen mode: loading jobs drained, every device object of
// images, memory textures and shaders released (their handles stay), the graphics system
// ended, the input restarted and the graphics system started again; then, on the hardware
// path, the device objects made again, the render screen selected again and the swap
// chain cleared, the restore run, the device state sent whole, and the draw area, the
// camera and the further render targets put back. 0; -1 when the graphics system could not
// start, and 1 when it started on the software path, where nothing after the start is
// done.
int RebuildGraphics();
// What the window's activation and a present that found the device lost call. A rebuild
// that was on the hardware path and lands on the software path would leave every image
// without pixels: it is logged and tried again at the next activation (see
// IsDeviceRetryPending); when that one cannot make a device either, the library ends with
// a clear message. 0, or -1 when the graphics system could not start.
int RestoreGraphics();
// Before a full-screen program gives up the display: every device object of images,
// memory textures, shaders and the mask screen released, the handles kept for the
// rebuild at the next activation. 0.
int ReleaseGraphicsSystem();
// 1 while a rebuild lost the device and waits to be tried again.
int IsDeviceRetryPending();
