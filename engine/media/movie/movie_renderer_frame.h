// What the platform's video renderer does with a connection and its samples, apart from
// the platform so that it holds anywhere: which video subtypes it draws, the geometry of
// the frame a connection gives, and how one sample becomes a frame of rows, top first, in
// its frame buffer (RGB rows as they come, the YUV formats converted to X8R8G8B8 first).
//
// The renderer itself is win32/movie_renderer.h.
#pragma once

#include <cstdint>

#include "engine/media/dshow/media_type_rules.h"
#include "engine/media/movie/jpeg_frame_colors.h"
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

// One way a sample may lay out a frame's rows, and the bytes it then takes.
struct MovieSampleRows {
  YuvSampleLayout yuv;  // where a YUV sample keeps its planes and rows
  int64_t bytes;
};
const int kMovieMaxRowLayouts = 3;

// The FOURCC a subtype GUID is made from (its first field, when the rest is the FOURCC
// GUIDs' own), or 0.
uint32_t MovieSubtypeFourCc(const MediaGuid& subtype);
// 1 when a stream coded as `fourcc` (a subtype's or a bitmap header's compression, as the
// bytes of its characters in order) is JPEG-coded: its decoder hands over the JPEG's own
// samples, which the JPEG file format puts at full range. Raw YUV, and every other coding,
// is studio range.
int MovieCodingIsFullRange(uint32_t fourcc);
// 1 when the YUV samples of a stream coded as `coding`, whose first frame's header says
// `firstFrame` (a JPEG's colours, unknown where it was not read), span 0-255. A JPEG of
// RGB has no YUV samples of its own: its decoder's RGB reaches a YUV format through a
// colour converter, at studio range like all video.
int MovieSamplesAreFullRange(uint32_t coding, JpegFrameColors firstFrame);

// The bytes in which a parser that decodes a stream itself (Wine's) reads each stored
// frame of a stream coded as `coding`, of width x height: for raw planar 4:2:0 (I420, IYUV
// or YV12) those of the bitmap layout (every row of every plane rounded up to four bytes,
// the luma plane in whole pairs of rows), whatever the file's own layout; 0 for every other
// coding, whose frames it takes as they come, and for a size no picture may have.
int64_t MovieParserFrameBytes(uint32_t coding, int width, int height);
// Whether that parser can hand over the frames of a file that stores its first video frame
// in `storedBytes` bytes (0 when unknown): not when they are fewer than it reads (as a
// writer that runs the rows together stores an odd size's), for it then hands over buffers
// it never wrote. 1 or 0.
int MovieStoredFramesReadable(uint32_t coding, int width, int height, int64_t storedBytes);

// The coding of the first video stream of an AVI file from the file's first `bytes`
// bytes: its format's compression (the bitmap header's), else its stream header's handler;
// 0 for a file that is no AVI or whose header is cut before that stream's.
uint32_t AviVideoCoding(const uint8_t* head, int64_t bytes);

struct MovieFrameLayout {
  int format;
  int width;
  int height;
  int bottomUp;         // the sample's rows run bottom first (RGB with a positive height)
  int pitch;            // bytes of a row, in a sample of RGB and in the frame buffer
  int64_t sampleBytes;  // the bytes of a frame in the first of the row layouts
  int64_t frameBytes;   // pitch x height, the frame buffer
  // The row layouts a sample may come in, tried in this order: RGB has its bitmap's rows
  // alone; a YUV format those of a bitmap (every row of every plane rounded up to four
  // bytes, a 4:2:0 luma plane of whole pairs of rows: what Wine's decoders hand over),
  // the documented ones (a planar format's chroma rows at half the luma row's stride, or
  // at all of it for NV12's pairs) and unpadded rows. The packed formats' rows are the
  // same in each. A chroma sample serves a partial block of an odd width or height.
  MovieSampleRows rows[kMovieMaxRowLayouts];
  int rowLayouts;
  int fullRange;  // YUV samples span 0-255 (a JPEG-coded stream), else studio range
};

// The layout of a connection from its format code and the bitmap header's width and
// height (a negative height means top-down rows; the YUV formats are top-down whatever
// it says); studio range until the caller says otherwise. 0, or -1 for a width or height
// of 0, a negative width, or a frame larger than a pixel image may be.
int MakeMovieFrameLayout(int format, int32_t bitmapWidth, int32_t bitmapHeight, MovieFrameLayout* layout);

// The row layout (an index into layout.rows) a sample of `length` bytes comes in: the
// first whose frame is exactly that long, else the first (the longest) for a sample longer
// than every layout's frame (a buffer's slack reported as data); -1 for any other length.
int MovieSampleRowLayoutOf(const MovieFrameLayout& layout, int64_t length);

// Brings a sample of `length` bytes into frame (layout.frameBytes), rows top first; a YUV
// sample goes through its converter (in the layout's range) into `conversion` (an
// X8R8G8B8 image of the frame's size) on the way. 0, or -1 with nothing written for a
// sample that fits no row layout, which is dropped rather than read past its end.
int RenderMovieSample(const MovieFrameLayout& layout, const uint8_t* sample, int64_t length, PixelImage* conversion,
                      uint8_t* frame);
