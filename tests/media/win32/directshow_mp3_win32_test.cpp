// MP3 through the DirectShow graph of the library's filters under Wine, whose decoders
// come from its GStreamer bridge: forced down that path it gives the ACM path's format and
// tone; a sound whose PCM outgrows ten times its file grows the block and converts whole;
// an MP3 the ACM refuses falls through to it; a cut file gives what it holds; a file
// nothing can render fails with its log line, and so do a single frame and random bytes,
// from which no sample comes; and every object the graph made is released.
#include "engine/core/base/win32/system_dll_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/media_startup.h"
#include "engine/media/sound/mp3_frame_header.h"
#include "engine/media/sound/mp3_stream_scan.h"
#include "engine/media/sound/sound_converter.h"
#include "tests/core/core_test_support.h"
#include "tests/media/sound_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

using sound_fixtures::ReadAll;

std::string Fixture(const char* name) { return std::string(ZV_SOUND_FIXTURES) + "/" + name; }

struct Decoded {
  int result = -1;
  int kind = -1;
  SoundFormat format{};
  Bytes pcm;
};

// Opens the bytes with the given exclusion flags and converts them whole.
Decoded Decode(const Bytes& file, int exclusion) {
  Decoded d;
  StreamData stream{};
  if (MakeMemoryStreamData(&stream, file.data(), file.size()) != 0) return d;
  SoundConverter converter{};
  d.result = OpenSoundConverter(&converter, &stream, exclusion, 2, 0);
  if (d.result == 0) {
    d.kind = converter.kind;
    uint8_t* block = nullptr;
    int size = 0;
    if (ConvertSoundToMemory(&converter, &d.format, &block, &size) == 0) {
      d.pcm.assign(block, block + size);
      MemFree(block);
    }
    CloseSoundConverter(&converter);
  }
  stream.ops.close(stream.data);
  return d;
}

const int16_t* Samples(const Bytes& pcm) { return reinterpret_cast<const int16_t*>(pcm.data()); }

// The pitch of mono 16-bit PCM from its upward zero crossings, over [from, to) samples.
double Frequency(const Bytes& pcm, size_t from, size_t to, int rate) {
  const int16_t* s = Samples(pcm);
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  return crossings * double(rate) / double(to - from);
}

double Rms(const Bytes& pcm, size_t from, size_t to) {
  const int16_t* s = Samples(pcm);
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

class DirectShowMp3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSystemDlls();
    SetLogFolder(dir_.path().c_str());
    LogInit();
    ASSERT_TRUE(SUCCEEDED(g_SystemDlls.CoInitializeEx(nullptr, 0)));
    LoadAcmFunctions();
    liveBlocks_ = MemGetLiveBlockCount();
  }
  void TearDown() override {
    // Every object of the graph is gone, and every block the conversion allocated.
    EXPECT_EQ(0, GetLiveDirectShowObjectCount());
    EXPECT_EQ(liveBlocks_, MemGetLiveBlockCount());
    FreeAcmFunctions();
    g_SystemDlls.CoUninitialize();
    SetLogFolder("");
    FreeSystemDlls();
  }
  std::string Log() const { return core_test::ReadFileBytes(dir_.file("Log.txt")); }

  core_test::TempDir dir_;
  int liveBlocks_ = 0;
};

TEST_F(DirectShowMp3Test, ForcedDownTheDirectShowPathItMatchesTheAcm) {
  const Bytes file = ReadAll(Fixture("tone1k.mp3"));
  ASSERT_FALSE(file.empty());
  const Decoded acm = Decode(file, kExcludeMp3DirectShow);
  const Decoded dshow = Decode(file, kExcludeMp3Acm);
  ASSERT_EQ(0, acm.result);
  ASSERT_EQ(kConverterAcm, acm.kind);
  ASSERT_EQ(0, dshow.result) << Log();
  EXPECT_EQ(kConverterPcmInMemory, dshow.kind);
  EXPECT_EQ(0, std::memcmp(&acm.format, &dshow.format, sizeof acm.format));
  ASSERT_EQ(1, dshow.format.channels);
  ASSERT_EQ(16, dshow.format.bitsPerSample);
  // The ACM hands out every frame whole; Wine's decoder reads the encoder's note of its
  // delay and padding and gives exactly the two seconds that were encoded. The two differ
  // by those, under three frames.
  const size_t n = acm.pcm.size() / 2;
  const size_t m = dshow.pcm.size() / 2;
  EXPECT_GE(m + 3 * 1152, n);
  EXPECT_LE(m, n);
  EXPECT_GE(m, size_t{2 * 44100});
  // Sample by sample, once lined up: the shift that matches best over the first second.
  int best = 0;
  double bestError = 1e300;
  for (int shift = 0; shift <= 2 * 1152; ++shift) {
    double error = 0;
    for (size_t i = 4410; i < 48510 && i + shift < n; ++i) {
      const double d = double(Samples(acm.pcm)[i + shift]) - Samples(dshow.pcm)[i];
      error += d * d;
    }
    if (error < bestError) {
      bestError = error;
      best = shift;
    }
  }
  // Two decoders of the same frames round differently by a few steps at most (2 seen).
  int worst = 0;
  for (size_t i = 2000; i + best < n && i < m - 2000; ++i) {
    const int d = std::abs(int(Samples(acm.pcm)[i + best]) - Samples(dshow.pcm)[i]);
    if (d > worst) worst = d;
  }
  EXPECT_LE(worst, 8) << "shift " << best;
  EXPECT_NEAR(1000.0, Frequency(dshow.pcm, 44100 / 2, 44100 * 3 / 2, 44100), 5.0);
  EXPECT_NEAR(0.5 * 32768 / std::sqrt(2.0), Rms(dshow.pcm, 44100 / 2, 44100 * 3 / 2), 1000.0);
  std::printf("ACM %zu samples, DirectShow %zu samples, lined up %d samples apart, largest difference %d\n", n, m, best,
              worst);
}

TEST_F(DirectShowMp3Test, PcmLargerThanTenTimesTheFileGrowsTheBlockAndConvertsWhole) {
  const Bytes file = ReadAll(Fixture("tone440low.mp3"));
  ASSERT_FALSE(file.empty());
  const Decoded d = Decode(file, kExcludeMp3Acm);
  ASSERT_EQ(0, d.result) << Log();
  ASSERT_EQ(kConverterPcmInMemory, d.kind);
  ASSERT_EQ(44100u, d.format.samplesPerSec);
  ASSERT_EQ(1, d.format.channels);
  // Twenty seconds of 16-bit mono: more than ten times the file, so the block had to grow.
  EXPECT_GT(d.pcm.size(), 10 * file.size());
  EXPECT_GE(d.pcm.size(), size_t{20 * 44100 * 2});
  EXPECT_LE(d.pcm.size(), size_t{20 * 44100 * 2 + 3 * 1152 * 2});
  // The tone holds to the very end: nothing was lost when the block grew.
  const size_t samples = d.pcm.size() / 2;
  for (size_t second = 0; second < 19; ++second) {
    const size_t from = second * 44100 + 4410;
    EXPECT_NEAR(440.0, Frequency(d.pcm, from, from + 44100 - 8820, 44100), 3.0) << second;
    EXPECT_GT(Rms(d.pcm, from, from + 44100 - 8820), 8000.0) << second;
  }
  EXPECT_GT(Rms(d.pcm, samples - 44100, samples - 4410), 8000.0);
}

TEST_F(DirectShowMp3Test, AnMp3TheAcmRefusesFallsThroughToDirectShow) {
  Bytes file = ReadAll(Fixture("tone1k.mp3"));
  ASSERT_GT(file.size(), size_t{100});
  // After the ID3v2 tag, a sync pattern with an invalid header: the ACM's frame scan gives
  // up on it, a parser that resynchronises does not.
  const size_t tagSize = ((size_t{file[6]} * 128 + file[7]) * 128 + file[8]) * 128 + file[9] + 10;
  const uint8_t junk[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  file.insert(file.begin() + static_cast<long>(tagSize), junk, junk + 4);
  const Decoded d = Decode(file, 0);
  ASSERT_EQ(0, d.result) << Log();
  EXPECT_EQ(kConverterPcmInMemory, d.kind);
  EXPECT_GE(d.pcm.size(), size_t{2 * 44100 * 2});
  EXPECT_NEAR(1000.0, Frequency(d.pcm, 44100 / 2, 44100 * 3 / 2, 44100), 5.0);
}

TEST_F(DirectShowMp3Test, AFileNothingCanRenderFailsWithItsLogLine) {
  Bytes noise(20000);
  uint32_t x = 12345;
  for (uint8_t& b : noise) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>((x >> 16) % 0xF0);  // never a sync byte
  }
  const Decoded d = Decode(noise, kExcludeWave | kExcludeAcmWave | kExcludeOggVorbis | kExcludeMp3Acm);
  EXPECT_EQ(-1, d.result);
  EXPECT_NE(std::string::npos, Log().find("グラフの構築に失敗しました")) << Log();
}

struct ThreadDecode {
  const Bytes* file;
  Decoded decoded;
};

DWORD WINAPI DecodeOnThread(void* data) {
  ThreadDecode* job = static_cast<ThreadDecode*>(data);
  job->decoded = Decode(*job->file, kExcludeMp3Acm);
  return 0;
}

TEST_F(DirectShowMp3Test, AConversionRunsOnALoadingThread) {
  // Sounds load on the loading threads too, which start no COM of their own: COM is
  // started multithreaded (as the library's start-up does), so they are in its apartment.
  const Bytes file = ReadAll(Fixture("tone1k.mp3"));
  ThreadDecode job{&file, {}};
  HANDLE thread = CreateThread(nullptr, 0, DecodeOnThread, &job, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 60000));
  CloseHandle(thread);
  ASSERT_EQ(0, job.decoded.result) << Log();
  EXPECT_EQ(kConverterPcmInMemory, job.decoded.kind);
  EXPECT_EQ(size_t{2 * 44100 * 2}, job.decoded.pcm.size());
}

TEST_F(DirectShowMp3Test, ACutMp3GivesWhatItHolds) {
  Bytes file = ReadAll(Fixture("tone1k.mp3"));
  ASSERT_GT(file.size(), size_t{1000});
  file.resize(file.size() / 2);
  const Decoded d = Decode(file, kExcludeMp3Acm);
  ASSERT_EQ(0, d.result) << Log();
  // About the first of the two seconds, still the tone.
  EXPECT_GT(d.pcm.size(), size_t{44100 * 2 * 8 / 10});
  EXPECT_LT(d.pcm.size(), size_t{44100 * 2 * 12 / 10});
  EXPECT_NEAR(1000.0, Frequency(d.pcm, 4410, 44100 * 7 / 10, 44100), 5.0);
}

// The frame of the file at the index, counted from the first after the ID3v2 tag (lame's
// own note of the encoding is frame 0), whole and alone.
Bytes OneFrameOf(const Bytes& file, int index) {
  size_t at = static_cast<size_t>(Id3v2TagLength(file.data(), static_cast<int64_t>(file.size())));
  Mp3FrameHeader header{};
  for (int i = 0; at + 4 <= file.size(); ++i) {
    if (ParseMp3FrameHeader(&file[at], &header) != 0 || at + header.frameLength > file.size()) break;
    if (i == index)
      return Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + header.frameLength);
    at += static_cast<size_t>(header.frameLength);
  }
  return Bytes();
}

// A file of a single frame is too short for Wine's parser, and the graph then falls back to
// a decoder that would take the grabber's wanted type, which has no format block, as its
// output: it must come out refused with a log line or decoded, and never crash the
// program. The same frame behind a bad sync pattern, which the ACM turns down, goes there
// with every decoder allowed.
TEST_F(DirectShowMp3Test, AOneFrameFileIsRefusedOrDecodedAndNeverCrashes) {
  const Bytes file = ReadAll(Fixture("tone1k.mp3"));
  const Bytes frame = OneFrameOf(file, 10);
  ASSERT_GE(frame.size(), 417u);
  Bytes behindJunk = {0xFF, 0xFF, 0xFF, 0xFF};
  behindJunk.insert(behindJunk.end(), frame.begin(), frame.end());
  struct Case {
    const char* name;
    const Bytes* bytes;
    int exclusion;
  };
  const Case cases[] = {
      {"one frame through DirectShow", &frame, kExcludeMp3Acm},
      {"one frame, every decoder", &frame, 0},
      {"one frame behind junk, every decoder", &behindJunk, 0},
  };
  for (const Case& c : cases) {
    const size_t logged = Log().size();
    const Decoded d = Decode(*c.bytes, c.exclusion);
    const std::string added = Log().substr(logged);
    std::printf("%s: result %d, %zu bytes\n", c.name, d.result, d.pcm.size());
    if (d.result == 0) {
      // Decoded: the frame's 1152 samples at most, and not none.
      EXPECT_GT(d.pcm.size(), 0u) << c.name;
      EXPECT_LE(d.pcm.size(), size_t{1152} * d.format.blockAlign) << c.name;
    } else {
      EXPECT_NE(std::string::npos, added.find("１サンプルも得られませんでした")) << c.name << ": " << added;
    }
  }
}

// Bytes that are no MP3 at all but hold sync patterns here and there: Wine's parser
// announces a sound of them and delivers nothing. No sound of 0 bytes comes out of that.
TEST_F(DirectShowMp3Test, RandomBytesAreRefusedWithALogLine) {
  const Bytes noise = sound_fixtures::NoiseBytes(20000, 2463534242u);
  const Decoded d = Decode(noise, kExcludeWave | kExcludeAcmWave | kExcludeOggVorbis | kExcludeMp3Acm);
  EXPECT_EQ(-1, d.result) << d.pcm.size() << " bytes of " << d.format.samplesPerSec << " Hz";
  const std::string log = Log();
  EXPECT_TRUE(log.find("MP3変換で１サンプルも得られませんでした") != std::string::npos ||
              log.find("グラフの構築に失敗しました") != std::string::npos)
      << log;
}

TEST_F(DirectShowMp3Test, AnEmptyFileIsRefusedWithoutAGraph) {
  StreamData stream{};
  const uint8_t none = 0;
  ASSERT_EQ(0, MakeMemoryStreamData(&stream, &none, 0));
  SoundConverter converter{};
  EXPECT_EQ(-1, OpenSoundConverter(&converter, &stream, kExcludeMp3Acm, 2, 0));
  stream.ops.close(stream.data);
  EXPECT_NE(std::string::npos, Log().find("MP3変換用にファイルを読み込めませんでした")) << Log();
  EXPECT_EQ(std::string::npos, Log().find("グラフの構築")) << Log();
}

// Run by the test media_directshow_mp3_without_decoders with Wine's GStreamer given no
// plugins at all (ZV_NO_GSTREAMER_PLUGINS says so); skipped otherwise.
TEST_F(DirectShowMp3Test, WithoutDecodersTheGraphFailsWithItsLogLine) {
  char flag[8];
  if (GetEnvironmentVariableA("ZV_NO_GSTREAMER_PLUGINS", flag, sizeof flag) == 0) GTEST_SKIP();
  const Bytes file = ReadAll(Fixture("tone1k.mp3"));
  ASSERT_FALSE(file.empty());
  const ULONGLONG begun = GetTickCount64();
  const Decoded d = Decode(file, kExcludeMp3Acm);
  EXPECT_EQ(-1, d.result);
  EXPECT_NE(std::string::npos, Log().find("グラフの構築に失敗しました")) << Log();
  EXPECT_LT(GetTickCount64() - begun, 20000u);  // refused, not hung
}

TEST_F(DirectShowMp3Test, ItsExclusionFlagKeepsTheGraphOut) {
  const Bytes file = ReadAll(Fixture("tone1k.mp3"));
  const Decoded d = Decode(file, kExcludeMp3Acm | kExcludeMp3DirectShow);
  EXPECT_EQ(-1, d.result);
  EXPECT_EQ(std::string::npos, Log().find("MP3変換")) << Log();
}

}  // namespace
