#include "engine/graphics/render_screen_selection.h"

#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/render_target_slots.h"
#include "engine/graphics/images/special_screens.h"
#include "engine/graphics/present.h"

int SetRenderScreen(int screen) {
  const int result = SelectRenderScreen(screen);
  // The front screen shows itself.
  if (result == 0 && screen == kScreenFront) StartRedrawTimer(1);
  return result;
}

int SetRenderScreenAt(int slot, int screen) {
  return slot == 0 ? SetRenderScreen(screen) : BindRenderTargetSlot(slot, screen);
}
