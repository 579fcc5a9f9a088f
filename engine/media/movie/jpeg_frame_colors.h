// What the three components of a JPEG frame hold, as the frame's own header says: YCbCr
// (nearly every JPEG) or the red, green and blue samples themselves (an encoder handed
// RGB and told to keep it). A decoder of a motion-JPEG movie hands over YCbCr frames at
// the JPEG's full range as they are, while RGB ones go through a colour converter into
// the video formats' studio range; the movie renderer reads the first frame's header to
// know which.
//
// The header's markers are read up to the end of the scan's header, each by its length,
// never past the bytes given, as libjpeg (the decoder of motion JPEG under Wine's
// GStreamer) reads them: bytes between segments that are no marker are passed over, the
// tables, the frame and the scan's header must be whole and of values it takes, else the
// frame is refused. Its colours, as libjpeg judges them for three components: a JFIF
// marker (at least 14 bytes) means YCbCr; else an Adobe marker (at least 12) says by its
// transform (0 RGB, any other YCbCr); else components named 'R', 'G', 'B' are RGB, any
// other names YCbCr.
#pragma once

#include <cstdint>

enum JpegFrameColors {
  kJpegColorsUnknown = 0,  // no JPEG libjpeg reads, one not of three components, or its header cut short
  kJpegColorsYcbcr = 1,
  kJpegColorsRgb = 2,
};

// From the first `bytes` bytes of a JPEG frame (its start-of-image marker first).
JpegFrameColors ReadJpegFrameColors(const uint8_t* frame, int64_t bytes);
