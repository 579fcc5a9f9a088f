// The native tree has no system DLLs. Loading and release only switch the clock on and
// off, so that nothing is timed or logged outside the two, as on Windows.
#include "engine/core/base/system_dlls.h"

#include <atomic>

namespace {
std::atomic<int> g_clockLoaded{0};
}  // namespace

int LoadSystemDlls() {
  g_clockLoaded = 1;
  return 0;
}

int FreeSystemDlls() {
  g_clockLoaded = 0;
  return 0;
}

int IsSystemClockLoaded() { return g_clockLoaded.load(); }
