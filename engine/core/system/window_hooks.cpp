#include "engine/core/system/window_hooks.h"

namespace {
WindowHooks g_hooks;
}  // namespace

void SetWindowHooks(const WindowHooks* hooks) { g_hooks = hooks != nullptr ? *hooks : WindowHooks{}; }

const WindowHooks& GetWindowHooks() { return g_hooks; }
