// Whether an AVI file holds its first video frame whole, read from its chunk headers
// alone. DirectShow's parsers, given an AVI whose first frame is cut short by the file's
// end, may wait for the rest for ever; such a file, which could never show a thing, is
// refused before it reaches them. Every other file, AVI or not, is left to the system.
// Where the first frame lies tells the movie renderer how the file stores its frames.
#pragma once

#include <cstdint>

#include "engine/media/movie/avi_chunks.h"

enum AviFirstFrameCheck {
  kAviFrameWhole = 0,  // a video frame chunk with data lies wholly in the file
  kAviNotChecked = 1,  // no AVI, or one whose structure ends (not the file) before a frame
  kAviFrameCut = -1,   // the file ends before the end of its first video frame
};

// Where a video frame's data lies in its file.
struct AviFrameSpan {
  int64_t offset;
  uint32_t bytes;
};

// Walks the RIFF AVI chunks of a file of fileBytes bytes to the first video frame (an
// `##db` or `##dc` chunk with data) in its movi list, past JUNK and other chunks, into
// `LIST rec ` groups, by each chunk's size and pad byte. A frame found whole is told in
// `frame` when one is given (untouched otherwise).
AviFirstFrameCheck CheckAviFirstFrame(AviReadAt read, void* source, int64_t fileBytes, AviFrameSpan* frame);

// The same over a file held in memory.
AviFirstFrameCheck CheckAviFirstFrameInMemory(const uint8_t* data, int64_t bytes, AviFrameSpan* frame);

// The same over a file read through the library's file functions (so one inside an
// archive as well); a file that cannot be opened is not checked.
AviFirstFrameCheck CheckAviFileFirstFrame(const char* fileName);
