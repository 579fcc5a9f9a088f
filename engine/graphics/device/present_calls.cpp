#include "engine/graphics/device/present_calls.h"

namespace {

const PresentCalls* g_presentCalls = nullptr;

}  // namespace

void SetPresentCalls(const PresentCalls* calls) { g_presentCalls = calls; }

const PresentCalls* GetPresentCalls() { return g_presentCalls != nullptr ? g_presentCalls : GetPlatformPresentCalls(); }
