#include "engine/graphics/device/restore_calls.h"

namespace {

const RestoreCalls* g_calls = nullptr;

}  // namespace

void SetRestoreCalls(const RestoreCalls* calls) { g_calls = calls; }

const RestoreCalls* GetRestoreCalls() { return g_calls != nullptr ? g_calls : GetPlatformRestoreCalls(); }
