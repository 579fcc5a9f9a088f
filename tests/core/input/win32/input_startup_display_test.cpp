// Input start-up and end on the library's window: the DirectInput 7, DirectInput 8 and
// no-DirectInput paths with their log lines, the fatal device failures, winmm joysticks
// and XInput pads through fake entry points, and vibration.
#include "tests/core/win32/input_test_window.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "tests/core/input/win32/fake_direct_input.h"

namespace {

using input_test::Eventually;
using input_test::KeyboardPath;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class InputStartup : public input_test::InputWindowTest {};

TEST_F(InputStartup, DirectInput7StartAndEndAreLogged) {
  StartInput(KeyboardPath::kDirectInput);
  EXPECT_NE(nullptr, g_Input.directInput7);
  EXPECT_EQ(nullptr, g_Input.directInput8);
  EXPECT_NE(nullptr, g_Input.keyboard);
  EXPECT_NE(nullptr, g_Input.mouse);
  ASSERT_EQ(0, TerminateInput());
  const std::string log = LogText();
  size_t at = 0;
  for (const char* line :
       {"DirectInput関係初期化処理\r\n", "DirectInput7 の取得中... ", "ジョイパッドの初期化... \r\n",
        "DirectInput 関連の初期化は正常に終了しました\r\n", "DirectInput 関連の終了処理... 完了\r\n"}) {
    const size_t found = log.find(line, at);
    ASSERT_NE(std::string::npos, found) << line << "\n" << log;
    at = found;
  }
  EXPECT_FALSE(Contains(log, "DirectInput8"));
  EXPECT_EQ(nullptr, g_Input.keyboard);
  EXPECT_EQ(0, g_Input.started);
  EXPECT_EQ(0, TerminateInput());  // a second end does nothing
}

TEST_F(InputStartup, StartingTwiceDoesNothing) {
  StartInput(KeyboardPath::kDirectInput);
  IDirectInputDevice7A* keyboard = g_Input.keyboard;
  EXPECT_EQ(0, InitInput());
  EXPECT_EQ(keyboard, g_Input.keyboard);
}

// XInput's DLL is loaded once and kept: freeing it while its own thread runs can crash.
TEST_F(InputStartup, RestartKeepsXInputLoaded) {
  StartInput(KeyboardPath::kDirectInput);
  const HMODULE module = g_InputSettings.xinputModule;
  if (module == nullptr) GTEST_SKIP() << "no XInput DLL on this system";
  ASSERT_NE(nullptr, g_Input.xinputGetState);
  ASSERT_EQ(0, TerminateInput());
  EXPECT_EQ(nullptr, g_Input.xinputGetState);
  EXPECT_EQ(nullptr, g_Input.xinputSetState);
  HMODULE stillLoaded = nullptr;
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "xinput1_3.dll", &stillLoaded) ||
              GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "xinput9_1_0.dll", &stillLoaded));
  EXPECT_EQ(module, stillLoaded);
  ASSERT_EQ(0, InitInput());
  EXPECT_EQ(module, g_InputSettings.xinputModule);
  EXPECT_NE(nullptr, g_Input.xinputGetState);
}

HRESULT WINAPI NoDirectInput7(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId, LPVOID* out) {
  if (IsEqualCLSID(classId, CLSID_DirectInput)) {
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
  }
  return fake_direct_input::g_systemCoCreateInstance(classId, outer, context, interfaceId, out);
}

TEST_F(InputStartup, DirectInput8WhenVersion7CannotBeHad) {
  fake_direct_input::g_systemCoCreateInstance = g_SystemDlls.CoCreateInstance;
  g_SystemDlls.CoCreateInstance = NoDirectInput7;
  StartInput(KeyboardPath::kDirectInput);
  EXPECT_EQ(nullptr, g_Input.directInput7);
  EXPECT_NE(nullptr, g_Input.directInput8);
  EXPECT_EQ(1, g_Input.directInput8Used);
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, "DirectInput7 の取得中... 取得に失敗。\r\n")) << log;
  EXPECT_TRUE(Contains(log, "エラーコード 0x80040154\r\n")) << log;
  EXPECT_TRUE(Contains(log, "DirectInput8 の取得を試みます...")) << log;
  EXPECT_TRUE(Contains(log, "DirectInput 関連の初期化は正常に終了しました\r\n")) << log;

  Press('K');
  EXPECT_EQ(1, Eventually([] { return IsKeyDown(0x25); }, 1));
  Release('K');
  EXPECT_EQ(0, Eventually([] { return IsKeyDown(0x25); }, 0));
}

HRESULT WINAPI NoDirectInputAtAll(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId, LPVOID* out) {
  if (IsEqualCLSID(classId, CLSID_DirectInput) || IsEqualCLSID(classId, CLSID_DirectInput8)) {
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
  }
  return fake_direct_input::g_systemCoCreateInstance(classId, outer, context, interfaceId, out);
}

// winmm joysticks: two devices, the first with a Z axis.
JOYINFOEX g_joystick = {};
MMRESULT g_joystickResult = JOYERR_NOERROR;
std::vector<std::pair<UINT, DWORD>> g_joystickReads;

MMRESULT WINAPI FakeJoyGetDevCaps(UINT_PTR id, LPJOYCAPSA caps, UINT size) {
  if (id >= 2 || size != sizeof(JOYCAPSA)) return JOYERR_PARMS;
  std::memset(caps, 0, size);
  caps->wCaps = id == 0 ? JOYCAPS_HASZ : 0;
  return JOYERR_NOERROR;
}

MMRESULT WINAPI FakeJoyGetPosEx(UINT id, LPJOYINFOEX info) {
  g_joystickReads.emplace_back(id, info->dwFlags);
  if (id != 0) return JOYERR_UNPLUGGED;
  if (g_joystickResult != JOYERR_NOERROR) return g_joystickResult;
  const DWORD size = info->dwSize;
  const DWORD flags = info->dwFlags;
  *info = g_joystick;
  info->dwSize = size;
  info->dwFlags = flags;
  return JOYERR_NOERROR;
}

class WithoutDirectInput : public input_test::InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    fake_direct_input::g_systemCoCreateInstance = g_SystemDlls.CoCreateInstance;
    g_SystemDlls.CoCreateInstance = NoDirectInputAtAll;
    g_SystemDlls.joyGetDevCapsA = FakeJoyGetDevCaps;
    g_SystemDlls.joyGetPosEx = FakeJoyGetPosEx;
    g_joystick = JOYINFOEX{};
    g_joystick.dwXpos = g_joystick.dwYpos = g_joystick.dwZpos = g_joystick.dwRpos = 0x7FFF;
    g_joystickResult = JOYERR_NOERROR;
    g_joystickReads.clear();
    // An unknown, newer Windows: only the missing DirectInput sends the keyboard to Win32.
    SetOsVersionCode(0);
    ASSERT_EQ(0, InitInput());
  }
};

TEST_F(WithoutDirectInput, FallsBackToWin32AndWinmmWithItsLogLines) {
  EXPECT_EQ(0, HasDirectInput());
  EXPECT_EQ(1, g_InputSettings.noDirectInput);
  EXPECT_EQ(1, UsesWin32KeyboardPath());
  EXPECT_EQ(2, g_Input.padCount);
  const std::vector<std::string> expected = {
      "DirectInput関係初期化処理", "DirectInput7 の取得中... 取得に失敗。",
      "エラーコード 0x80040154",   "DirectInput8 の取得を試みます...取得に失敗。",
      "エラーコード 0x80040154",   "DirectInput を使用しません。",
      "パッドの数は 2 個です",     "入力関連の初期化をしました",
  };
  std::vector<std::string> lines;
  for (const std::string& line : core_test::SplitCrlfLines(LogText())) lines.push_back(core_test::WithoutPrefix(line));
  // After the first line comes XInput's result, then the rest in this order.
  const auto first = std::find(lines.begin(), lines.end(), expected[0]);
  ASSERT_LT(first + static_cast<long>(expected.size()), lines.end());
  EXPECT_TRUE(first[1] == "成功" || first[1] == "失敗、XInputは使用しません") << first[1];
  EXPECT_EQ(std::vector<std::string>(expected.begin() + 1, expected.end()),
            std::vector<std::string>(first + 2, first + 1 + static_cast<long>(expected.size())));

  Press('K');
  EXPECT_EQ(1, Eventually([] { return IsKeyDown(0x25); }, 1));
  EXPECT_EQ(0x25, CheckAnyInput(1));
  Release('K');
  EXPECT_EQ(0, Eventually([] { return IsKeyDown(0x25); }, 0));

  ASSERT_EQ(0, TerminateInput());
  EXPECT_TRUE(Contains(LogText(), "入力関連の終了処理... 完了\r\n"));
}

// The missing DirectInput is remembered: a restart does not look for it again.
TEST_F(WithoutDirectInput, RestartKeepsTheNoDirectInputSetting) {
  ASSERT_EQ(0, TerminateInput());
  g_SystemDlls.CoCreateInstance = fake_direct_input::g_systemCoCreateInstance;  // would work now
  ASSERT_EQ(0, InitInput());
  EXPECT_EQ(0, HasDirectInput());
  const std::string log = LogText();
  EXPECT_EQ(1, Occurrences(log, "DirectInput関係初期化処理"));
  EXPECT_EQ(2, Occurrences(log, "パッドの数は 2 個です"));
}

TEST_F(WithoutDirectInput, WinmmJoystickAxesAndButtons) {
  g_joystick.dwXpos = 0;                        // full left
  g_joystick.dwYpos = 0xFFFF;                   // full down
  g_joystick.dwZpos = 54886;                    // half way
  g_joystick.dwRpos = 0;                        // no rudder on this device
  g_joystick.dwButtons = 0x1 | 0x4 | 0x800000;  // buttons 0, 2 and 23
  const int expected = 0x1 | 0x2 | 1 << 4 | 1 << 6 | 1 << 27;
  EXPECT_EQ(expected, Eventually([] { return GetJoypadBits(1); }, expected));
  EXPECT_EQ(500, g_Input.pads[0].state.z);
  EXPECT_EQ(0, g_Input.pads[0].state.rz);
  ASSERT_FALSE(g_joystickReads.empty());
  EXPECT_EQ(0u, g_joystickReads.back().first);
  EXPECT_EQ(static_cast<DWORD>(JOY_RETURNALL), g_joystickReads.back().second);

  EXPECT_EQ(-1, CheckAnyInput(2));
  EXPECT_EQ(0, CheckAnyInput(1 | 4));
  EXPECT_EQ(0, GetJoypadBits(2));  // its reads fail
  EXPECT_EQ(0, GetJoypadBits(3));  // not there

  // A read that fails clears the pad's state.
  g_joystickResult = JOYERR_UNPLUGGED;
  EXPECT_EQ(0, Eventually([] { return GetJoypadBits(1); }, 0));
  EXPECT_EQ(0, g_Input.pads[0].state.x);
  EXPECT_EQ(0, CheckAnyInput(2));
}

TEST_F(WithoutDirectInput, PadBitsAndStandInKeysTogether) {
  g_joystick.dwButtons = 0x2;  // button 1: bit 5, the same bit as X
  Press('Z');                  // bit 4
  const int expected = 1 << 4 | 1 << 5;
  EXPECT_EQ(expected, Eventually([] { return GetJoypadBits(1 | kJoypadWithKeyboard); }, expected));
  EXPECT_EQ(1 << 5, GetJoypadBits(1));
  EXPECT_EQ(1 << 4, GetJoypadBits(kJoypadWithKeyboard));
}

// XInput pads, set up through fake XInput entry points.
XINPUT_STATE g_xinputState = {};
DWORD g_xinputResult = ERROR_SUCCESS;
std::vector<std::tuple<DWORD, WORD, WORD>> g_motorWrites;

DWORD WINAPI FakeXInputGetState(DWORD user, XINPUT_STATE* state) {
  if (user != 0) return ERROR_DEVICE_NOT_CONNECTED;
  if (g_xinputResult != ERROR_SUCCESS) return g_xinputResult;
  *state = g_xinputState;
  return ERROR_SUCCESS;
}

DWORD WINAPI FakeXInputSetState(DWORD user, XINPUT_VIBRATION* vibration) {
  g_motorWrites.emplace_back(user, vibration->wLeftMotorSpeed, vibration->wRightMotorSpeed);
  return ERROR_SUCCESS;
}

class XInputPads : public input_test::InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    StartInput(KeyboardPath::kDirectInput);
    g_xinputState = XINPUT_STATE{};
    g_xinputResult = ERROR_SUCCESS;
    g_motorWrites.clear();
    g_Input.xinputGetState = FakeXInputGetState;
    g_Input.xinputSetState = FakeXInputSetState;
    ASSERT_EQ(0, InitJoypads());
    ASSERT_GE(g_Input.padCount, 1);
    ASSERT_EQ(0, g_Input.pads[0].kind);
  }

  std::tuple<DWORD, WORD, WORD> LastMotors() const {
    return g_motorWrites.empty() ? std::make_tuple(DWORD{99}, WORD{0}, WORD{0}) : g_motorWrites.back();
  }
};

TEST_F(XInputPads, UserZeroBecomesPadOne) {
  EXPECT_TRUE(Contains(LogText(), "ジョイパッドナンバー 1 は Xbox360 Controller です\r\n")) << LogText();
  g_xinputState.Gamepad.sThumbLX = 32767;
  g_xinputState.Gamepad.sThumbLY = 32767;  // up
  g_xinputState.Gamepad.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_DOWN;
  const int expected = 0x4 | 0x8 | 1 << 4 | 1 << 11;
  EXPECT_EQ(expected, Eventually([] { return GetJoypadBits(1); }, expected));
  EXPECT_EQ(18000u, g_Input.pads[0].state.pov[0]);
  EXPECT_EQ(-1, CheckAnyInput(2));

  // A stick inside the dead zone reads as centred.
  g_xinputState.Gamepad.sThumbLX = 11468;
  g_xinputState.Gamepad.sThumbLY = -11468;
  g_xinputState.Gamepad.wButtons = 0;
  EXPECT_EQ(0, Eventually([] { return GetJoypadBits(1); }, 0));
  EXPECT_EQ(0, CheckAnyInput(2));
}

TEST_F(XInputPads, FailedReadClearsThePad) {
  g_xinputState.Gamepad.wButtons = XINPUT_GAMEPAD_B;
  ASSERT_EQ(1 << 5, Eventually([] { return GetJoypadBits(1); }, 1 << 5));
  g_xinputResult = ERROR_DEVICE_NOT_CONNECTED;
  EXPECT_EQ(0, Eventually([] { return GetJoypadBits(1); }, 0));
}

TEST_F(XInputPads, MotorsFollowTheRequestAndStopWhileInactive) {
  JoypadVibration& vibration = g_Input.pads[0].vibration;
  vibration.requested = 1;
  vibration.power = 7500;
  ApplyJoypadEffectStates();
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{65535}, WORD{32767}), LastMotors());
  const size_t writes = g_motorWrites.size();
  ApplyJoypadEffectStates();
  EXPECT_EQ(writes, g_motorWrites.size());  // unchanged speeds are not sent again

  g_Window.active = 0;
  ApplyJoypadEffectStates();
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{0}, WORD{0}), LastMotors());
  g_Window.active = 1;
  ApplyJoypadEffectStates();
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{65535}, WORD{32767}), LastMotors());

  EXPECT_EQ(0, HaltJoypadVibration(1));
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{0}, WORD{0}), LastMotors());
  EXPECT_EQ(0, vibration.requested);
  EXPECT_EQ(10000, vibration.power);
}

TEST_F(XInputPads, TimedVibrationEndsByItself) {
  g_SystemDlls.timeGetTime = input_test::FakeTimeGetTime;
  input_test::g_fakeNow = 5000;
  UpdateJoypadEffects();  // takes the clock's reading
  JoypadVibration& vibration = g_Input.pads[0].vibration;
  vibration.requested = 1;
  vibration.power = 2500;
  vibration.duration = 50;
  input_test::g_fakeNow += 10;
  UpdateJoypadEffects();
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{32767}, WORD{0}), LastMotors());
  input_test::g_fakeNow += 39;
  UpdateJoypadEffects();
  EXPECT_EQ(1, vibration.requested);
  input_test::g_fakeNow += 1;
  UpdateJoypadEffects();
  EXPECT_EQ(0, vibration.requested);
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{0}, WORD{0}), LastMotors());
}

TEST_F(XInputPads, EndingInputStopsRunningMotors) {
  g_Input.pads[0].vibration.requested = 1;
  ApplyJoypadEffectStates();
  ASSERT_EQ(std::make_tuple(DWORD{0}, WORD{65535}, WORD{65535}), LastMotors());
  ASSERT_EQ(0, TerminateInput());
  EXPECT_EQ(std::make_tuple(DWORD{0}, WORD{0}, WORD{0}), LastMotors());
}

// The failing set-up steps: the fatal ones end the process with exit code -1 after
// their message; the others are logged.
struct FailureCase {
  fake_direct_input::Failure failure;
  const char* message;
};

class StartupFailure : public input_test::InputWindowTest, public testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InputWindowTest::SetUp();
    fake_direct_input::g_systemCoCreateInstance = g_SystemDlls.CoCreateInstance;
    g_SystemDlls.CoCreateInstance = fake_direct_input::CoCreateInstance;
    SetOsVersionCode(0);
  }
  void TearDown() override {
    fake_direct_input::g_failure = fake_direct_input::Failure::kNone;
    InputWindowTest::TearDown();
  }
};

class FatalStartupFailure : public StartupFailure {};

TEST_P(FatalStartupFailure, EndsTheProgramWithItsMessage) {
  EXPECT_EXIT(
      {
        fake_direct_input::g_failure = GetParam().failure;
        InitInput();
      },
      testing::ExitedWithCode(input_test::kAbortExitCode), "");
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, std::string(GetParam().message) + "\r\n")) << log;
  EXPECT_FALSE(Contains(log, "DirectInput 関連の初期化は正常に終了しました")) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FatalStartupFailure,
    testing::Values(
        FailureCase{fake_direct_input::Failure::kMouseCreate, "マウスデバイスの取得に失敗しました"},
        FailureCase{fake_direct_input::Failure::kMouseFormat, "マウスデバイスのデータ形式の設定に失敗しました"},
        FailureCase{fake_direct_input::Failure::kMouseCooperativeLevel,
                    "マウスデバイスの協調レベルの設定に失敗しました"},
        FailureCase{fake_direct_input::Failure::kKeyboardCreate, "キーボードデバイスの取得に失敗しました"},
        FailureCase{fake_direct_input::Failure::kKeyboardFormat, "キーボードデバイスのデータ形式の設定に失敗しました"},
        FailureCase{fake_direct_input::Failure::kKeyboardCooperativeLevel,
                    "キーボードデバイスの協調レベルの設定に失敗しました"},
        FailureCase{fake_direct_input::Failure::kKeyboardAcquire, "キーボードデバイスの取得に失敗しました"}));

TEST_F(StartupFailure, KeyboardBufferSizeFailureIsOnlyLogged) {
  fake_direct_input::g_failure = fake_direct_input::Failure::kKeyboardBufferSize;
  ASSERT_EQ(0, InitInput());
  EXPECT_EQ(1, g_Input.started);
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, "キーボードのプロパティ設定に失敗しました\r\n")) << log;
  EXPECT_TRUE(Contains(log, "DirectInput 関連の初期化は正常に終了しました\r\n")) << log;
}

TEST_F(StartupFailure, KeyboardNotificationFailureFailsTheStartUp) {
  fake_direct_input::g_failure = fake_direct_input::Failure::kKeyboardNotification;
  EXPECT_EQ(-1, InitInput());
  EXPECT_EQ(0, g_Input.started);
  EXPECT_EQ(0, HasDirectInput());  // what was made is released again
  EXPECT_EQ(nullptr, g_Input.keyboard);
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, "キーボードイベントのセットアップが失敗しました\r\n")) << log;
  EXPECT_FALSE(Contains(log, "DirectInput 関連の初期化は正常に終了しました")) << log;
  // The next attempt starts afresh.
  fake_direct_input::g_failure = fake_direct_input::Failure::kNone;
  EXPECT_EQ(0, InitInput());
}

}  // namespace
