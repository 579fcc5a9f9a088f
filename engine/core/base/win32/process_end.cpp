#include "engine/core/base/process_end.h"

#include <windows.h>

#include <cstdio>

void EndProcess(int exitCode) {
  // What the C runtime still holds in its buffers (a log line printed to stderr) would
  // otherwise be lost: the runtime's own end does not run.
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
  // Terminating the own process does not return; should it fail, the normal end.
  ExitProcess(static_cast<UINT>(exitCode));
}
