// PNG files through libpng, read from the library's streams.
#pragma once

#include <png.h>

#include <cstdint>

#include "engine/core/files/stream_data.h"
#include "engine/media/pixel/pixel_image.h"

// What libpng's read function works from: the stream and where its data ends.
struct PngReadRecord {
  StreamData* stream;
  int64_t end;
};

// 0 with the image filled (palette files as palette images, colour as R8G8B8 or
// A8R8G8B8, grey as a grey palette image or, with alpha, as a 16-bit image whose alpha
// byte is not used), or -1. Channels of 16 bits keep their high byte.
int LoadPngImage(StreamData* stream, PixelImage* image);

// Records where the stream ends and makes libpng read through PngReadCallback.
void SetPngStreamReader(png_structp png, PngReadRecord* record, StreamData* stream);
// libpng's read function: a read past the recorded end is a libpng error.
void PngReadCallback(png_structp png, png_bytep buffer, size_t length);
