#include "engine/graphics/device/draw_2d_wait.h"

namespace {

InactiveWait g_wait = nullptr;

}  // namespace

void SetInactiveWait(InactiveWait wait) { g_wait = wait; }

void WaitBeforeDrawing() {
  if (g_wait != nullptr) {
    g_wait();
  } else {
    WaitWhileInactiveOnPlatform();
  }
}
