// Starting and ending input: XInput, the DirectInput object (7 through COM first, then
// 8), the pads, the mouse and keyboard devices; without DirectInput the winmm joysticks.
#include "engine/core/input/win32/input_state.h"

#include <cstring>

#include "engine/core/base/abort_with_log.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/input/input.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"

InputState g_Input;
InputSettings g_InputSettings;

namespace {

const DWORD kDirectInput7Version = 0x0700;
const DWORD kDirectInput8Version = 0x0800;
const DWORD kKeyboardBufferSize = 100;

void ClearInputState() {
  std::memset(&g_Input, 0, sizeof g_Input);
  g_Input.keyTick = kNoTick;
  g_Input.effectsTick = kNoTick;
}

void LoadXInput() {
  HMODULE module = g_InputSettings.xinputModule;
  if (module == nullptr) module = LoadLibraryA("xinput1_3.dll");
  if (module == nullptr) module = LoadLibraryA("xinput9_1_0.dll");
  XInputGetStateFunction getState = nullptr;
  XInputSetStateFunction setState = nullptr;
  if (module != nullptr) {
    getState =
        reinterpret_cast<XInputGetStateFunction>(reinterpret_cast<void*>(GetProcAddress(module, "XInputGetState")));
    setState =
        reinterpret_cast<XInputSetStateFunction>(reinterpret_cast<void*>(GetProcAddress(module, "XInputSetState")));
  }
  if (getState == nullptr || setState == nullptr) {
    if (module != nullptr && module != g_InputSettings.xinputModule) FreeLibrary(module);
    LogWrite("失敗、XInputは使用しません\n");
    return;
  }
  g_InputSettings.xinputModule = module;
  g_Input.xinputGetState = getState;
  g_Input.xinputSetState = setState;
  LogWrite("成功\n");
}

// The entry points go; the module stays (see InputSettings).
void DropXInput() {
  g_Input.xinputGetState = nullptr;
  g_Input.xinputSetState = nullptr;
}

// CoCreateInstance of the class with the interface, then Initialize with the version.
// Null with the failure logged.
template <class Interface>
Interface* CreateDirectInputObject(REFCLSID classId, REFIID interfaceId, DWORD version) {
  Interface* object = nullptr;
  HRESULT result = E_FAIL;
  if (g_SystemDlls.CoCreateInstance != nullptr) {
    result = g_SystemDlls.CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId,
                                           reinterpret_cast<void**>(&object));
  }
  if (FAILED(result) || object == nullptr) {
    LogWrite("取得に失敗。\n");
    LogWriteF("エラーコード 0x%x\n", static_cast<unsigned>(result));
    return nullptr;
  }
  if (FAILED(object->Initialize(GetModuleHandleA(nullptr), version))) {
    LogWrite("初期化に失敗。\n");
    object->Release();
    return nullptr;
  }
  return object;
}

void CreateDirectInput() {
  LogWrite("DirectInput7 の取得中... ");
  g_Input.directInput7 =
      CreateDirectInputObject<IDirectInput7A>(CLSID_DirectInput, IID_IDirectInput7A, kDirectInput7Version);
  if (g_Input.directInput7 != nullptr) return;
  LogWrite("DirectInput8 の取得を試みます...");
  g_Input.directInput8 =
      CreateDirectInputObject<IDirectInput8A>(CLSID_DirectInput8, IID_IDirectInput8A, kDirectInput8Version);
  if (g_Input.directInput8 != nullptr) {
    g_Input.directInput8Used = 1;
    return;
  }
  LogWrite("DirectInput を使用しません。\n");
  g_InputSettings.noDirectInput = 1;
}

void ReleaseDevice(IDirectInputDevice7A** device) {
  if (*device == nullptr) return;
  (*device)->Unacquire();
  (*device)->Release();
  *device = nullptr;
}

void ReleaseDirectInput() {
  ReleaseJoypads();
  ReleaseDevice(&g_Input.keyboard);
  if (g_Input.keyboardEvent != nullptr) CloseHandle(g_Input.keyboardEvent);
  g_Input.keyboardEvent = nullptr;
  ReleaseDevice(&g_Input.mouse);
  if (g_Input.directInput7 != nullptr) g_Input.directInput7->Release();
  if (g_Input.directInput8 != nullptr) g_Input.directInput8->Release();
  g_Input.directInput7 = nullptr;
  g_Input.directInput8 = nullptr;
}

void SetUpMouse() {
  if (FAILED(CreateInputDevice(GUID_SysMouse, &g_Input.mouse))) AbortWithLog("マウスデバイスの取得に失敗しました");
  if (FAILED(g_Input.mouse->SetDataFormat(MouseDataFormat()))) {
    AbortWithLog("マウスデバイスのデータ形式の設定に失敗しました");
  }
  if (FAILED(g_Input.mouse->SetCooperativeLevel(GetMainWindow(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
    AbortWithLog("マウスデバイスの協調レベルの設定に失敗しました");
  }
  // A device reports only what happens after it is acquired; the first reading acquires
  // it again when this fails.
  g_Input.mouse->Acquire();
}

// -1 when the keyboard's notification event cannot be set up.
int SetUpKeyboard() {
  if (FAILED(CreateInputDevice(GUID_SysKeyboard, &g_Input.keyboard))) {
    AbortWithLog("キーボードデバイスの取得に失敗しました");
  }
  IDirectInputDevice7A* keyboard = g_Input.keyboard;
  if (FAILED(keyboard->SetDataFormat(KeyboardDataFormat()))) {
    AbortWithLog("キーボードデバイスのデータ形式の設定に失敗しました");
  }
  if (FAILED(keyboard->SetCooperativeLevel(GetMainWindow(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
    AbortWithLog("キーボードデバイスの協調レベルの設定に失敗しました");
  }
  DIPROPDWORD buffer = {};
  buffer.diph.dwSize = sizeof buffer;
  buffer.diph.dwHeaderSize = sizeof buffer.diph;
  buffer.diph.dwHow = DIPH_DEVICE;
  buffer.dwData = kKeyboardBufferSize;
  if (FAILED(keyboard->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph))) {
    LogWrite("キーボードのプロパティ設定に失敗しました\n");
  }
  g_Input.keyboardEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (g_Input.keyboardEvent == nullptr || FAILED(keyboard->SetEventNotification(g_Input.keyboardEvent))) {
    LogWrite("キーボードイベントのセットアップが失敗しました\n");
    return -1;
  }
  if (FAILED(keyboard->Acquire()) && FAILED(keyboard->Acquire())) {
    AbortWithLog("キーボードデバイスの取得に失敗しました");
  }
  return 0;
}

int StartWithDirectInput() {
  PumpMessages();
  InitJoypads();
  SetUpMouse();
  if (SetUpKeyboard() != 0) return -1;
  LogWrite("DirectInput 関連の初期化は正常に終了しました\n");
  return 0;
}

void CountWinmmJoysticks() {
  int count = 0;
  while (g_SystemDlls.joyGetDevCapsA != nullptr && count < kMaxJoypads) {
    JOYCAPSA caps;
    if (g_SystemDlls.joyGetDevCapsA(static_cast<UINT_PTR>(count), &caps, sizeof caps) != JOYERR_NOERROR) break;
    JoypadRecord& pad = g_Input.pads[count];
    ResetJoypadRecord(&pad);
    pad.hasZ = (caps.wCaps & JOYCAPS_HASZ) != 0 ? 1 : 0;
    pad.hasR = (caps.wCaps & JOYCAPS_HASR) != 0 ? 1 : 0;
    ++count;
  }
  g_Input.padCount = count;
  LogWriteF("パッドの数は %d 個です\n", count);
  LogWrite("入力関連の初期化をしました\n");
}

}  // namespace

int HasDirectInput() { return g_Input.directInput7 != nullptr || g_Input.directInput8 != nullptr ? 1 : 0; }

HRESULT CreateInputDevice(REFGUID guid, IDirectInputDevice7A** device) {
  *device = nullptr;
  if (g_Input.directInput7 != nullptr) {
    return g_Input.directInput7->CreateDeviceEx(guid, IID_IDirectInputDevice7A, reinterpret_cast<void**>(device),
                                                nullptr);
  }
  if (g_Input.directInput8 != nullptr) {
    IDirectInputDevice8A* device8 = nullptr;
    const HRESULT result = g_Input.directInput8->CreateDevice(guid, &device8, nullptr);
    *device = device8;
    return result;
  }
  return E_FAIL;
}

int UsesWin32KeyboardPath() {
  if (!HasDirectInput() || g_Input.keyboard == nullptr) return 1;
  return GetOsVersionCode() >= kOsWindowsVista && !g_InputSettings.useDirectInputOnVista ? 1 : 0;
}

int InitInput() {
  if (g_Input.started || g_Input.starting) return 0;
  ClearInputState();
  g_Input.starting = 1;

  if (!g_InputSettings.noDirectInput) {
    LogWrite("DirectInput関係初期化処理\n");
    LoadXInput();
    CreateDirectInput();
  }
  int result = 0;
  if (HasDirectInput()) {
    result = StartWithDirectInput();
  } else {
    CountWinmmJoysticks();
  }
  if (!g_InputSettings.keyAssignment.filled) FillDefaultKeyAssignment(&g_InputSettings.keyAssignment);

  if (result != 0) {
    ReleaseDirectInput();
    DropXInput();
    g_Input.starting = 0;
    return -1;
  }
  g_Input.starting = 0;
  g_Input.started = 1;
  return 0;
}

int TerminateInput() {
  // An end sequence run from a fatal stop inside the start-up releases what exists so far.
  if (!g_Input.started && !g_Input.starting) return 0;
  if (!HasDirectInput()) {
    LogWrite("入力関連の終了処理... 完了\n");
  } else {
    LogWrite("DirectInput 関連の終了処理... ");
    ReleaseDirectInput();
    LogWrite("完了\n");
  }
  DropXInput();
  g_Input.padCount = 0;
  g_Input.started = 0;
  g_Input.starting = 0;
  return 0;
}

bool BeginInputOperation(int* result) {
  WaitWhileInactive();
  if (g_Input.started || g_Window.quit || IsQuitting()) return true;
  *result = InitInput();
  return false;
}
