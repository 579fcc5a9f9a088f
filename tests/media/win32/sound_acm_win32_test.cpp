// The Audio Compression Manager from msacm32 under Wine: an MP3 made by lame (with ID3v2
// and ID3v1 tags) converts to PCM of the length its frames announce and at the pitch it was
// made with, the same again after a backward seek; the game's own effects convert.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/media_startup.h"
#include "engine/media/sound/mp3_stream_scan.h"
#include "engine/media/sound/sound_converter.h"
#include "tests/media/sound_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

using sound_fixtures::ReadAll;

struct Converter {
  Bytes bytes;
  StreamData stream{};
  SoundConverter converter{};
  int result = -1;
  explicit Converter(const std::string& path, int exclusion = 0) : bytes(ReadAll(path)) {
    if (bytes.empty() || MakeMemoryStreamData(&stream, bytes.data(), bytes.size()) != 0) return;
    result = OpenSoundConverter(&converter, &stream, exclusion, 2, 0);
  }
  ~Converter() {
    if (result == 0) CloseSoundConverter(&converter);
    if (stream.data != nullptr) stream.ops.close(stream.data);
  }
  Bytes Read(int bytes) {
    Bytes out(static_cast<size_t>(bytes));
    const int n = ReadSoundConverter(&converter, out.data(), bytes);
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    return out;
  }
};

// The pitch of mono 16-bit PCM from its upward zero crossings.
double Frequency(const Bytes& pcm, int rate) {
  const int16_t* s = reinterpret_cast<const int16_t*>(pcm.data());
  const size_t n = pcm.size() / 2;
  int crossings = 0;
  for (size_t i = 1; i < n; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  return crossings * double(rate) / double(n);
}

double Rms(const Bytes& pcm) {
  const int16_t* s = reinterpret_cast<const int16_t*>(pcm.data());
  const size_t n = pcm.size() / 2;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return n > 0 ? std::sqrt(sum / double(n)) : 0;
}

class AcmTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, LoadAcmFunctions()); }
  void TearDown() override { FreeAcmFunctions(); }
};

TEST_F(AcmTest, LoadsOnceAndFreesOnce) {
  EXPECT_EQ(-1, LoadAcmFunctions());
  EXPECT_EQ(0, FreeAcmFunctions());
  EXPECT_EQ(-1, FreeAcmFunctions());
  // Without the ACM an MP3 finds no decoder.
  Converter without(std::string(ZV_SOUND_FIXTURES) + "/tone1k.mp3");
  EXPECT_EQ(-1, without.result);
  EXPECT_EQ(0, LoadAcmFunctions());
}

TEST_F(AcmTest, AnMp3FromLameConvertsWithItsLengthAndPitch) {
  const std::string path = std::string(ZV_SOUND_FIXTURES) + "/tone1k.mp3";
  Converter c(path);
  ASSERT_EQ(0, c.result);
  EXPECT_EQ(kConverterAcm, c.converter.kind);
  EXPECT_EQ(1, c.converter.outputFormat.channels);
  EXPECT_EQ(44100u, c.converter.outputFormat.samplesPerSec);
  EXPECT_EQ(16, c.converter.outputFormat.bitsPerSample);

  // Both tags are left out of the data the codec sees.
  Mp3ScanResult scan{};
  StreamData stream;
  ASSERT_EQ(0, MakeMemoryStreamData(&stream, c.bytes.data(), c.bytes.size()));
  ASSERT_EQ(0, ScanMp3Stream(&stream, &scan));
  stream.ops.close(stream.data);
  EXPECT_GT(scan.dataStart, 10);
  EXPECT_EQ(static_cast<int>(c.bytes.size()) - 128, scan.dataEnd);
  EXPECT_EQ(scan.totalSamples * 2, GetSoundConverterSize(&c.converter));

  SoundFormat format;
  uint8_t* block = nullptr;
  int size = 0;
  ASSERT_EQ(0, ConvertSoundToMemory(&c.converter, &format, &block, &size));
  const Bytes whole(block, block + size);
  MemFree(block);
  // Two seconds were encoded; the frames add the encoder's delay and padding.
  EXPECT_EQ(scan.totalSamples * 2, size);
  EXPECT_GE(size, 2 * 44100 * 2);
  EXPECT_LE(size, 2 * 44100 * 2 + 3 * 1152 * 2);
  const Bytes middle(whole.begin() + 44100, whole.begin() + 44100 * 3);
  EXPECT_NEAR(1000.0, Frequency(middle, 44100), 5.0);
  EXPECT_NEAR(0.5 * 32768 / std::sqrt(2.0), Rms(middle), 1000.0);

  // A backward seek starts a fresh decoder stream: the same bytes as the whole conversion.
  ASSERT_EQ(0, SeekSoundConverter(&c.converter, 70000));
  const Bytes late = c.Read(8000);
  ASSERT_EQ(0, SeekSoundConverter(&c.converter, 30000));
  const Bytes early = c.Read(8000);
  ASSERT_EQ(8000u, late.size());
  ASSERT_EQ(8000u, early.size());
  EXPECT_EQ(Bytes(whole.begin() + 140000, whole.begin() + 148000), late);
  EXPECT_EQ(Bytes(whole.begin() + 60000, whole.begin() + 68000), early);
}

TEST_F(AcmTest, TheGamesSoundEffectsConvert) {
  for (int i = 1; i <= 5; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/res/se/se%03d.mp3", ZV_DATA_DIR, i);
    Converter c(name);
    ASSERT_EQ(0, c.result) << name;
    EXPECT_EQ(kConverterAcm, c.converter.kind) << name;
    const int64_t announced = GetSoundConverterSize(&c.converter);
    SoundFormat format;
    uint8_t* block = nullptr;
    int size = 0;
    ASSERT_EQ(0, ConvertSoundToMemory(&c.converter, &format, &block, &size)) << name;
    EXPECT_EQ(announced, size) << name;
    EXPECT_GT(Rms(Bytes(block, block + size)), 300.0) << name;
    MemFree(block);
  }
}

}  // namespace
