#include <windows.h>

#include <atomic>
#include <cstdarg>

#include "engine/core/base/abort_with_log.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/library_lock.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/process_end.h"

namespace {
// A fatal stop met again while the first one runs the end sequence ends at once.
std::atomic<int> g_aborting{0};
const UINT kAbortExitCode = static_cast<UINT>(-1);
}  // namespace

void AbortWithLog(const char* text) {
  LogWrite(text);
  LogWrite("\n");
  const uint32_t mainThreadId = GetMainThreadId();
  const bool onMainThread = mainThreadId == 0 || GetCurrentThreadId() == mainThreadId;
  if (g_aborting.exchange(1) != 0) TerminateProcess(GetCurrentProcess(), kAbortExitCode);
  if (!onMainThread) {
    // The window steps need the main thread's message queue; from here they would wait
    // for ever.
    MemDumpAll();
    TerminateProcess(GetCurrentProcess(), kAbortExitCode);
  }
  const EndSequence end = GetEndSequence();
  if (end != nullptr) end();
  if (GetEngineLock()->created) CloseEngineLock();
  EndProcess(static_cast<int>(kAbortExitCode));
}

void AbortWithLogF(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  FormatV(text, sizeof text, format, args);
  va_end(args);
  AbortWithLog(text);
}
