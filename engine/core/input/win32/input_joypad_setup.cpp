// Setting up the joypads: XInput users that answer, then the attached DirectInput game
// controllers (Xbox 360 pads among them are left to XInput), at most 16 in all.
#include "engine/core/input/win32/input_state.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/input/joypad_axes.h"
#include "engine/core/system/win32/main_window.h"

namespace {

const LONG kAxisRangeMin = -1000;
const LONG kAxisRangeMax = 1000;
// DirectInput's own dead zone, in 1/10000 of the range.
const DWORD kDirectInputDeadZone = 3499;
// Period of the sine effect, in microseconds.
const DWORD kSinePeriod = 100000;
// Xbox 360 pads also appear as DirectInput devices; XInput serves them.
const char kXbox360ProductName[] = "XBOX 360 For Windows";

void CopyName(char* destination, const char* source) {
  std::strncpy(destination, source, kJoypadNameSize - 1);
  destination[kJoypadNameSize - 1] = '\0';
}

void SetAxisProperties(IDirectInputDevice7A* device) {
  static const DWORD kAxes[6] = {DIJOFS_X, DIJOFS_Y, DIJOFS_Z, DIJOFS_RX, DIJOFS_RY, DIJOFS_RZ};
  static const char* const kAxisNames[2] = {"Ｘ", "Ｙ"};
  for (int i = 0; i < 6; ++i) {
    DIPROPRANGE range = {};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = kAxes[i];
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = kAxisRangeMin;
    range.lMax = kAxisRangeMax;
    const HRESULT rangeResult = device->SetProperty(DIPROP_RANGE, &range.diph);
    DIPROPDWORD deadZone = {};
    deadZone.diph.dwSize = sizeof deadZone;
    deadZone.diph.dwHeaderSize = sizeof deadZone.diph;
    deadZone.diph.dwObj = kAxes[i];
    deadZone.diph.dwHow = DIPH_BYOFFSET;
    deadZone.dwData = kDirectInputDeadZone;
    const HRESULT deadZoneResult = device->SetProperty(DIPROP_DEADZONE, &deadZone.diph);
    // Only X and Y are required; a pad may lack the others.
    if (i >= 2) continue;
    if (FAILED(rangeResult)) {
      LogWrite(kAxisNames[i]);
      LogWrite("軸の範囲の設定に失敗しました\n");
    }
    if (FAILED(deadZoneResult)) {
      LogWrite(kAxisNames[i]);
      LogWrite("軸のデッドゾーンの設定に失敗しました\n");
    }
  }
}

// A force-feedback effect on the X axis that plays until stopped.
HRESULT CreateEffect(IDirectInputDevice7A* device, REFGUID type, void* parameters, DWORD parameterSize,
                     IDirectInputEffect** effect) {
  DWORD axes[1] = {DIJOFS_X};
  LONG direction[1] = {0};
  DIEFFECT description = {};
  description.dwSize = sizeof description;
  description.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  description.dwDuration = INFINITE;
  description.dwGain = DI_FFNOMINALMAX;
  description.dwTriggerButton = DIEB_NOTRIGGER;
  description.cAxes = 1;
  description.rgdwAxes = axes;
  description.rglDirection = direction;
  description.cbTypeSpecificParams = parameterSize;
  description.lpvTypeSpecificParams = parameters;
  return device->CreateEffect(type, &description, effect, nullptr);
}

void CreateEffects(JoypadRecord* pad, IDirectInputDevice7A* device) {
  DIPERIODIC sine = {DI_FFNOMINALMAX, 0, 0, kSinePeriod};
  DICONSTANTFORCE constant = {DI_FFNOMINALMAX};
  const HRESULT sineResult = CreateEffect(device, GUID_Sine, &sine, sizeof sine, &pad->sineEffect);
  const HRESULT constantResult =
      CreateEffect(device, GUID_ConstantForce, &constant, sizeof constant, &pad->constantEffect);
  if (FAILED(sineResult)) pad->sineEffect = nullptr;
  if (FAILED(constantResult)) pad->constantEffect = nullptr;
  if (FAILED(sineResult) || FAILED(constantResult)) LogWrite("周期的エフェクトの作成に失敗しました。\n");
}

void ReleaseEffect(IDirectInputEffect** effect) {
  if (*effect == nullptr) return;
  (*effect)->Unload();
  (*effect)->Release();
  *effect = nullptr;
}

void ReleasePad(JoypadRecord* pad) {
  ReleaseEffect(&pad->sineEffect);
  ReleaseEffect(&pad->constantEffect);
  if (pad->device != nullptr) {
    pad->device->Unacquire();
    pad->device->Release();
    pad->device = nullptr;
  }
  if (pad->event != nullptr) CloseHandle(pad->event);
  pad->event = nullptr;
  if (pad->kind >= 0 && g_Input.xinputSetState != nullptr &&
      (pad->vibration.leftSpeed != 0 || pad->vibration.rightSpeed != 0)) {
    XINPUT_VIBRATION off = {0, 0};
    g_Input.xinputSetState(static_cast<DWORD>(pad->kind), &off);
  }
}

BOOL CALLBACK JoypadEnumCallback(const DIDEVICEINSTANCEA* instance, void*) {
  if (g_Input.padCount >= kMaxJoypads) return DIENUM_STOP;
  JoypadRecord& pad = g_Input.pads[g_Input.padCount];
  ResetJoypadRecord(&pad);
  pad.kind = kJoypadKindDirectInput;

  IDirectInputDevice7A* device = nullptr;
  if (FAILED(CreateInputDevice(instance->guidInstance, &device))) {
    LogWrite("入力装置の取得に失敗しました\n");
    return DIENUM_CONTINUE;
  }
  CopyName(pad.instanceName, instance->tszInstanceName);
  CopyName(pad.productName, instance->tszProductName);
  if (FindSubstring(pad.productName, kXbox360ProductName) != nullptr) {
    device->Release();
    return DIENUM_CONTINUE;
  }
  LogPrintf("%s ( %s )", pad.instanceName, pad.productName);
  if (FAILED(device->SetDataFormat(JoystickDataFormat()))) {
    LogWrite("ジョイパッドデバイスではありませんでした、又は設定に失敗しました\n");
    device->Release();
    return DIENUM_CONTINUE;
  }
  if (FAILED(device->SetCooperativeLevel(GetMainWindow(), DISCL_EXCLUSIVE | DISCL_FOREGROUND))) {
    LogWrite("ジョイパッドの協調レベルの設定に失敗しました\n");
  }
  SetAxisProperties(device);
  if (!g_InputSettings.noForceFeedback) CreateEffects(&pad, device);
  pad.event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (pad.event == nullptr || FAILED(device->SetEventNotification(pad.event))) {
    LogWrite("ジョイパッドイベントのセットアップが失敗しました\n");
    pad.device = device;
    ReleasePad(&pad);
    return DIENUM_CONTINUE;
  }
  device->Acquire();
  pad.device = device;
  ++g_Input.padCount;
  LogWrite("ジョイパッドの追加は正常に終了しました\n");
  return DIENUM_CONTINUE;
}

}  // namespace

void ResetJoypadRecord(JoypadRecord* pad) {
  std::memset(pad, 0, sizeof *pad);
  ClearJoypadState(&pad->state);
  ResetJoypadVibration(&pad->vibration);
  pad->refreshTick = kNoTick;
  pad->deadZone = kDefaultDeadZone;
}

int InitJoypads() {
  LogWrite("ジョイパッドの初期化... \n");
  ReleaseJoypads();
  for (DWORD user = 0; g_Input.xinputGetState != nullptr && user < kXInputUsers; ++user) {
    XINPUT_STATE state = {};
    if (g_Input.xinputGetState(user, &state) != ERROR_SUCCESS) continue;
    JoypadRecord& pad = g_Input.pads[g_Input.padCount];
    ResetJoypadRecord(&pad);
    pad.kind = static_cast<int>(user);
    pad.xinputState = state;
    ++g_Input.padCount;
    LogPrintf("ジョイパッドナンバー %d は Xbox360 Controller です", g_Input.padCount);
  }
  if (g_Input.directInput7 != nullptr) {
    g_Input.directInput7->EnumDevices(DIDEVTYPE_JOYSTICK, JoypadEnumCallback, nullptr, DIEDFL_ATTACHEDONLY);
  } else if (g_Input.directInput8 != nullptr) {
    g_Input.directInput8->EnumDevices(DI8DEVCLASS_GAMECTRL, JoypadEnumCallback, nullptr, DIEDFL_ATTACHEDONLY);
  }
  return 0;
}

void ReleaseJoypads() {
  for (int i = 0; i < g_Input.padCount; ++i) ReleasePad(&g_Input.pads[i]);
  g_Input.padCount = 0;
}
