// What the platform's video renderer does with a connection and its samples, apart from
// the platform so that it holds anywhere: which video subtypes it draws, the geometry of
// the frame a connection gives, and how one sample becomes a frame of rows, top first, in
// its frame buffer (RGB rows as they come, the YUV formats converted to X8R8G8B8 first).
//
// The renderer itself is win32/movie_renderer.h.
#pragma once

#include <cstdint>

#include "engine/media/dshow/media_type_rules.h"
#include "engine/media/movie/yuv_convert.h"

struct PixelImage;

// The renderer's format codes, by video subtype.
enum MovieRendererFormat {
  kMovieRgb24 = 0,
  kMovieRgb32 = 1,
  kMovieYv12 = 2,
  kMovieNv12 = 3,
  kMovieYuy2 = 4,
  kMovieUyvy = 5,
  kMovieYvyu = 6,
  kMovieNv11 = 7,
};

// Why a media type is refused, in the order the checks run.
enum MovieTypeCheck {
  kMovieTypeAccepted = 0,
  kMovieTypeNotVideoInfo,  // the format block is not a VIDEOINFOHEADER
  kMovieTypeNotVideo,      // the major type is not video
  kMovieTypeNotDrawn,      // a video subtype the renderer does not draw
};

// The format code of a video subtype, or -1.
int MovieRendererFormatOf(const MediaGuid& subtype);
// Checks a media type's GUIDs; *format gets the code of an accepted one.
MovieTypeCheck CheckMovieRendererType(const MediaTypeGuids& type, int* format);

struct MovieFrameLayout {
  int format;
  int width;
  int height;
  int bottomUp;         // the sample's rows run bottom first (RGB with a positive height)
  int pitch;            // bytes of a row, in a sample of RGB and in the frame buffer
  YuvSampleLayout yuv;  // where a YUV sample keeps its planes and rows
  int64_t sampleBytes;  // the bytes a sample must carry to hold a whole frame
  int64_t frameBytes;   // pitch x height, the frame buffer
};

// The layout of a connection from its format code and the bitmap header's width and
// height (a negative height means top-down rows; the YUV formats are top-down whatever
// it says). A sample's rows are those of a bitmap: every row of every plane rounded up to
// four bytes, a chroma sample for a partial block of an odd width or height, and a 4:2:0
// luma plane of whole pairs of rows. 0, or -1 for a width or height of 0, a negative
// width, or a frame larger than a pixel image may be.
int MakeMovieFrameLayout(int format, int32_t bitmapWidth, int32_t bitmapHeight, MovieFrameLayout* layout);

// Brings a sample of `length` bytes into frame (layout.frameBytes), rows top first; a YUV
// sample goes through its converter (studio range) into `conversion` (an X8R8G8B8 image
// of the frame's size) on the way. 0, or -1 with nothing written for a sample shorter than the layout's
// sampleBytes, which is dropped rather than read past its end.
int RenderMovieSample(const MovieFrameLayout& layout, const uint8_t* sample, int64_t length, PixelImage* conversion,
                      uint8_t* frame);
