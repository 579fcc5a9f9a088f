// A fixture for the input tests that need the library's window: a plain visible window
// in the foreground stands in for the main window (the library's window record points at
// it), the log goes to a fresh folder, COM is up, and input is started on the chosen
// keyboard path. Keys and mouse buttons are injected with SendInput.
#pragma once

#include "engine/core/input/win32/input_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/input/input.h"
#include "engine/core/system/win32/window_state.h"
#include "tests/core/core_test_support.h"

namespace input_test {

// Messages of the application's own range that reached the test window.
inline std::vector<UINT>& AppMessagesSeen() {
  static std::vector<UINT> seen;
  return seen;
}

inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP && message < WM_APP + 0x100) AppMessagesSeen().push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

inline void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The scan code sent along with a virtual key, so that DirectInput (which goes by scan
// codes) sees the same key as Win32. Wine knows no scan code for the numeric pad's digits,
// and the arrows are the extended twins of those.
inline WORD ScanCodeOf(WORD virtualKey, bool* extended) {
  *extended = false;
  switch (virtualKey) {
    case VK_NUMPAD2:
      return 0x50;
    case VK_NUMPAD4:
      return 0x4B;
    case VK_NUMPAD6:
      return 0x4D;
    case VK_NUMPAD8:
      return 0x48;
    case VK_DOWN:
      *extended = true;
      return 0x50;
    case VK_LEFT:
      *extended = true;
      return 0x4B;
    case VK_RIGHT:
      *extended = true;
      return 0x4D;
    case VK_UP:
      *extended = true;
      return 0x48;
    default:
      return static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  }
}

inline void SendKey(WORD virtualKey, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  bool extended = false;
  input.ki.wScan = ScanCodeOf(virtualKey, &extended);
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  ASSERT_EQ(1u, SendInput(1, &input, sizeof input));
}

inline void SendMouseButton(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ASSERT_EQ(1u, SendInput(1, &input, sizeof input));
}

// Injected input reaches the devices a little later: polls (letting the millisecond tick
// move on) until the reading matches or a second has passed. The last reading.
inline int Eventually(const std::function<int()>& read, int expected) {
  int value = read();
  for (int i = 0; i < 200 && value != expected; ++i) {
    Sleep(5);
    value = read();
  }
  return value;
}

// Which keyboard path the library is to take: DirectInput (an unknown, newer Windows) or
// Win32 (Windows 7, where the library reads the Win32 state even with DirectInput).
enum class KeyboardPath { kDirectInput, kWin32 };

inline const char* PathName(const testing::TestParamInfo<KeyboardPath>& info) {
  return info.param == KeyboardPath::kDirectInput ? "DirectInput" : "Win32";
}

// One window for the whole program: destroying a window takes Wine a long while.
inline HWND TestWindow() {
  static HWND window = nullptr;
  if (window != nullptr) return window;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = TestWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ZvInputTestWindow";
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&windowClass);
  window = CreateWindowExA(0, "ZvInputTestWindow", "input", WS_POPUP | WS_VISIBLE, 100, 100, 320, 240, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  return window;
}

const char kLogFolderVariable[] = "ZV_INPUT_TEST_LOG_DIR";
#ifdef _WIN32
const int kAbortExitCode = -1;
#endif

// A clock held still, for the refreshes that read at most once a millisecond: a test points
// g_SystemDlls.timeGetTime at FakeTimeGetTime and moves g_fakeNow itself.
inline int g_fakeNow = 1000;
inline DWORD WINAPI FakeTimeGetTime() { return static_cast<DWORD>(g_fakeNow); }

class InputWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadSystemDlls();
    // A death-test child runs the test again from the start: it logs into its parent's
    // folder, named in the environment.
    const char* inherited = std::getenv(kLogFolderVariable);
    if (inherited != nullptr && inherited[0] != 0) {
      dir_.reset(new core_test::TempDir(std::string(inherited)));
      ASSERT_EQ(0, SetLogFolder(dir_->path().c_str()));
    } else {
      dir_.reset(new core_test::TempDir());
      _putenv_s(kLogFolderVariable, dir_->path().c_str());
      ASSERT_EQ(0, SetLogFolder(dir_->path().c_str()));
      LogInit();
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    window_ = TestWindow();
    ASSERT_NE(nullptr, window_);
    SetForegroundWindow(window_);
    SetFocus(window_);
    Pump();

    g_Window.mainWindow = window_;
    g_Window.mainThreadId = GetCurrentThreadId();
    g_Window.instance = GetModuleHandleA(nullptr);
    g_Window.windowed = 1;
    g_Window.active = 1;
    g_Window.runWhileInactive = 1;
    POINT topLeft = {0, 0};
    ClientToScreen(window_, &topLeft);
    g_Window.clientRectOnScreen = RECT{topLeft.x, topLeft.y, topLeft.x + 320, topLeft.y + 240};

    g_InputSettings.noDirectInput = 0;
    savedDlls_ = g_SystemDlls;
  }

  void TearDown() override {
    for (WORD key : held_) SendKey(key, false);
    Pump();
    TerminateInput();
    g_SystemDlls = savedDlls_;
    g_InputSettings.noDirectInput = 0;
    SetOsVersionCode(0);
    g_Window.mainWindow = nullptr;
    g_Window.mainThreadId = 0;
    g_Window.active = 0;
    g_Window.quit = 0;
    Pump();
    CoUninitialize();
    SetLogFolder("");
    _putenv_s(kLogFolderVariable, "");
  }

  // Starts input on the path; the DirectInput path needs DirectInput to be there.
  void StartInput(KeyboardPath path) {
    SetOsVersionCode(path == KeyboardPath::kDirectInput ? 0 : kOsWindows7);
    ASSERT_EQ(0, InitInput());
    ASSERT_EQ(path == KeyboardPath::kWin32 ? 1 : 0, UsesWin32KeyboardPath());
  }

  void Press(WORD key) {
    SendKey(key, true);
    held_.push_back(key);
  }
  void Release(WORD key) {
    SendKey(key, false);
    for (size_t i = 0; i < held_.size(); ++i) {
      if (held_[i] == key) {
        held_.erase(held_.begin() + static_cast<long>(i));
        break;
      }
    }
  }

  std::string LogText() const { return core_test::ReadFileBytes(dir_->file("Log.txt")); }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : core_test::SplitCrlfLines(LogText()))
      lines.push_back(core_test::WithoutPrefix(line));
    return lines;
  }

  std::unique_ptr<core_test::TempDir> dir_;
  HWND window_ = nullptr;
  std::vector<WORD> held_;
  SystemDllTable savedDlls_;
};

}  // namespace input_test
