// Ogg Vorbis through the sound converter against a plain vorbisfile loop over the same
// bytes: the same PCM from the start, after seeks and at 8 bits, and the callbacks that
// carry vorbisfile's reads to the stream.
#include <gtest/gtest.h>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/sound_converter.h"
#include "engine/media/sound/vorbis_callbacks.h"
#include "tests/core/core_test_support.h"
#include "tests/media/sound_fixtures.h"

namespace {

using sound_fixtures::Bytes;
using sound_fixtures::MemStream;
using sound_fixtures::PlainVorbis;
using sound_fixtures::ReadToEnd;

const Bytes& StereoOgg() {
  static const Bytes bytes = [] {
    std::vector<int16_t> samples = sound_fixtures::Tone(44100 * 3 / 2, 2, 44100, 440.0, 9000.0);
    // The right channel gets a second tone, so that a channel swap would show.
    for (size_t i = 1; i < samples.size(); i += 2) {
      samples[i] =
          static_cast<int16_t>(samples[i] / 2 + 4000 * std::sin(2 * sound_fixtures::kPi * 660.0 * (i / 2) / 44100));
    }
    return sound_fixtures::EncodeOggVorbis(samples, 2, 44100);
  }();
  return bytes;
}

// Keeps its own copy of the bytes, which the stream reads for the converter's lifetime.
struct OpenConverter {
  Bytes bytes;
  MemStream stream;
  SoundConverter converter{};
  int result;
  OpenConverter(const Bytes& source, int bytesPerSample = 2, int variant = 0) : bytes(source), stream(bytes) {
    result = OpenSoundConverter(&converter, &stream.data, 0, bytesPerSample, variant);
  }
  ~OpenConverter() { CloseSoundConverter(&converter); }
};

TEST(OggVorbisConverter, DeliversWhatAPlainVorbisfileLoopDelivers) {
  const Bytes& ogg = StereoOgg();
  ASSERT_GT(ogg.size(), 1000u);
  PlainVorbis plain(&ogg);
  ASSERT_TRUE(plain.open);
  const Bytes expected = plain.ReadAll();
  for (int variant : {0, 1}) {
    OpenConverter c(ogg, 2, variant);
    ASSERT_EQ(0, c.result);
    EXPECT_EQ(kConverterOggVorbis, c.converter.kind);
    SoundFormat format;
    GetSoundConverterFormat(&c.converter, &format);
    EXPECT_EQ(2, format.channels);
    EXPECT_EQ(44100u, format.samplesPerSec);
    EXPECT_EQ(16, format.bitsPerSample);
    EXPECT_EQ(4, format.blockAlign);
    EXPECT_EQ(176400u, format.avgBytesPerSec);
    EXPECT_EQ(static_cast<int64_t>(expected.size()), GetSoundConverterSize(&c.converter));
    EXPECT_EQ(static_cast<int64_t>(ov_pcm_total(&plain.file, -1)) * 4, GetSoundConverterSize(&c.converter));
    EXPECT_EQ(expected, ReadToEnd(&c.converter, 1234)) << variant;
  }
}

TEST(OggVorbisConverter, SeeksLandWhereVorbisfileLands) {
  const Bytes& ogg = StereoOgg();
  OpenConverter c(ogg);
  ASSERT_EQ(0, c.result);
  Bytes buffer(5000);
  for (int64_t sample : {int64_t{30000}, int64_t{1000}, int64_t{65000}, int64_t{0}, int64_t{44100}}) {
    PlainVorbis plain(&ogg);
    ASSERT_EQ(0, ov_pcm_seek(&plain.file, sample));
    const Bytes rest = plain.ReadAll();
    ASSERT_EQ(0, SeekSoundConverter(&c.converter, sample));
    EXPECT_EQ(sample * 4, c.converter.outputPosition);
    const int got = ReadSoundConverter(&c.converter, buffer.data(), 5000);
    ASSERT_EQ(std::min<int>(5000, static_cast<int>(rest.size())), got);
    EXPECT_EQ(Bytes(rest.begin(), rest.begin() + got), Bytes(buffer.begin(), buffer.begin() + got)) << sample;
  }
  // Reading on to the end after a seek still matches.
  PlainVorbis plain(&ogg);
  ASSERT_EQ(0, ov_pcm_seek(&plain.file, 12345));
  ASSERT_EQ(0, SeekSoundConverter(&c.converter, 12345));
  EXPECT_EQ(plain.ReadAll(), ReadToEnd(&c.converter, 4096));
}

TEST(OggVorbisConverter, EightBitOutputIsUnsigned) {
  const Bytes& ogg = StereoOgg();
  PlainVorbis plain(&ogg);
  const Bytes expected = plain.ReadAll(1);
  OpenConverter c(ogg, 1);
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(8, c.converter.outputFormat.bitsPerSample);
  EXPECT_EQ(2, c.converter.outputFormat.blockAlign);
  const Bytes out = ReadToEnd(&c.converter);
  EXPECT_EQ(expected, out);
  // Unsigned: silence sits at 128, so the mean of a tone is near it.
  int64_t sum = 0;
  for (uint8_t v : out) sum += v;
  EXPECT_NEAR(128.0, static_cast<double>(sum) / static_cast<double>(out.size()), 2.0);
}

TEST(OggVorbisConverter, ConvertsTheWholeSoundIntoOneBlock) {
  const Bytes& ogg = StereoOgg();
  PlainVorbis plain(&ogg);
  const Bytes expected = plain.ReadAll();
  OpenConverter c(ogg);
  ASSERT_EQ(0, c.result);
  Bytes some(100);
  ReadSoundConverter(&c.converter, some.data(), 100);
  SoundFormat format;
  uint8_t* block = nullptr;
  int size = 0;
  ASSERT_EQ(0, ConvertSoundToMemory(&c.converter, &format, &block, &size));
  EXPECT_EQ(expected, Bytes(block, block + size));
  MemFree(block);
}

TEST(OggVorbisConverter, RefusesBrokenStreamsAndOtherSampleWidths) {
  const Bytes& ogg = StereoOgg();
  OpenConverter cut(Bytes(ogg.begin(), ogg.begin() + 200));
  EXPECT_EQ(-1, cut.result);
  Bytes damaged = ogg;
  damaged[0] = 'X';
  OpenConverter notOgg(damaged);
  EXPECT_EQ(-1, notOgg.result);
  OpenConverter threeBytes(ogg, 3);
  EXPECT_EQ(-1, threeBytes.result);
}

class OggVorbisLogTest : public core_test::LogFixture {};

// A stream whose headers are whole but that ends before its first sample is refused with a
// line in the log, not opened as a sound of nothing; a stream of one sample still opens.
TEST_F(OggVorbisLogTest, AStreamOfNoSampleIsRefusedWithALogLine) {
  const char* const line = "Ogg Vorbis 変換で１サンプルも得られませんでした";
  const Bytes empty = sound_fixtures::EncodeOggVorbis({}, 1, 44100);
  PlainVorbis plain(&empty);
  ASSERT_TRUE(plain.open) << "vorbisfile itself opens the empty stream";
  ASSERT_EQ(0, ov_pcm_total(&plain.file, -1));
  OpenConverter refused(empty);
  EXPECT_EQ(-1, refused.result);
  EXPECT_NE(std::string::npos, LogText().find(line)) << LogText();
  const size_t before = LogText().size();
  OpenConverter one(sound_fixtures::EncodeOggVorbis({1000}, 1, 44100));
  ASSERT_EQ(0, one.result);
  EXPECT_EQ(2, GetSoundConverterSize(&one.converter));
  EXPECT_EQ(std::string::npos, LogText().find(line, before)) << LogText();
}

TEST(OggVorbisConverter, ExcludedItIsNotTried) {
  MemStream stream(StereoOgg());
  SoundConverter converter{};
  EXPECT_EQ(-1, OpenSoundConverter(&converter, &stream.data, kExcludeOggVorbis, 2, 0));
  // Movies exclude everything but Ogg Vorbis.
  EXPECT_EQ(0, OpenSoundConverter(&converter, &stream.data, -5, 2, 0));
  CloseSoundConverter(&converter);
}

TEST(OggVorbisConverter, CallbacksReachTheStreamAndCloseLeavesItOpen) {
  const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  MemStream stream(bytes);
  uint8_t buffer[4] = {};
  EXPECT_EQ(2u, VorbisReadCallback(buffer, 2, 2, &stream.data));
  EXPECT_EQ(Bytes({1, 2, 3, 4}), Bytes(buffer, buffer + 4));
  EXPECT_EQ(4, VorbisTellCallback(&stream.data));
  EXPECT_EQ(0, VorbisSeekCallback(&stream.data, -3, 2));
  EXPECT_EQ(7, VorbisTellCallback(&stream.data));
  // Offsets beyond 32 bits keep only their low 32 bits.
  EXPECT_EQ(0, VorbisSeekCallback(&stream.data, (int64_t{1} << 32) + 2, 0));
  EXPECT_EQ(2, VorbisTellCallback(&stream.data));
  EXPECT_EQ(0, VorbisSeekCallback(&stream.data, 1, 1));
  EXPECT_EQ(3, VorbisTellCallback(&stream.data));
  EXPECT_EQ(0, VorbisCloseCallback(&stream.data));
  EXPECT_EQ(1u, VorbisReadCallback(buffer, 1, 1, &stream.data));
  EXPECT_EQ(4, buffer[0]);
}

}  // namespace
