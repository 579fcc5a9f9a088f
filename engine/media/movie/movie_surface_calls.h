// What the Theora decoder needs of the graphics device to hand over frames as YUV
// surfaces, which the device stretch-copies into a movie's image: a table of functions
// that the graphics start fills (media sits below graphics and cannot call it). Without
// it (before graphics start, on the software path, natively) movies have no surface and
// their frames are converted to X8R8G8B8 pictures.
//
// The table is kept in movie_handles.cpp, since changing it lets go of every movie's
// surface first.
#pragma once

#include <cstdint>

// The FOURCC codes of the surfaces, as the device names them.
const uint32_t kFourccYv12 = 0x32315659;  // "YV12"
const uint32_t kFourccYuy2 = 0x32595559;  // "YUY2"
const uint32_t kFourccUyvy = 0x59565955;  // "UYVY"

// With loaderFlag set, the calls come from a loading thread and the device work is to be
// done on the main thread.
struct MovieSurfaceCalls {
  // A surface of width x height in the first of YV12, YUY2 and UYVY the device takes,
  // its FOURCC in *fourcc; null (FOURCC 0) when it takes none.
  void* (*create)(int width, int height, int loaderFlag, uint32_t* fourcc);
  void (*release)(void* surface, int loaderFlag);
  // The surface's bytes and row pitch. 0, or -1 when it cannot be locked (lost).
  int (*lock)(void* surface, int loaderFlag, uint8_t** bits, int* pitch);
  void (*unlock)(void* surface, int loaderFlag);
};

// The table in use, or null.
const MovieSurfaceCalls* GetMovieSurfaceCalls();
// Copies the table in (null: none). Every movie's surface is released first through the
// old table and made again through the new one at its next conversion.
void SetMovieSurfaceCalls(const MovieSurfaceCalls* calls);
