// Keyboard, mouse and joypad input.
//
// The keyboard is 256 keys indexed by DirectInput key code (DIK), read through
// DirectInput when it can be had (version 7, else 8) and otherwise through Win32's
// virtual-key state; on Windows Vista and 7 the Win32 state is read even when DirectInput
// is present. The mouse gives up to 8 buttons. Up to 16 joypads give axes scaled to
// -1000..1000 and button bits: XInput pads first, then DirectInput game controllers, or
// winmm joysticks when there is no DirectInput.
//
// Every public reading operation first waits while the window is inactive (unless the
// game runs while inactive) and, when input is not started yet and no quit was seen,
// starts it and returns that result instead of reading. All input runs on the main
// thread.
#pragma once

// Bit of GetJoypadBits' pad number that adds the pad's keys of the key assignment.
const int kJoypadWithKeyboard = 0x1000;

// 1 while the key (DIK 0-255) is down, else 0. Refreshes first, pumping messages.
int IsKeyDown(int dik);
// 1 or 0 for each of the 256 keys into buffer. Refreshes first, pumping messages. 0, -1
// for a null buffer.
int GetAllKeyStates(char* buffer);
// Bit 0 left, 1 right, 2 middle; through DirectInput up to 8 buttons (bits 0-7). Win32's
// buttons are refreshed with the keyboard, pumping messages first.
int GetMouseButtons();
// flags: 1 keys, 2 joypads, 4 mouse, checked in this order. The lowest key code down
// (leaving out Caps Lock, Kana and Kanji; F10 when only a low-level keyboard hook reports
// a held key), -1 for a joypad bit or a mouse button pressed over the active window's
// client area, else 0. -1 at once when there is no main window.
int CheckAnyInput(int flags);
// Pad number 1-16: bit 0 down, 1 left, 2 right, 3 up, bits 4-27 buttons 0-23. With
// kJoypadWithKeyboard the pad's keys are added; pad number 0 with it reads the keys
// alone, with pad 1's assignment. 0 for a pad that is not there.
int GetJoypadBits(int pad);
// Ends the pad's vibration (1-based pad number) and restores full power. 0, -1 for a pad
// that is not there.
int HaltJoypadVibration(int pad);

// Start-up and end-sequence steps.
int InitInput();
int TerminateInput();
// The keyboard refresh: the frame's pump calls it with pump 0, the key operations with
// 1. 1 when the state was read.
int RefreshKeyboardState(int pump);
// Per frame: ends timed vibrations and applies the vibration states.
int UpdateJoypadEffects();
// On activation changes: DirectInput pads take the exclusive foreground level while the
// window is active and the shared background level while it is not; the keyboard is
// acquired again.
int ReacquireInputDevices();
// Starts or stops the pads' motors and effects as requested; stops them all while the
// window is inactive.
int ApplyJoypadEffectStates();
// Messages 0x46F and 0x470: a low-level keyboard hook reports a held key.
int SetHookKeyDown();
int ClearHookKeyDown();
int SetHookKeyDown2();
int ClearHookKeyDown2();
