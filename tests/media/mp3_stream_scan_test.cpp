// MPEG audio frame headers and the walk over an MP3 file's frames between its ID3 tags.
#include <gtest/gtest.h>

#include "engine/media/sound/mp3_frame_header.h"
#include "engine/media/sound/mp3_stream_scan.h"
#include "tests/media/sound_fixtures.h"

namespace {

using sound_fixtures::AppendFrame;
using sound_fixtures::Bytes;
using sound_fixtures::Id3v1Trailer;
using sound_fixtures::Id3v2Tag;
using sound_fixtures::MemStream;
using sound_fixtures::Mp3Header;

Mp3FrameHeader Parse(const Bytes& header, int* result) {
  Mp3FrameHeader h{};
  *result = ParseMp3FrameHeader(header.data(), &h);
  return h;
}

struct BitrateRow {
  int mpeg2, layer;
  int kbps[14];
};

TEST(Mp3FrameHeader, BitratesByVersionAndLayer) {
  const BitrateRow rows[] = {
      {0, 0, {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}},
      {0, 1, {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}},
      {0, 2, {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {1, 0, {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}},
      {1, 1, {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
      {1, 2, {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
  };
  for (const BitrateRow& row : rows) {
    for (int index = 1; index <= 14; ++index) {
      int result = 0;
      const Mp3FrameHeader h = Parse(Mp3Header(row.mpeg2, row.layer, index, 0, 0, 0), &result);
      ASSERT_EQ(0, result);
      EXPECT_EQ(row.kbps[index - 1], h.bitrate) << row.mpeg2 << "/" << row.layer << "/" << index;
      EXPECT_EQ(row.layer, h.layer);
      EXPECT_EQ(row.mpeg2, h.mpeg2);
      EXPECT_EQ(index, h.bitrateIndex);
    }
  }
}

struct FrameCase {
  int mpeg2, layer, bitrateIndex, rateIndex, padding, mono;
  int rate, bitrate, length, samples, channels;
};

TEST(Mp3FrameHeader, FrameLengthsAndSampleCounts) {
  const FrameCase cases[] = {
      // MPEG-1 Layer III 128 kbit/s at 44.1 kHz: 417 bytes, 418 with padding.
      {0, 2, 9, 0, 0, 0, 44100, 128, 417, 1152, 2},
      {0, 2, 9, 0, 1, 1, 44100, 128, 418, 1152, 1},
      {0, 2, 14, 1, 0, 0, 48000, 320, 960, 1152, 2},
      {0, 2, 1, 2, 0, 0, 32000, 32, 144, 1152, 2},
      // Layer I counts in 4-byte slots.
      {0, 0, 14, 0, 0, 0, 44100, 448, 484, 384, 2},
      {0, 0, 1, 2, 1, 0, 32000, 32, 52, 384, 2},
      {0, 1, 14, 0, 1, 0, 44100, 384, 1254, 1152, 2},
      // MPEG-2 Layer III: half the samples, half the length.
      {1, 2, 8, 0, 0, 1, 22050, 64, 208, 576, 1},
      {1, 2, 1, 2, 1, 0, 16000, 8, 37, 576, 2},
      // MPEG-2 Layer II is laid out as MPEG-1 Layer II.
      {1, 1, 14, 1, 0, 0, 24000, 160, 960, 1152, 2},
      {1, 0, 14, 0, 0, 0, 22050, 256, 556, 384, 2},
  };
  for (const FrameCase& c : cases) {
    int result = 0;
    const Mp3FrameHeader h =
        Parse(Mp3Header(c.mpeg2, c.layer, c.bitrateIndex, c.rateIndex, c.padding, c.mono), &result);
    ASSERT_EQ(0, result);
    EXPECT_EQ(c.rate, h.sampleRate);
    EXPECT_EQ(c.bitrate, h.bitrate);
    EXPECT_EQ(c.length, h.frameLength) << c.mpeg2 << "/" << c.layer << "/" << c.bitrateIndex << "/" << c.rateIndex;
    EXPECT_EQ(c.samples, h.samplesPerFrame);
    EXPECT_EQ(c.channels, h.channels);
    EXPECT_EQ(c.padding, h.padding);
  }
}

TEST(Mp3FrameHeader, RefusesWhatIsNoFrameOrAReservedCode) {
  int result = 0;
  Parse(Bytes{0xFE, 0xFB, 0x90, 0x00}, &result);
  EXPECT_EQ(-2, result);
  Parse(Bytes{0xFF, 0xE3, 0x90, 0x00}, &result);  // MPEG-2.5
  EXPECT_EQ(-2, result);
  Parse(Bytes{0xFF, 0xF9, 0x90, 0x00}, &result);  // reserved layer
  EXPECT_EQ(-1, result);
  Parse(Mp3Header(0, 2, 0, 0, 0, 0), &result);  // free format
  EXPECT_EQ(-1, result);
  Parse(Mp3Header(0, 2, 15, 0, 0, 0), &result);
  EXPECT_EQ(-1, result);
  Parse(Mp3Header(0, 2, 9, 3, 0, 0), &result);
  EXPECT_EQ(-1, result);
}

// Frames of 128 kbit/s at 44.1 kHz, alternately unpadded and padded.
Bytes Frames(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) AppendFrame(&b, Mp3Header(0, 2, 9, 0, i % 2, 1), 417 + i % 2);
  return b;
}

int Scan(const Bytes& file, Mp3ScanResult* result) {
  MemStream stream(file);
  return ScanMp3Stream(&stream.data, result);
}

TEST(Mp3StreamScan, FindsTheFramesBetweenTheTags) {
  const Bytes frames = Frames(10);
  struct Case {
    const char* name;
    Bytes front;
    bool trailer;
  };
  const Case cases[] = {
      {"bare frames", {}, false},
      {"ID3v2.3", Id3v2Tag(3, 0, 300), false},
      {"ID3v2.3 with the footer flag, which only version 4 has", Id3v2Tag(3, 0x10, 300), false},
      {"ID3v2.4 with a footer and a TAG trailer", Id3v2Tag(4, 0x10, 10), true},
      {"junk before the first frame", Bytes{0x00, 0xFF, 0x00, 0xFF, 0x12}, true},
  };
  for (const Case& c : cases) {
    Bytes file = c.front;
    file.insert(file.end(), frames.begin(), frames.end());
    if (c.trailer) {
      const Bytes tag = Id3v1Trailer();
      file.insert(file.end(), tag.begin(), tag.end());
    }
    Mp3ScanResult result{};
    ASSERT_EQ(0, Scan(file, &result)) << c.name;
    EXPECT_EQ(static_cast<int>(c.front.size()), result.dataStart) << c.name;
    EXPECT_EQ(static_cast<int>(c.front.size() + frames.size()), result.dataEnd) << c.name;
    EXPECT_EQ(10 * 1152, result.totalSamples) << c.name;
    EXPECT_EQ(1, result.first.channels);
    EXPECT_EQ(0, result.first.padding);
    EXPECT_EQ(417, result.first.frameLength);
  }
}

TEST(Mp3StreamScan, TheVersionFourFooterIsPartOfTheTag) {
  // Without the footer's ten bytes counted the scan would start inside the footer; the
  // footer here holds a sync pattern with an invalid header, which would fail the scan.
  Bytes file = Id3v2Tag(4, 0x10, 20);
  file[file.size() - 3] = 0xFF;
  file[file.size() - 2] = 0xF1;  // reserved layer
  const Bytes frames = Frames(3);
  file.insert(file.end(), frames.begin(), frames.end());
  Mp3ScanResult result{};
  ASSERT_EQ(0, Scan(file, &result));
  EXPECT_EQ(40, result.dataStart);
}

TEST(Mp3StreamScan, ALastFrameCutByTheTrailerEndsAtTheTrailer) {
  Bytes file = Frames(4);
  file.resize(file.size() - 100);  // the fourth frame is cut short
  const Bytes tag = Id3v1Trailer();
  file.insert(file.end(), tag.begin(), tag.end());
  Mp3ScanResult result{};
  ASSERT_EQ(0, Scan(file, &result));
  EXPECT_EQ(static_cast<int>(file.size()) - 128, result.dataEnd);
  EXPECT_EQ(4 * 1152, result.totalSamples);
  // Without a trailer the cut frame ends at the end of the file.
  Bytes bare = Frames(4);
  bare.resize(bare.size() - 100);
  ASSERT_EQ(0, Scan(bare, &result));
  EXPECT_EQ(static_cast<int>(bare.size()), result.dataEnd);
}

TEST(Mp3StreamScan, SkipsJunkBetweenFrames) {
  Bytes file;
  AppendFrame(&file, Mp3Header(0, 2, 9, 0, 0, 1), 417);
  file.insert(file.end(), {0x00, 0xFF, 0x11, 0x22});  // a 0xFF without the sync bits after it
  AppendFrame(&file, Mp3Header(0, 2, 9, 0, 0, 1), 417);
  Mp3ScanResult result{};
  ASSERT_EQ(0, Scan(file, &result));
  EXPECT_EQ(2 * 1152, result.totalSamples);
  EXPECT_EQ(static_cast<int>(file.size()), result.dataEnd);
}

TEST(Mp3StreamScan, RefusesFilesWithoutFramesOrWithAnInvalidHeader) {
  Mp3ScanResult result{};
  EXPECT_EQ(-1, Scan(Bytes{}, &result));
  EXPECT_EQ(-1, Scan(Bytes(5000, 0x00), &result));
  EXPECT_EQ(-1, Scan(Id3v2Tag(3, 0, 200), &result));
  // Only a trailer: a file of 128 bytes or less has no audio at all.
  EXPECT_EQ(-1, Scan(Id3v1Trailer(), &result));
  Bytes invalid = {0xFF, 0xF1, 0x90, 0x00};  // reserved layer
  const Bytes frames = Frames(2);
  invalid.insert(invalid.end(), frames.begin(), frames.end());
  EXPECT_EQ(-1, Scan(invalid, &result));
  // A tag whose size runs past the file.
  Bytes huge = Id3v2Tag(3, 0, 10);
  huge[6] = 0x7F;
  huge.insert(huge.end(), frames.begin(), frames.end());
  EXPECT_EQ(-1, Scan(huge, &result));
}

TEST(Mp3StreamScan, Id3v2TagLengths) {
  const Bytes v3 = Id3v2Tag(3, 0x10, 0x1234);
  EXPECT_EQ(0x1234 + 10, Id3v2TagLength(v3.data(), static_cast<int64_t>(v3.size())));
  const Bytes v4 = Id3v2Tag(4, 0x10, 0x1234);
  EXPECT_EQ(0x1234 + 20, Id3v2TagLength(v4.data(), static_cast<int64_t>(v4.size())));
  const Bytes v4plain = Id3v2Tag(4, 0x00, 5);
  EXPECT_EQ(15, Id3v2TagLength(v4plain.data(), static_cast<int64_t>(v4plain.size())));
  EXPECT_EQ(0, Id3v2TagLength(v4plain.data(), 9));
  const Bytes frame = Frames(1);
  EXPECT_EQ(0, Id3v2TagLength(frame.data(), static_cast<int64_t>(frame.size())));
}

}  // namespace
