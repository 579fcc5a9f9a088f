#include "engine/media/movie/jpeg_frame_colors.h"

#include <cstring>

namespace {

const uint8_t kStartOfImage = 0xD8;
const uint8_t kStartOfScan = 0xDA;
const uint8_t kApp0 = 0xE0;
const uint8_t kApp14 = 0xEE;

// A frame header: SOF0 to SOF15, but for the Huffman and arithmetic tables and the
// reserved code that share their range.
bool IsFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
// Markers that stand alone, without a length: the restarts and the temporary marker.
bool StandsAlone(uint8_t marker) { return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01; }

}  // namespace

JpegFrameColors ReadJpegFrameColors(const uint8_t* frame, int64_t bytes) {
  if (frame == nullptr || bytes < 4 || frame[0] != 0xFF || frame[1] != kStartOfImage) return kJpegColorsUnknown;
  bool jfif = false;
  int adobeTransform = -1;
  int components = 0;
  uint8_t ids[3] = {};
  int64_t at = 2;
  for (;;) {
    // A marker is 0xFF, any number of fill bytes 0xFF, then its code.
    if (at >= bytes || frame[at] != 0xFF) return kJpegColorsUnknown;
    while (at < bytes && frame[at] == 0xFF) ++at;
    if (at >= bytes) return kJpegColorsUnknown;
    const uint8_t marker = frame[at++];
    if (marker == 0x00 || marker == kStartOfImage) return kJpegColorsUnknown;
    if (StandsAlone(marker)) continue;
    if (marker == kStartOfScan) break;
    if (bytes - at < 2) return kJpegColorsUnknown;
    const int length = frame[at] << 8 | frame[at + 1];
    if (length < 2 || bytes - at < length) return kJpegColorsUnknown;
    const uint8_t* body = frame + at + 2;
    const int bodyBytes = length - 2;
    if (marker == kApp0 && bodyBytes >= 5 && std::memcmp(body, "JFIF\0", 5) == 0) {
      jfif = true;
    } else if (marker == kApp14 && bodyBytes >= 12 && std::memcmp(body, "Adobe", 5) == 0) {
      adobeTransform = body[11];
    } else if (IsFrameHeader(marker)) {
      // Precision, height, width, the component count, then three bytes a component.
      if (bodyBytes < 6) return kJpegColorsUnknown;
      components = body[5];
      if (components == 3) {
        if (bodyBytes < 6 + 3 * 3) return kJpegColorsUnknown;
        for (int i = 0; i < 3; ++i) ids[i] = body[6 + 3 * i];
      }
    }
    at += length;
  }
  if (components != 3) return kJpegColorsUnknown;
  if (jfif) return kJpegColorsYcbcr;
  if (adobeTransform >= 0) return adobeTransform == 0 ? kJpegColorsRgb : kJpegColorsYcbcr;
  return ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B' ? kJpegColorsRgb : kJpegColorsYcbcr;
}
