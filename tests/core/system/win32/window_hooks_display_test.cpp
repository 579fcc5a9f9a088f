// The core's window on its own: created, pumped and activated with no hooks installed
// (a program of the core alone, which this test program is), and with recording hooks,
// which must be called in the order the window's handling gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window_hooks.h"
#include "tests/core/core_test_support.h"

namespace {

const UINT kMidiNotifyMessage = 0x3B9;

// What the recording hooks saw, in order.
std::vector<std::string> g_calls;
int g_deactivateResult = 0;
int g_backScreenShown = 0;

int Record(const std::string& call, int result = 0) {
  g_calls.push_back(call);
  return result;
}
int RecordActivateDevice(int windowed) { return Record("activateDevice " + std::to_string(windowed)); }
int RecordDeactivateDevice(int windowed) {
  return Record("deactivateDevice " + std::to_string(windowed), g_deactivateResult);
}
int RecordResumeMedia() { return Record("resumeMedia"); }
int RecordPauseMedia() { return Record("pauseMedia"); }
int RecordIsBackScreenShown() { return Record("isBackScreenShown", g_backScreenShown); }
int RecordRedraw(int noVSyncWait) { return Record("redrawFromBackScreen " + std::to_string(noVSyncWait)); }
int RecordRefillSound() { return Record("refillSound"); }
int RecordProcessMidi() { return Record("processMidi"); }
int RecordMidiNotify() { return Record("midiNotify"); }

WindowHooks RecordingHooks() {
  WindowHooks hooks = {};
  hooks.activateDevice = RecordActivateDevice;
  hooks.deactivateDevice = RecordDeactivateDevice;
  hooks.resumeMedia = RecordResumeMedia;
  hooks.pauseMedia = RecordPauseMedia;
  hooks.isBackScreenShown = RecordIsBackScreenShown;
  hooks.redrawFromBackScreen = RecordRedraw;
  hooks.refillSound = RecordRefillSound;
  hooks.processMidi = RecordProcessMidi;
  hooks.midiNotify = RecordMidiNotify;
  return hooks;
}

void Activate(HWND window, bool active) {
  SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, 0), 0);
}

// The core's window steps alone: the window is created in a fresh log folder and ended
// as the end sequence ends it.
class CoreWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWindowHooks(nullptr);
    LoadSystemDlls();
    ASSERT_EQ(0, SetLogFolder(dir_.path().c_str()));
    LogInit();
    title_ = "zv core window " + std::to_string(GetCurrentProcessId());
    SetMainWindowTitle(title_.c_str());
    SetRunWhileInactive(1);
    ChangeWindowMode(1);
    StoreScreenMode(320, 200, 16, 60);
    ASSERT_EQ(0, CreateMainWindow());
    window_ = GetMainWindow();
    ASSERT_NE(nullptr, window_);
    // Whatever the creation left in the queue goes first.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(0, PumpMessages());
    g_calls.clear();
    g_deactivateResult = 0;
    g_backScreenShown = 0;
  }
  void TearDown() override {
    SetWindowHooks(nullptr);
    SetEngineStarted(0);
    SetProcessorCount(1);
    SetRunWhileInactive(1);
    SetWindowedFlag(1);
    SetWindowEnding();
    DestroyMainWindow();
    EndMainWindow();
    EXPECT_EQ(nullptr, FindWindowA(title_.c_str(), nullptr));
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetLogFolder("");
    FreeSystemDlls();
  }

  core_test::TempDir dir_;
  std::string title_;
  HWND window_ = nullptr;
};

TEST_F(CoreWindowTest, WithoutHooksTheWindowIsPumpedActivatedAndPaintedAlone) {
  // Activation changes handled at once, and queued ones delivered by the pump.
  Activate(window_, false);
  EXPECT_EQ(0, IsWindowActive());
  Activate(window_, true);
  EXPECT_EQ(1, IsWindowActive());
  PostMessageA(window_, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(0, IsWindowActive());
  PostMessageA(window_, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(1, IsWindowActive());

  // The same for the full-screen handling, which the device would take part in.
  SetWindowedFlag(0);
  Activate(window_, false);
  EXPECT_EQ(0, IsWindowActive());
  Activate(window_, true);
  EXPECT_EQ(1, IsWindowActive());
  SetWindowedFlag(1);

  // The events that graphics, sound and MIDI would follow.
  SetEngineStarted(1);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SetEngineStarted(0);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SendMessageA(window_, WM_MOVE, 0, MAKELPARAM(40, 30));
  SendMessageA(window_, kMidiNotifyMessage, 0, 0);
  SendMessageA(window_, WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768));
  EXPECT_NE(HTMENU, SendMessageA(window_, WM_NCHITTEST, 0, MAKELPARAM(5, 2)));
  EXPECT_EQ(0, ShouldWaitWhileInactive());
  EXPECT_EQ(0, UpdateMenuAutoDisplay());
  EXPECT_EQ(0, PumpMessages());

  // No display mode is known, so the window cannot go full screen.
  EXPECT_EQ(-1, ChangeWindowMode(0));
  EXPECT_EQ(1, IsWindowedMode());
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_EQ(0, PumpMessages());
}

TEST_F(CoreWindowTest, ActivationCallsTheDeviceThenTheMedia) {
  const WindowHooks hooks = RecordingHooks();
  SetWindowHooks(&hooks);
  const struct {
    int windowed;
    int runWhileInactive;
    int started;
    int deviceHeld;  // what the deactivation hook reports
    std::vector<std::string> deactivation;
    std::vector<std::string> activation;
  } cases[] = {
      {1, 0, 1, 0, {"deactivateDevice 1", "pauseMedia"}, {"activateDevice 1", "resumeMedia"}},
      {1, 1, 1, 0, {"deactivateDevice 1"}, {"activateDevice 1"}},
      // Full screen the media pause when the device is still held, whatever the setting,
      // and come back only with a started library.
      {0, 1, 1, 1, {"deactivateDevice 0", "pauseMedia"}, {"activateDevice 0", "resumeMedia"}},
      {0, 0, 1, 0, {"deactivateDevice 0", "pauseMedia"}, {"activateDevice 0", "resumeMedia"}},
      {0, 1, 1, 0, {"deactivateDevice 0"}, {"activateDevice 0", "resumeMedia"}},
      {0, 0, 0, 0, {"deactivateDevice 0", "pauseMedia"}, {"activateDevice 0"}},
  };
  for (const auto& c : cases) {
    SetWindowedFlag(c.windowed);
    SetRunWhileInactive(c.runWhileInactive);
    SetEngineStarted(c.started);
    g_deactivateResult = c.deviceHeld;
    g_calls.clear();
    Activate(window_, false);
    EXPECT_EQ(c.deactivation, g_calls) << "windowed " << c.windowed << " run while inactive " << c.runWhileInactive;
    g_calls.clear();
    Activate(window_, true);
    EXPECT_EQ(c.activation, g_calls) << "windowed " << c.windowed << " started " << c.started;
    // Nothing is called when the state does not change.
    g_calls.clear();
    Activate(window_, true);
    EXPECT_TRUE(g_calls.empty());
  }
}

TEST_F(CoreWindowTest, ThePumpDeliversActivationBeforeTheFrameWork) {
  const WindowHooks hooks = RecordingHooks();
  SetWindowHooks(&hooks);
  SetProcessorCount(2);
  PostMessageA(window_, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ((std::vector<std::string>{"deactivateDevice 1", "processMidi"}), g_calls);

  // On a single processor the pump refills the sound itself, before the MIDI.
  SetProcessorCount(1);
  g_calls.clear();
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ((std::vector<std::string>{"refillSound", "processMidi"}), g_calls);

  g_calls.clear();
  SendMessageA(window_, kMidiNotifyMessage, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"midiNotify"}), g_calls);
}

TEST_F(CoreWindowTest, AWholeRepaintRedrawsFromTheBackScreenWithoutVSyncWait) {
  const WindowHooks hooks = RecordingHooks();
  SetWindowHooks(&hooks);
  SetEngineStarted(1);
  g_backScreenShown = 1;
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ((std::vector<std::string>{"isBackScreenShown", "redrawFromBackScreen 1"}), g_calls);

  // A part of the window only owes a redraw, which comes later.
  g_calls.clear();
  RECT part = {0, 0, 10, 10};
  RedrawWindow(window_, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ((std::vector<std::string>{"isBackScreenShown"}), g_calls);

  // Nothing to redraw from while the back screen is not shown.
  g_backScreenShown = 0;
  g_calls.clear();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ((std::vector<std::string>{"isBackScreenShown"}), g_calls);
}

}  // namespace
