// What the window's events mean for the graphics system: the device's loss and restore
// on activation and deactivation, the repaint from the back screen, the front screen's
// mask after a move, and the screen mode after a window-mode change. The library hands
// these to the window through its hooks (engine/core/system/window_hooks.h); the
// decisions about the device are made here and nowhere else.
#pragma once

// The window became active. Windowed, a device ends its scene and is restored when its
// cooperative level reports it lost, and a restore that could not make a device is tried
// again; full screen, the device of a started library is restored. 0.
int RestoreDeviceOnActivation(int windowed);
// The window became inactive. Full screen only: the device is released; on Windows
// Vista and later or with the software renderer the display goes back to the desktop's
// mode and the window is minimised; while a DirectDraw object remains, desktop
// composition comes back and the result is 1 (the window then pauses the media and
// leaves the input devices alone). 0 otherwise.
int ReleaseDeviceOnDeactivation(int windowed);

// 1 while the back screen is the render target.
int IsBackScreenShown();
// Presents the back screen again, keeping it; noVSyncWait presents without waiting for
// the vertical blank (the wait setting itself is kept). 0.
int RedrawFromBackScreen(int noVSyncWait);
// After the window moved: the front screen's mask is applied again. 0.
int RefreshMaskAfterWindowMove();

// The dialog-box mode setting applied again. The result of applying it.
int ReapplyDialogBoxMode();
// The current screen mode set again after a window-mode change. The result of setting it.
int ReapplyScreenMode();
