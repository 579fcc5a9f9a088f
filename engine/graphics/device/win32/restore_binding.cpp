// The rebuild's system steps on Windows: the library's loading workers and its input.
#include "engine/core/files/async_load.h"
#include "engine/core/input/input.h"
#include "engine/graphics/device/restore_calls.h"

namespace {

void ServeRequests() { ServeMainThreadRequests(); }
void RestartInput() {
  TerminateInput();
  InitInput();
}

const RestoreCalls g_platformRestoreCalls = {CountAsyncLoadJobs, ServeRequests, RestartInput};

}  // namespace

const RestoreCalls* GetPlatformRestoreCalls() { return &g_platformRestoreCalls; }
