// What a JPEG frame's header says of its three components: files that libjpeg writes,
// changed marker by marker, each judged as libjpeg's own reader judges it, and headers
// built by hand for the markers' structure. Every cut of a header before its scan says
// nothing, and is not read past (the sanitizer sees to that, each cut being allocated to
// its exact length).
#include "engine/media/movie/jpeg_frame_colors.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/media/image_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

JpegFrameColors Read(const Bytes& jpeg) { return ReadJpegFrameColors(jpeg.data(), int64_t(jpeg.size())); }

// Where a marker's segment starts (its 0xFF), or npos; the markers before the scan only.
size_t FindSegment(const Bytes& jpeg, uint8_t marker) {
  for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF;) {
    if (jpeg[at + 1] == marker) return at;
    if (jpeg[at + 1] == 0xDA) break;
    at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
  }
  return std::string::npos;
}

Bytes Without(Bytes jpeg, uint8_t marker) {
  const size_t at = FindSegment(jpeg, marker);
  if (at == std::string::npos) return jpeg;
  const size_t length = 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
  jpeg.erase(jpeg.begin() + long(at), jpeg.begin() + long(at + length));
  return jpeg;
}

// The component ids renamed in the frame header and in the scan's header, which names
// its components by them.
Bytes Renamed(Bytes jpeg, const uint8_t ids[3]) {
  const size_t frame = FindSegment(jpeg, 0xC0);
  const size_t scan = FindSegment(jpeg, 0xDA);
  if (frame == std::string::npos || scan == std::string::npos) return {};
  for (int i = 0; i < 3; ++i) {
    jpeg[frame + 4 + 6 + 3 * i] = ids[i];
    jpeg[scan + 4 + 1 + 2 * i] = ids[i];
  }
  return jpeg;
}

Bytes WithAdobeTransform(Bytes jpeg, uint8_t transform) {
  const size_t at = FindSegment(jpeg, 0xEE);
  if (at == std::string::npos) return {};
  jpeg[at + 4 + 11] = transform;
  return jpeg;
}

// A JFIF marker (version 1.01, no density, no thumbnail) after the start of the image.
Bytes WithJfif(Bytes jpeg) {
  const Bytes app0 = {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  jpeg.insert(jpeg.begin() + 2, app0.begin(), app0.end());
  return jpeg;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// How libjpeg's reader takes the file's components, as a JpegFrameColors.
JpegFrameColors LibjpegJudges(const Bytes& jpeg) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOut;
  error.manager.emit_message = [](j_common_ptr, int) {};
  jpeg_create_decompress(&info);
  // Kept across the jump out of the reader.
  volatile JpegFrameColors judged = kJpegColorsUnknown;
  if (setjmp(error.jump) == 0) {
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.num_components == 3) {
      judged = info.jpeg_color_space == JCS_RGB     ? kJpegColorsRgb
               : info.jpeg_color_space == JCS_YCbCr ? kJpegColorsYcbcr
                                                    : kJpegColorsUnknown;
    }
  }
  jpeg_destroy_decompress(&info);
  return judged;
}

// A small picture of colour, as libjpeg writes it in YCbCr (with a JFIF marker,
// components 1, 2, 3) and keeping RGB (with an Adobe marker of transform 0, components
// 'R', 'G', 'B').
Bytes Written(bool keepRgb) {
  Bytes rgb;
  for (int i = 0; i < 16 * 8; ++i) {
    for (int c = 0; c < 3; ++c) rgb.push_back(uint8_t(40 * c + 7 * i));
  }
  return fixtures::EncodeJpeg(16, 8, 3, rgb, 90, keepRgb);
}

TEST(JpegFrameColors, EachWayOfSayingItIsReadAsLibjpegReadsIt) {
  const uint8_t rgbNames[3] = {'R', 'G', 'B'};
  const uint8_t numbers[3] = {1, 2, 3};
  const uint8_t lowerNames[3] = {'r', 'g', 'b'};
  const Bytes ycbcr = Written(false);
  const Bytes rgb = Written(true);
  ASSERT_NE(std::string::npos, FindSegment(ycbcr, 0xE0));
  ASSERT_NE(std::string::npos, FindSegment(rgb, 0xEE));
  const struct {
    const char* name;
    Bytes jpeg;
    JpegFrameColors colors;
  } cases[] = {
      {"YCbCr as written", ycbcr, kJpegColorsYcbcr},
      {"RGB as written", rgb, kJpegColorsRgb},
      {"RGB named, without the Adobe marker", Without(rgb, 0xEE), kJpegColorsRgb},
      {"numbered, without the Adobe marker", Renamed(Without(rgb, 0xEE), numbers), kJpegColorsYcbcr},
      {"named in small letters, without the Adobe marker", Renamed(Without(rgb, 0xEE), lowerNames), kJpegColorsYcbcr},
      {"numbered, Adobe transform 0", Renamed(rgb, numbers), kJpegColorsRgb},
      {"RGB named, Adobe transform 1", WithAdobeTransform(rgb, 1), kJpegColorsYcbcr},
      {"RGB named, Adobe transform 2", WithAdobeTransform(rgb, 2), kJpegColorsYcbcr},
      {"a JFIF marker before the Adobe marker of RGB", WithJfif(rgb), kJpegColorsYcbcr},
      {"RGB named, without the JFIF marker", Renamed(Without(ycbcr, 0xE0), rgbNames), kJpegColorsRgb},
      {"RGB named after a JFIF marker", Renamed(ycbcr, rgbNames), kJpegColorsYcbcr},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.jpeg.empty()) << c.name;
    EXPECT_EQ(c.colors, LibjpegJudges(c.jpeg)) << c.name;
    EXPECT_EQ(c.colors, Read(c.jpeg)) << c.name;
  }
}

TEST(JpegFrameColors, PicturesOfOtherThanThreeComponentsAreNotJudged) {
  const Bytes grey = fixtures::EncodeJpeg(8, 8, 1, Bytes(64, 128), 90);
  EXPECT_EQ(kJpegColorsUnknown, Read(grey));
  // Four components (as CMYK), marked by an Adobe marker of transform 0.
  const Bytes cmyk = {0xFF, 0xD8, 0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e',  0, 100, 0,    0, 0, 0,    0, 0xFF,
                      0xC0, 0,    20,   8,    0, 8,  0,   8,   4,   1,   0x11, 0, 2,   0x11, 0, 3, 0x11, 0, 4,
                      0x11, 0,    0xFF, 0xDA, 0, 14, 4,   1,   0,   2,   0,    3, 0,   4,    0, 0, 63,   0};
  EXPECT_EQ(kJpegColorsUnknown, Read(cmyk));
}

// A header built marker by marker: the start of the image, the segments, the scan's marker.
Bytes Header(const std::vector<Bytes>& segments) {
  Bytes out = {0xFF, 0xD8};
  for (const Bytes& segment : segments) out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
  return out;
}
Bytes Segment(uint8_t marker, const Bytes& body) {
  Bytes out = {0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// A frame header's body for three components of the ids.
Bytes FrameBody(uint8_t a, uint8_t b, uint8_t c) { return {8, 0, 8, 0, 8, 3, a, 0x11, 0, b, 0x11, 0, c, 0x11, 0}; }

TEST(JpegFrameColors, TheMarkersAreWalkedByTheirLengthsUpToTheScan) {
  const Bytes adobeRgb = Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
  const Bytes rgbFrame = Segment(0xC0, FrameBody('R', 'G', 'B'));
  const struct {
    const char* name;
    Bytes jpeg;
    JpegFrameColors colors;
  } cases[] = {
      {"a progressive frame header", Header({Segment(0xC2, FrameBody('R', 'G', 'B'))}), kJpegColorsRgb},
      {"the Adobe marker after the frame header", Header({Segment(0xC0, FrameBody(1, 2, 3)), adobeRgb}),
       kJpegColorsRgb},
      {"fill bytes before a marker, a restart marker standing alone",
       [&] {
         Bytes jpeg = Header({rgbFrame});
         jpeg.insert(jpeg.begin() + 2, {0xFF, 0xFF, 0xFF, 0xD0});
         return jpeg;
       }(),
       kJpegColorsRgb},
      // A table of Huffman codes, of the same shape as a frame header naming R, G, B.
      {"a Huffman table, no frame header", Header({Segment(0xC4, FrameBody('R', 'G', 'B'))}), kJpegColorsUnknown},
      {"an APP14 that is not Adobe's",
       Header({Segment(0xEE, {'A', 'd', 'o', 'b', 'x', 0, 100, 0, 0, 0, 0, 0}), Segment(0xC0, FrameBody(1, 2, 3))}),
       kJpegColorsYcbcr},
      {"an Adobe marker too short for its transform",
       Header({Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0}), rgbFrame}), kJpegColorsRgb},
      {"a frame header too short for its components", Header({Segment(0xC0, {8, 0, 8, 0, 8, 3, 'R', 0x11, 0})}),
       kJpegColorsUnknown},
      {"no frame header", Header({adobeRgb}), kJpegColorsUnknown},
      {"an empty segment", Header({Segment(0xE1, {}), rgbFrame}), kJpegColorsRgb},
      {"a length below two",
       [&] {
         Bytes jpeg = Header({Segment(0xE1, {}), rgbFrame});
         jpeg[5] = 1;
         return jpeg;
       }(),
       kJpegColorsUnknown},
      {"a byte between segments that is no marker",
       [&] {
         Bytes jpeg = Header({rgbFrame});
         jpeg.insert(jpeg.begin() + 2, 0x00);
         return jpeg;
       }(),
       kJpegColorsUnknown},
      {"no start of the image",
       [&] {
         Bytes jpeg = Header({rgbFrame});
         jpeg.erase(jpeg.begin(), jpeg.begin() + 2);
         return jpeg;
       }(),
       kJpegColorsUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(c.colors, Read(c.jpeg)) << c.name;
  EXPECT_EQ(kJpegColorsUnknown, ReadJpegFrameColors(nullptr, 100));
}

TEST(JpegFrameColors, ACutBeforeTheScanSaysNothing) {
  for (const Bytes& jpeg : {Written(false), Written(true), Without(Written(true), 0xEE)}) {
    const JpegFrameColors whole = Read(jpeg);
    ASSERT_NE(kJpegColorsUnknown, whole);
    size_t scan = 0;
    while (!(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) ++scan;
    for (size_t length = 0; length <= jpeg.size(); ++length) {
      const Bytes cut(jpeg.begin(), jpeg.begin() + long(length));
      EXPECT_EQ(length >= scan + 2 ? whole : kJpegColorsUnknown, ReadJpegFrameColors(cut.data(), int64_t(length)))
          << length;
    }
  }
}

}  // namespace
