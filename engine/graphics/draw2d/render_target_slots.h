// Further render targets: drawable images bound to the device's render-target slots above
// 0 beside the render screen, for pixel shaders that write more than one colour. Slot 0
// is the render screen itself (render_screen.h).
#pragma once

// Slot 0 selects the render screen (SelectRenderScreen; the game's call is SetRenderScreenAt
// in render_screen_selection.h). Other slots bind a drawable image (its multisample
// surface when it has one, else its texture surface), or unbind the slot for any value
// that is not a valid image; an image left there that draws into a multisample surface is
// resolved into its texture first. 0 (also when the slot holds the value already); -1
// for a slot outside the device's render-target count, off the hardware path or without
// usable shaders, and for a valid image that is not drawable.
int BindRenderTargetSlot(int slot, int screen);
// The image bound to the slot (0 for none); slot 0 gives the render screen.
int GetRenderScreenAt(int slot);
// After a device rebuild: every bound slot given its image's new surface again. 0.
int RebindRenderTargetSlots();
