// What a JPEG frame's header says of its three components, each header held against
// libjpeg's own reader judging the same bytes: files that libjpeg writes, changed marker
// by marker, and headers built by hand for the markers' structure and for what libjpeg
// refuses. Every cut of a header before the end of its scan's header says nothing, and is
// not read past (the sanitizer sees to that, each cut being allocated to its exact
// length).
#include "engine/media/movie/jpeg_frame_colors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/media/image_fixtures.h"
#include "tests/media/movie/libjpeg_frame_colors.h"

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

// The file's JFIF marker cut to its first `keep` bytes (its length says so).
Bytes ShortJfif(Bytes jpeg, size_t keep) {
  const size_t at = FindSegment(jpeg, 0xE0);
  if (at == std::string::npos) return {};
  const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
  if (keep + 2 > length) return {};
  jpeg.erase(jpeg.begin() + long(at + 4 + keep), jpeg.begin() + long(at + length + 2));
  jpeg[at + 2] = 0;
  jpeg[at + 3] = uint8_t(keep + 2);
  return jpeg;
}

JpegFrameColors LibjpegJudges(const Bytes& jpeg) { return libjpeg_colors::LibjpegJudges(jpeg.data(), jpeg.size()); }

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
      // A JFIF marker counts from 14 bytes on: one shorter is no JFIF marker.
      {"RGB named after a JFIF marker of its mark alone", Renamed(ShortJfif(ycbcr, 5), rgbNames), kJpegColorsRgb},
      {"RGB named after a JFIF marker of 13 bytes", Renamed(ShortJfif(ycbcr, 13), rgbNames), kJpegColorsRgb},
      {"YCbCr after a JFIF marker of 14 bytes", Renamed(ShortJfif(ycbcr, 14), rgbNames), kJpegColorsYcbcr},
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

Bytes Segment(uint8_t marker, const Bytes& body) {
  Bytes out = {0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// A frame header's body for three components of the ids.
Bytes FrameBody(uint8_t a, uint8_t b, uint8_t c) { return {8, 0, 8, 0, 8, 3, a, 0x11, 0, b, 0x11, 0, c, 0x11, 0}; }
// A scan's header naming the components of the ids.
Bytes Scan(const Bytes& ids) {
  Bytes body = {uint8_t(ids.size())};
  for (uint8_t id : ids) body.insert(body.end(), {id, 0});
  body.insert(body.end(), {0, 63, 0});
  return Segment(0xDA, body);
}
// A header built marker by marker: the start of the image, the segments, the scan's
// header. Unless given, the scan names the components of the first frame header among
// the segments in its order (component 1 without one).
Bytes Header(const std::vector<Bytes>& segments, const Bytes& scan = {}) {
  Bytes out = {0xFF, 0xD8};
  Bytes ids;
  for (const Bytes& segment : segments) {
    out.insert(out.end(), segment.begin(), segment.end());
    const bool frame = segment.size() >= 2 && segment[1] >= 0xC0 && segment[1] <= 0xCF && segment[1] != 0xC4 &&
                       segment[1] != 0xC8 && segment[1] != 0xCC;
    if (frame && ids.empty() && segment.size() >= 10) {
      for (size_t at = 10; at < segment.size() && ids.size() < segment[9]; at += 3) ids.push_back(segment[at]);
    }
  }
  const Bytes named = !scan.empty() ? scan : Scan(ids.empty() ? Bytes{1} : ids);
  out.insert(out.end(), named.begin(), named.end());
  return out;
}
// The header with `bytes` put in at `at`.
Bytes With(Bytes jpeg, size_t at, const Bytes& bytes) {
  jpeg.insert(jpeg.begin() + long(at), bytes.begin(), bytes.end());
  return jpeg;
}

TEST(JpegFrameColors, TheMarkersAreWalkedAsLibjpegWalksThem) {
  const Bytes adobeRgb = Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
  const Bytes adobeYcbcr = Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1});
  const Bytes jfif = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  const Bytes rgbFrame = Segment(0xC0, FrameBody('R', 'G', 'B'));
  const Bytes numberedFrame = Segment(0xC0, FrameBody(1, 2, 3));
  // A frame header of R, G, B with one byte of its body changed.
  const auto changedFrame = [&](size_t at, uint8_t value) {
    Bytes frame = rgbFrame;
    frame[4 + at] = value;
    return frame;
  };
  Bytes dqt = {0x03};
  dqt.insert(dqt.end(), 64, 1);
  Bytes dqtWords = {0x10};
  dqtWords.insert(dqtWords.end(), 128, 1);
  const Bytes dht = {0x13, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6};
  const struct {
    const char* name;
    Bytes jpeg;
    JpegFrameColors colors;
  } cases[] = {
      {"a progressive frame header", Header({Segment(0xC2, FrameBody('R', 'G', 'B'))}), kJpegColorsRgb},
      {"an arithmetic-coded frame header", Header({Segment(0xC9, FrameBody('R', 'G', 'B'))}), kJpegColorsRgb},
      {"the Adobe marker after the frame header", Header({numberedFrame, adobeRgb}), kJpegColorsRgb},
      {"JFIF then Adobe transform 0: JFIF says", Header({jfif, adobeRgb, rgbFrame}), kJpegColorsYcbcr},
      {"Adobe transform 0 then JFIF: JFIF says", Header({adobeRgb, jfif, rgbFrame}), kJpegColorsYcbcr},
      {"Adobe transform 0 then 1: the last says", Header({adobeRgb, adobeYcbcr, rgbFrame}), kJpegColorsYcbcr},
      {"Adobe transform 1 then 0: the last says", Header({adobeYcbcr, adobeRgb, numberedFrame}), kJpegColorsRgb},
      {"Adobe transform 5", Header({Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 5}), rgbFrame}),
       kJpegColorsYcbcr},
      {"Adobe's mark without its closing zero",
       Header({Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 'X', 100, 0, 0, 0, 0, 0}), numberedFrame}), kJpegColorsRgb},
      {"an APP14 that is not Adobe's",
       Header({Segment(0xEE, {'A', 'd', 'o', 'b', 'x', 0, 100, 0, 0, 0, 0, 0}), numberedFrame}), kJpegColorsYcbcr},
      {"an Adobe marker too short for its transform",
       Header({Segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0}), rgbFrame}), kJpegColorsRgb},
      {"JFIF's mark without its closing zero",
       Header({Segment(0xE0, {'J', 'F', 'I', 'F', 'X', 1, 1, 0, 0, 1, 0, 1, 0, 0}), rgbFrame}), kJpegColorsRgb},
      {"a JFIF mark in APP1", Header({Segment(0xE1, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}), rgbFrame}),
       kJpegColorsRgb},
      {"named B, G, R", Header({Segment(0xC0, FrameBody('B', 'G', 'R'))}), kJpegColorsYcbcr},
      {"named R, G, b", Header({Segment(0xC0, FrameBody('R', 'G', 'b'))}), kJpegColorsYcbcr},
      {"numbered 0, 1, 2", Header({Segment(0xC0, FrameBody(0, 1, 2))}), kJpegColorsYcbcr},
      {"fill bytes before a marker, a restart marker standing alone",
       With(Header({rgbFrame}), 2, {0xFF, 0xFF, 0xFF, 0xD0}), kJpegColorsRgb},
      {"fill bytes before every marker", With(With(Header({rgbFrame}), 2 + rgbFrame.size(), {0xFF, 0xFF}), 2, {0xFF}),
       kJpegColorsRgb},
      {"the temporary marker", With(Header({rgbFrame}), 2, {0xFF, 0x01}), kJpegColorsRgb},
      // Bytes that are no marker, before one: libjpeg warns of them and reads on.
      {"a byte between segments that is no marker", With(Header({rgbFrame}), 2, {0x00}), kJpegColorsRgb},
      {"bytes and a stuffed 0xFF 0x00 before the scan",
       With(Header({rgbFrame}), 2 + rgbFrame.size(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xFF, 0x00}), kJpegColorsRgb},
      {"a segment's bytes past its length", With(Header({Segment(0xE1, {1, 2}), rgbFrame}), 6, {3, 4}),
       kJpegColorsRgb},
      {"an empty segment", Header({Segment(0xE1, {}), rgbFrame}), kJpegColorsRgb},
      // An application segment or a comment whose length is below two is its length alone.
      {"an application segment's length below two",
       [&] {
         Bytes jpeg = Header({Segment(0xE1, {}), rgbFrame});
         jpeg[5] = 1;
         return jpeg;
       }(),
       kJpegColorsRgb},
      {"a comment's length of zero",
       [&] {
         Bytes jpeg = Header({Segment(0xFE, {}), rgbFrame});
         jpeg[5] = 0;
         return jpeg;
       }(),
       kJpegColorsRgb},
      {"a table's length below two",
       [&] {
         Bytes jpeg = Header({Segment(0xDB, {}), rgbFrame});
         jpeg[5] = 1;
         return jpeg;
       }(),
       kJpegColorsUnknown},
      {"whole tables of each kind and a restart interval",
       Header({Segment(0xDB, dqt), Segment(0xDB, dqtWords), Segment(0xC4, dht), Segment(0xCC, {0x03, 0x52, 0x1F, 0}),
               Segment(0xDD, {0, 16}), Segment(0xDC, {0, 8}), rgbFrame}),
       kJpegColorsRgb},
      {"a quantization table of id 4", Header({Segment(0xDB, With(Bytes(dqt), 0, {0x04})), rgbFrame}),
       kJpegColorsUnknown},
      {"a quantization table a byte short", Header({Segment(0xDB, Bytes(dqt.begin(), dqt.end() - 1)), rgbFrame}),
       kJpegColorsUnknown},
      {"a Huffman table of class 2", Header({Segment(0xC4, With(Bytes(dht.begin() + 1, dht.end()), 0, {0x20})), rgbFrame}),
       kJpegColorsUnknown},
      {"a Huffman table of more codes than its bytes",
       Header({Segment(0xC4, Bytes(dht.begin(), dht.end() - 1)), rgbFrame}), kJpegColorsUnknown},
      {"a Huffman table, no frame header", Header({Segment(0xC4, FrameBody('R', 'G', 'B'))}), kJpegColorsUnknown},
      {"a DC conditioning whose lower bound is above its upper", Header({Segment(0xCC, {0x00, 0x01}), rgbFrame}),
       kJpegColorsUnknown},
      {"a restart interval of three bytes", Header({Segment(0xDD, {0, 16, 0}), rgbFrame}), kJpegColorsUnknown},
      {"a frame header too short for its components", Header({Segment(0xC0, {8, 0, 8, 0, 8, 3, 'R', 0x11, 0})}),
       kJpegColorsUnknown},
      {"a frame header a byte too long", Header({Segment(0xC0, With(FrameBody('R', 'G', 'B'), 15, {0}))}),
       kJpegColorsUnknown},
      {"a precision of 12 bits", Header({changedFrame(0, 12)}), kJpegColorsUnknown},
      {"a height of none", Header({changedFrame(2, 0)}), kJpegColorsUnknown},
      {"a width of 65500",
       [&] {
         Bytes frame = changedFrame(3, 0xFF);
         frame[4 + 4] = 0xDC;
         return Header({frame});
       }(),
       kJpegColorsRgb},
      {"a width of 65501",
       [&] {
         Bytes frame = changedFrame(3, 0xFF);
         frame[4 + 4] = 0xDD;
         return Header({frame});
       }(),
       kJpegColorsUnknown},
      {"sampling factors of 4", Header({changedFrame(7, 0x44)}), kJpegColorsRgb},
      {"a sampling factor of 5", Header({changedFrame(7, 0x51)}), kJpegColorsUnknown},
      {"a sampling factor of 0", Header({changedFrame(10, 0x10)}), kJpegColorsUnknown},
      {"a second frame header", Header({rgbFrame, rgbFrame}), kJpegColorsUnknown},
      {"a lossless frame header", Header({Segment(0xC3, FrameBody('R', 'G', 'B'))}), kJpegColorsUnknown},
      {"a second start of the image", With(Header({rgbFrame}), 2, {0xFF, 0xD8}), kJpegColorsUnknown},
      {"an end of the image before the scan", With(Header({rgbFrame}), 2, {0xFF, 0xD9}), kJpegColorsUnknown},
      {"a reserved marker", Header({Segment(0x02, {}), rgbFrame}), kJpegColorsUnknown},
      {"an extension marker", Header({Segment(0xF0, {}), rgbFrame}), kJpegColorsUnknown},
      {"no frame header", Header({adobeRgb}), kJpegColorsUnknown},
      {"a scan of two of the components", Header({rgbFrame}, Scan({'R', 'B'})), kJpegColorsRgb},
      {"a scan naming a component the frame lacks", Header({rgbFrame}, Scan({'X'})), kJpegColorsUnknown},
      {"a scan out of the frame's order", Header({rgbFrame}, Scan({'B', 'G', 'R'})), kJpegColorsUnknown},
      {"a scan naming a component twice", Header({rgbFrame}, Scan({'G', 'G'})), kJpegColorsUnknown},
      {"a scan of four components", Header({rgbFrame}, Scan({'R', 'G', 'B', 'R'})), kJpegColorsUnknown},
      {"a scan of none", Header({rgbFrame}, Scan({})), kJpegColorsUnknown},
      {"a scan's header a byte too long", Header({rgbFrame}, Segment(0xDA, {1, 'R', 0, 0, 63, 0, 0})),
       kJpegColorsUnknown},
      // The scan's k-th component is the first of its id at the frame's k-th place or after.
      {"a frame naming one id twice, the scan both", Header({Segment(0xC0, FrameBody('R', 'R', 'B'))}),
       kJpegColorsYcbcr},
      {"a frame numbered 2, 1, 1 and a scan of 1, 1", Header({Segment(0xC0, FrameBody(2, 1, 1))}, Scan({1, 1})),
       kJpegColorsUnknown},
      {"a frame numbered 1, 2, 1 and a scan of 1, 1", Header({Segment(0xC0, FrameBody(1, 2, 1))}, Scan({1, 1})),
       kJpegColorsYcbcr},
      {"no start of the image",
       [&] {
         Bytes jpeg = Header({rgbFrame});
         jpeg.erase(jpeg.begin(), jpeg.begin() + 2);
         return jpeg;
       }(),
       kJpegColorsUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.colors, LibjpegJudges(c.jpeg)) << c.name;
    EXPECT_EQ(c.colors, Read(c.jpeg)) << c.name;
  }
  EXPECT_EQ(kJpegColorsUnknown, ReadJpegFrameColors(nullptr, 100));
}

TEST(JpegFrameColors, ACutBeforeTheEndOfTheScansHeaderSaysNothing) {
  for (const Bytes& jpeg : {Written(false), Written(true), Without(Written(true), 0xEE)}) {
    const JpegFrameColors whole = Read(jpeg);
    ASSERT_NE(kJpegColorsUnknown, whole);
    const size_t scan = FindSegment(jpeg, 0xDA);
    ASSERT_NE(std::string::npos, scan);
    const size_t scanEnd = scan + 2 + (size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]);
    for (size_t length = 0; length <= jpeg.size(); ++length) {
      const Bytes cut(jpeg.begin(), jpeg.begin() + long(length));
      const JpegFrameColors expected = length >= scanEnd ? whole : kJpegColorsUnknown;
      EXPECT_EQ(expected, ReadJpegFrameColors(cut.data(), int64_t(length))) << length;
      EXPECT_EQ(expected, LibjpegJudges(cut)) << length;
    }
  }
}

}  // namespace
