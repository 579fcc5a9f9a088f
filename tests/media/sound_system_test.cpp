// The sound system over a recording device: loading whole sounds and the choice of a stream
// sound, slots, plays, volumes, position and length, the single sound, suspending, and the
// refusals while the system is off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/media/media_startup.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_record.h"
#include "tests/core/core_test_support.h"
#include "tests/media/fake_sound_device.h"
#include "tests/media/sound_fixtures.h"

namespace {

using fake_sound::RecordOf;
using fake_sound::SlotBuffer;
using sound_fixtures::Bytes;

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, StartSoundSystem(&device_.table)); }
  void TearDown() override { StopSoundSystem(); }

  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_.file(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // A mono 16-bit WAVE of the given length at 8 kHz.
  std::string Wave(const std::string& name, int frames, int rate = 8000, int bits = 16) {
    Bytes pcm;
    for (int i = 0; i < frames * (bits / 8); ++i) pcm.push_back(static_cast<uint8_t>(i * 7 + 1));
    return WriteFile(name, sound_fixtures::PcmWave(pcm, 1, rate, bits));
  }

  fake_sound::Device device_;
  core_test::TempDir dir_;
};

TEST_F(SoundSystemTest, LoadsAWholeSoundIntoItsBuffers) {
  const int handle = LoadSoundFile(Wave("a.wav", 4000).c_str(), 3, -1);
  ASSERT_GE(handle, 0);
  SoundRecord* record = RecordOf(handle);
  EXPECT_EQ(kSoundWhole, record->kind);
  EXPECT_EQ(3, record->bufferCount);
  EXPECT_EQ(8000, record->frequency);
  EXPECT_EQ(8000, record->pcmSize);
  // The original and two duplicates sharing its memory, filled with the PCM.
  ASSERT_EQ(3u, device_.buffers.size());
  EXPECT_EQ(0x80E2u, device_.buffers[0]->desc.flags);
  EXPECT_EQ(device_.buffers[0]->data, device_.buffers[2]->data);
  EXPECT_EQ(Bytes(record->pcm, record->pcm + record->pcmSize), *device_.buffers[0]->data);
  EXPECT_EQ(4000, GetSoundLengthSamples(handle));
  EXPECT_EQ(500, GetSoundLengthMs(handle));
  EXPECT_EQ(0, DeleteHandle(handle));
  EXPECT_EQ(3, device_.released);
}

TEST_F(SoundSystemTest, BufferCountsAreKeptBetweenOneAndTen) {
  const std::string path = Wave("a.wav", 100);
  const int many = LoadSoundFile(path.c_str(), 25, -1);
  ASSERT_GE(many, 0);
  EXPECT_EQ(10, RecordOf(many)->bufferCount);
  const int none = LoadSoundFile(path.c_str(), 0, -1);
  ASSERT_GE(none, 0);
  EXPECT_EQ(1, RecordOf(none)->bufferCount);
  EXPECT_EQ(0, PlaySoundHandle(none, kPlayOnce, 1));
  // A duplicate that cannot be made leaves fewer buffers, without failing.
  device_.duplicatesAllowed = 2;
  const int fewer = LoadSoundFile(path.c_str(), 6, -1);
  ASSERT_GE(fewer, 0);
  EXPECT_EQ(3, RecordOf(fewer)->bufferCount);
}

TEST_F(SoundSystemTest, QuickPlaysRotateThroughTheSlots) {
  const int handle = LoadSoundFile(Wave("a.wav", 8000).c_str(), 3, -1);
  ASSERT_GE(handle, 0);
  const int expected[] = {1, 2, 0, 1};
  for (int slot : expected) {
    ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
    EXPECT_EQ(slot, RecordOf(handle)->currentBuffer);
    EXPECT_TRUE(SlotBuffer(handle, slot)->playing);
  }
  // The fourth play found slot 1 still sounding: stopped and started again from the top.
  fake_sound::Buffer* one = SlotBuffer(handle, 1);
  EXPECT_EQ(1, one->stops);
  EXPECT_EQ(2, one->plays);
  EXPECT_EQ(0u, one->position);
  EXPECT_EQ(1, IsSoundHandlePlaying(handle));
  EXPECT_EQ(0, StopSoundHandle(handle));
  EXPECT_EQ(0, IsSoundHandlePlaying(handle));
}

TEST_F(SoundSystemTest, APlayThatContinuesLeavesAPlayingSoundAlone) {
  const int handle = LoadSoundFile(Wave("a.wav", 8000).c_str(), 1, -1);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  fake_sound::Device::Advance(buffer, 3000);
  EXPECT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 0));
  EXPECT_EQ(1, buffer->plays);
  EXPECT_EQ(0, buffer->stops);
  EXPECT_EQ(3000u, buffer->position);
  // Stopped, a play that continues starts where it stood.
  StopSoundHandle(handle);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 0));
  EXPECT_EQ(3000u, buffer->position);
  EXPECT_EQ(187, GetSoundPlayTime(handle));  // 1500 samples at 8 kHz
}

TEST_F(SoundSystemTest, PlaysLoopWithTheLoopTypeOnly) {
  const int handle = LoadSoundFile(Wave("a.wav", 100).c_str(), 1, -1);
  ASSERT_GE(handle, 0);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  for (int type : {1, 2, 3, 7}) {
    ASSERT_EQ(0, PlaySoundHandle(handle, type, 1));
    EXPECT_EQ(type == kPlayLoop, buffer->looping) << type;
  }
}

TEST_F(SoundSystemTest, AWaitingPlayPumpsUntilTheSoundHasEnded) {
  const int handle = LoadSoundFile(Wave("a.wav", 2000).c_str(), 1, -1);
  ASSERT_GE(handle, 0);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  device_.onPump = [buffer] { fake_sound::Device::Advance(buffer, 500); };
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayWait, 1));
  EXPECT_FALSE(buffer->playing);
  EXPECT_EQ(8, device_.pumps);  // 4000 bytes in steps of 500
  EXPECT_EQ(4000u, buffer->heard.size());
}

TEST_F(SoundSystemTest, PlayingWhileTheWindowIsInactiveWaitsFirst) {
  const int handle = LoadSoundFile(Wave("a.wav", 100).c_str(), 1, -1);
  device_.active = 0;
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  EXPECT_EQ(1, device_.waits);
}

struct VolumeCase {
  int in;
  int db;
};

TEST_F(SoundSystemTest, VolumesMapToHundredthsOfADecibel) {
  const int handle = LoadSoundFile(Wave("a.wav", 100).c_str(), 2, -1);
  ASSERT_GE(handle, 0);
  const VolumeCase logScale[] = {{255, 0}, {300, 0}, {128, -299}, {1, -2406}, {0, -10000}, {-5, -10000}};
  for (const VolumeCase& c : logScale) {
    ASSERT_EQ(0, SetSoundVolume(c.in, handle));
    EXPECT_EQ(c.db, RecordOf(handle)->volume) << c.in;
    EXPECT_EQ(c.db, SlotBuffer(handle, 0)->volume) << c.in;
    EXPECT_EQ(c.db, SlotBuffer(handle, 1)->volume) << c.in;
  }
  const VolumeCase linear[] = {{10000, 0}, {12000, 0}, {5000, -5000}, {0, -10000}, {-3, -10000}};
  for (const VolumeCase& c : linear) {
    ASSERT_EQ(0, SetSoundVolumeDb(c.in, handle));
    EXPECT_EQ(c.db, RecordOf(handle)->volume) << c.in;
    EXPECT_EQ(c.db, SlotBuffer(handle, 1)->volume) << c.in;
  }
  // Applied again at each play, with the pan and the frequency.
  SetSoundVolume(128, handle);
  SlotBuffer(handle, 1)->volume = 0;
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  EXPECT_EQ(-299, SlotBuffer(handle, 1)->volume);
  EXPECT_EQ(8000u, SlotBuffer(handle, 1)->frequency);
  EXPECT_EQ(0, SlotBuffer(handle, 1)->pan);
}

TEST_F(SoundSystemTest, ASoundOfExactlyTheThresholdStaysWholeOneSecondMoreStreams) {
  // 8-bit mono at 8 kHz: 8000 bytes a second.
  const int whole = LoadSoundFile(Wave("180.wav", 180 * 8000, 8000, 8).c_str(), 1, -1);
  ASSERT_GE(whole, 0);
  EXPECT_EQ(kSoundWhole, RecordOf(whole)->kind);
  const int longer = LoadSoundFile(Wave("181.wav", 181 * 8000, 8000, 8).c_str(), 1, -1);
  ASSERT_GE(longer, 0);
  SoundRecord* record = RecordOf(longer);
  EXPECT_EQ(kSoundStream, record->kind);
  EXPECT_EQ(8000, record->stream.bufferSize);
  EXPECT_EQ(181 * 8000, GetSoundLengthSamples(longer));
  EXPECT_EQ(181000, GetSoundLengthMs(longer));
  // Loaded and primed: three quarters of a second in the looping buffer.
  EXPECT_EQ(6000, record->stream.writePosition);
  EXPECT_EQ(0x180E2u, fake_sound::SlotBuffer(longer, 0)->desc.flags);
}

TEST_F(SoundSystemTest, ASoundWhoseBuffersCannotBeMadeStreams) {
  device_.refuseStatic = true;
  const int handle = LoadSoundFile(Wave("a.wav", 4000).c_str(), 3, -1);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(kSoundStream, RecordOf(handle)->kind);
  EXPECT_EQ(1, RecordOf(handle)->bufferCount);
}

TEST_F(SoundSystemTest, AStreamSoundWhoseBufferCannotBeMadeIsRefused) {
  device_.refuseStatic = true;
  device_.refuseStreaming = true;
  EXPECT_EQ(-1, LoadSoundFile(Wave("a.wav", 4000).c_str(), 1, -1));
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  settings.createKind = kCreateStreamFile;
  EXPECT_EQ(-1, LoadSoundFileWithSettings(&settings, Wave("b.wav", 4000).c_str(), 1, -1, 0, 0));
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSound)->liveCount);
}

TEST_F(SoundSystemTest, FilesThatAreNoSoundAreRefused) {
  EXPECT_EQ(-1, LoadSoundFile(dir_.file("missing.wav").c_str(), 1, -1));
  EXPECT_EQ(-1, LoadSoundFile(WriteFile("text.wav", Bytes(100, 'x')).c_str(), 1, -1));
  EXPECT_EQ(-1, LoadSoundFile(nullptr, 1, -1));
  // No handle is left behind.
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSound)->liveCount);
}

// Each refusal is a line of its own in the log, whole and streamed: a message left without
// its line end would have the next line written onto its end.
class SoundSystemLogTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    ASSERT_EQ(0, StartSoundSystem(&device_.table));
  }
  void TearDown() override {
    StopSoundSystem();
    LogFixture::TearDown();
  }
  fake_sound::Device device_;
  core_test::TempDir files_;
};

TEST_F(SoundSystemLogTest, ARefusedSoundLogsWholeLines) {
  const std::string path = files_.file("text.wav");
  std::ofstream(path, std::ios::binary) << std::string(100, 'x');
  const struct {
    int createKind;
    const char* line;
  } cases[] = {
      {kCreateWhole, "音声ファイルのＰＣＭへの変換に失敗しました"},
      {kCreateStreamMemory, "音声データのオープンに失敗しました"},
  };
  for (const auto& c : cases) {
    SoundLoadSettings settings;
    CaptureSoundLoadSettings(&settings);
    settings.createKind = c.createKind;
    EXPECT_EQ(-1, LoadSoundFileWithSettings(&settings, path.c_str(), 1, -1, 0, 0)) << c.createKind;
    bool found = false;
    for (const std::string& line : LogLines()) found = found || core_test::WithoutPrefix(line) == c.line;
    EXPECT_TRUE(found) << c.line << " is not a line of its own in:\n" << LogText();
  }
}

// An Ogg Vorbis file that yields no sample is refused, whole or streamed, and leaves no
// handle behind.
TEST_F(SoundSystemTest, AnOggVorbisFileOfNoSampleIsRefused) {
  const std::string path = WriteFile("empty.ogg", sound_fixtures::EncodeOggVorbis({}, 1, 44100));
  for (int createKind : {kCreateWhole, kCreateStreamMemory, kCreateStreamFile}) {
    SoundLoadSettings settings;
    CaptureSoundLoadSettings(&settings);
    settings.createKind = createKind;
    EXPECT_EQ(-1, LoadSoundFileWithSettings(&settings, path.c_str(), 1, -1, 0, 0)) << createKind;
  }
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSound)->liveCount);
}

TEST_F(SoundSystemTest, BadHandlesAreRefused) {
  const int handle = LoadSoundFile(Wave("a.wav", 100).c_str(), 1, -1);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, DeleteHandle(handle));
  for (int bad : {handle, -1, 12345, MakeHandle(kHandleTypeImage, 0, 0)}) {
    EXPECT_EQ(-1, PlaySoundHandle(bad, kPlayOnce, 1));
    EXPECT_EQ(-1, StopSoundHandle(bad));
    EXPECT_EQ(-1, IsSoundHandlePlaying(bad));
    EXPECT_EQ(-1, SetSoundVolume(100, bad));
    EXPECT_EQ(-1, SetSoundVolumeDb(100, bad));
    EXPECT_EQ(-1, GetSoundPlayTime(bad));
    EXPECT_EQ(-1, GetSoundLengthSamples(bad));
    EXPECT_EQ(-1, GetSoundLengthMs(bad));
  }
}

TEST_F(SoundSystemTest, ASoundStillLoadingIsRefusedButForItsLength) {
  const int handle = LoadSoundFile(Wave("a.wav", 100).c_str(), 1, -1);
  ASSERT_EQ(0, HandleBeginAsyncLoad(handle, 0));
  EXPECT_EQ(-1, PlaySoundHandle(handle, kPlayOnce, 1));
  EXPECT_EQ(-1, SetSoundVolume(3, handle));
  EXPECT_EQ(100, GetSoundLengthSamples(handle));
  HandleEndAsyncLoad(handle);
  EXPECT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
#ifndef _WIN32
  // The native tree has no loading threads: an asynchronous load is refused at once.
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  EXPECT_EQ(-1, LoadSoundFileWithSettings(&settings, Wave("b.wav", 100).c_str(), 1, -1, 1, 0));
#endif
}

TEST_F(SoundSystemTest, TheSingleSoundReplacesItself) {
  EXPECT_EQ(0, SetSingleSoundVolume(5000));
  EXPECT_EQ(0, StopSingleSound());
  EXPECT_EQ(0, IsSingleSoundPlaying());
  ASSERT_EQ(0, PlaySingleSoundFile(Wave("a.wav", 8000).c_str(), kPlayLoop));
  const int first = g_SoundSystem.singleSound;
  ASSERT_GE(first, 0);
  EXPECT_EQ(1, IsSingleSoundPlaying());
  EXPECT_TRUE(SlotBuffer(first, 0)->looping);
  EXPECT_EQ(0, SetSingleSoundVolume(5000));
  EXPECT_EQ(-5000, RecordOf(first)->volume);
  EXPECT_EQ(0, StopSingleSound());
  EXPECT_EQ(0, IsSingleSoundPlaying());
  // Stopping keeps it; the next one deletes it.
  EXPECT_NE(nullptr, RecordOf(first));
  ASSERT_EQ(0, PlaySingleSoundFile(Wave("b.wav", 800).c_str(), kPlayOnce));
  EXPECT_EQ(nullptr, RecordOf(first));
  EXPECT_NE(first, g_SoundSystem.singleSound);
  // A missing file leaves no single sound.
  EXPECT_EQ(-1, PlaySingleSoundFile(dir_.file("missing.ogg").c_str(), kPlayOnce));
  EXPECT_EQ(-1, g_SoundSystem.singleSound);
  EXPECT_EQ(0, IsSingleSoundPlaying());
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSound)->liveCount);
}

TEST_F(SoundSystemTest, SuspendingStopsWhatPlaysAndResumingRestartsIt) {
  const int playing = LoadSoundFile(Wave("a.wav", 8000).c_str(), 2, -1);
  const int looping = LoadSoundFile(Wave("b.wav", 8000).c_str(), 1, -1);
  const int stopped = LoadSoundFile(Wave("c.wav", 8000).c_str(), 1, -1);
  ASSERT_EQ(0, PlaySoundHandle(playing, kPlayOnce, 1));
  ASSERT_EQ(0, PlaySoundHandle(looping, kPlayLoop, 1));
  ASSERT_EQ(0, PlaySoundHandle(stopped, kPlayOnce, 1));
  ASSERT_EQ(0, StopSoundHandle(stopped));
  EXPECT_EQ(0, SuspendSounds(1));
  EXPECT_EQ(0, IsSoundHandlePlaying(playing));
  EXPECT_EQ(0, IsSoundHandlePlaying(looping));
  // A second deactivation changes nothing.
  EXPECT_EQ(0, SuspendSounds(1));
  EXPECT_EQ(0, SuspendSounds(0));
  EXPECT_EQ(1, IsSoundHandlePlaying(playing));
  EXPECT_TRUE(SlotBuffer(looping, 0)->playing);
  EXPECT_TRUE(SlotBuffer(looping, 0)->looping);
  EXPECT_EQ(0, IsSoundHandlePlaying(stopped));
  // Stopped while the window was away: not restarted when it comes back.
  EXPECT_EQ(0, SuspendSounds(1));
  EXPECT_EQ(0, StopSoundHandle(looping));
  EXPECT_EQ(0, SuspendSounds(0));
  EXPECT_EQ(0, IsSoundHandlePlaying(looping));
  EXPECT_EQ(1, IsSoundHandlePlaying(playing));
}

TEST(SoundSystemOff, EveryOperationIsRefused) {
  fake_sound::Device device;
  EXPECT_EQ(-1, StopSoundSystem());
  EXPECT_EQ(-1, LoadSoundFile("a.wav", 1, -1));
  SoundLoadSettings settings = {};
  EXPECT_EQ(-1, LoadSoundFileWithSettings(&settings, "a.wav", 1, -1, 0, 0));
  EXPECT_EQ(-1, PlaySingleSoundFile("a.wav", 1));
  EXPECT_EQ(-1, SetSingleSoundVolume(100));
  EXPECT_EQ(-1, StopSingleSound());
  EXPECT_EQ(-1, IsSingleSoundPlaying());
  // A handle that was valid while the system was on.
  ASSERT_EQ(0, StartSoundSystem(&device.table));
  core_test::TempDir dir;
  const std::string path = dir.file("a.wav");
  const Bytes wave = sound_fixtures::PcmWave(Bytes(200, 1), 1, 8000, 16);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), wave.size());
  const int handle = LoadSoundFile(path.c_str(), 1, -1);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, StopSoundSystem());
  EXPECT_EQ(-1, PlaySoundHandle(handle, 1, 1));
  EXPECT_EQ(-1, StopSoundHandle(handle));
  EXPECT_EQ(-1, IsSoundHandlePlaying(handle));
  EXPECT_EQ(-1, SetSoundVolume(1, handle));
  EXPECT_EQ(-1, SetSoundVolumeDb(1, handle));
  EXPECT_EQ(-1, GetSoundPlayTime(handle));
  EXPECT_EQ(-1, GetSoundLengthSamples(handle));
  EXPECT_EQ(-1, GetSoundLengthMs(handle));
  EXPECT_EQ(0, RefillAllStreamSounds());
  EXPECT_EQ(0, SuspendSounds(1));
  // Shut down, every sound was deleted with its buffers.
  EXPECT_EQ(1, device.released);
}

}  // namespace
