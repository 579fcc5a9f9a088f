// The render screen as the game and the library select it: the 2D side's selection
// (draw2d/render_screen.h, draw2d/render_target_slots.h) and, for the front screen, the
// redraw timer that shows it (present.h), which sits above the drawing side because a
// present may rebuild the whole graphics system.
#pragma once

// SelectRenderScreen, then for the front screen the redraw timer started; a timer left
// running stops at its next tick once another screen is selected. 0, or -1 as
// SelectRenderScreen refuses the screen (nothing changes then).
int SetRenderScreen(int screen);
// Slot 0: SetRenderScreen. Other slots: BindRenderTargetSlot.
int SetRenderScreenAt(int slot, int screen);
