// Axis scaling of the joypad readers: XInput sticks and triggers and winmm joystick
// positions become -1000..1000 with the pad's dead zone cut out, and the XInput D-pad
// becomes a point-of-view hat direction.
#pragma once

#include <cstdint>

// Dead zones are given in 1/65536 of the half range; every pad uses 35 %.
const int kDefaultDeadZone = 22937;
const int kAxisMax = 1000;
// A centred hat.
const uint32_t kPovCentred = 0xFFFFFFFFu;

// A signed 16-bit stick value: -32768 is -1000 and 32767 is 1000; within
// d = deadZone * 32767 >> 16 of the centre 0; beyond it the rest of the travel is
// scaled to 1000.
int ScaleXInputStick(int value, int deadZone);
// One Z value from both 8-bit triggers: the left trigger pushes it up, the right one
// down, each beyond t = deadZone * 255 >> 16 and scaled to 1000.
int ScaleXInputTriggers(int leftTrigger, int rightTrigger, int deadZone);
// A winmm position of 0..0xFFFF (larger values count as 0xFFFF): 0 is -1000, 0x7FFF 0,
// 0xFFFF 1000; a dead zone of h = deadZone * 32768 >> 16 on either side of 0x8000.
int ScaleWinmmAxis(uint32_t position, int deadZone);

// The XInput D-pad bits (up 1, down 2, left 4, right 8) as a hat direction in hundredths
// of a degree clockwise from up; opposite directions pressed together cancel, and no
// direction is kPovCentred.
uint32_t PovFromDpad(unsigned buttons);
