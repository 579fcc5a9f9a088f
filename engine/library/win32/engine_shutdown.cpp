// The end sequence: the modules end in a fixed order of their own, the window goes, the
// starting folder comes back, and the allocator's list of live blocks is the last thing
// in the log.
#include "engine/core/base/engine_status.h"
#include "engine/core/base/library_lock.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/files/archive_cache.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/input/input.h"
#include "engine/core/system/log_screen.h"
#include "engine/core/system/network.h"
#include "engine/core/system/system_startup.h"
#include "engine/core/system/window.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/library/engine_sequences.h"
#include "engine/library/game_library.h"
#include "engine/media/media_startup.h"
#include "engine/media/pixel/pixel_image.h"

int TerminateEngine() {
  if (!IsEngineStarted() && !IsEngineStarting()) return 0;
  SetWindowEnding();

  DeleteAllSoftImages();
  EndLogScreen();
  EndNetwork();
  StopMidiMusic();
  EndModelSystem();
  TerminateGraphics();  // the font manager first
  TerminatePixelImageModule();
  UnregisterSoftImageType();
  TerminateMovieHandles();
  TerminateInput();
  TerminateSound();
  FreeAcmFunctions();
  DestroyMainWindow();
  TerminateCom();
  SetEngineStarted(0);

  EndMainWindow();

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
