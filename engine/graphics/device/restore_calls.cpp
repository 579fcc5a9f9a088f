#include "engine/graphics/device/restore_calls.h"

namespace {

const RestoreCalls* g_restoreCalls = nullptr;

}  // namespace

void SetRestoreCalls(const RestoreCalls* calls) { g_restoreCalls = calls; }

const RestoreCalls* GetRestoreCalls() { return g_restoreCalls != nullptr ? g_restoreCalls : GetPlatformRestoreCalls(); }
