// A Direct3D that accepts every call and does nothing, for the benchmarks: the state
// cache started on it.
#pragma once

#include <type_traits>

#include "engine/graphics/device/direct3d_call_list.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/vertex_batch.h"

namespace graphics_test {

template <typename Function>
struct Idle;
template <typename R, typename... A>
struct Idle<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

inline Direct3DCalls IdleTable() {
  Direct3DCalls table = {};
#define ZV_IDLE(name) table.name = &Idle<decltype(table.name)>::Call;
  ZV_DIRECT3D_CALLS(ZV_IDLE)
#undef ZV_IDLE
  return table;
}

// A device that accepts everything; the cache started on it.
class IdleDevice {
 public:
  IdleDevice() : table_(IdleTable()) {
    SetDirect3DCalls(&table_);
    Graphics().direct3d.device = &device_;
    InitDeviceStateCache();
    DiscardVertexBatch();
  }
  ~IdleDevice() {
    DiscardVertexBatch();
    Graphics().direct3d.device = nullptr;
    SetDirect3DCalls(nullptr);
  }

 private:
  Direct3DCalls table_;
  int device_ = 0;
};

}  // namespace graphics_test
