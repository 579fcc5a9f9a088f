// Linux runs no loading worker and has no input devices to restart.
#include "engine/graphics/device/restore_calls.h"

namespace {

int NoJobs() { return 0; }
void NothingToDo() {}

const RestoreCalls g_platformRestoreCalls = {NoJobs, NothingToDo, NothingToDo};

}  // namespace

const RestoreCalls* GetPlatformRestoreCalls() { return &g_platformRestoreCalls; }
