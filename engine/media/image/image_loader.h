// Loading pictures from files or memory blocks: the stream is offered to the readers in
// a fixed order (BMP, JPEG, PNG, raw BGRA, TGA, DDS) until one accepts it. A colour
// picture may come with an alpha picture: a second memory block, or a file whose name
// has "_a" before its extension.
#pragma once

#include <cstddef>

#include "engine/core/files/stream_data.h"
#include "engine/core/files/stream_functions.h"
#include "engine/media/pixel/pixel_image.h"

// The file settings of one load, captured when it is asked for, so that a load run
// later on a loading thread uses the settings of its request.
struct ImageLoadParams {
  StreamFunctions files;    // the file-function table
  StreamDataOps fileOps;    // stream operations over its open files
  StreamDataOps memoryOps;  // stream operations over memory streams
};

// Alpha sources of LoadPixelImageWithAlpha*.
enum AlphaLoadMode {
  kAlphaFromCompanionFile = 0,  // the file named like the colour file with "_a"
  kAlphaFromMemory = 1,         // the alpha memory block
  kAlphaNone = 2,               // no alpha picture
};

void CaptureImageLoadSettings(ImageLoadParams* params);

// Rewinds the stream for each reader in turn; 0 from the first that accepts, -1 when
// none does (the image is then cleared).
int LoadPixelImageFromStream(const ImageLoadParams* params, StreamData* stream, PixelImage* image);

// Loads from the memory block (fromMemory 1) or the named file. With mirror 1 the
// picture is decompressed and mirrored left to right. 0, or -1 with the image cleared.
int LoadPixelImageWithParams(const ImageLoadParams* params, const char* fileName, const void* memory, size_t memorySize,
                             int fromMemory, int mirror, PixelImage* image);
int LoadPixelImage(const char* fileName, const void* memory, size_t memorySize, int fromMemory, PixelImage* image,
                   int mirror);

// The colour picture, then its alpha picture as alphaMode says. 0 when both loaded, 1
// when only the colour picture did (alphaImage cleared), -1 when the colour picture
// failed.
int LoadPixelImageWithAlphaParams(const ImageLoadParams* params, const char* fileName, const void* memory,
                                  size_t memorySize, int fromMemory, const void* alphaMemory, size_t alphaMemorySize,
                                  int alphaMode, PixelImage* image, PixelImage* alphaImage, int mirror);
int LoadPixelImageWithAlpha(const char* fileName, const void* memory, size_t memorySize, int fromMemory,
                            const void* alphaMemory, size_t alphaMemorySize, int alphaMode, PixelImage* image,
                            PixelImage* alphaImage, int mirror);

// The alpha companion's name: "_a" before the last '.' of the whole name (which may lie
// in a folder name), or appended when there is none; double-byte characters of the
// current character set are stepped over whole. 0, or -1 (destination emptied) when the
// result does not fit capacity bytes with its terminator.
int MakeAlphaFileName(char* destination, size_t capacity, const char* fileName);
