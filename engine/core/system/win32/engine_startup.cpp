// Start-up: the library's modules come up in a fixed order, and the public entry points
// run under the library lock.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/files/archive_cache.h"
#include "engine/core/base/clock.h"
#include "engine/core/system/engine_startup.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/input/input.h"
#include "engine/core/base/library_lock.h"
#include "engine/core/base/log.h"
#include "engine/core/system/log_screen.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/screen_settings.h"
#include "engine/media/media_startup.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// Full screen needs a display mode of the logical size; without one the program runs in
// a window, except that 320 x 240 is shown doubled in a 640 x 480 mode.
void CheckFullScreenMode() {
  int width = 0;
  int height = 0;
  GetLogicalScreenSize(&width, &height);
  bool found = false;
  const int count = GetDisplayModeCount();
  for (int i = 0; i < count && !found; ++i) {
    const DisplayMode mode = QueryDisplayMode(i);
    found = mode.width == width && mode.height == height;
  }
  const bool is320x240 = width == 320 && height == 240;
  if (!found && !(is320x240 && IsHardwareRenderingEnabled())) ChangeWindowMode(1);
  if (is320x240 && !IsWindowedMode()) {
    SetDoubled320x240Mode(1);
    SetLogicalScreenSize(640, 480);
  }
}

int DesktopColorBits() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits;
}

// Every failure leaves the library not starting, so that a later fatal stop does not end
// modules that never started.
int FailStartup() {
  SetEngineStarting(0);
  return -1;
}

int FailAfterWindowSteps() {
  TerminateEngine();
  return FailStartup();
}

}  // namespace

int InitializeEngine() {
  if (IsEngineStarted()) return 0;
  SetEngineStarting(1);
  ClearQuittingFlag();
  LoadSystemDlls();

  if (!IsWindowedMode()) CheckFullScreenMode();
  InitYuvTables();

  InitArchiveCache();
  SetStreamFunctions(nullptr);
  char folder[kStartingFolderSize];
  if (FileFnGetDirectory(folder, sizeof folder) != 0) folder[0] = 0;
  SetStartingFolder(folder);

  if (GetLogFolder()[0] == 0) SetLogFolder(GetStartingFolder());
  LogInit();

  if ((DesktopColorBits() == 24 && IsWindowedMode()) || GetScreenColorDepth() == 24) {
    LogWrite("ゲームライブラリは２４ビットカラーモードに対応していません\n");
    return FailStartup();
  }

  QueryHighResolutionCounter();
  LogSystemInformation();
  SetRestoreCallback(nullptr);
  InitializeCom();

  if (CreateMainWindow() != 0) return FailAfterWindowSteps();
  if (InitInput() != 0) return FailAfterWindowSteps();

  LoadAcmFunctions();
  InitSound();

  InitPixelImageModule();
  RegisterSoftImageType();
  InitMovieHandles();
  if (InitializeGraphics() < 0) return FailAfterWindowSteps();

  InitCharBuffer();

  SetEngineStarted(1);
  if (!IsWindowedMode()) ForceForegroundWindow(GetMainWindow(), 1);
  InitLogScreen();
  SetRenderScreen(kBackScreen);
  SetRenderScreen(kFrontScreen);
  InitModelSystem();

  SetEngineStarting(0);
  return 0;
}

int EngineStartup() {
  if (IsEngineStarted()) return 0;
  EnterEngineLock();
  const int result = InitializeEngine();
  LeaveEngineLock();
  return result;
}

int ServiceWindowMessages() {
  EnterEngineLock();
  const int result = PumpMessages();
  LeaveEngineLock();
  return result;
}
