#include "engine/core/input/win32/dinput_formats.h"

#include <cstddef>

#include "engine/core/input/joypad_state.h"

namespace {

const DWORD kOptional = DIDFT_OPTIONAL;

struct KeyboardFormat {
  DIOBJECTDATAFORMAT objects[256];
  DIDATAFORMAT format;
  KeyboardFormat() {
    for (DWORD i = 0; i < 256; ++i) {
      objects[i] = DIOBJECTDATAFORMAT{&GUID_Key, i, kOptional | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(i), 0};
    }
    format = DIDATAFORMAT{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256, 256, objects};
  }
};

struct MouseFormat {
  DIOBJECTDATAFORMAT objects[11];
  DIDATAFORMAT format;
  MouseFormat() {
    objects[0] = DIOBJECTDATAFORMAT{&GUID_XAxis, offsetof(DIMOUSESTATE2, lX), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    objects[1] = DIOBJECTDATAFORMAT{&GUID_YAxis, offsetof(DIMOUSESTATE2, lY), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    objects[2] =
        DIOBJECTDATAFORMAT{&GUID_ZAxis, offsetof(DIMOUSESTATE2, lZ), kOptional | DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    for (DWORD i = 0; i < 8; ++i) {
      // Mice have at least two buttons; the others may be missing.
      const DWORD optional = i < 2 ? 0 : kOptional;
      objects[3 + i] = DIOBJECTDATAFORMAT{nullptr, static_cast<DWORD>(offsetof(DIMOUSESTATE2, rgbButtons) + i),
                                          optional | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0};
    }
    format = DIDATAFORMAT{
        sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, sizeof(DIMOUSESTATE2), 11, objects};
  }
};

struct JoystickFormat {
  DIOBJECTDATAFORMAT objects[6 + 2 + 4 + 32];
  DIDATAFORMAT format;
  JoystickFormat() {
    const GUID* axes[6] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
      objects[n++] = DIOBJECTDATAFORMAT{axes[i], static_cast<DWORD>(offsetof(DIJOYSTATE, lX) + 4 * i),
                                        kOptional | DIDFT_AXIS | DIDFT_ANYINSTANCE, DIDOI_ASPECTPOSITION};
    }
    for (int i = 0; i < 2; ++i) {
      objects[n++] = DIOBJECTDATAFORMAT{&GUID_Slider, static_cast<DWORD>(offsetof(DIJOYSTATE, rglSlider) + 4 * i),
                                        kOptional | DIDFT_AXIS | DIDFT_ANYINSTANCE, DIDOI_ASPECTPOSITION};
    }
    for (int i = 0; i < 4; ++i) {
      objects[n++] = DIOBJECTDATAFORMAT{&GUID_POV, static_cast<DWORD>(offsetof(DIJOYSTATE, rgdwPOV) + 4 * i),
                                        kOptional | DIDFT_POV | DIDFT_ANYINSTANCE, 0};
    }
    for (int i = 0; i < 32; ++i) {
      objects[n++] = DIOBJECTDATAFORMAT{nullptr, static_cast<DWORD>(offsetof(DIJOYSTATE, rgbButtons) + i),
                                        kOptional | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0};
    }
    format = DIDATAFORMAT{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS,
                          sizeof(DIJOYSTATE),   static_cast<DWORD>(n),      objects};
  }
};

static_assert(sizeof(DIJOYSTATE) == sizeof(JoypadState), "the library keeps pads in DIJOYSTATE's layout");
static_assert(sizeof(DIMOUSESTATE2) == 20, "mouse state of 8 buttons");

}  // namespace

const DIDATAFORMAT* KeyboardDataFormat() {
  static const KeyboardFormat format;
  return &format.format;
}

const DIDATAFORMAT* MouseDataFormat() {
  static const MouseFormat format;
  return &format.format;
}

const DIDATAFORMAT* JoystickDataFormat() {
  static const JoystickFormat format;
  return &format.format;
}
