// Linux has no Direct3D: d3d9.dll never loads, and every other call fails as on a system
// without the object it needs. The clock and the sleep are the library's own.
#include <type_traits>

#include "engine/core/base/clock.h"
#include "engine/core/base/thread_functions.h"
#include "engine/graphics/device/direct3d_call_list.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

template <typename Function>
struct Unavailable;

template <typename R, typename... A>
struct Unavailable<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else if constexpr (std::is_pointer_v<R>) {
      return nullptr;
    } else if constexpr (std::is_signed_v<R>) {
      return kD3DErrNotAvailable;
    } else {
      return 0;
    }
  }
};

Direct3DCalls MakeTable() {
  Direct3DCalls table = {};
#define ZV_UNAVAILABLE(name) table.name = &Unavailable<decltype(table.name)>::Call;
  ZV_DIRECT3D_CALLS(ZV_UNAVAILABLE)
#undef ZV_UNAVAILABLE
  return table;
}

static_assert(sizeof(Direct3DCalls) == ZV_DIRECT3D_CALL_COUNT * sizeof(void (*)()), "the call list names every call");

const Direct3DCalls g_table = MakeTable();

int64_t Now() { return GetNowMicroseconds(); }
void Sleep(int milliseconds) { SleepMs(milliseconds); }
int Windowed() { return 1; }
int NoComposition(int) { return 0; }
int NoCompositionSwitch() { return 0; }
void KeepDisplayMode() {}

const GraphicsSystemCalls g_system = {Now, Sleep, Windowed, NoComposition, NoCompositionSwitch, KeepDisplayMode};

}  // namespace

const Direct3DCalls* GetPlatformDirect3DCalls() { return &g_table; }
const GraphicsSystemCalls* GetPlatformGraphicsSystemCalls() { return &g_system; }
