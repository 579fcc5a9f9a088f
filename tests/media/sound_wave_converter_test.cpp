// WAVE files through the sound converter: the chunk walk, PCM and float samples, the
// refusal of broken format chunks, clamped data sizes, reads, seeks and the whole-sound
// conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/pcm_float.h"
#include "engine/media/sound/riff_wave.h"
#include "engine/media/sound/sound_converter.h"
#include "tests/media/sound_fixtures.h"

namespace {

using sound_fixtures::Bytes;
using sound_fixtures::Chunk;
using sound_fixtures::FormatChunkBody;
using sound_fixtures::MemStream;
using sound_fixtures::OpenConverter;
using sound_fixtures::PatternPcm16;
using sound_fixtures::ReadToEnd;
using sound_fixtures::Riff;

// WAVE only: the other decoders must not take over a file this test expects refused.
const int kWaveOnly = ~kExcludeWave;

// Keeps its own copy of the bytes, which the stream reads for the converter's lifetime.

TEST(WaveConverter, ReadsPcmWithOtherChunksAroundTheData) {
  const Bytes pcm = PatternPcm16(3000, 2);
  // An odd-sized chunk (with its pad byte) and a list chunk between "fmt " and "data", a
  // chunk after the data: only the data comes out.
  const Bytes file = Riff({{"fmt ", FormatChunkBody(1, 2, 22050, 16)},
                           {"odd ", Bytes(7, 0xAB)},
                           {"LIST", Bytes(12, 0xCD)},
                           {"data", pcm},
                           {"tail", Bytes(9, 0xEE)}});
  OpenConverter c(file);
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(kConverterWave, c.converter.kind);
  SoundFormat format;
  GetSoundConverterFormat(&c.converter, &format);
  EXPECT_EQ(1, format.formatTag);
  EXPECT_EQ(2, format.channels);
  EXPECT_EQ(22050u, format.samplesPerSec);
  EXPECT_EQ(16, format.bitsPerSample);
  EXPECT_EQ(4, format.blockAlign);
  EXPECT_EQ(0, format.extraSize);
  EXPECT_EQ(static_cast<int64_t>(pcm.size()), GetSoundConverterSize(&c.converter));
  EXPECT_EQ(pcm, ReadToEnd(&c.converter, 777));
}

TEST(WaveConverter, TakesABextChunkBeforeTheFormatButNothingElse) {
  const Bytes pcm = PatternPcm16(100, 1);
  OpenConverter withBext(Riff({{"bext", Bytes(603, 1)}, {"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"data", pcm}}));
  ASSERT_EQ(0, withBext.result);
  EXPECT_EQ(pcm, ReadToEnd(&withBext.converter));

  OpenConverter withList(Riff({{"LIST", Bytes(4, 1)}, {"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"data", pcm}}));
  EXPECT_EQ(-1, withList.result);
}

TEST(WaveConverter, AnOddFormatChunkIsFollowedByItsPadByte) {
  const Bytes pcm = PatternPcm16(64, 1);
  OpenConverter c(Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16, 19)}, {"data", pcm}}));
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(pcm, ReadToEnd(&c.converter));
}

TEST(WaveConverter, ASixteenByteFormatTakesItsBitsFromTheBlockAlign) {
  // The bits field says 12, the block align says 2 bytes a sample.
  Bytes fmt = FormatChunkBody(1, 1, 8000, 16);
  fmt[14] = 12;
  const Bytes pcm = PatternPcm16(10, 1);
  OpenConverter c(Riff({{"fmt ", fmt}, {"data", pcm}}));
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(16, c.converter.outputFormat.bitsPerSample);
  EXPECT_EQ(0, c.converter.outputFormat.extraSize);
}

struct BadFormat {
  const char* name;
  Bytes fmt;
};

TEST(WaveConverter, RefusesBrokenFormatChunks) {
  const Bytes full = FormatChunkBody(1, 1, 8000, 16);
  const BadFormat cases[] = {
      {"chunk of 14 bytes", Bytes(full.begin(), full.begin() + 14)},
      {"zero channels", FormatChunkBody(1, 0, 8000, 16, 16, 2, 16000)},
      {"zero rate", FormatChunkBody(1, 1, 0, 16, 16, 2, 2)},
      {"zero block align", FormatChunkBody(1, 1, 8000, 16, 16, 0, 16000)},
      {"zero average bytes", FormatChunkBody(1, 1, 8000, 16, 16, 2, 0)},
      {"block align not a whole sample per channel", FormatChunkBody(1, 2, 8000, 16, 16, 3, 24000)},
      {"block align against the bits", FormatChunkBody(1, 1, 8000, 16, 18, 4, 32000)},
      {"float of 64 bits", FormatChunkBody(3, 1, 8000, 64, 18, 8, 64000)},
      {"float block align", FormatChunkBody(3, 2, 8000, 32, 18, 4, 32000)},
      {"a rate no buffer should be sized for", FormatChunkBody(1, 8, 0x7FFFFFFF, 32, 16, 32, 1000)},
      {"unknown tag", FormatChunkBody(0x2222, 1, 8000, 4, 20)},
  };
  for (const BadFormat& bad : cases) {
    OpenConverter c(Riff({{"fmt ", bad.fmt}, {"data", PatternPcm16(100, 2)}}));
    EXPECT_EQ(-1, c.result) << bad.name;
  }
}

TEST(WaveConverter, RefusesFilesWithoutTheirChunks) {
  const Bytes pcm = PatternPcm16(10, 1);
  Bytes notRiff = Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"data", pcm}});
  notRiff[0] = 'X';
  Bytes notWave = Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"data", pcm}});
  notWave[8] = 'X';
  const Bytes noData = Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"junk", pcm}});
  // A chunk claiming more than the file holds hides the data behind it.
  const Bytes overlong = Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"junk", pcm, 0x7FFFFFF0}, {"data", pcm}});
  for (const Bytes* file : std::vector<const Bytes*>{&notRiff, &notWave, &noData, &overlong}) {
    OpenConverter c(*file);
    EXPECT_EQ(-1, c.result);
  }
  OpenConverter empty(Bytes{});
  EXPECT_EQ(-1, empty.result);
  OpenConverter headerOnly(Bytes(notRiff.begin(), notRiff.begin() + 12));
  EXPECT_EQ(-1, headerOnly.result);
}

TEST(WaveConverter, ClampsTheDataSizeToTheBytesPresent) {
  const Bytes pcm = PatternPcm16(500, 1);
  // Longer than the file, and the two placeholders of writers that never came back.
  for (int64_t sizeField : {int64_t{100000}, int64_t{0}, int64_t{0xFFFFFFFF}}) {
    OpenConverter c(Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"data", pcm, sizeField}}));
    ASSERT_EQ(0, c.result) << sizeField;
    EXPECT_EQ(static_cast<int64_t>(pcm.size()), GetSoundConverterSize(&c.converter)) << sizeField;
    SoundFormat format;
    uint8_t* block = nullptr;
    int size = 0;
    ASSERT_EQ(0, ConvertSoundToMemory(&c.converter, &format, &block, &size));
    EXPECT_EQ(Bytes(block, block + size), pcm) << sizeField;
    MemFree(block);
  }
  // A torn last sample frame is left out.
  Bytes torn = pcm;
  torn.push_back(0x12);
  OpenConverter c(Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}, {"data", torn}}));
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(pcm, ReadToEnd(&c.converter));
}

TEST(WaveConverter, FloatSamplesBecomeSixteenBits) {
  const float samples[] = {1.0f, -1.0f, 0.5f, -0.00001f, 2.5f, -7.0f, 0.25f, -0.5f};
  const int16_t expected[] = {32767, -32768, 16384, 0, 32767, -32768, 8192, -16384};
  Bytes data;
  for (float f : samples) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    sound_fixtures::Put32(&data, bits);
  }
  OpenConverter c(Riff({{"fmt ", FormatChunkBody(3, 2, 4, 32, 18)}, {"data", data}}));
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(16, c.converter.outputFormat.bitsPerSample);
  EXPECT_EQ(4, c.converter.outputFormat.blockAlign);
  EXPECT_EQ(16u, c.converter.outputFormat.avgBytesPerSec);
  EXPECT_EQ(16, GetSoundConverterSize(&c.converter));
  const Bytes out = ReadToEnd(&c.converter, 3);
  ASSERT_EQ(16u, out.size());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(expected[i], static_cast<int16_t>(out[2 * i] | (out[2 * i + 1] << 8))) << i;
  }
  EXPECT_EQ(0, FloatSampleToPcm16(std::nanf("")));
}

TEST(WaveConverter, ReadsPastTheEndGiveTheRestThenNothingUntilASeekMoves) {
  const Bytes pcm = PatternPcm16(1000, 1);  // 2000 bytes
  OpenConverter c(sound_fixtures::PcmWave(pcm, 1, 8000, 16));
  ASSERT_EQ(0, c.result);
  Bytes buffer(3000);
  EXPECT_EQ(2000, ReadSoundConverter(&c.converter, buffer.data(), 3000));
  EXPECT_EQ(0, ReadSoundConverter(&c.converter, buffer.data(), 10));
  EXPECT_EQ(0, ReadSoundConverter(&c.converter, buffer.data(), 10));
  // 7 samples back is 14 bytes: within the tolerance, the end stays.
  EXPECT_EQ(0, SeekSoundConverter(&c.converter, 993));
  EXPECT_EQ(0, ReadSoundConverter(&c.converter, buffer.data(), 10));
  // 8 samples back moves.
  EXPECT_EQ(0, SeekSoundConverter(&c.converter, 992));
  ASSERT_EQ(16, ReadSoundConverter(&c.converter, buffer.data(), 100));
  EXPECT_EQ(Bytes(pcm.end() - 16, pcm.end()), Bytes(buffer.begin(), buffer.begin() + 16));
  EXPECT_EQ(0, ReadSoundConverter(&c.converter, buffer.data(), 0));
}

TEST(WaveConverter, ASeekWithinTheToleranceLeavesTheBlockAlone) {
  const Bytes pcm = PatternPcm16(20000, 1);
  OpenConverter c(sound_fixtures::PcmWave(pcm, 1, 8000, 16));
  ASSERT_EQ(0, c.result);
  Bytes buffer(100);
  ASSERT_EQ(100, ReadSoundConverter(&c.converter, buffer.data(), 100));
  const int left = c.converter.blockBytesLeft;
  EXPECT_EQ(0, SeekSoundConverter(&c.converter, 50 + 7));
  EXPECT_EQ(left, c.converter.blockBytesLeft);
  EXPECT_EQ(100, c.converter.outputPosition);
  ASSERT_EQ(10, ReadSoundConverter(&c.converter, buffer.data(), 10));
  EXPECT_EQ(Bytes(pcm.begin() + 100, pcm.begin() + 110), Bytes(buffer.begin(), buffer.begin() + 10));
}

TEST(WaveConverter, SeeksAnywhereByTheSample) {
  const Bytes pcm = PatternPcm16(30000, 2);
  OpenConverter c(sound_fixtures::PcmWave(pcm, 2, 8000, 16));
  ASSERT_EQ(0, c.result);
  Bytes buffer(400);
  for (int sample : {12345, 17, 29990, 0, 8000, 7999}) {
    ASSERT_EQ(0, SeekSoundConverter(&c.converter, sample));
    const int got = ReadSoundConverter(&c.converter, buffer.data(), 400);
    const int expected = std::min<int>(400, static_cast<int>(pcm.size()) - sample * 4);
    ASSERT_EQ(expected, got) << sample;
    EXPECT_EQ(Bytes(pcm.begin() + sample * 4, pcm.begin() + sample * 4 + got),
              Bytes(buffer.begin(), buffer.begin() + got))
        << sample;
  }
  // Past the end: nothing to read, no failure.
  EXPECT_EQ(0, SeekSoundConverter(&c.converter, 1000000));
  EXPECT_EQ(0, ReadSoundConverter(&c.converter, buffer.data(), 4));
}

TEST(WaveConverter, ConvertsTheWholeSoundFromItsStartWhateverWasRead) {
  const Bytes pcm = PatternPcm16(12000, 1);
  OpenConverter c(sound_fixtures::PcmWave(pcm, 1, 8000, 16));
  ASSERT_EQ(0, c.result);
  // A few bytes read: the block has moved a whole second on in the stream.
  Bytes buffer(10);
  ASSERT_EQ(10, ReadSoundConverter(&c.converter, buffer.data(), 10));
  SoundFormat format;
  uint8_t* block = nullptr;
  int size = 0;
  ASSERT_EQ(0, ConvertSoundToMemory(&c.converter, &format, &block, &size));
  EXPECT_EQ(pcm, Bytes(block, block + size));
  EXPECT_EQ(8000u, format.samplesPerSec);
  MemFree(block);
}

TEST(WaveConverter, ClosedOrNeverOpenedConvertersAreRefused) {
  SoundConverter converter{};
  uint8_t buffer[4];
  EXPECT_EQ(-1, ReadSoundConverter(&converter, buffer, 4));
  EXPECT_EQ(-1, CloseSoundConverter(&converter));
  OpenConverter c(sound_fixtures::PcmWave(PatternPcm16(10, 1), 1, 8000, 16));
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(0, CloseSoundConverter(&c.converter));
  EXPECT_EQ(-1, ReadSoundConverter(&c.converter, buffer, 4));
  EXPECT_EQ(-1, CloseSoundConverter(&c.converter));
}

TEST(WaveConverter, EveryDecoderExcludedOpensNothing) {
  OpenConverter c(sound_fixtures::PcmWave(PatternPcm16(10, 1), 1, 8000, 16), 0x1F);
  EXPECT_EQ(-1, c.result);
}

}  // namespace
