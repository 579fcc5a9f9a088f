// Copies of the screen into images: a rectangle of the main screen or of a render-target
// image written into an image, for snapshots and effects drawn from what is on screen.
#pragma once

// Copies the rectangle (x1, y1)-(x2, y2) (right and bottom exclusive) of the source (a
// valid image, or the main screen for any other value) to (destX, destY) of the image.
// The rectangle must be ordered, start at 0 or more and lie inside the current render
// screen and inside the source; the destination must hold it at its position. A drawable
// destination takes a device copy, any other the pixels read back and written. 0, or -1
// (nothing changes).
int CopyScreenToImage(int source, int x1, int y1, int x2, int y2, int destX, int destY, int image);
// The rectangle of the current render screen into the whole image, which must have the
// rectangle's size exactly. 0 or -1.
int GrabScreenToImage(int x1, int y1, int x2, int y2, int image);
