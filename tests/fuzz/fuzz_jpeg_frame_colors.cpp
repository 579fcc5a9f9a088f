// Fuzz target: what a JPEG frame's header says of its three components. Whatever the
// bytes, the reader stays inside them and answers as libjpeg's own reader judges the same
// bytes, and an answer it gives for a cut stays the same in every longer cut of the same
// bytes (its walk ends at the scan's header).
#include <cstdint>
#include <cstdlib>

#include "engine/media/movie/jpeg_frame_colors.h"
#include "tests/media/movie/libjpeg_frame_colors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t bytes = static_cast<int64_t>(size);
  const JpegFrameColors whole = ReadJpegFrameColors(data, bytes);
  if (whole != kJpegColorsUnknown && whole != kJpegColorsYcbcr && whole != kJpegColorsRgb) std::abort();
  if (whole != libjpeg_colors::LibjpegJudges(data, size)) std::abort();
  if (size > 0) {
    const JpegFrameColors shorter = ReadJpegFrameColors(data, bytes - 1);
    if (shorter != kJpegColorsUnknown && shorter != whole) std::abort();
  }
  return 0;
}
