// Compressed WAVE and MP3 through the ACM path, over the tests' own small codec: the
// formats handed to the codec, the conversion steps, seeks forward and backward, sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/sound_converter.h"
#include "tests/core/core_test_support.h"
#include "tests/media/sound_fixtures.h"

namespace {

using sound_fixtures::AppendFrame;
using sound_fixtures::Bytes;
using sound_fixtures::FakeAcm;
using sound_fixtures::FormatChunkBody;
using sound_fixtures::MemStream;
using sound_fixtures::Mp3Header;
using sound_fixtures::OpenConverter;
using sound_fixtures::ReadToEnd;
using sound_fixtures::Riff;

// Delta data that wanders up and down, so that every output sample differs from a fresh
// decode started anywhere but at the very beginning.
Bytes DeltaData(int size) {
  Bytes b;
  for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(((i * 7) % 23) - 11));
  return b;
}

Bytes DeltaWave(const Bytes& data, int blockAlign, int rate = 8000) {
  return Riff({{"fmt ", FormatChunkBody(FakeAcm::kDeltaTag, 1, rate, 4, 20, blockAlign, rate)}, {"data", data}});
}

// Keeps its own copy of the bytes, which the stream reads for the converter's lifetime.

TEST(AcmConverter, WithoutTheAcmNeitherAcmDecoderOpens) {
  OpenConverter wave(DeltaWave(DeltaData(100), 1), 0);
  EXPECT_EQ(-1, wave.result);
  Bytes mp3;
  AppendFrame(&mp3, Mp3Header(0, 2, 9, 0, 0, 1), 417);
  OpenConverter frames(mp3, 0);
  EXPECT_EQ(-1, frames.result);
}

TEST(AcmConverter, DecodesACompressedWaveInStepsOfTheAcm) {
  FakeAcm acm;
  const Bytes data = DeltaData(10000);
  OpenConverter c(DeltaWave(data, 1), 0);
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(kConverterAcm, c.converter.kind);
  EXPECT_EQ(2, acm.opened);  // the stream in use and the spare
  // The codec is asked for PCM from the whole format chunk, extra bytes included.
  ASSERT_EQ(2u, acm.openedWith.size());
  EXPECT_EQ(20u, acm.openedWith[0].size());
  EXPECT_EQ(16000u, c.converter.outputFormat.avgBytesPerSec);
  EXPECT_EQ(16000, c.converter.blockSize);
  EXPECT_EQ(20000, GetSoundConverterSize(&c.converter));
  EXPECT_EQ(FakeAcm::Decode(data), ReadToEnd(&c.converter, 999));
  EXPECT_EQ(kAcmStepBytes, acm.maxStep);
}

TEST(AcmConverter, BlocksLargerThanAStepConvertABlockAtATime) {
  FakeAcm acm;
  const int blockAlign = 4096;
  const Bytes data = DeltaData(blockAlign * 5);
  OpenConverter c(DeltaWave(data, blockAlign, 44100), 0);
  ASSERT_EQ(0, c.result);
  const Bytes out = ReadToEnd(&c.converter, 5000);
  EXPECT_EQ(FakeAcm::Decode(data), out);
  EXPECT_EQ(blockAlign, acm.maxStep);
}

TEST(AcmConverter, SeeksForwardAndBackwardOnAFreshStream) {
  FakeAcm acm;
  const Bytes data = DeltaData(50000);
  const Bytes whole = FakeAcm::Decode(data);
  OpenConverter c(DeltaWave(data, 1), 0);
  ASSERT_EQ(0, c.result);
  Bytes buffer(300);
  // Forward within the first block, forward across blocks, backward, back to the start.
  for (int sample : {100, 30000, 20000, 20200, 5, 49000, 0}) {
    ASSERT_EQ(0, SeekSoundConverter(&c.converter, sample)) << sample;
    const int got = ReadSoundConverter(&c.converter, buffer.data(), 300);
    const int expected = std::min(300, static_cast<int>(whole.size()) - sample * 2);
    ASSERT_EQ(expected, got) << sample;
    EXPECT_EQ(Bytes(whole.begin() + sample * 2, whole.begin() + sample * 2 + got),
              Bytes(buffer.begin(), buffer.begin() + got))
        << sample;
  }
  // Each backward seek closed the used stream and opened a new spare.
  EXPECT_EQ(2 + 3, acm.opened);
  EXPECT_EQ(3, acm.closed);
}

TEST(AcmConverter, ASeekPastTheEndEndsTheData) {
  FakeAcm acm;
  const Bytes data = DeltaData(3000);
  OpenConverter c(DeltaWave(data, 1), 0);
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(0, SeekSoundConverter(&c.converter, 100000));
  Bytes buffer(10);
  EXPECT_EQ(0, ReadSoundConverter(&c.converter, buffer.data(), 10));
  // And back again.
  EXPECT_EQ(0, SeekSoundConverter(&c.converter, 0));
  EXPECT_EQ(10, ReadSoundConverter(&c.converter, buffer.data(), 10));
}

TEST(AcmConverter, ClosingReleasesBothStreamsAndTheSourceData) {
  const int blocksBefore = MemGetLiveBlockCount();
  {
    FakeAcm acm;
    OpenConverter c(DeltaWave(DeltaData(1000), 1), 0);
    ASSERT_EQ(0, c.result);
    EXPECT_EQ(0, CloseSoundConverter(&c.converter));
    EXPECT_EQ(acm.opened, acm.closed);
  }
  EXPECT_EQ(blocksBefore, MemGetLiveBlockCount());
}

TEST(AcmConverter, Mp3FramesBetweenTheTagsGoToTheCodecWithTheirFormat) {
  FakeAcm acm;
  acm.formatSize = 50;  // as the platform reports the largest format
  Bytes file = sound_fixtures::Id3v2Tag(4, 0x10, 10);
  const size_t start = file.size();
  for (int i = 0; i < 12; ++i) AppendFrame(&file, Mp3Header(0, 2, 9, 0, i == 0 ? 1 : 0, 1), i == 0 ? 418 : 417);
  const size_t end = file.size();
  const Bytes tag = sound_fixtures::Id3v1Trailer();
  file.insert(file.end(), tag.begin(), tag.end());

  OpenConverter c(file, kExcludeWave | kExcludeAcmWave | kExcludeOggVorbis);
  ASSERT_EQ(0, c.result);
  ASSERT_FALSE(acm.openedWith.empty());
  const Bytes& format = acm.openedWith[0];
  ASSERT_EQ(30u, format.size());
  const Bytes expected = {85, 0,  1, 0, 0x44, 0xAC, 0, 0, 0x80, 0x3E, 0,    0, 1, 0,    0,
                          0,  12, 0, 1, 0,    1,    0, 0, 0,    0xA2, 0x01, 1, 0, 0xBC, 0x02};
  EXPECT_EQ(expected, format);
  EXPECT_EQ(12 * 1152 * 2, GetSoundConverterSize(&c.converter));
  // The block is a third larger than a second, for the codec's frame granularity.
  EXPECT_EQ(88200 * 4 / 3, c.converter.blockSize);
  // The codec sees the frames and nothing of the tags.
  const Bytes frames(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(end));
  const Bytes whole = FakeAcm::Decode(frames, FakeAcm::kMp3Repeat);
  ASSERT_GT(whole.size(), 12u * 1152 * 2);
  const Bytes out = ReadToEnd(&c.converter, 4096);
  EXPECT_EQ(Bytes(whole.begin(), whole.begin() + static_cast<long>(out.size())), out);
  EXPECT_EQ(whole.size(), out.size());
  // A whole-sound conversion stops at the size the frame headers announce.
  SoundFormat pcmFormat;
  uint8_t* block = nullptr;
  int size = 0;
  ASSERT_EQ(0, ConvertSoundToMemory(&c.converter, &pcmFormat, &block, &size));
  EXPECT_EQ(12 * 1152 * 2, size);
  EXPECT_EQ(Bytes(whole.begin(), whole.begin() + size), Bytes(block, block + size));
  MemFree(block);
}

TEST(AcmConverter, TheMp3FormatAlwaysHasRoomForItsOwnFields) {
  // A codec reporting a largest format smaller than the MPEG Layer-3 record still gets all
  // 30 bytes of it.
  for (int reported : {0, 20, 30}) {
    FakeAcm acm;
    acm.formatSize = reported;
    Bytes file;
    for (int i = 0; i < 3; ++i) AppendFrame(&file, Mp3Header(0, 2, 9, 0, 0, 1), 417);
    OpenConverter c(file, kExcludeWave | kExcludeAcmWave | kExcludeOggVorbis);
    ASSERT_EQ(0, c.result) << reported;
    ASSERT_FALSE(acm.openedWith.empty());
    EXPECT_EQ(30u, acm.openedWith[0].size()) << reported;
    EXPECT_EQ(700, acm.openedWith[0][28] | (acm.openedWith[0][29] << 8)) << reported;
  }
}

TEST(AcmConverter, AnMp3WithAnInvalidFirstHeaderIsLeftToTheNextDecoder) {
  FakeAcm acm;
  Bytes file = {0xFF, 0xFB, 0xF0, 0x00};  // bitrate index 15
  AppendFrame(&file, Mp3Header(0, 2, 9, 0, 0, 1), 417);
  OpenConverter c(file, 0);
  EXPECT_EQ(-1, c.result);
  EXPECT_EQ(0, acm.opened);
}

class AcmConverterLogTest : public core_test::LogFixture {};

// A single frame that the codec makes nothing of announces 1152 samples from its header;
// the open is refused with a line in the log rather than giving a sound of silence. The
// same frame with a codec that decodes it opens and reads, without the line.
TEST_F(AcmConverterLogTest, AnMp3TheCodecMakesNothingOfIsRefusedWithALogLine) {
  const char* const line = "音声データを変換しても１サンプルも得られませんでした";
  Bytes file;
  AppendFrame(&file, Mp3Header(0, 2, 9, 0, 0, 1), 417);
  const int mp3Only = kExcludeWave | kExcludeAcmWave | kExcludeOggVorbis;
  {
    FakeAcm acm;
    OpenConverter c(file, mp3Only);
    ASSERT_EQ(0, c.result);
    Bytes buffer(100);
    ASSERT_EQ(100, ReadSoundConverter(&c.converter, buffer.data(), 100));
    const Bytes whole = FakeAcm::Decode(file, FakeAcm::kMp3Repeat);
    EXPECT_EQ(Bytes(whole.begin(), whole.begin() + 100), buffer);
    EXPECT_EQ(std::string::npos, LogText().find(line)) << LogText();
  }
  FakeAcm acm;
  acm.givesNothing = true;
  OpenConverter c(file, mp3Only);
  EXPECT_EQ(-1, c.result);
  // The line is whole: what the log says next starts a line of its own.
  LogPrintf("next");
  std::vector<std::string> lines;
  for (const std::string& logged : LogLines()) lines.push_back(core_test::WithoutPrefix(logged));
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string(line))) << LogText();
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("next"))) << LogText();
  // Both conversion streams went with the refused decoder.
  EXPECT_EQ(2, acm.opened);
  EXPECT_EQ(2, acm.closed);
}

}  // namespace
