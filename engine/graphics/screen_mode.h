// Changing the screen mode while the library runs (a complete end and new start of the
// graphics system) and the device's dialog-box mode (dialog_box_mode.cpp); the display's
// modes are device/display_mode.h, and whether the program is full screen and the
// switch of the display device/display_switch.h.
#pragma once

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/display_mode.h"
#include "engine/graphics/device/display_switch.h"

// Before the library has started: stores the size (SetLogicalScreenSize), the colour
// bits and the refresh rate, and sets the software renderer's default colour type to
// match; 0. Afterwards the screen is made again in the new mode: 0 when it got it; -2
// when it could not and the default mode (640 x 480, windowed 16 bits at the driver's
// refresh rate) took its place; -1 otherwise. -1 at once for a size of 0 or less or
// colour bits other than 8, 16 and 32.
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
// The drawing size (320 x 240 while the low-resolution setting or the doubled 320 x 240
// mode is on, else the main size) and the colour bits as stored. Each out may be null.
// 0.
int GetScreenMode(int* width, int* height, int* colorBits);

// Makes the screen again in the mode; -1 in width, height, colour bits or refresh rate
// keeps the current value, and force makes it again even when nothing changed. Full
// screen, a mode the display does not list changes nothing. When the new mode cannot be
// started, a 320 x 240 screen is tried as the doubled 640 x 480 one, then the mode
// before, then 640 x 480 at 16 bits; when none starts the library ends (fatal). Every
// image, shader, buffer, light, mask and model handle is gone afterwards. 0.
int ApplyScreenMode(int width, int height, int colorBits, int force, int refreshRate);

// The device's GDI dialog-box mode, for menus and dialogs over a full-screen device.
// Applying stores the setting and gives it to the device (off first, then on when on is
// 1). 0.
int ApplyDialogBoxModeSetting(int on);
int GetDialogBoxModeSetting();
// Ends an open scene and sets the device's mode; nothing without a device. 0.
int SwitchDialogBoxMode(int on);
