// The message boxes the game's window owns, shown through the bound frame services in the
// library's real window: while one shows, the window is not activated over it, also after
// a second box shown from the first one's message loop has been answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/log.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/screen_mode.h"
#include "engine/library/game_library.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/win32/library_binding.h"
#include "tests/core/core_test_support.h"

namespace {

// What the boxes' message loops saw, filled by the timer steps below.
struct BoxScene {
  HWND outer = nullptr;
  HWND inner = nullptr;
  int innerAnswer = 0;
  bool ownerActivatedDuringInner = false;
  bool ownerActivatedAfterInner = false;
  bool innerShown = false;
  int step = 0;
};
BoxScene g_scene;

// The box the game's window owns that is not the given one, or null.
HWND FindOwnedBox(HWND other) {
  struct Search {
    HWND owner, other, found;
  } search = {GetMainWindow(), other, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        Search& s = *reinterpret_cast<Search*>(data);
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (window != s.other && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s.owner &&
            lstrcmpA(name, "#32770") == 0) {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Asks for the game's window to be activated, as a click on it or a switch to the game
// would; whether it then is the active window.
bool OwnerActivated() {
  SetActiveWindow(GetMainWindow());
  return GetActiveWindow() == GetMainWindow();
}

// Runs inside the boxes' message loops: finds the outer box, shows the inner one from
// there, answers it, then tries the owner and answers the outer box.
void CALLBACK BoxStep(HWND, UINT, UINT_PTR timer, DWORD) {
  static bool busy = false;
  if (busy) return;
  busy = true;
  if (g_scene.step == 0) {
    g_scene.outer = FindOwnedBox(nullptr);
    if (g_scene.outer) {
      g_scene.step = 1;
      g_scene.innerShown = true;
      // The inner box's own loop runs this step again: it answers the inner box there.
      busy = false;
      g_scene.innerAnswer = g_UILibrary.ShowMessageBox("inner", "zv nested box", 0, 1);
      busy = true;
      g_scene.ownerActivatedAfterInner = OwnerActivated();
      g_scene.step = 3;
    }
  } else if (g_scene.step == 1) {
    g_scene.inner = FindOwnedBox(g_scene.outer);
    if (g_scene.inner) {
      g_scene.ownerActivatedDuringInner = OwnerActivated();
      g_scene.step = 2;
      PostMessageA(g_scene.inner, WM_COMMAND, IDOK, 0);
    }
  } else if (g_scene.step == 3) {
    g_scene.step = 4;
    KillTimer(nullptr, timer);
    PostMessageA(g_scene.outer, WM_COMMAND, IDOK, 0);
  }
  busy = false;
}

class OwnedMessageBoxTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new core_test::TempDir();
    SetLogFolder(folder_->path().c_str());
    SetMainWindowTitle(("zv boxes " + std::to_string(GetCurrentProcessId())).c_str());
    SetRunWhileInactive(1);
    ChangeWindowMode(1);
    SetScreenMode(640, 480, 16, 60);
    EnableHardwareRendering(0);
    started_ = EngineStartup() == 0;
    if (started_) BindToolkitLibrary();
  }
  static void TearDownTestSuite() {
    if (started_) EngineShutdown();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetLogFolder("");
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << "the library did not start";
    ASSERT_NE(g_UILibrary.ShowMessageBox, nullptr);
    g_scene = BoxScene();
  }

  static core_test::TempDir* folder_;
  static bool started_;
};

core_test::TempDir* OwnedMessageBoxTest::folder_ = nullptr;
bool OwnedMessageBoxTest::started_ = false;

TEST_F(OwnedMessageBoxTest, TheOwnerStaysBehindTheOuterBoxAfterAnInnerBoxIsAnswered) {
  ASSERT_NE(SetTimer(nullptr, 0, 50, BoxStep), 0u);
  const int outerAnswer = g_UILibrary.ShowMessageBox("outer", "zv outer box", 0, 1);
  EXPECT_EQ(outerAnswer, kMessageBoxOk);
  ASSERT_TRUE(g_scene.innerShown) << "the outer box never showed";
  ASSERT_NE(g_scene.inner, nullptr) << "the inner box never showed";
  EXPECT_EQ(g_scene.innerAnswer, kMessageBoxOk);
  EXPECT_EQ(g_scene.step, 4);
  EXPECT_FALSE(g_scene.ownerActivatedDuringInner) << "the window came over the inner box";
  EXPECT_FALSE(g_scene.ownerActivatedAfterInner) << "the window came over the outer box once the inner one was gone";
  // Once every box is gone, the window is activated again.
  EXPECT_TRUE(OwnerActivated());
}

}  // namespace
