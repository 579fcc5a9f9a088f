// The input module's state, shared by its sources: the key state, the DirectInput
// objects, XInput, the joypads and the settings that survive a restart of input.
// Only the input sources and their tests include this.
//
// Where its functions are:
//   input_startup.cpp        the state, the DirectInput object, the keyboard path and the
//                            common start of the public operations
//   input_joypad_setup.cpp   setting up and releasing the pads
//   input_joypad.cpp         reading a pad
#pragma once

#include "engine/core/base/win32/system_dll_table.h"  // winsock2.h before windows.h

#include "engine/core/input/win32/dinput_formats.h"

#include <xinput.h>

#include <cstdint>

#include "engine/core/input/joypad_state.h"
#include "engine/core/input/joypad_vibration.h"
#include "engine/core/input/key_assignment.h"
#include "engine/core/input/key_code_map.h"
#include "engine/core/system/system_information.h"

typedef DWORD(WINAPI* XInputGetStateFunction)(DWORD user, XINPUT_STATE* state);
typedef DWORD(WINAPI* XInputSetStateFunction)(DWORD user, XINPUT_VIBRATION* vibration);

const int kJoypadNameSize = 260;
// A pad's kind: XInput user 0-3, or a DirectInput device. Without DirectInput pad n is
// winmm joystick n and the kind is not used.
const int kJoypadKindDirectInput = -1;
const int kXInputUsers = 4;
// A tick value no refresh has recorded yet.
const int kNoTick = -1;

struct JoypadRecord {
  int kind;
  XINPUT_STATE xinputState;
  IDirectInputDevice7A* device;  // DirectInput 8 devices share this interface's layout
  IDirectInputEffect* sineEffect;
  IDirectInputEffect* constantEffect;
  HANDLE event;
  JoypadState state;
  int hasZ;  // winmm pads: the device reports these axes
  int hasR;
  int refreshTick;
  JoypadVibration vibration;
  char instanceName[kJoypadNameSize];
  char productName[kJoypadNameSize];
  int deadZone;  // in 1/65536
};

// Kept when input is ended and started again.
struct InputSettings {
  int noDirectInput;          // DirectInput could not be had: use Win32 and winmm
  int useDirectInputOnVista;  // read the keyboard through DirectInput on Vista and 7 too
  int noForceFeedback;
  KeyAssignmentTable keyAssignment;
  // XInput stays loaded once loaded: its DLL runs a thread of its own that does not
  // always end when the DLL is freed, and a restart of input would load it again anyway.
  HMODULE xinputModule;
};

struct InputState {
  int started;
  int starting;
  uint8_t keyState[kKeyStateSize];
  int keyTick;
  int refreshing;
  IDirectInput7A* directInput7;
  IDirectInput8A* directInput8;
  int directInput8Used;
  IDirectInputDevice7A* keyboard;
  HANDLE keyboardEvent;
  IDirectInputDevice7A* mouse;
  // The mouse buttons as the Win32 keyboard path last saw them.
  int mouseLeft;
  int mouseRight;
  int mouseMiddle;
  int mouseValid;
  XInputGetStateFunction xinputGetState;
  XInputSetStateFunction xinputSetState;
  JoypadRecord pads[kMaxJoypads];
  int padCount;
  int hookKeyDown;
  int hookKeyDown2;  // recorded, never read
  int effectsTick;
};

extern InputState g_Input;
extern InputSettings g_InputSettings;

// 1 while a DirectInput object exists.
int HasDirectInput();
// A device of the DirectInput object in use; the DirectInput error otherwise.
HRESULT CreateInputDevice(REFGUID guid, IDirectInputDevice7A** device);

// A pad record with nothing read yet: centred state, default dead zone, no vibration.
void ResetJoypadRecord(JoypadRecord* pad);
// Sets up the pads: XInput users first, then DirectInput game controllers, at most 16.
int InitJoypads();
// Releases every pad's effects, device and event; no pads remain.
void ReleaseJoypads();
// Reads a pad (index 0-based) unless it was read in this millisecond tick (a DirectInput
// pad whose event is set is read all the same). 1 when read, 0 when not, -1 when the
// message pump reported quit.
int RefreshJoypad(int index);

// The common start of the public operations: waits while the window is inactive and,
// when input is not started yet (and no quit was seen), starts it. False when the caller
// returns *result instead of reading.
bool BeginInputOperation(int* result);

// 1 when the keyboard is read through Win32 (GetKeyboardState) rather than DirectInput.
int UsesWin32KeyboardPath();
