#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/files/async_load.h"
#include "engine/core/files/win32/async_load_state.h"
#include "engine/core/system/message_pump.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using engine_test::Contains;

// A window of the test's own on the main thread, whose procedure counts what reaches it
// and runs a hook for WM_APP.
std::atomic<int> g_dispatched{0};
void (*g_appHook)() = nullptr;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++g_dispatched;
    if (g_appHook != nullptr) g_appHook();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class MessagePumpTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_EQ(0, EngineStartup());
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "zv counting window";
    RegisterClassA(&windowClass);
    counter_ = CreateWindowExA(0, "zv counting window", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, counter_);
    g_dispatched = 0;
    g_appHook = nullptr;
    // Whatever the start-up left in the queue goes first.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(0, PumpMessages());
  }
  void TearDown() override {
    g_appHook = nullptr;
    DestroyWindow(counter_);
    UnregisterClassA("zv counting window", GetModuleHandleA(nullptr));
    EngineFixture::TearDown();
  }
  HWND counter_ = nullptr;
};

TEST_F(MessagePumpTest, AnEmptyQueueGivesOnePassAndZero) {
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(0, g_dispatched.load());
  EXPECT_EQ(0, ServiceWindowMessages());
}

TEST_F(MessagePumpTest, MessagesAreDispatchedFiveACall) {
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(PostMessageA(counter_, WM_APP, 0, 0));
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(5, g_dispatched.load());
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(7, g_dispatched.load());

  // Twelve take three calls: five, five, two.
  g_dispatched = 0;
  for (int i = 0; i < 12; ++i) PostMessageA(counter_, WM_APP, 0, 0);
  std::vector<int> perCall;
  for (int call = 0; call < 3; ++call) {
    const int before = g_dispatched.load();
    ServiceWindowMessages();
    perCall.push_back(g_dispatched.load() - before);
  }
  EXPECT_EQ((std::vector<int>{5, 5, 2}), perCall);
}

TEST_F(MessagePumpTest, QuitEndsThePumpingForGood) {
  PostMessageA(counter_, WM_APP, 0, 0);
  PostQuitMessage(0);
  EXPECT_EQ(-1, ServiceWindowMessages());
  EXPECT_EQ(1, g_dispatched.load());
  EXPECT_EQ(1, IsQuitting());
  PostMessageA(counter_, WM_APP, 0, 0);
  EXPECT_EQ(-1, ServiceWindowMessages());
  EXPECT_EQ(-1, PumpMessages());
  EXPECT_EQ(1, g_dispatched.load());  // nothing is dispatched any more
  // The shut-down still removes the window.
  HWND window = GetMainWindow();
  EngineShutdown();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(nullptr, FindWindowA(title_.c_str(), nullptr));
}

TEST_F(MessagePumpTest, TheCloseButtonOnlyRecordsARequestWhenAskedTo) {
  SetCloseButtonCloses(0);
  HWND window = GetMainWindow();
  EXPECT_EQ(0, TakeWindowCloseRequest(1));
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(1, TakeWindowCloseRequest(0));  // looking does not take it
  EXPECT_EQ(1, TakeWindowCloseRequest(1));
  EXPECT_EQ(0, TakeWindowCloseRequest(1));
  EXPECT_TRUE(Contains(Log(), "ウインドウを閉じようとしています"));
  EXPECT_EQ(0, IsQuitRequested());  // the library did not post a close of its own
}

TEST_F(MessagePumpTest, TheCloseButtonDestroysTheWindowByDefault) {
  SetCloseButtonCloses(1);  // the default, which a test before may have changed
  HWND window = GetMainWindow();
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(-1, ServiceWindowMessages());
  EXPECT_EQ(1, IsQuitting());
  const auto lines = Log();
  engine_test::ExpectInOrder(lines, {"ウインドウを閉じようとしています", "ウインドウが破棄されようとしています",
                                     "ソフトを終了する準備が整いました"});
}

void DeactivateNestAndDeactivateAgain() {
  HWND window = GetMainWindow();
  // Inside the pump: the change waits in the ring.
  SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(1, IsWindowActive());
  // A nested pump only dispatches: it does not deliver what waits.
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(1, IsWindowActive());
  // And the outer pump is still pumping, so a change now waits too.
  SendMessageA(window, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(1, IsWindowActive());
}

TEST_F(MessagePumpTest, ANestedPumpLeavesTheOuterPumpInCharge) {
  ASSERT_EQ(1, IsWindowActive());
  g_appHook = DeactivateNestAndDeactivateAgain;
  PostMessageA(counter_, WM_APP, 0, 0);
  EXPECT_EQ(0, PumpMessages());
  EXPECT_EQ(1, g_dispatched.load());
  EXPECT_EQ(0, IsWindowActive());  // delivered after the outer pump's dispatching
  // Outside the pump a change is handled at once.
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(1, IsWindowActive());
}

void DeactivateThenActivate() {
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  SendMessageA(GetMainWindow(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
}

TEST_F(MessagePumpTest, ActivationChangesAreDeliveredOldestFirst) {
  g_appHook = DeactivateThenActivate;
  PostMessageA(counter_, WM_APP, 0, 0);
  EXPECT_EQ(0, PumpMessages());
  // Newest first, the activation would find the window active already and the
  // deactivation would stay.
  EXPECT_EQ(1, IsWindowActive());
}

struct RestoreLater {
  HWND window;
  std::atomic<DWORD> restoredAt{0};
  std::atomic<int> restoredOrder{0};
};

std::atomic<DWORD> g_requestServedAt{0};
// The order of the request's service and the restore: the tick count is too coarse to
// tell two moments apart when the restore follows the service at once.
std::atomic<int> g_order{0};
std::atomic<int> g_requestServedOrder{0};

// Restores the window a while after the pump has paused, and not before the loading
// job's request has been served (or five more seconds have passed): on a busy machine
// the job's thread can start later than the while, and the test is about where the
// request is served, not how soon.
DWORD WINAPI RestoreAfterAWhile(LPVOID parameter) {
  RestoreLater* restore = static_cast<RestoreLater*>(parameter);
  Sleep(400);
  for (int i = 0; i < 500 && g_requestServedAt.load() == 0; ++i) Sleep(10);
  restore->restoredAt = GetTickCount();
  restore->restoredOrder = ++g_order;
  ShowWindowAsync(restore->window, SW_RESTORE);
  // Without a window manager the restore may bring no activation; the application's
  // activation does.
  PostMessageA(restore->window, WM_ACTIVATEAPP, TRUE, 0);
  return 0;
}

int MarkServed(MainThreadRequest*) {
  g_requestServedOrder = ++g_order;
  g_requestServedAt = GetTickCount();
  return 0;
}

int RequestingJob(AsyncLoadJob*) {
  MainThreadRequest request = {};
  request.procedure = MarkServed;
  RequestMainThreadCall(&request);
  return 0;
}

TEST_F(MessagePumpTest, AMinimisedWindowKeepsThePumpInsideUntilRestored) {
  SetRunWhileInactive(0);
  HWND window = GetMainWindow();
  ShowWindow(window, SW_MINIMIZE);
  for (int i = 0; i < 50 && !IsIconic(window); ++i) Sleep(10);
  ASSERT_TRUE(IsIconic(window));
  // Give the minimising messages their pass while still running while inactive.
  SetRunWhileInactive(1);
  PumpMessages();
  SetRunWhileInactive(0);
  ASSERT_EQ(1, ShouldWaitWhileInactive());

  // A loading job asks the main thread for a call while the pump is paused.
  AsyncLoadJob* job = AsyncParamAlloc(0);
  job->procedure = RequestingJob;
  g_requestServedAt = 0;
  QueueAsyncLoadJob(job);

  RestoreLater restore = {window, {0}};
  HANDLE thread = CreateThread(nullptr, 0, RestoreAfterAWhile, &restore, 0, nullptr);
  const DWORD start = GetTickCount();
  EXPECT_EQ(0, PumpMessages());
  const DWORD end = GetTickCount();
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  EXPECT_GE(end - start, 350u);  // it stayed inside until the restore
  ASSERT_NE(0u, restore.restoredAt.load());
  EXPECT_GE(end, restore.restoredAt.load());
  // The request was served meanwhile, before the window came back.
  ASSERT_NE(0u, g_requestServedAt.load());
  EXPECT_LT(g_requestServedOrder.load(), restore.restoredOrder.load());
  EXPECT_EQ(0, ShouldWaitWhileInactive());
}

// Ends the process when the main thread has not come back in time: a hang reported in
// seconds instead of the test runner's limit.
DWORD WINAPI EndTheProcessUnlessSignalled(LPVOID event) {
  if (WaitForSingleObject(static_cast<HANDLE>(event), 20000) == WAIT_OBJECT_0) return 0;
  std::fprintf(stderr, "the main thread hung in the activation message\n");
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return 1;
}

TEST_F(MessagePumpTest, AnActivationWhileALoadWaitsForTheMainThreadServesItsRequest) {
  // The activation waits for pending loads; a load that waits for the main thread must
  // have its request served meanwhile, or neither ever goes on.
  AsyncLoadJob* job = AsyncParamAlloc(0);
  job->procedure = RequestingJob;
  g_requestServedAt = 0;
  QueueAsyncLoadJob(job);
  const DWORD start = GetTickCount();
  for (;;) {
    EnterAsyncLock();
    const int requests = g_AsyncLoad.requestCount;
    LeaveAsyncLock();
    if (requests > 0 || GetTickCount() - start > 10000) break;
    Sleep(1);
  }
  ASSERT_EQ(0u, g_requestServedAt.load()) << "the request must still wait when the activation comes";

  HANDLE returned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE watchdog = CreateThread(nullptr, 0, EndTheProcessUnlessSignalled, returned, 0, nullptr);
  SendMessageA(GetMainWindow(), WM_ACTIVATEAPP, 0, 0);
  SetEvent(returned);
  WaitForSingleObject(watchdog, 5000);
  CloseHandle(watchdog);
  CloseHandle(returned);
  EXPECT_NE(0u, g_requestServedAt.load());
  EXPECT_EQ(0, CountAsyncLoadJobs());
}

TEST_F(MessagePumpTest, WheelNotchesAreTakenWholeAndTheRestKept) {
  HWND window = GetMainWindow();
  auto wheel = [&](int delta) { SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0); };
  wheel(250);
  EXPECT_EQ(2, TakeWheelNotches(1));
  wheel(110);  // 10 were kept: 120 now
  EXPECT_EQ(1, TakeWheelNotches(1));
  EXPECT_EQ(0, TakeWheelNotches(1));

  wheel(-250);
  EXPECT_EQ(-2, TakeWheelNotches(1));
  wheel(-110);
  EXPECT_EQ(-1, TakeWheelNotches(1));

  wheel(250);
  EXPECT_EQ(2, TakeWheelNotches(0));  // without keeping, all 250 stay
  EXPECT_EQ(2, TakeWheelNotches(0));
  EXPECT_EQ(2, TakeWheelNotches(1));
  EXPECT_EQ(0, TakeWheelNotches(1));
}

TEST_F(MessagePumpTest, TheCursorIsReadInClientCoordinates) {
  int onScreen[4];
  GetClientRectOnScreen(onScreen);
  ASSERT_TRUE(SetCursorPos(onScreen[0] + 10, onScreen[1] + 10));
  int x = -1;
  int y = -1;
  EXPECT_EQ(0, GetCursorPosition(&x, &y));
  EXPECT_EQ(10, x);
  EXPECT_EQ(10, y);
  SetCursorPos(onScreen[0] + 123, onScreen[1] + 45);
  EXPECT_EQ(0, GetCursorPosition(&x, nullptr));
  EXPECT_EQ(123, x);
}

TEST_F(MessagePumpTest, TitleAndIconChangeOnTheLiveWindow) {
  HWND window = GetMainWindow();
  SetMainWindowTitle("新しい題名");
  char text[64] = {};
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ("新しい題名", text);

  SetMainWindowIcon(0);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadIconA(nullptr, IDI_APPLICATION)), GetClassLongPtrA(window, GCLP_HICON));
  SetMainWindowIcon(4321);  // no such resource in the test program
  EXPECT_EQ(0u, GetClassLongPtrA(window, GCLP_HICON));
}

TEST_F(MessagePumpTest, ScreenSaverAndMonitorPowerCommandsAreSwallowed) {
  HWND window = GetMainWindow();
  EXPECT_EQ(1, SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0));
  EXPECT_EQ(1, SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2));
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(MessagePumpTest, HiddenCursorStaysHiddenAndShowsAgain) {
  SetCursorVisible(0);
  // The display count is below 0: showing once brings it to 0 at most.
  EXPECT_LE(ShowCursor(TRUE), 0);
  ShowCursor(FALSE);
  SetCursorVisible(-1);  // applied again
  EXPECT_LT(ShowCursor(FALSE), 0);
  ShowCursor(TRUE);
  SetCursorVisible(1);
  EXPECT_GE(ShowCursor(TRUE), 1);  // the count was at least 0
  ShowCursor(FALSE);
}

class DefaultNamesTest : public engine_test::EngineFixture {};

TEST_F(DefaultNamesTest, WithoutATitleTheWindowIsGameLibOfClassG123987L) {
  SetMainWindowTitle("");
  ASSERT_EQ(0, EngineStartup());
  char text[64] = {};
  GetWindowTextA(GetMainWindow(), text, sizeof text);
  EXPECT_STREQ("GameLib", text);
  GetClassNameA(GetMainWindow(), text, sizeof text);
  EXPECT_STREQ("G123987L", text);
}

}  // namespace
