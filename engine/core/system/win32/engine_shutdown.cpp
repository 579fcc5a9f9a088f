// The end sequence: the modules end in a fixed order of their own, the window goes, the
// starting folder comes back, and the allocator's list of live blocks is the last thing
// in the log.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/files/archive_cache.h"
#include "engine/core/system/engine_startup.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/input/input.h"
#include "engine/core/base/library_lock.h"
#include "engine/core/system/log_screen.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/system/network.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/media/media_startup.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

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

}  // namespace

int TerminateEngine() {
  if (!IsEngineStarted() && !IsEngineStarting()) return 0;
  g_Window.windowState = kWindowEnding;

  DeleteAllSoftImages();
  EndLogScreen();
  EndNetwork();
  StopMidiMusic();
  EndModelSystem();
  TerminateGraphics();
  TerminatePixelImageModule();
  UnregisterSoftImageType();
  TerminateMovieHandles();
  TerminateInput();
  TerminateSound();
  FreeAcmFunctions();
  DestroyMainWindow();
  TerminateCom();
  SetEngineStarted(0);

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

  FileFnSetDirectory(GetStartingFolder());
  EndArchiveCache();
  MemDumpAll();
  FreeSystemDlls();
  return 0;
}

int EngineShutdown() {
  if (!IsEngineStarted()) return 0;
  EnterEngineLock();
  TerminateEngine();
  LeaveEngineLock();
  CloseEngineLock();
  return 0;
}
