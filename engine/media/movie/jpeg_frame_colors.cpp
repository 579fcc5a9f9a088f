#include "engine/media/movie/jpeg_frame_colors.h"

#include <cstring>

namespace {

const uint8_t kStartOfImage = 0xD8;
const uint8_t kEndOfImage = 0xD9;
const uint8_t kStartOfScan = 0xDA;
const uint8_t kHuffmanTables = 0xC4;
const uint8_t kArithmeticTables = 0xCC;
const uint8_t kLineCount = 0xDC;
const uint8_t kQuantizationTables = 0xDB;
const uint8_t kRestartInterval = 0xDD;
const uint8_t kApp0 = 0xE0;
const uint8_t kApp14 = 0xEE;
const uint8_t kComment = 0xFE;

// What the decoder takes: one sample precision, pictures of up to 65500 pixels a side,
// sampling factors of 1 to 4, up to 4 components a scan, 4 tables of each kind.
const int kPrecision = 8;
const int kLargestSide = 65500;
const int kLargestFactor = 4;
const int kMostScanComponents = 4;
const int kTablesOfAKind = 4;
// The marks of JFIF's and Adobe's markers, and the bytes each must hold at least to count.
const char kJfifMark[] = "JFIF";  // with its closing zero
const int kJfifBytes = 14;
const char kAdobeMark[] = "Adobe";  // without it
const int kAdobeBytes = 12;

// The frame headers of the processes the decoder decodes: baseline, extended and
// progressive Huffman coding, sequential and progressive arithmetic coding. The other
// frame headers (lossless, hierarchical, the extension JPG) are frames it refuses.
bool IsDecodedFrameHeader(uint8_t marker) {
  return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}
// Markers that stand alone, without a length: the restarts and the temporary marker.
bool StandsAlone(uint8_t marker) { return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01; }
// Segments passed over whatever they hold, a length below 2 passing over nothing: the
// application segments, comments and the line count.
bool IsPassedOver(uint8_t marker) {
  return (marker >= 0xE0 && marker <= 0xEF) || marker == kComment || marker == kLineCount;
}

int Word(const uint8_t* at) { return at[0] << 8 | at[1]; }

// The next marker's code from `*at` on, `*at` then just past it. Bytes before its 0xFF
// are no marker and are passed over (the decoder warns of them and reads on), as is a
// 0xFF followed by 0x00; any number of 0xFF fill bytes may come before the code.
bool NextMarker(const uint8_t* bytes, int64_t size, int64_t* at, uint8_t* marker) {
  int64_t i = *at;
  for (;;) {
    while (i < size && bytes[i] != 0xFF) ++i;
    while (i < size && bytes[i] == 0xFF) ++i;
    if (i >= size) return false;
    if (bytes[i++] != 0x00) break;
  }
  *marker = bytes[i - 1];
  *at = i;
  return true;
}

// Whether a segment of tables holds whole tables of the ids the decoder has, and nothing
// after them.
bool HoldsWholeTables(uint8_t marker, const uint8_t* body, int64_t size) {
  if (marker == kQuantizationTables) {
    // Each: its precision (0: bytes, else words) and id, then 64 values.
    while (size > 0) {
      if ((body[0] & 0x0F) >= kTablesOfAKind) return false;
      const int64_t bytes = 1 + ((body[0] >> 4) == 0 ? 64 : 128);
      if (bytes > size) return false;
      body += bytes;
      size -= bytes;
    }
    return true;
  }
  if (marker == kHuffmanTables) {
    // Each: its class (DC 0, AC 1) and id, the count of codes of each length 1 to 16,
    // then the codes' values. A remainder too short to be a table is no table.
    while (size > 16) {
      if ((body[0] & 0xE0) != 0 || (body[0] & 0x0F) >= kTablesOfAKind) return false;
      int64_t codes = 0;
      for (int i = 1; i <= 16; ++i) codes += body[i];
      if (codes > 256 || 17 + codes > size) return false;
      body += 17 + codes;
      size -= 17 + codes;
    }
    return size == 0;
  }
  // Arithmetic coding's conditioning: pairs of a table (16 DC, then 16 AC) and its
  // value, a DC one's lower bound (its low 4 bits) not above its upper.
  if (size % 2 != 0) return false;
  for (int64_t i = 0; i < size; i += 2) {
    if (body[i] >= 2 * 16) return false;
    if (body[i] < 16 && (body[i + 1] & 0x0F) > (body[i + 1] >> 4)) return false;
  }
  return true;
}

struct FrameHeader {
  int components;  // 0 until it is read
  uint8_t ids[3];
};

// A frame header of three components that the decoder takes, into `frame`.
bool ReadsAsFrameOfThree(const uint8_t* body, int64_t size, FrameHeader* frame) {
  // Precision, height, width, the component count, then three bytes a component: its
  // id, its sampling factors (horizontal, vertical) and its quantization table.
  if (size != 6 + 3 * 3 || body[0] != kPrecision || body[5] != 3) return false;
  const int height = Word(body + 1);
  const int width = Word(body + 3);
  if (height == 0 || width == 0 || height > kLargestSide || width > kLargestSide) return false;
  for (int i = 0; i < 3; ++i) {
    const uint8_t* component = body + 6 + 3 * i;
    const int across = component[1] >> 4;
    const int down = component[1] & 0x0F;
    if (across < 1 || across > kLargestFactor || down < 1 || down > kLargestFactor) return false;
    frame->ids[i] = component[0];
  }
  frame->components = 3;
  return true;
}

// Whether a scan header names components of the frame as the decoder takes them: its
// component count, two bytes a component (its id and tables), then three bytes of the
// spectral selection and approximation. The decoder matches the scan's k-th id to the
// first component with that id at the k-th place of the frame or after (so a scan names
// them in the frame's order), and refuses a component matched twice.
bool NamesFrameComponents(const uint8_t* body, int64_t size, const FrameHeader& frame) {
  if (size < 1) return false;
  const int count = body[0];
  if (count < 1 || count > kMostScanComponents || size != 1 + 2 * count + 3) return false;
  bool matched[3] = {};
  for (int k = 0; k < count; ++k) {
    int place = k;
    while (place < frame.components && frame.ids[place] != body[1 + 2 * k]) ++place;
    if (place >= frame.components || matched[place]) return false;
    matched[place] = true;
  }
  return true;
}

}  // namespace

JpegFrameColors ReadJpegFrameColors(const uint8_t* frame, int64_t bytes) {
  if (frame == nullptr || bytes < 2 || frame[0] != 0xFF || frame[1] != kStartOfImage) return kJpegColorsUnknown;
  bool jfif = false;
  int adobeTransform = -1;
  FrameHeader header = {};
  int64_t at = 2;
  for (;;) {
    uint8_t marker = 0;
    if (!NextMarker(frame, bytes, &at, &marker)) return kJpegColorsUnknown;
    if (StandsAlone(marker)) continue;
    // A second start, an end before any scan, and markers the decoder does not know.
    if (marker == kStartOfImage || marker == kEndOfImage) return kJpegColorsUnknown;
    const bool known = IsPassedOver(marker) || IsDecodedFrameHeader(marker) || marker == kStartOfScan ||
                       marker == kHuffmanTables || marker == kArithmeticTables || marker == kQuantizationTables ||
                       marker == kRestartInterval;
    if (!known || bytes - at < 2) return kJpegColorsUnknown;
    const int length = Word(frame + at);
    const int64_t bodyBytes = length >= 2 ? length - 2 : 0;
    if (bytes - at - 2 < bodyBytes) return kJpegColorsUnknown;
    const uint8_t* body = frame + at + 2;
    if (IsPassedOver(marker)) {
      if (marker == kApp0 && bodyBytes >= kJfifBytes && std::memcmp(body, kJfifMark, sizeof kJfifMark) == 0) {
        jfif = true;
      } else if (marker == kApp14 && bodyBytes >= kAdobeBytes &&
                 std::memcmp(body, kAdobeMark, sizeof kAdobeMark - 1) == 0) {
        adobeTransform = body[11];
      }
    } else if (length < 2) {
      return kJpegColorsUnknown;
    } else if (IsDecodedFrameHeader(marker)) {
      // One frame a picture; one of other than three components is not judged.
      if (header.components != 0 || !ReadsAsFrameOfThree(body, bodyBytes, &header)) return kJpegColorsUnknown;
    } else if (marker == kRestartInterval) {
      if (bodyBytes != 2) return kJpegColorsUnknown;
    } else if (marker == kStartOfScan) {
      if (header.components == 0 || !NamesFrameComponents(body, bodyBytes, header)) return kJpegColorsUnknown;
      break;
    } else if (!HoldsWholeTables(marker, body, bodyBytes)) {
      return kJpegColorsUnknown;
    }
    at += 2 + bodyBytes;
  }
  if (jfif) return kJpegColorsYcbcr;
  if (adobeTransform >= 0) return adobeTransform == 0 ? kJpegColorsRgb : kJpegColorsYcbcr;
  const uint8_t* ids = header.ids;
  return ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B' ? kJpegColorsRgb : kJpegColorsYcbcr;
}
