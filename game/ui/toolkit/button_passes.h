// The mouse passes of one frame. The buttons' state is read once a frame, so a press and
// its release that both fall between two frames would never be seen as a click, and at a
// low frame rate most double clicks would be lost. The window also counts the presses
// and releases it received: from the buttons of the frame's last pass, the buttons now
// and those counts come the button states to dispatch in this frame, in order, so that
// each press and release counts once. A button held, or left up, with no change gives one
// pass with the state as it is.
#pragma once

// At most this many hidden clicks of one button are replayed in a frame (two make a
// double click); more are taken as two.
const int kMaxHiddenClicks = 2;
const int kMaxButtonPasses = 2 * kMaxHiddenClicks + 1;

// The two buttons the controls hear: bit 0 left, bit 1 right.
struct CUI_ButtonEvents {
  int presses[2] = {0, 0};
  int releases[2] = {0, 0};
};

// Writes the passes' button bits into passes (room for kMaxButtonPasses) and answers
// their count, at least 1; the last pass is the buttons now. Other bits of the buttons
// ride along unchanged in every pass.
int MakeButtonPasses(int previous, int current, const CUI_ButtonEvents& events, int* passes);
