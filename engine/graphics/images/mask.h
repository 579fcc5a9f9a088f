// Mask handles (type 7) and the mask-screen setting. Nothing in the program makes a mask
// or builds a mask screen, so drawing never passes through one: what is kept is the
// handle type's life, the setting that render-screen changes and rebuilds carry along,
// and the masked-draw brackets of text drawing, which draw straight through.
#pragma once

#include "engine/core/base/handle_manager.h"

struct MaskRecord {
  HandleHeader header;
  void* data;  // engine allocation, freed with the record
};

// At graphics start-up. 0, or -1 when already registered.
int RegisterMaskType();
// The delete callback: frees the mask data. 0.
int ReleaseMaskRecord(HandleHeader* record);
// At graphics shut-down: the mask screen switched off and released, every mask deleted
// and the type ended. 0, or -1 when not registered.
int EndMaskSystem();

// The mask-screen setting (1 after graphics start-up).
int IsMaskScreenEnabled();
// -1 while the type is not registered or there is no mask buffer, which there never is:
// the setting stays as it was.
int EnableMaskScreen(int enable);
// 0; builds nothing unless wanted, which no caller asks.
int BuildMaskScreen(int wanted);
// After a rebuild of the device: the mask screen as it was. 0, or -1 when not
// registered.
int RestoreMaskScreen();
// Frees whatever the mask screen holds. 0.
int ReleaseMaskScreen();
// What the draw settings' reset does: the setting on, the mask screen not in use.
void ResetMaskScreenSetting();

// A draw through the active mask: with no mask active both do nothing and the draw
// goes straight to the render screen. 0.
int BeginMaskedDraw(const int* rect);
int EndMaskedDraw(const int* rect);
