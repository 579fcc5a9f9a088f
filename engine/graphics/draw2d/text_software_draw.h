// Text on the software path: a string of a font with a bitmap cache written straight into
// the draw target's MEMIMG, or composed in one of the two screen-sized text work images
// and blitted under the current blend mode. The graphics start-up of the software path
// makes the work images and binds these into the font hooks.
#pragma once

#include <cstdint>

struct FontGraphicsHooks;
struct MEMIMG;

// The work images: one without and one with an alpha channel, of the screen's size and
// colour type (0 for 16 bits, 1 for 32). Made again when called again. 0 or -1.
int CreateTextWorkImages(int width, int height, int colorType);
void ReleaseTextWorkImages();
MEMIMG* GetTextWorkImage(int withAlpha);

// Draws at (x, y) of the draw target (DrawTargetMemImage) inside the software draw area;
// plain text under no blending goes straight in, anything else through a work image.
// 0, or -1 for a bad font, no draw target or a walk that failed.
int DrawStringBitmapCache(int handle, int x, int y, const char* string, uint32_t color, uint32_t edgeColor,
                          int vertical);

// Fills the software path's entries of the font hooks: no hardware path, the draw area,
// blend mode and tint of the software draw state, screen colours of the MEMIMG colour
// type (R5G6B5 at 16 bits, X8R8G8B8 at 32) and DrawStringBitmapCache. The entries that
// only the graphics system knows (started, suspended, masks) are left as they are.
void FillSoftwareTextHooks(FontGraphicsHooks* hooks);
