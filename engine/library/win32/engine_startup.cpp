// Start-up: the library's modules come up in a fixed order, and the public entry points
// run under the library lock.
#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/library_lock.h"
#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/files/archive_cache.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/input/input.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/log_screen.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/system_startup.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/graphics/device/win32/direct3d_early.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/library/engine_sequences.h"
#include "engine/library/game_library.h"
#include "engine/media/media_startup.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// Every failure leaves the library not starting, so that a later fatal stop does not end
// modules that never started, and lets go of the Direct3D object begun for it.
int FailStartup() {
  DiscardEarlyDirect3D();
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
  InstallLibraryHooks();
  SetEngineStarting(1);
  ClearQuittingFlag();
  // The Direct3D object, slow to make the first time, is made while the log, the window,
  // input and sound come up; the graphics start takes it.
  if (IsHardwareRenderingEnabled()) BeginDirect3DCreation();
  LoadSystemDlls();

  // Without a display mode for full screen the program runs in a window.
  if (!IsWindowedMode() && PrepareFullScreenSize() != 0) ChangeWindowMode(1);
  InitYuvTables();

  InitArchiveCache();
  SetStreamFunctions(nullptr);
  char folder[kStartingFolderSize];
  if (FileFnGetDirectory(folder, sizeof folder) != 0) folder[0] = 0;
  SetStartingFolder(folder);

  if (GetLogFolder()[0] == 0) SetLogFolder(GetStartingFolder());
  LogInit();

  int desktopBits = 0;
  GetDesktopMode(nullptr, nullptr, &desktopBits);
  if ((desktopBits == 24 && IsWindowedMode()) || GetScreenColorDepth() == 24) {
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
  // The graphics start-up also starts the font manager, which makes the default font.
  if (InitializeGraphics() < 0) return FailAfterWindowSteps();

  InitCharBuffer();

  SetEngineStarted(1);
  if (!IsWindowedMode()) ForceForegroundWindow(GetMainWindow(), 1);
  InitLogScreen();
  SetRenderScreen(kScreenBack);
  SetRenderScreen(kScreenFront);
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
