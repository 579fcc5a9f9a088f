// The library's Ogg Theora decoder: libogg pulls the pages, libtheora's decoder interface
// decodes the frames, and a decode-ahead thread per movie keeps a small stock of decoded
// frames (their Y, U and V planes) at and after the current frame.
//
// Opening reads the three Theora headers (the Theora stream is found among the
// beginning-of-stream pages, also behind a Vorbis one) and scans the whole file once to
// index the pages that complete frames and to flag every key frame, so that a seek reads
// only from the page before the nearest key frame. The thread decodes frame after frame
// into the stock; a jump ahead reads the frames in between but decodes only from the last
// key frame among them; past the last frame it goes on from the first, so that a looping
// movie's first frames are ready. On request the current frame is converted into an
// X8R8G8B8 picture, or copied into a YUV surface of the graphics device (see
// movie_surface_calls.h) from which the graphics side draws it.
//
// The main thread steers the thread through atomic request flags and reads a stock
// entry only while the thread reports it in use for the current frame, which the thread
// never frees.
//
// Where the functions are:
//   theora_decoder_open.cpp   OpenTheoraDecoder, CloseTheoraDecoder, ReadTheoraHeaders,
//                             FeedOggSync, the page index
//   theora_decode_thread.cpp  TheoraDecodeThreadProc, DecodeTheoraPackets
//   theora_frame_control.cpp  the current frame: SeekTheoraFrame, AdvanceTheoraFrames,
//                             WaitForTheoraFrame, GetTheoraInfo, GetTheoraCurrentFrame
//   theora_frame_convert.cpp  ConvertTheoraFrame, GetTheoraFrameImage
//   theora_yuv_surface.cpp    the YUV surface
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <atomic>
#include <cstdint>

#include "engine/core/files/stream_functions.h"
#include "engine/media/movie/movie_thread.h"
#include "engine/media/pixel/pixel_image.h"

enum TheoraThreadState : int {
  kTheoraStockFull = 0,
  kTheoraDecoding = 1,
  kTheoraSeeking = 2,
  kTheoraExited = 3,
  kTheoraPaused = 4,
};

// Frames decoded ahead for a movie.
const int kMovieFrameStock = 10;

// A page that completes the packets of one or more frames.
struct TheoraPageEntry {
  int64_t offset;  // of the page in the file
  int firstFrame;  // the first frame whose packet the page completes
  int keyFrame;    // 1 when one of them is a key frame
  int frames;      // how many it completes
};

// One decoded frame. The plane buffers stay between frames and grow only when the
// planes do.
struct TheoraFrameStockEntry {
  std::atomic<int> inUse;  // set by the thread once the planes hold `frame`
  // Written by the thread when it fills a free entry, read by the main thread looking for
  // the current frame meanwhile: atomic, and stored after the planes, so that the entry
  // found for the current frame is seen whole.
  std::atomic<int> frame;
  uint8_t* planes[3];  // Y, U, V; rows top first
  int planeBytes[3];   // room of each buffer
  int yWidth;
  int yHeight;
  int uvWidth;
  int uvHeight;  // each plane's stride is its width
};

struct TheoraInfo {
  double framesPerSecond;
  int frameCount;
  int width;  // the picture's size
  int height;
};

struct TheoraDecoder {
  // The thread and what it is asked to do. A pause request carries a token that the
  // thread hands back in pausedToken once it is paused, so that a pause seen before the
  // request is not taken for its answer.
  std::atomic<int> state;
  std::atomic<int> pauseRequest;  // 0, or the token of the pause asked for
  std::atomic<int> pausedToken;
  std::atomic<int> exitRequest;
  std::atomic<int> seekRequest;
  std::atomic<int> seekTarget;
  std::atomic<int> decodeError;  // the file ended before a frame the index promised
  int lastPauseToken;            // the main thread's own count
  MovieThread thread;
  int threadStarted;

  // The file, read through the table's read and seek entries only.
  StreamFunctions files;
  FileValue file;

  ogg_sync_state sync;
  ogg_stream_state stream;
  int streamReady;
  int serial;  // the Theora stream's
  th_info info;
  th_comment comment;
  th_setup_info* setup;  // while the headers are read
  th_dec_ctx* context;
  int headerCount;

  TheoraPageEntry* pages;
  int pageCount;
  int pageRoom;
  uint8_t* keyFrames;  // one byte a frame: 1 for a key frame
  int frameCount;

  // The frame shown, the last frame whose packet was read, and the frame whose planes the
  // decoder holds (-1: none since the last reset).
  std::atomic<int> currentFrame;
  int decodedPosition;
  int outputFrame;

  TheoraFrameStockEntry* stock;
  int stockSize;

  PixelImage frameImage;  // X8R8G8B8 of the picture's size
  int imageConverted;     // the current frame is in the frame image
  int surfaceConverted;   // ... in the YUV surface
  void* surface;          // the graphics device's YUV surface, or null
  uint32_t surfaceFourcc;
  int surfaceLost;  // released after a device loss: made again at the next conversion
};

// A decoder showing frame 0, or null. The file is read from its start through the table;
// it stays the caller's, who closes it after the decoder. Refused: a file that is not
// Ogg or holds no Theora stream (without a log line: another engine may play it), and,
// with a log line, a Theora stream whose headers do not decode, that holds no frame or
// has a frame rate of 0, or whose picture is too large; memory and thread failures are
// logged too.
TheoraDecoder* OpenTheoraDecoder(const StreamFunctions* files, FileValue file, int stockSize, int loaderFlag);
// Ends the thread and frees everything. 0.
int CloseTheoraDecoder(TheoraDecoder* decoder);
int GetTheoraInfo(const TheoraDecoder* decoder, TheoraInfo* info);
int GetTheoraCurrentFrame(const TheoraDecoder* decoder);
// Moves the current frame n ahead (nothing for n <= 0), wrapping at the frame count.
void AdvanceTheoraFrames(TheoraDecoder* decoder, int n);
// Makes the frame (clamped to the movie) current through the thread's seek, which
// decodes from the key frame before it. Waits until the thread has paused (or ended).
void SeekTheoraFrame(TheoraDecoder* decoder, int frame);
// The stock entry of the current frame, waiting while the thread seeks or decodes it; null
// when the thread has ended or failed to read it. On the main or a loader thread.
const TheoraFrameStockEntry* WaitForTheoraFrame(TheoraDecoder* decoder);

// Brings the current frame into the frame image (toImage) and into the YUV surface
// (toSurface; only while the decoder has one or lost one). 1 when it converted the frame
// into everything asked, 0 when nothing was to be done (already there), when the thread
// has ended or failed, or when the surface could not be filled.
int ConvertTheoraFrame(TheoraDecoder* decoder, int toImage, int toSurface, int loaderFlag);
PixelImage* GetTheoraFrameImage(TheoraDecoder* decoder);

// The surface (null when there is none) and whether it was lost.
void* GetTheoraYuvSurface(const TheoraDecoder* decoder);
int IsTheoraSurfaceLost(const TheoraDecoder* decoder);
// Releases the surface and makes a new one through the graphics device, when the frames
// are 4:2:0 with an even picture; null (FOURCC 0) when the device offers none.
void CreateTheoraYuvSurface(TheoraDecoder* decoder, int loaderFlag);
// Writes the frame's planes into the surface in its layout, making the surface again
// when it is lost or cannot be locked (three tries). 0, or -1 when there is no surface to
// fill (the device offers none, or the frame is not 4:2:0).
int FillTheoraYuvSurface(TheoraDecoder* decoder, const TheoraFrameStockEntry& entry, int loaderFlag);
// Releases the surface; it is not made again.
void ReleaseTheoraYuvSurface(TheoraDecoder* decoder, int loaderFlag);
// After a device loss: the surface is released at once and made again at the next
// conversion; the frame is converted again.
void MarkTheoraSurfaceLost(TheoraDecoder* decoder);

// Reads up to n bytes of the file into the Ogg sync buffer; the count read.
int FeedOggSync(TheoraDecoder* decoder, int n);
// The next page into decoder->stream (pages of other streams are dropped), feeding the
// sync as needed. 1, or 0 at the end of the file.
int PullTheoraPage(TheoraDecoder* decoder);
// Finds the Theora stream and decodes its three headers. 1, or -1.
int ReadTheoraHeaders(TheoraDecoder* decoder);
// Reads the next n frame packets, decoding from the last key frame among them. 1 when the
// last one is a key frame, 0 when not, -1 when the file ends first.
int DecodeTheoraPackets(TheoraDecoder* decoder, int n);
void TheoraDecodeThreadProc(void* decoder);
