#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/abort_with_log.h"
#include "engine/core/base/library_lock.h"
#include "engine/core/base/system_dlls.h"
#include "engine/graphics/device/screen_mode_calls.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using engine_test::Contains;
using engine_test::ExpectInOrder;

const char kDumpHead[] = "Alloc memory dump";
const char kNoLiveBlocks[] = "Total size:0(0.000kb)  Alloc num:0";

// The last line that is not empty.
std::string LastText(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->find_first_not_of(" \t") != std::string::npos) return *it;
  }
  return "";
}

TEST(EngineShutdownFirstTest, ShutdownBeforeAnyStartupDoesNothing) {
  core_test::TempDir dir;
  LoadSystemDlls();
  ASSERT_EQ(0, SetLogFolder(dir.path().c_str()));
  LogInit();
  EXPECT_EQ(0, EngineShutdown());
  EXPECT_EQ("", core_test::ReadFileBytes(dir.file("Log.txt")));
  EXPECT_EQ(0, GetEngineLock()->created);  // the lock was not even taken
  EXPECT_EQ(nullptr, GetMainWindow());
  SetLogFolder("");
  FreeSystemDlls();
}

class EngineStartupTest : public engine_test::EngineFixture {};

TEST_F(EngineStartupTest, OpensTheConfiguredWindowCentred) {
  ASSERT_EQ(0, EngineStartup());
  EXPECT_EQ(1, IsEngineStarted());
  EXPECT_EQ(0, IsEngineStarting());
  HWND window = GetMainWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(IsWindowVisible(window));

  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  EXPECT_EQ(title_, text);
  GetClassNameA(window, text, sizeof text);
  EXPECT_EQ(title_, text);  // the class is named after the title
  EXPECT_EQ(window, FindWindowA(title_.c_str(), nullptr));

  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(800, client.right - client.left);
  EXPECT_EQ(600, client.bottom - client.top);

  const LONG style = GetWindowLongA(window, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
            style & static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, exStyle & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_TOPMOST));

  // Centred as the placement rule says: the widened rectangle's left and top offsets
  // plus half the room the outer size leaves on the screen.
  RECT outer = {0, 0, 800, 600};
  AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE,
                     WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  RECT placed;
  GetWindowRect(window, &placed);
  EXPECT_EQ(outer.left + (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2, placed.left);
  EXPECT_EQ(outer.top + (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, placed.top);
  EXPECT_EQ(outerWidth, placed.right - placed.left);
  EXPECT_EQ(outerHeight, placed.bottom - placed.top);

  int onScreen[4];
  GetClientRectOnScreen(onScreen);
  POINT topLeft = {0, 0};
  ClientToScreen(window, &topLeft);
  EXPECT_EQ(topLeft.x, onScreen[0]);
  EXPECT_EQ(topLeft.y, onScreen[1]);
  EXPECT_EQ(topLeft.x + 800, onScreen[2]);
  EXPECT_EQ(topLeft.y + 600, onScreen[3]);

  EXPECT_EQ(static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW), GetClassLongPtrA(window, GCL_STYLE));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(GetStockObject(NULL_BRUSH)), GetClassLongPtrA(window, GCLP_HBRBACKGROUND));
}

TEST_F(EngineStartupTest, AClientSizeFollowsTheScreenMode) {
  SetScreenMode(640, 400, 16, 60);
  ASSERT_EQ(0, EngineStartup());
  RECT client;
  GetClientRect(GetMainWindow(), &client);
  EXPECT_EQ(640, client.right);
  EXPECT_EQ(400, client.bottom);
}

// Full screen needs a display mode of the screen's size. None is known to the library
// yet, so the start-up falls back to a window...
TEST_F(EngineStartupTest, FullScreenWithoutADisplayModeStartsInAWindow) {
  ChangeWindowMode(0);
  ASSERT_EQ(0, EngineStartup());
  EXPECT_EQ(1, IsWindowedMode());
  RECT client;
  GetClientRect(GetMainWindow(), &client);
  EXPECT_EQ(800, client.right);
  EXPECT_EQ(600, client.bottom);
  EXPECT_TRUE(Contains(Log(), "ウインドウモード起動用のウインドウを作成します"));
}

// ...except 320 x 240, which is shown doubled in 640 x 480.
TEST_F(EngineStartupTest, FullScreen320x240IsShownDoubled) {
  // The test display keeps its one mode; the doubled screen needs 640 x 480 from it, so
  // here the display takes every mode without changing.
  ScreenModeCalls display = *GetPlatformScreenModeCalls();
  display.changeDisplayMode = [](int, int, int, int, int) { return 0; };
  SetScreenModeCalls(&display);
  SetScreenMode(320, 240, 16, 60);
  ChangeWindowMode(0);
  const int started = EngineStartup();
  const int windowed = IsWindowedMode();
  const int doubled = IsDoubled320x240Mode();
  int width = 0;
  int height = 0;
  GetLogicalScreenSize(&width, &height);
  RECT client = {};
  GetClientRect(GetMainWindow(), &client);
  const LONG exStyle = GetWindowLongA(GetMainWindow(), GWL_EXSTYLE);
  EngineShutdown();
  SetScreenModeCalls(nullptr);
  SetDoubled320x240Mode(0);  // the mode outlives the library, not this test

  ASSERT_EQ(0, started);
  EXPECT_EQ(0, windowed);
  EXPECT_EQ(1, doubled);
  EXPECT_EQ(320, width);  // drawn at 320 x 240
  EXPECT_EQ(240, height);
  EXPECT_EQ(640, client.right);
  EXPECT_EQ(480, client.bottom);
  EXPECT_EQ(WS_EX_TOPMOST, exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(Contains(Log(), "フルスクリーンモード用のウインドウを作成します"));
}

TEST_F(EngineStartupTest, StartingTwiceChangesNothing) {
  ASSERT_EQ(0, EngineStartup());
  HWND window = GetMainWindow();
  const std::string logBefore = core_test::ReadFileBytes(LogPath());
  EXPECT_EQ(0, EngineStartup());
  EXPECT_EQ(window, GetMainWindow());
  EXPECT_EQ(logBefore, core_test::ReadFileBytes(LogPath()));
  EXPECT_EQ(0, GetEngineLock()->locked);
}

TEST_F(EngineStartupTest, TheLogTellsStartUpAndShutDownInOrder) {
  ASSERT_EQ(0, EngineStartup());
  ASSERT_EQ(0, EngineShutdown());
  EXPECT_EQ(0, IsEngineStarted());
  EXPECT_EQ(nullptr, GetMainWindow());
  EXPECT_EQ(nullptr, FindWindowA(title_.c_str(), nullptr));
  EXPECT_EQ(0, GetEngineLock()->created);  // closed by the shut-down

  const auto lines = Log();
  ExpectInOrder(lines, {
                           "システムの情報を出力します",
                           "\tゲームライブラリ Ver1.00",
                           "\t論理プロセッサの数 : ",
                           "\tＯＳ  Windows",
                           "ＣＯＭの初期化... 成功しました",
                           "メモリ総量:",
                           "ソフトの二重起動検査... 二重起動はされていませんでした",
                           "ウインドウクラスを登録します... 登録に成功しました",
                           "ウインドウモード起動用のウインドウを作成します",
                           "ウインドウの作成に成功しました",
                           "ウインドウを表示します",
                           "ＩＭＥを無効にしました",
                           "ウインドウスタイルをウインドウモード用に変更します... 完了",
                           // shut-down
                           "ウインドウを閉じようとしています",
                           "ウインドウが破棄されようとしています",
                           "ソフトを終了する準備が整いました",
                           "ＣＯＭを終了... 完了",
                           kDumpHead,
                           kNoLiveBlocks,
                       });
  EXPECT_NE(std::string::npos, LastText(lines).find(kNoLiveBlocks));
  EXPECT_FALSE(Contains(lines, "失敗"));
}

TEST_F(EngineStartupTest, ShutDownReturnsToTheStartingFolder) {
  ASSERT_EQ(0, EngineStartup());
  core_test::TempDir elsewhere;
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.path().c_str()));
  ASSERT_NE(startFolder_, engine_test::CurrentFolder());
  EngineShutdown();
  EXPECT_EQ(startFolder_, engine_test::CurrentFolder());
  // The log went to the starting folder.
  EXPECT_TRUE(core_test::FileExists(LogPath()));
  EXPECT_FALSE(core_test::FileExists(elsewhere.file("Log.txt")));
}

TEST_F(EngineStartupTest, AStartedLibraryCanBeStartedAgainAfterShutDown) {
  ASSERT_EQ(0, EngineStartup());
  ASSERT_EQ(0, EngineShutdown());
  ASSERT_EQ(0, EngineStartup());
  EXPECT_NE(nullptr, GetMainWindow());
  EXPECT_EQ(0, ServiceWindowMessages());
  const auto lines = Log();  // a new start-up begins a new log
  EXPECT_EQ("システムの情報を出力します", lines.at(0));
  EXPECT_FALSE(Contains(lines, kDumpHead));
}

TEST_F(EngineStartupTest, TheScreenSaverSettingComesBackAsItWas) {
  for (BOOL before : {FALSE, TRUE}) {
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, before, nullptr, 0));
    ASSERT_EQ(0, EngineStartup());
    BOOL during = TRUE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &during, 0);
    EXPECT_FALSE(during);  // off while the window exists
    ASSERT_EQ(0, EngineShutdown());
    BOOL after = !before;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &after, 0);
    EXPECT_EQ(before, after);
  }
}

TEST_F(EngineStartupTest, A24BitScreenIsRefusedAndLeavesNothingStarting) {
  // SetScreenMode refuses 24 bits itself; stored directly, start-up refuses them too.
  EXPECT_EQ(-1, SetScreenMode(800, 600, 24, 60));
  StoreScreenMode(800, 600, 24, 60);
  EXPECT_EQ(-1, EngineStartup());
  EXPECT_EQ(0, IsEngineStarted());
  EXPECT_EQ(0, IsEngineStarting());
  EXPECT_EQ(nullptr, GetMainWindow());
  EXPECT_EQ("ゲームライブラリは２４ビットカラーモードに対応していません", engine_test::LogLinesOf(LogPath()).back());
  // A later start-up with a usable depth works.
  SetScreenMode(800, 600, 16, 60);
  EXPECT_EQ(0, EngineStartup());
  EXPECT_NE(nullptr, GetMainWindow());
}

// A second copy: the test program runs itself with this test selected and the first
// copy's title in its environment.
const char kSecondCopyTitle[] = "ZV_SECOND_COPY_TITLE";
const char kSecondCopyFolder[] = "ZV_SECOND_COPY_FOLDER";

TEST(SecondCopyChild, IsRefused) {
  const char* title = std::getenv(kSecondCopyTitle);
  const char* folder = std::getenv(kSecondCopyFolder);
  if (title == nullptr || folder == nullptr) GTEST_SKIP() << "runs as the second copy only";
  ASSERT_TRUE(SetCurrentDirectoryA(folder));
  engine_test::MakeSettings(title, 800, 600);
  EXPECT_EQ(-1, EngineStartup());
  EXPECT_EQ(0, IsEngineStarted());
  EXPECT_EQ(0, IsEngineStarting());
  EXPECT_EQ(nullptr, GetMainWindow());
}

TEST_F(EngineStartupTest, ASecondCopyIsRefused) {
  ASSERT_EQ(0, EngineStartup());
  core_test::TempDir childFolder;
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string commandLine = std::string("\"") + self + "\" --gtest_filter=SecondCopyChild.IsRefused";
  SetEnvironmentVariableA(kSecondCopyTitle, title_.c_str());
  SetEnvironmentVariableA(kSecondCopyFolder, childFolder.path().c_str());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const BOOL created =
      CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableA(kSecondCopyTitle, nullptr);
  SetEnvironmentVariableA(kSecondCopyFolder, nullptr);
  ASSERT_TRUE(created);
  // The first copy keeps pumping while the second one asks for its window.
  DWORD wait = WAIT_TIMEOUT;
  for (int i = 0; i < 6000 && wait == WAIT_TIMEOUT; ++i) {
    ServiceWindowMessages();
    wait = WaitForSingleObject(process.hProcess, 10);
  }
  ASSERT_EQ(WAIT_OBJECT_0, wait);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(0u, exitCode);

  const auto lines = engine_test::LogLinesOf(childFolder.file("Log.txt"));
  ExpectInOrder(lines, {"ソフトの二重起動検査... 二重起動されています、ソフトを終了します", kDumpHead, kNoLiveBlocks});
  EXPECT_FALSE(Contains(lines, "ウインドウクラスを登録します"));
  EXPECT_NE(std::string::npos, LastText(lines).find(kNoLiveBlocks));
  // The first copy goes on.
  EXPECT_EQ(0, ServiceWindowMessages());
}

// Fatal stops run in a child process (a death test) that takes the parent's folder.
const char kAbortFolder[] = "ZV_ABORT_TEST_FOLDER";

class EngineAbortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* inherited = std::getenv(kAbortFolder);
    if (inherited != nullptr && inherited[0] != 0) {
      dir_.reset(new core_test::TempDir(std::string(inherited)));
    } else {
      dir_.reset(new core_test::TempDir());
      SetEnvironmentVariableA(kAbortFolder, dir_->path().c_str());
    }
  }
  void TearDown() override { SetEnvironmentVariableA(kAbortFolder, nullptr); }
  // In the child: start the library with its log in the shared folder.
  void Start() {
    SetCurrentDirectoryA(dir_->path().c_str());
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zv abort"), 320, 200);
    if (EngineStartup() != 0) std::exit(3);
  }
  std::vector<std::string> Log() const { return engine_test::LogLinesOf(dir_->file("Log.txt")); }
  std::unique_ptr<core_test::TempDir> dir_;
};

TEST_F(EngineAbortTest, OnTheMainThreadTheEndSequenceRuns) {
  EXPECT_EXIT(
      {
        Start();
        AbortWithLogF("致命的な誤り %d", 7);
      },
      ::testing::ExitedWithCode(-1), "");
  const auto lines = Log();
  ExpectInOrder(lines, {"ウインドウの作成に成功しました", "致命的な誤り 7", "ウインドウを閉じようとしています",
                        "ＣＯＭを終了... 完了", kDumpHead});
}

DWORD WINAPI AbortFromWorker(LPVOID) { AbortWithLog("作業スレッドで致命的な誤り"); }

TEST_F(EngineAbortTest, OffTheMainThreadOnlyTheMessageAndTheDumpAreWritten) {
  EXPECT_EXIT(
      {
        Start();
        HANDLE thread = CreateThread(nullptr, 0, AbortFromWorker, nullptr, 0, nullptr);
        // The main thread does not pump: the stop must not wait for it.
        WaitForSingleObject(thread, INFINITE);
        std::exit(0);
      },
      ::testing::ExitedWithCode(-1), "");
  const auto lines = Log();
  ExpectInOrder(lines, {"作業スレッドで致命的な誤り", kDumpHead});
  EXPECT_FALSE(Contains(lines, "ウインドウを閉じようとしています"));
  EXPECT_FALSE(Contains(lines, "ＣＯＭを終了"));
}

TEST_F(EngineAbortTest, AFatalStopAfterAFailedStartUpEndsNothing) {
  EXPECT_EXIT(
      {
        SetCurrentDirectoryA(dir_->path().c_str());
        SetLogFolder("");
        engine_test::MakeSettings(engine_test::ProcessTitle("zv abort"), 320, 200);
        StoreScreenMode(320, 200, 24, 60);
        if (EngineStartup() != -1) std::exit(3);
        AbortWithLog("起動失敗の後の致命的な誤り");
      },
      ::testing::ExitedWithCode(-1), "");
  const auto lines = Log();
  ExpectInOrder(lines, {"ゲームライブラリは２４ビットカラーモードに対応していません", "起動失敗の後の致命的な誤り"});
  // Nothing was started, so the end sequence does not run.
  EXPECT_FALSE(Contains(lines, kDumpHead));
}

}  // namespace
