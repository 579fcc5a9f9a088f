// Creation and end of the library's window, with the measurements taken at creation
// (memory, screen, timer accuracy, character set) and the refusal of a second copy.
#include "engine/core/base/win32/system_dll_table.h"

#include <cstring>

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/files/async_load.h"
#include "engine/core/files/file_handles.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"

WindowState g_Window;

namespace {

const char kDefaultTitle[] = "GameLib";
const char kDefaultClassName[] = "G123987L";

// The fields the game may set before start-up survive the clearing at creation.
struct SavedSettings {
  int windowed;
  int runWhileInactive;
  int iconId;
  int closeButtonOnlyRequests;
  double scaleX;
  double scaleY;
  char title[kWindowTextSize];
};

void ResetWindowRecord() {
  SavedSettings saved;
  saved.windowed = g_Window.windowed;
  saved.runWhileInactive = g_Window.runWhileInactive;
  saved.iconId = g_Window.iconId;
  saved.closeButtonOnlyRequests = g_Window.closeButtonOnlyRequests;
  saved.scaleX = g_Window.scaleX;
  saved.scaleY = g_Window.scaleY;
  std::memcpy(saved.title, g_Window.title, sizeof saved.title);

  std::memset(static_cast<void*>(&g_Window), 0, sizeof g_Window);

  g_Window.windowed = saved.windowed;
  g_Window.runWhileInactive = saved.runWhileInactive;
  g_Window.iconId = saved.iconId;
  g_Window.closeButtonOnlyRequests = saved.closeButtonOnlyRequests;
  g_Window.scaleX = saved.scaleX;
  g_Window.scaleY = saved.scaleY;
  std::memcpy(g_Window.title, saved.title, sizeof saved.title);
}

void SetQuitFlags() {
  g_Window.quit = 1;
  SetQuittingFlag();
}

void LogMemory() {
  double totalMb = 0;
  double availableMb = 0;
  bool known = false;
  if (GetOsVersionCode() >= 0x106) {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status) && status.ullTotalPhys != 0) {
      totalMb = static_cast<double>(status.ullTotalPhys) / 1048576.0;
      availableMb = static_cast<double>(status.ullAvailPhys) / 1048576.0;
      known = true;
    }
  }
  if (!known) {
    MEMORYSTATUS status;
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    totalMb = static_cast<double>(status.dwTotalPhys) / 1048576.0;
    availableMb = static_cast<double>(status.dwAvailPhys) / 1048576.0;
  }
  LogPrintf("メモリ総量:%.2fMB  空きメモリ領域:%.2fMB ", totalMb, availableMb);
  char debugText[64];
  FormatToBuffer(debugText, sizeof debugText, "%.2fMB\n", availableMb);
  OutputDebugStringA(debugText);
}

void MeasureScreen() {
  g_Window.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  g_Window.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  g_Window.desktopColorBits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
}

// Chooses between the multimedia timer and the performance counter by how often each
// changes within a second.
void ChooseTimer() {
  const int haveCounter = QueryHighResolutionCounter();
  TIMECAPS caps = {};
  if (g_SystemDlls.timeGetDevCaps != nullptr && g_SystemDlls.timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR &&
      g_SystemDlls.timeBeginPeriod != nullptr) {
    g_SystemDlls.timeBeginPeriod(caps.wPeriodMin);
    g_Window.timerPeriod = caps.wPeriodMin;
  }
  if (!haveCounter || g_SystemDlls.timeGetTime == nullptr) return;

  LogWrite("タイマーの精度を検査します\n");
  int timerChanges = 0;
  int counterChanges = 0;
  const DWORD start = g_SystemDlls.timeGetTime();
  DWORD lastTime = start;
  LARGE_INTEGER lastCounter;
  QueryPerformanceCounter(&lastCounter);
  while (timerChanges < 60 && counterChanges < 60 && g_SystemDlls.timeGetTime() - start < 1000) {
    const DWORD now = g_SystemDlls.timeGetTime();
    if (now != lastTime) {
      ++timerChanges;
      lastTime = now;
    }
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    if (counter.QuadPart != lastCounter.QuadPart) {
      ++counterChanges;
      lastCounter = counter;
    }
  }
  LogPrintf("精度結果 更新回数 マルチメディアタイマー：%d  パフォーマンスカウンター：%d", timerChanges, counterChanges);
  LogWrite(" ");
  if (timerChanges > counterChanges) {
    LogPrintf("Multi Media Timer を使用します Timer 精度 : %d.00 ms ", static_cast<int>(caps.wPeriodMin));
    SetHighResolutionCounterFlag(0);
  } else {
    LogPrintf("パフォーマンスカウンターを使用します タイマー精度 : %lf KHz ",
              static_cast<double>(GetHighResolutionCounterFrequency()) / 1000.0);
  }
  LogWrite(" ");
}

// The screen saver stays off while the window exists; its setting is put back as it
// was at the end.
void SwitchScreenSaverOff() {
  BOOL active = FALSE;
  if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0)) {
    g_Window.screenSaverWasActive = active;
    g_Window.screenSaverChanged = 1;
  }
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE);
}

void RestoreScreenSaver() {
  if (!g_Window.screenSaverChanged) return;
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, g_Window.screenSaverWasActive ? TRUE : FALSE, nullptr,
                        SPIF_SENDCHANGE);
  g_Window.screenSaverChanged = 0;
}

void ChooseCharSet() {
  if (GetCodePage() != 0) return;
  switch (GetOEMCP()) {
    case 932:
      SetCharSet(kCharSetShiftJis);
      SetCodePage(932);
      break;
    case 936:
      SetCharSet(kCharSetGb2312);
      SetCodePage(936);
      break;
    case 949:
      SetCharSet(kCharSetHangul);
      SetCodePage(949);
      break;
    case 950:
      SetCharSet(kCharSetBig5);
      SetCodePage(950);
      break;
    default:
      SetCharSet(kCharSetShiftJis);
      SetCodePage(0);
      break;
  }
}

bool RegisterWindowClass() {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = g_Window.instance;
  windowClass.hIcon = g_Window.iconId != 0 ? LoadIconA(g_Window.instance, MAKEINTRESOURCEA(g_Window.iconId))
                                           : LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = g_Window.className;
  return RegisterClassA(&windowClass) != 0;
}

// After the window is gone, any other window of the class that is still the library's
// own is destroyed too.
// Returns whether one was destroyed.
bool DestroyLeftoverWindows(HWND mainWindow) {
  bool destroyed = false;
  for (;;) {
    HWND found = FindWindowA(g_Window.className, nullptr);
    if (found == nullptr || found != mainWindow) break;
    DestroyWindow(found);
    destroyed = true;
    Sleep(100);
  }
  return destroyed;
}

HWND CreateTheWindow() {
  int width = 0;
  int height = 0;
  GetScaledClientSize(&width, &height);
  if (g_Window.windowed) {
    LogWrite("ウインドウモード起動用のウインドウを作成します\n");
    g_Window.cursorShownWanted = 1;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, style, FALSE, kWindowedExStyle);
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    const int x = outer.left + (g_Window.screenWidth - outerWidth) / 2;
    const int y = outer.top + (g_Window.screenHeight - outerHeight) / 2;
    return CreateWindowExA(kWindowedExStyle, g_Window.className, g_Window.title, style, x, y, outerWidth, outerHeight,
                           nullptr, nullptr, g_Window.instance, nullptr);
  }
  LogWrite("フルスクリーンモード用のウインドウを作成します\n");
  g_Window.cursorShownWanted = 0;
  return CreateWindowExA(kFullScreenExStyle, g_Window.className, g_Window.title, WS_POPUP, 0, 0, width, height, nullptr,
                         nullptr, g_Window.instance, nullptr);
}

}  // namespace

const char* EffectiveClassName() { return g_Window.title[0] != 0 ? g_Window.title : kDefaultClassName; }

void GetScaledClientSize(int* width, int* height) {
  int w = 0;
  int h = 0;
  GetShownScreenSize(&w, &h);
  double scaleX = 1;
  double scaleY = 1;
  GetWindowScale(&scaleX, &scaleY);
  *width = static_cast<int>(w * scaleX);
  *height = static_cast<int>(h * scaleY);
}

bool IsPaused() {
  if (g_Window.runWhileInactive) return false;
  // A close already posted or activation changes waiting must be handled, so they end
  // the pause.
  if (g_Window.closePosted || g_Window.ringCount > 0) return false;
  return !g_Window.active || g_Window.minimised;
}

int CreateMainWindow() {
  ResetWindowRecord();
  g_Window.instance = GetModuleHandleA(nullptr);
  g_Window.mainThreadId = GetCurrentThreadId();
  SetMainThreadId(g_Window.mainThreadId);
  InitAsyncLoadLock(g_Window.mainThreadId);
  InitFileHandles();

  // Nothing sets the class name itself: it follows the title of each creation, so that a
  // second copy of the program finds the first by its title.
  CopyString(g_Window.className, EffectiveClassName());

  LogMemory();
  MeasureScreen();
  ChooseTimer();
  SwitchScreenSaverOff();
  ChooseCharSet();

  LogWrite("ソフトの二重起動検査... ");
  if (FindWindowA(g_Window.className, nullptr) != nullptr) {
    LogWrite("二重起動されています、ソフトを終了します\n");
    SetQuitFlags();
    return -1;
  }
  LogWrite("二重起動はされていませんでした\n");

  g_Window.creating = 1;
  LogWrite("ウインドウクラスを登録します... ");
  if (RegisterWindowClass()) {
    g_Window.classRegistered = 1;
    LogWrite("登録に成功しました\n");
  } else {
    // Reported through the creation failure that follows.
    SetQuitFlags();
  }

  if (g_Window.title[0] == 0) CopyString(g_Window.title, kDefaultTitle);

  HWND window = CreateTheWindow();
  if (window == nullptr) {
    g_Window.creating = 0;
    SetQuitFlags();
    LogWrite("ウインドウの作成に失敗しました\n");
    return -1;
  }
  g_Window.mainWindow = window;
  LogWrite("ウインドウの作成に成功しました\n");

  LogWrite("ウインドウを表示します\n");
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  g_Window.closePosted = 0;
  g_Window.destroyed = 0;
  g_Window.active = 1;

  if (!g_Window.windowed) {
    LogWrite("カーソルを不可視にしました\n");
    SetCursor(nullptr);
  }

  LogWrite("ＩＭＥを無効にしました\n");
  if (!IsImeEnabled() && g_SystemDlls.WINNLSEnableIME != nullptr) g_SystemDlls.WINNLSEnableIME(window, FALSE);

  if (g_Window.windowed) {
    RECT client;
    GetClientRect(window, &client);
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    g_Window.clientRectOnScreen = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }

  SetCursorVisible(g_Window.cursorShownWanted);
  g_Window.windowState = kWindowRunning;

  BringWindowToTop(window);
  FitWindowToClientSize();
  g_Window.creating = 0;

  if (StartAsyncLoadThreads(GetProcessorCount()) != 0) {
    LogWrite("非同期読み込み処理を行うスレッドの立ち上げに失敗しました\n");
    SetQuitFlags();
    return -1;
  }
  return 0;
}

int DestroyMainWindow() {
  if (MainWindowExists()) {
    HWND window = g_Window.mainWindow;
    RestoreScreenSaver();
    if (g_SystemDlls.WINNLSEnableIME != nullptr) g_SystemDlls.WINNLSEnableIME(window, TRUE);

    g_Window.cursorShownNow = 1;
    if (g_Window.cursorShownWanted != 1) {
      while (ShowCursor(TRUE) < 0) {
      }
      PostMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), 0);
      g_Window.cursorShownWanted = 1;
    }

    if (!g_Window.closePosted) {
      g_Window.closePosted = 1;
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
    // The end sequence has set the window state to ending, so WM_CLOSE destroys it.
    while (PumpMessages() == 0 && !g_Window.destroyed) {
    }
  } else {
    RestoreScreenSaver();
  }
  if (g_Window.classRegistered) {
    UnregisterClassA(g_Window.className, g_Window.instance);
    g_Window.classRegistered = 0;
  }

  DeleteAllStringEntries();
  // What the window's start began is ended even when the window itself never came up
  // (a second copy, a failed creation).
  StopAsyncLoadThreads();
  EndFileHandles();
  DeleteAsyncLoadLock();

  if (g_Window.timerPeriod != 0 && g_SystemDlls.timeEndPeriod != nullptr) {
    g_SystemDlls.timeEndPeriod(g_Window.timerPeriod);
  }
  g_Window.timerPeriod = 0;
  return 0;
}

int SetWindowEnding() {
  g_Window.windowState = kWindowEnding;
  return 0;
}

int EndMainWindow() {
  HWND mainWindow = g_Window.mainWindow;
  if (mainWindow != nullptr) {
    while (PumpMessages() == 0 && !g_Window.quit && !g_Window.destroyed) {
    }
  }
  UnregisterClassA(g_Window.className, g_Window.instance);
  if (mainWindow != nullptr && DestroyLeftoverWindows(mainWindow)) {
    // The class could not go while its window was there; a class left registered would
    // make the next start-up's registration fail.
    UnregisterClassA(g_Window.className, g_Window.instance);
  }
  g_Window.mainWindow = nullptr;
  return 0;
}

int IsWindowActive() { return g_Window.active; }
HWND GetMainWindow() { return g_Window.mainWindow; }
int IsWindowedMode() { return g_Window.windowed; }
int IsQuitRequested() { return g_Window.closePosted; }
int IsMainWindowDestroyed() { return g_Window.destroyed; }
HWND GetDrawWindow() { return g_Window.mainWindow; }
