// JPEG files through libjpeg, read from the library's streams by a source manager of
// the library's own; libjpeg's fatal errors jump back into the reader.
#pragma once

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "engine/core/files/stream_data.h"
#include "engine/media/pixel/pixel_image.h"

// 0 with the image filled (grey as a grey palette image, colour as R8G8B8, pitch =
// width * components), or -1. A file cut short still loads, its missing part as
// libjpeg fills it.
int LoadJpegImage(StreamData* stream, PixelImage* image);

// Installs the library's source manager on the decompress object (allocated once per
// object from libjpeg's permanent pool) and records where the stream ends.
void SetJpegStreamSource(j_decompress_ptr cinfo, StreamData* stream);

// The source manager's methods.
void JpegInitSource(j_decompress_ptr cinfo);
boolean JpegFillInputBuffer(j_decompress_ptr cinfo);
void JpegSkipInputData(j_decompress_ptr cinfo, long count);

// The replacement error_exit: the message goes to the log, then the jump back.
void JpegErrorExit(j_common_ptr cinfo);
