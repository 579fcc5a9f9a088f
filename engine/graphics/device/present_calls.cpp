#include "engine/graphics/device/present_calls.h"

namespace {

const PresentCalls* g_calls = nullptr;

}  // namespace

void SetPresentCalls(const PresentCalls* calls) { g_calls = calls; }

const PresentCalls* GetPresentCalls() { return g_calls != nullptr ? g_calls : GetPlatformPresentCalls(); }
