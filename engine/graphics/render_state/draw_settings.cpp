#include "engine/graphics/render_state/draw_settings.h"

#include "engine/core/base/engine_status.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

int EnableDepthTest3D(int enable) {
  if (Graphics().draw.depth3D.enable == enable) return 0;
  FlushVertexBatch(0);
  Graphics().draw.depth3D.enable = enable;
  Graphics().deviceState.stateChanged = 1;
  return 0;
}

int GetSamplingMode() { return Graphics().draw.samplingMode; }
int HasRestoreCallback() { return Graphics().draw.restoreCallback != nullptr ? 1 : 0; }
