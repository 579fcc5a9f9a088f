// Soft images: X8R8G8B8 pictures in plain memory behind handles of type 2, which the
// game fills pixel by pixel (its minimap) and turns into drawable images. They have no
// device objects and live from the library's start-up to its end, across screen-mode
// changes and device loss.
#pragma once

#include "engine/core/base/handle_manager.h"
#include "engine/media/pixel/pixel_image.h"

struct SoftImageRecord {
  HandleHeader header;
  PixelImage picture;  // X8R8G8B8, pitch width x 4, one level
};

// At library start-up. 0, or -1 when already registered.
int RegisterSoftImageType();
// At library end. 0, or -1 when not registered.
int UnregisterSoftImageType();
// Deletes every soft image. 0, or -1 when the type is not registered.
int DeleteAllSoftImages();
// The delete callback: frees the picture. 0.
int ReleaseSoftImageRecord(HandleHeader* record);

// A new soft image of that size (its pixels not cleared). -1 (logged) for a size of 0
// or less, a full table, or pixels that cannot be had.
int CreateSoftImage(int width, int height);
// Writes the colour at (x, y); the alpha is dropped by the format. -1 for an invalid
// handle or a position outside the picture, and nothing is written.
int PutSoftImagePixel(int handle, int x, int y, int red, int green, int blue, int alpha);
// 0, or -1 for an invalid handle.
int FreeSoftImage(int handle);
// The picture of a valid soft image, or null.
const PixelImage* GetSoftImagePicture(int handle);

// A new image holding a copy of a soft image's pixels (kept as its source, so that it
// comes back after the device is lost); the soft image is left as it is. -1 (logged)
// when no image can be made, e.g. before graphics has started.
int ConvertSoftImageToImage(int handle);
