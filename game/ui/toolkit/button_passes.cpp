#include "game/ui/toolkit/button_passes.h"

#include <algorithm>

namespace {

// How often the button's state changes between the last pass and now: once when the
// state differs, and twice more for every whole click (press and release) hidden around
// that change.
int Toggles(bool wasDown, bool isDown, int presses, int releases) {
  // The change seen between the two reads takes one event of its own.
  if (!wasDown && isDown) --presses;
  if (wasDown && !isDown) --releases;
  const int hidden = std::min(std::max(std::min(presses, releases), 0), kMaxHiddenClicks);
  return (wasDown != isDown ? 1 : 0) + 2 * hidden;
}

}  // namespace

int MakeButtonPasses(int previous, int current, const CUI_ButtonEvents& events, int* passes) {
  int toggles[2] = {0, 0};
  int count = 1;
  for (int b = 0; b < 2; ++b) {
    const int bit = 1 << b;
    toggles[b] = Toggles((previous & bit) != 0, (current & bit) != 0, events.presses[b], events.releases[b]);
    count = std::max(count, toggles[b]);
  }
  for (int i = 0; i < count; ++i) {
    int buttons = current;
    for (int b = 0; b < 2; ++b) {
      const int bit = 1 << b;
      // After i + 1 of its changes (all of them once they are done), counted from the
      // state of the last pass: an odd number of changes is the other state.
      const int done = std::min(i + 1, toggles[b]);
      const bool down = ((previous & bit) != 0) != (done % 2 == 1);
      buttons = down ? (buttons | bit) : (buttons & ~bit);
    }
    passes[i] = buttons;
  }
  return count;
}
