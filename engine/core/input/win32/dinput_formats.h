// The DirectInput data formats of the library's devices: the keyboard as 256 key bytes,
// the mouse as three axes and 8 button bytes (DIMOUSESTATE2, 20 bytes) and game
// controllers as DIJOYSTATE (80 bytes). The library builds them itself so that it does
// not link against DirectInput's import library: DirectInput is reached through COM.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

const DIDATAFORMAT* KeyboardDataFormat();
const DIDATAFORMAT* MouseDataFormat();
const DIDATAFORMAT* JoystickDataFormat();
