// Reading pixels back: a CPU view of a rectangle of the screen or of an image's tile.
#pragma once

struct PixelImage;

// A view of the rectangle (left, top, right, bottom) of a screen as a picture: screen -1
// the current render screen, a special screen (-2..-5) the main screen, or an image, of
// whose tiles tileIndex is read. The rectangle must be ordered and lie inside the render
// screen (an image: inside the tile's texture). The picture points into a locked surface
// (or a copy) until UnlockScreenPixels; it must not be released. Between the two nothing
// else may draw. 0, or -1 (logged where the device fails).
int LockScreenPixels(const int* rect, PixelImage* out, int screen, int readOnly, int tileIndex);
// Ends the lock; nothing when none is held. 0.
int UnlockScreenPixels();
