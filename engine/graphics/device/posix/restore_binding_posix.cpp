// Linux runs no loading worker and has no input devices to restart.
#include "engine/graphics/device/restore_calls.h"

namespace {

int NoJobs() { return 0; }
void Nothing() {}

const RestoreCalls g_calls = {NoJobs, Nothing, Nothing};

}  // namespace

const RestoreCalls* GetPlatformRestoreCalls() { return &g_calls; }
