// DirectInput game controllers on the library's window, through scripted pads of the fake
// DirectInput object: which devices become pads and how they are set up, with the log
// lines of each failing step; their state read into the pad; force-feedback effects that
// follow the vibration request; taking the devices again on activation changes; and
// everything released at the end.
#include "tests/core/win32/input_test_window.h"

#include <string>
#include <vector>

#include "tests/core/input/win32/fake_direct_input.h"

namespace {

using fake_direct_input::AddPad;
using fake_direct_input::CallsOf;
using fake_direct_input::g_calls;
using fake_direct_input::Pad;
using fake_direct_input::PadFailure;
using fake_direct_input::PropertyWrite;
using input_test::KeyboardPath;
using Lines = std::vector<std::string>;

const char kPadsStart[] = "ジョイパッドの初期化... ";
const char kPadAdded[] = "ジョイパッドの追加は正常に終了しました";
const DWORD kForeground = DISCL_EXCLUSIVE | DISCL_FOREGROUND;
const DWORD kBackground = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;

DWORD WINAPI NoXInputPad(DWORD, XINPUT_STATE*) { return ERROR_DEVICE_NOT_CONNECTED; }

DWORD WINAPI XInputPadAtUserZero(DWORD user, XINPUT_STATE* state) {
  if (user != 0) return ERROR_DEVICE_NOT_CONNECTED;
  *state = XINPUT_STATE{};
  return ERROR_SUCCESS;
}

class DirectInputPads : public input_test::InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    fake_direct_input::ResetPads();
    fake_direct_input::g_systemCoCreateInstance = g_SystemDlls.CoCreateInstance;
    g_SystemDlls.CoCreateInstance = fake_direct_input::CoCreateInstance;
    // Input starts with no game controller; each test enumerates its own, with no XInput
    // pad unless it says so.
    StartInput(KeyboardPath::kDirectInput);
    g_Input.xinputGetState = NoXInputPad;
    g_Input.xinputSetState = nullptr;
  }

  void TearDown() override {
    InputWindowTest::TearDown();  // ends input
    for (const auto& pad : fake_direct_input::g_pads) {
      EXPECT_EQ(0, pad->liveDevices) << pad->label;
      EXPECT_EQ(0, pad->liveEffects) << pad->label;
    }
    fake_direct_input::ResetPads();
    g_InputSettings.noForceFeedback = 0;
  }

  // Sets the pads up again with the scripted controllers; the log lines written meanwhile.
  Lines SetUpPads() {
    g_calls.clear();
    const size_t mark = LogText().size();
    EXPECT_EQ(0, InitJoypads());
    Lines lines;
    for (const std::string& line : core_test::SplitCrlfLines(LogText().substr(mark))) {
      lines.push_back(core_test::WithoutPrefix(line));
    }
    return lines;
  }

  // The calls recorded since the last look.
  static Lines TakeCalls() {
    Lines calls = g_calls;
    g_calls.clear();
    return calls;
  }
};

TEST_F(DirectInputPads, PadIsSetUpForExclusiveUseWithAxesAndEffects) {
  Pad& pad = AddPad("A", "USB Gamepad");
  pad.instanceName = "ゲームパッド 1";
  EXPECT_EQ((Lines{kPadsStart, "ゲームパッド 1 ( USB Gamepad )", kPadAdded}), SetUpPads());
  EXPECT_EQ(static_cast<DWORD>(DIDEVTYPE_JOYSTICK), fake_direct_input::g_enumeratedType);
  EXPECT_EQ(static_cast<DWORD>(DIEDFL_ATTACHEDONLY), fake_direct_input::g_enumeratedFlags);

  Lines expectedCalls = {"SetDataFormat", "SetCooperativeLevel"};
  expectedCalls.insert(expectedCalls.end(), 12, "SetProperty");
  expectedCalls.insert(expectedCalls.end(), {"CreateEffect", "CreateEffect", "SetEventNotification", "Acquire"});
  EXPECT_EQ(expectedCalls, CallsOf("A"));

  EXPECT_EQ(sizeof(DIJOYSTATE), pad.formatDataSize);
  EXPECT_EQ(static_cast<DWORD>(DIDF_ABSAXIS), pad.formatFlags);
  EXPECT_EQ(window_, pad.cooperativeWindow);
  EXPECT_EQ(kForeground, pad.cooperativeFlags);
  EXPECT_TRUE(pad.acquired);
  EXPECT_TRUE(pad.exclusive);

  // Every axis -1000..1000 with DirectInput's dead zone of 34.99 %.
  std::vector<PropertyWrite> expectedProperties;
  for (DWORD axis : {DIJOFS_X, DIJOFS_Y, DIJOFS_Z, DIJOFS_RX, DIJOFS_RY, DIJOFS_RZ}) {
    expectedProperties.push_back({PropertyWrite::kRange, axis, DIPH_BYOFFSET, -1000, 1000, 0});
    expectedProperties.push_back({PropertyWrite::kDeadZone, axis, DIPH_BYOFFSET, 0, 0, 3499});
  }
  EXPECT_EQ(expectedProperties, pad.properties);

  // A sine and a constant force at full strength on X, playing until stopped.
  ASSERT_EQ(2u, pad.effects.size());
  for (const fake_direct_input::EffectCreation& effect : pad.effects) {
    EXPECT_EQ(static_cast<DWORD>(DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS), effect.flags);
    EXPECT_EQ(INFINITE, effect.duration);
    EXPECT_EQ(static_cast<DWORD>(DI_FFNOMINALMAX), effect.gain);
    EXPECT_EQ(DIEB_NOTRIGGER, effect.triggerButton);
    EXPECT_EQ(1u, effect.axisCount);
    EXPECT_EQ(static_cast<DWORD>(DIJOFS_X), effect.axis);
    EXPECT_EQ(0, effect.direction);
    EXPECT_EQ(DI_FFNOMINALMAX, effect.magnitude);
  }
  EXPECT_TRUE(IsEqualGUID(GUID_Sine, pad.effects[0].type));
  EXPECT_EQ(100000u, pad.effects[0].period);
  EXPECT_TRUE(IsEqualGUID(GUID_ConstantForce, pad.effects[1].type));

  ASSERT_EQ(1, g_Input.padCount);
  const JoypadRecord& record = g_Input.pads[0];
  EXPECT_EQ(kJoypadKindDirectInput, record.kind);
  EXPECT_NE(nullptr, record.device);
  EXPECT_NE(nullptr, record.sineEffect);
  EXPECT_NE(nullptr, record.constantEffect);
  EXPECT_NE(nullptr, record.event);
  EXPECT_EQ(record.event, pad.event);
  EXPECT_STREQ("ゲームパッド 1", record.instanceName);
  EXPECT_STREQ("USB Gamepad", record.productName);
}

// Xbox 360 pads also show up as DirectInput devices; XInput serves them, so they are not
// made pads a second time.
TEST_F(DirectInputPads, Xbox360PadsAreLeftToXInput) {
  g_Input.xinputGetState = XInputPadAtUserZero;
  Pad& named = AddPad("X1", "Controller (XBOX 360 For Windows)");
  AddPad("P", "USB Gamepad");
  Pad& bare = AddPad("X2", "XBOX 360 For Windows");
  EXPECT_EQ((Lines{kPadsStart, "ジョイパッドナンバー 1 は Xbox360 Controller です", "P ( USB Gamepad )", kPadAdded}),
            SetUpPads());
  ASSERT_EQ(2, g_Input.padCount);
  EXPECT_EQ(0, g_Input.pads[0].kind);
  EXPECT_EQ(kJoypadKindDirectInput, g_Input.pads[1].kind);
  EXPECT_STREQ("USB Gamepad", g_Input.pads[1].productName);
  for (const Pad* xbox : {&named, &bare}) {
    EXPECT_EQ(1, xbox->created) << xbox->label;
    EXPECT_EQ(0, xbox->liveDevices) << xbox->label;
    EXPECT_EQ(Lines{"Release"}, CallsOf(xbox->label));  // nothing asked of it
  }
}

// XInput pads count towards the sixteen; the enumeration stops at the limit.
TEST_F(DirectInputPads, NoMoreThanSixteenPads) {
  g_Input.xinputGetState = XInputPadAtUserZero;
  std::vector<Pad*> pads;
  for (int i = 0; i < 17; ++i) pads.push_back(&AddPad("P" + std::to_string(i), "USB Gamepad"));
  SetUpPads();
  ASSERT_EQ(16, kMaxJoypads);
  EXPECT_EQ(kMaxJoypads, g_Input.padCount);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(i < 15 ? 1 : 0, pads[static_cast<size_t>(i)]->created) << i;
  EXPECT_EQ(16, fake_direct_input::g_offeredPads);  // the sixteenth offered ends the enumeration
  EXPECT_EQ(kJoypadKindDirectInput, g_Input.pads[15].kind);
  EXPECT_STREQ("P14", g_Input.pads[15].instanceName);
}

// Each failing step of a pad's set-up, followed by a working pad: the failure's log line,
// whether the pad is added, and that enumeration goes on either way.
struct SetUpFailure {
  const char* name;
  PadFailure failure;
  bool added;
  const char* logLine;  // null: not logged
};

class PadSetUpFailure : public DirectInputPads, public testing::WithParamInterface<SetUpFailure> {};

TEST_P(PadSetUpFailure, IsLoggedAndTheNextPadStillComes) {
  const SetUpFailure& step = GetParam();
  Pad& failing = AddPad("F", "Pad F", step.failure);
  AddPad("N", "Pad N");
  Lines expected = {kPadsStart};
  if (step.failure != PadFailure::kCreate) expected.push_back("F ( Pad F )");
  if (step.logLine != nullptr) expected.push_back(step.logLine);
  if (step.added) expected.push_back(kPadAdded);
  expected.insert(expected.end(), {"N ( Pad N )", kPadAdded});
  EXPECT_EQ(expected, SetUpPads());

  ASSERT_EQ(step.added ? 2 : 1, g_Input.padCount);
  EXPECT_STREQ("Pad N", g_Input.pads[g_Input.padCount - 1].productName);
  if (!step.added) {
    EXPECT_EQ(0, failing.liveDevices);  // released at once
    EXPECT_EQ(0, failing.liveEffects);
    return;
  }
  const JoypadRecord& record = g_Input.pads[0];
  EXPECT_STREQ("Pad F", record.productName);
  EXPECT_EQ(1, failing.liveDevices);
  EXPECT_TRUE(failing.acquired);
  EXPECT_EQ(step.failure == PadFailure::kSineEffect, record.sineEffect == nullptr);
  EXPECT_EQ(step.failure == PadFailure::kConstantEffect, record.constantEffect == nullptr);
  EXPECT_EQ(12u, failing.properties.size());  // a failing axis does not end the others
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PadSetUpFailure,
    testing::Values(SetUpFailure{"Create", PadFailure::kCreate, false, "入力装置の取得に失敗しました"},
                    SetUpFailure{"DataFormat", PadFailure::kDataFormat, false,
                                 "ジョイパッドデバイスではありませんでした、又は設定に失敗しました"},
                    SetUpFailure{"CooperativeLevel", PadFailure::kCooperativeLevel, true,
                                 "ジョイパッドの協調レベルの設定に失敗しました"},
                    SetUpFailure{"RangeX", PadFailure::kRangeX, true, "Ｘ軸の範囲の設定に失敗しました"},
                    SetUpFailure{"DeadZoneY", PadFailure::kDeadZoneY, true, "Ｙ軸のデッドゾーンの設定に失敗しました"},
                    SetUpFailure{"RangeZ", PadFailure::kRangeZ, true, nullptr},  // a pad may lack Z
                    SetUpFailure{"SineEffect", PadFailure::kSineEffect, true, "周期的エフェクトの作成に失敗しました。"},
                    SetUpFailure{"ConstantEffect", PadFailure::kConstantEffect, true,
                                 "周期的エフェクトの作成に失敗しました。"},
                    SetUpFailure{"EventNotification", PadFailure::kEventNotification, false,
                                 "ジョイパッドイベントのセットアップが失敗しました"}),
    [](const testing::TestParamInfo<SetUpFailure>& info) { return std::string(info.param.name); });

// A device that is no joypad is given up before anything else is asked of it; one whose
// notification fails gives back its effects and device.
TEST_F(DirectInputPads, SkippedDevicesAreReleased) {
  AddPad("F", "Not a pad", PadFailure::kDataFormat);
  AddPad("E", "No events", PadFailure::kEventNotification);
  SetUpPads();
  EXPECT_EQ(0, g_Input.padCount);
  EXPECT_EQ((Lines{"SetDataFormat", "Release"}), CallsOf("F"));
  Lines expected = {"SetDataFormat", "SetCooperativeLevel"};
  expected.insert(expected.end(), 12, "SetProperty");
  expected.insert(expected.end(), {"CreateEffect", "CreateEffect", "SetEventNotification", "sine.Unload",
                                   "sine.Release", "constant.Unload", "constant.Release", "Unacquire", "Release"});
  EXPECT_EQ(expected, CallsOf("E"));
}

TEST_F(DirectInputPads, WithoutForceFeedbackNoEffectsAreMade) {
  g_InputSettings.noForceFeedback = 1;
  Pad& pad = AddPad("A", "USB Gamepad");
  EXPECT_EQ((Lines{kPadsStart, "A ( USB Gamepad )", kPadAdded}), SetUpPads());
  ASSERT_EQ(1, g_Input.padCount);
  EXPECT_TRUE(pad.effects.empty());
  EXPECT_EQ(nullptr, g_Input.pads[0].sineEffect);
  EXPECT_EQ(nullptr, g_Input.pads[0].constantEffect);
  g_Input.pads[0].vibration.requested = 1;
  g_Input.pads[0].vibration.power = 10000;
  g_calls.clear();
  EXPECT_EQ(0, ApplyJoypadEffectStates());
  EXPECT_EQ(Lines{}, TakeCalls());
}

TEST_F(DirectInputPads, DeviceStateBecomesThePadState) {
  Pad& pad = AddPad("A", "USB Gamepad");
  SetUpPads();
  DIJOYSTATE& state = pad.state;
  state.lX = -400;  // left
  state.lY = 1000;  // down
  state.lZ = 250;
  state.lRx = -1;
  state.lRy = 2;
  state.lRz = 3;
  state.rglSlider[0] = 7;
  state.rglSlider[1] = -7;
  state.rgdwPOV[0] = 9000;
  state.rgbButtons[0] = 0x80;
  state.rgbButtons[9] = 0x80;
  state.rgbButtons[23] = 0x80;
  state.rgbButtons[24] = 0x80;  // beyond the 24 buttons the bits report
  state.rgbButtons[5] = 0x7F;   // only bit 7 means down
  g_calls.clear();
  const int expected = kJoypadBitLeft | kJoypadBitDown | 1 << 4 | 1 << 13 | 1 << 27;
  EXPECT_EQ(expected, GetJoypadBits(1));
  EXPECT_EQ((Lines{"Poll", "GetDeviceState"}), CallsOf("A"));
  static_assert(sizeof(DIJOYSTATE) == sizeof(JoypadState), "same layout");
  EXPECT_EQ(0, std::memcmp(&state, &g_Input.pads[0].state, sizeof state));
  EXPECT_EQ(9000u, g_Input.pads[0].state.pov[0]);
  EXPECT_EQ(0xFFFFFFFFu, g_Input.pads[0].state.pov[1]);
  EXPECT_EQ(-1, CheckAnyInput(2));

  state = DIJOYSTATE{};
  state.rgdwPOV[0] = state.rgdwPOV[1] = state.rgdwPOV[2] = state.rgdwPOV[3] = 0xFFFFFFFFu;
  EXPECT_EQ(0, input_test::Eventually([] { return GetJoypadBits(1); }, 0));
  EXPECT_EQ(0, CheckAnyInput(2));
}

// A pad is read once per millisecond tick, and again within the tick when the device has
// signalled new data.
TEST_F(DirectInputPads, ReadOncePerTickUnlessTheDeviceSignals) {
  g_SystemDlls.timeGetTime = input_test::FakeTimeGetTime;
  Pad& pad = AddPad("A", "USB Gamepad");
  SetUpPads();
  pad.state.lX = 100;
  ASSERT_EQ(1, RefreshJoypad(0));
  EXPECT_EQ(100, g_Input.pads[0].state.x);
  pad.state.lX = 200;
  EXPECT_EQ(0, RefreshJoypad(0));
  EXPECT_EQ(100, g_Input.pads[0].state.x);

  ASSERT_TRUE(SetEvent(pad.event));  // as DirectInput does when the pad changes
  EXPECT_EQ(1, RefreshJoypad(0));
  EXPECT_EQ(200, g_Input.pads[0].state.x);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(pad.event, 0));  // cleared again

  pad.state.lX = 300;
  EXPECT_EQ(0, RefreshJoypad(0));
  ++input_test::g_fakeNow;
  EXPECT_EQ(1, RefreshJoypad(0));
  EXPECT_EQ(300, g_Input.pads[0].state.x);
}

// A lost device is acquired again and read once more; when that fails too the last state
// stays, and a quit seen by the pump in between ends the read. The next tick reads again.
struct LostRead {
  const char* name;
  int lostReads;
  bool quit;
  int result;
  Lines calls;
  int x;  // the pad's X afterwards
};

class LostPad : public DirectInputPads, public testing::WithParamInterface<LostRead> {};

TEST_P(LostPad, IsAcquiredAgain) {
  const LostRead& lost = GetParam();
  g_SystemDlls.timeGetTime = input_test::FakeTimeGetTime;
  Pad& pad = AddPad("A", "USB Gamepad");
  SetUpPads();
  pad.state.lX = 100;
  ASSERT_EQ(1, RefreshJoypad(0));

  pad.state.lX = 200;
  pad.lostReads = lost.lostReads;
  g_Window.quit = lost.quit ? 1 : 0;
  ++input_test::g_fakeNow;
  g_calls.clear();
  EXPECT_EQ(lost.result, RefreshJoypad(0));
  EXPECT_EQ(lost.calls, CallsOf("A"));
  EXPECT_EQ(lost.x, g_Input.pads[0].state.x);

  g_Window.quit = 0;
  pad.state.lX = 300;
  ++input_test::g_fakeNow;
  EXPECT_EQ(1, RefreshJoypad(0));
  EXPECT_EQ(300, g_Input.pads[0].state.x);
  EXPECT_TRUE(pad.acquired);
}

const Lines kReadAgain = {"Poll", "GetDeviceState", "Acquire", "Poll", "GetDeviceState"};

INSTANTIATE_TEST_SUITE_P(Cases, LostPad,
                         testing::Values(LostRead{"Once", 1, false, 1, kReadAgain, 200},
                                         LostRead{"Twice", 2, false, 0, kReadAgain, 100},
                                         LostRead{"WithQuit", 1, true, -1, {"Poll", "GetDeviceState"}, 100}),
                         [](const testing::TestParamInfo<LostRead>& info) { return std::string(info.param.name); });

// The sine effect plays while vibration is requested, the constant force while the power
// is above half; both stop while the window is inactive. A pad without one of them drives
// the other alone.
TEST_F(DirectInputPads, VibrationStartsAndStopsTheEffects) {
  Pad& a = AddPad("A", "USB Gamepad");
  Pad& b = AddPad("B", "USB Gamepad", PadFailure::kSineEffect);
  SetUpPads();
  ASSERT_EQ(2, g_Input.padCount);
  JoypadVibration& first = g_Input.pads[0].vibration;
  JoypadVibration& second = g_Input.pads[1].vibration;
  g_calls.clear();

  first.requested = second.requested = 1;
  first.power = second.power = 7500;
  ApplyJoypadEffectStates();
  EXPECT_EQ((Lines{"A.sine.Start 1 0", "A.constant.Start 1 0", "B.constant.Start 1 0"}), TakeCalls());
  EXPECT_TRUE(a.sinePlaying && a.constantPlaying && b.constantPlaying);
  ApplyJoypadEffectStates();
  EXPECT_EQ(Lines{}, TakeCalls());  // already playing

  first.power = 2500;
  ApplyJoypadEffectStates();
  EXPECT_EQ(Lines{"A.constant.Stop"}, TakeCalls());

  g_Window.active = 0;
  ApplyJoypadEffectStates();
  EXPECT_EQ((Lines{"A.sine.Stop", "B.constant.Stop"}), TakeCalls());
  g_Window.active = 1;
  ApplyJoypadEffectStates();
  EXPECT_EQ((Lines{"A.sine.Start 1 0", "B.constant.Start 1 0"}), TakeCalls());
  EXPECT_TRUE(a.sinePlaying && b.constantPlaying);

  EXPECT_EQ(0, HaltJoypadVibration(1));
  EXPECT_EQ(Lines{"A.sine.Stop"}, TakeCalls());
  EXPECT_EQ(0, HaltJoypadVibration(2));
  EXPECT_EQ(Lines{"B.constant.Stop"}, TakeCalls());
  EXPECT_FALSE(a.sinePlaying || a.constantPlaying || b.constantPlaying);
}

// On activation changes every pad is taken again, exclusively in the foreground while the
// window is active and shared in the background while not (a device takes a new
// cooperative level only while not acquired); then the keyboard is.
TEST_F(DirectInputPads, ReacquireTakesThePadsAndTheKeyboardAgain) {
  Pad& a = AddPad("A", "USB Gamepad");
  Pad& b = AddPad("B", "USB Gamepad");
  SetUpPads();
  const Lines expected = {"A.Unacquire",        "A.SetCooperativeLevel", "A.Acquire",
                          "B.Unacquire",        "B.SetCooperativeLevel", "B.Acquire",
                          "keyboard.Unacquire", "keyboard.Acquire"};
  struct Step {
    int active;
    DWORD level;
  };
  for (const Step& step : {Step{0, kBackground}, Step{1, kForeground}}) {
    SCOPED_TRACE(step.active);
    g_Window.active = step.active;
    g_calls.clear();
    EXPECT_EQ(0, ReacquireInputDevices());
    EXPECT_EQ(expected, g_calls);
    for (const Pad* pad : {&a, &b}) {
      EXPECT_EQ(step.level, pad->cooperativeFlags) << pad->label;
      EXPECT_EQ(window_, pad->cooperativeWindow) << pad->label;
      EXPECT_TRUE(pad->acquired) << pad->label;
      EXPECT_EQ(step.active != 0, pad->exclusive) << pad->label;
    }
  }
  // Effects play only on a device held exclusively: the active window's level allows it.
  g_Input.pads[0].vibration.requested = 1;
  ApplyJoypadEffectStates();
  EXPECT_TRUE(a.sinePlaying);
}

// Setting the pads up again and ending input give back every effect, device and event.
TEST_F(DirectInputPads, ReleasingPadsFreesEffectsDevicesAndEvents) {
  Pad& pad = AddPad("A", "USB Gamepad");
  SetUpPads();
  SetUpPads();
  EXPECT_EQ(2, pad.created);
  EXPECT_EQ(1, pad.liveDevices);
  EXPECT_EQ(2, pad.liveEffects);
  ASSERT_EQ(1, g_Input.padCount);

  const HANDLE event = pad.event;
  g_calls.clear();
  ASSERT_EQ(0, TerminateInput());
  EXPECT_EQ((Lines{"sine.Unload", "sine.Release", "constant.Unload", "constant.Release", "Unacquire", "Release"}),
            CallsOf("A"));
  EXPECT_EQ(0, pad.liveDevices);
  EXPECT_EQ(0, pad.liveEffects);
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(event, &flags));  // closed
}

}  // namespace
