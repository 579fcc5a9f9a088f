// For tests that time frames: the graphics start leaves some of its work for its first
// presented frames (the brightness texture, the DirectDraw object made on a thread of its
// own and the timing of the blank). Done in a test's set-up, that work does not fall
// between the frames the test times.
#pragma once

#include <windows.h>

#include "engine/graphics/present.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/library/game_library.h"

namespace graphics_test {

// Presents, pumping the window's messages, until nothing is left; false when something
// still is after 20 seconds.
inline bool FinishGraphicsStartByPresenting() {
  const DWORD start = GetTickCount();
  while (Graphics().brightnessTexturePending || Graphics().directDrawPending != kDirectDrawNone) {
    if (GetTickCount() - start > 20000) return false;
    ServiceWindowMessages();
    PresentScreen();
    Sleep(5);
  }
  return true;
}

}  // namespace graphics_test
