// Keys and mouse buttons injected with SendInput, read through the library's operations
// on both keyboard paths: DirectInput, and the Win32 state that Windows Vista and 7 use.
#include "tests/core/win32/input_test_window.h"

#include "engine/core/base/clock.h"

namespace {

using input_test::Eventually;
using input_test::KeyboardPath;

class KeysAndMouse : public input_test::InputWindowTest, public testing::WithParamInterface<KeyboardPath> {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    StartInput(GetParam());
  }
};

TEST_P(KeysAndMouse, KeyIsSeenByEveryKeyOperation) {
  Press('A');
  ASSERT_EQ(1, Eventually([] { return IsKeyDown(0x1E); }, 1));
  char keys[256];
  std::memset(keys, 7, sizeof keys);
  ASSERT_EQ(0, GetAllKeyStates(keys));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(i == 0x1E ? 1 : 0, keys[i]) << i;
  EXPECT_EQ(0x1E, CheckAnyInput(1));
  EXPECT_EQ(0, IsKeyDown(0x30));

  Release('A');
  EXPECT_EQ(0, Eventually([] { return IsKeyDown(0x1E); }, 0));
  EXPECT_EQ(0, CheckAnyInput(1));
}

TEST_P(KeysAndMouse, LowestKeyDownWinsInAnyInput) {
  Press(VK_SPACE);   // 0x39
  Press(VK_ESCAPE);  // 0x01
  ASSERT_EQ(1, Eventually([] { return IsKeyDown(0x39) & IsKeyDown(0x01); }, 1));
  EXPECT_EQ(0x01, CheckAnyInput(1));
  EXPECT_EQ(0x01, CheckAnyInput(1 | 2 | 4));
  EXPECT_EQ(0, CheckAnyInput(2 | 4));  // keys are not asked for
}

// Caps Lock stays down while it is locked, so "any input" never reports it.
TEST_P(KeysAndMouse, CapsLockIsNoInputButTheKeysAfterItAre) {
  Press(VK_CAPITAL);
  ASSERT_EQ(1, Eventually([] { return IsKeyDown(0x3A); }, 1));
  EXPECT_EQ(0, CheckAnyInput(1));
  Press(VK_F1);  // 0x3B, just after Caps Lock
  ASSERT_EQ(0x3B, Eventually([] { return CheckAnyInput(1); }, 0x3B));
  Release(VK_F1);
  Release(VK_CAPITAL);
  // Unlock again.
  Press(VK_CAPITAL);
  Release(VK_CAPITAL);
  EXPECT_EQ(0, Eventually([] { return IsKeyDown(0x3A); }, 0));
}

// Right Shift is taken from the Win32 state on both paths (on the DirectInput path
// DirectInput's own report of it is replaced). Win32's state of virtual key 0xA1 is set
// directly: Wine does not record the right Shift of injected input there.
TEST_P(KeysAndMouse, RightShiftComesFromTheWin32State) {
  BYTE state[256] = {};
  state[VK_RSHIFT] = 0x80;
  ASSERT_TRUE(SetKeyboardState(state));
  EXPECT_EQ(1, Eventually([] { return IsKeyDown(0x36); }, 1));
  EXPECT_EQ(0, IsKeyDown(0x2A));
  state[VK_RSHIFT] = 0;
  ASSERT_TRUE(SetKeyboardState(state));
  EXPECT_EQ(0, Eventually([] { return IsKeyDown(0x36); }, 0));
}

// A key present only in the Win32 state is seen exactly on the Win32 path: the two paths
// really read different sources.
TEST_P(KeysAndMouse, EachPathReadsItsOwnSource) {
  BYTE state[256] = {};
  state['B'] = 0x80;
  ASSERT_TRUE(SetKeyboardState(state));
  const int expected = GetParam() == KeyboardPath::kWin32 ? 1 : 0;
  EXPECT_EQ(expected, Eventually([] { return IsKeyDown(0x30); }, expected));
  Sleep(20);
  EXPECT_EQ(expected, IsKeyDown(0x30));
  state['B'] = 0;
  SetKeyboardState(state);
}

TEST_P(KeysAndMouse, MouseButtonsOverTheClientArea) {
  SetCursorPos(g_Window.clientRectOnScreen.left + 50, g_Window.clientRectOnScreen.top + 40);
  input_test::Pump();
  input_test::SendMouseButton(MOUSEEVENTF_LEFTDOWN);
  ASSERT_EQ(1, Eventually([] { return GetMouseButtons(); }, 1));
  EXPECT_EQ(-1, CheckAnyInput(4));
  EXPECT_EQ(0, CheckAnyInput(2));

  input_test::SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
  EXPECT_EQ(3, Eventually([] { return GetMouseButtons(); }, 3));
  input_test::SendMouseButton(MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(2, Eventually([] { return GetMouseButtons(); }, 2));
  input_test::SendMouseButton(MOUSEEVENTF_RIGHTUP);
  EXPECT_EQ(0, Eventually([] { return GetMouseButtons(); }, 0));
  EXPECT_EQ(0, CheckAnyInput(4));

  input_test::SendMouseButton(MOUSEEVENTF_MIDDLEDOWN);
  EXPECT_EQ(4, Eventually([] { return GetMouseButtons(); }, 4));
  input_test::SendMouseButton(MOUSEEVENTF_MIDDLEUP);
  EXPECT_EQ(0, Eventually([] { return GetMouseButtons(); }, 0));
}

TEST_P(KeysAndMouse, MouseButtonOutsideTheClientAreaOrInactiveIsNoInput) {
  SetCursorPos(g_Window.clientRectOnScreen.left + 50, g_Window.clientRectOnScreen.top + 40);
  input_test::Pump();
  input_test::SendMouseButton(MOUSEEVENTF_LEFTDOWN);
  ASSERT_EQ(1, Eventually([] { return GetMouseButtons(); }, 1));
  g_Window.active = 0;
  EXPECT_EQ(0, CheckAnyInput(4));
  g_Window.active = 1;
  EXPECT_EQ(-1, CheckAnyInput(4));
  // Move the client rectangle away from the cursor instead of dragging the cursor out.
  const RECT client = g_Window.clientRectOnScreen;
  g_Window.clientRectOnScreen = RECT{client.left + 100, client.top, client.right + 100, client.bottom};
  EXPECT_EQ(0, CheckAnyInput(4));
  g_Window.clientRectOnScreen = client;
  input_test::SendMouseButton(MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(0, Eventually([] { return GetMouseButtons(); }, 0));
}

// No pad is attached: no pad bits, and with the keyboard flag the stand-in keys of pad 1.
TEST_P(KeysAndMouse, WithoutPadsTheKeyboardStandsInForPadOne) {
  EXPECT_EQ(0, g_Input.padCount);
  EXPECT_EQ(0, GetJoypadBits(1));
  EXPECT_EQ(0, CheckAnyInput(2));
  EXPECT_EQ(-1, HaltJoypadVibration(1));
  struct Case {
    WORD key;
    int bit;
  };
  const Case cases[] = {
      {VK_DOWN, 0}, {VK_NUMPAD2, 0}, {VK_LEFT, 1}, {VK_NUMPAD4, 1}, {VK_RIGHT, 2},   {VK_NUMPAD6, 2},
      {VK_UP, 3},   {VK_NUMPAD8, 3}, {'Z', 4},     {'X', 5},        {'C', 6},        {'A', 7},
      {'S', 8},     {'D', 9},        {'Q', 10},    {'W', 11},       {VK_ESCAPE, 12}, {VK_SPACE, 13},
  };
  for (const Case& c : cases) {
    Press(c.key);
    EXPECT_EQ(1 << c.bit, Eventually([] { return GetJoypadBits(kJoypadWithKeyboard); }, 1 << c.bit))
        << "virtual key 0x" << std::hex << c.key;
    EXPECT_EQ(1 << c.bit, GetJoypadBits(1 | kJoypadWithKeyboard));
    EXPECT_EQ(0, GetJoypadBits(2 | kJoypadWithKeyboard));  // pad 2 has no keys
    EXPECT_EQ(0, GetJoypadBits(1));
    Release(c.key);
    EXPECT_EQ(0, Eventually([] { return GetJoypadBits(kJoypadWithKeyboard); }, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, KeysAndMouse, testing::Values(KeyboardPath::kDirectInput, KeyboardPath::kWin32),
                         input_test::PathName);

class KeyboardRefresh : public input_test::InputWindowTest, public testing::WithParamInterface<KeyboardPath> {};

TEST_P(KeyboardRefresh, ReadsOncePerMillisecond) {
  StartInput(GetParam());
  g_SystemDlls.timeGetTime = input_test::FakeTimeGetTime;
  Sleep(20);
  input_test::Pump();
  EXPECT_EQ(1, RefreshKeyboardState(0));
  EXPECT_EQ(0, RefreshKeyboardState(0));
  EXPECT_EQ(0, RefreshKeyboardState(1));
  ++input_test::g_fakeNow;
  EXPECT_EQ(1, RefreshKeyboardState(0));
  EXPECT_EQ(0, RefreshKeyboardState(0));
}

TEST_P(KeyboardRefresh, StartsLazilyOnFirstUseAndSeesKeys) {
  SetOsVersionCode(GetParam() == KeyboardPath::kDirectInput ? 0 : kOsWindows7);
  ASSERT_EQ(0, g_Input.started);
  EXPECT_EQ(0, IsKeyDown(0x1E));  // the start-up's result, not a reading
  EXPECT_EQ(1, g_Input.started);
  Press('A');
  EXPECT_EQ(1, Eventually([] { return IsKeyDown(0x1E); }, 1));
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyboardRefresh, testing::Values(KeyboardPath::kDirectInput, KeyboardPath::kWin32),
                         input_test::PathName);

}  // namespace
