// Stream sounds over a recording device whose play cursor the test moves on in uneven steps,
// with a refill pass after each step, as the stream thread does: what is heard must be the
// source's bytes exactly, then silence, then a stop; loops must join without a seam, and
// the play time must never pass the length.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/thread_functions.h"
#include "engine/media/media_startup.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_record.h"
#include "engine/media/sound/stream_ring.h"
#include "tests/media/fake_sound_device.h"
#include "tests/media/sound_fixtures.h"

namespace {

using fake_sound::RecordOf;
using fake_sound::SlotBuffer;
using sound_fixtures::Bytes;

const int kRate = 8000;
const int kBytesPerSecond = kRate * 2;  // mono 16-bit

// Every sample differs from the one a second (one ring) earlier, so stale data would show.
Bytes SourcePcm(int frames, int seed = 0) {
  Bytes b;
  for (int i = 0; i < frames; ++i) sound_fixtures::Put16(&b, (i * 3 + seed * 1000 + 1) & 0x7FFF);
  return b;
}

class StreamSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, StartSoundSystem(&device_.table)); }
  void TearDown() override { StopSoundSystem(); }

  // A stream sound from a WAVE image, as the loader makes one for a long sound.
  int Load(const Bytes& pcm, int rate = kRate, int bits = 16, int channels = 1) {
    SoundLoadSettings settings;
    CaptureSoundLoadSettings(&settings);
    settings.createKind = kCreateStreamMemory;
    const int handle = HandleAdd(kHandleTypeSound, -1);
    const Bytes wave = sound_fixtures::PcmWave(pcm, channels, rate, bits);
    if (LoadSoundFromMemoryImage(handle, &settings, wave.data(), static_cast<int>(wave.size()), 1, 0) != 0) return -1;
    return handle;
  }

  // Moves the cursor on in uneven steps of 1-60 ms, refilling after each, until the sound
  // stops or the limit of heard bytes is reached. Checks the play time at every step.
  void Run(int handle, size_t limit, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(1, 60);
    fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
    const int length = GetSoundLengthMs(handle);
    while (buffer->playing && buffer->heard.size() < limit) {
      const int ms = step(random);
      fake_sound::Device::Advance(buffer, static_cast<uint32_t>(ms * kBytesPerSecond / 1000 / 2 * 2));
      EXPECT_EQ(0, RefillAllStreamSounds());
      const int time = GetSoundPlayTime(handle);
      ASSERT_GE(time, 0);
      ASSERT_LE(time, length);
      times_.push_back(time);
    }
  }

  fake_sound::Device device_;
  std::vector<int> times_;
};

TEST_F(StreamSoundTest, PlayedOnceItDeliversTheSourceThenSilenceThenStops) {
  const Bytes pcm = SourcePcm(kRate * 4 + 123);
  const int handle = Load(pcm);
  ASSERT_GE(handle, 0);
  SoundRecord* record = RecordOf(handle);
  EXPECT_EQ(kSoundStream, record->kind);
  EXPECT_EQ(kBytesPerSecond, record->stream.bufferSize);
  EXPECT_EQ(StreamFirstFill(record->format), record->stream.writePosition);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  EXPECT_TRUE(SlotBuffer(handle, 0)->looping);  // the ring always loops
  Run(handle, pcm.size() * 3, 1);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  ASSERT_FALSE(buffer->playing) << "the sound did not stop by itself";
  ASSERT_GE(buffer->heard.size(), pcm.size());
  EXPECT_EQ(pcm, Bytes(buffer->heard.begin(), buffer->heard.begin() + static_cast<long>(pcm.size())));
  // After the data only silence, and less than a buffer of it.
  const Bytes tail(buffer->heard.begin() + static_cast<long>(pcm.size()), buffer->heard.end());
  EXPECT_EQ(Bytes(tail.size(), 0), tail);
  EXPECT_LT(tail.size(), static_cast<size_t>(kBytesPerSecond + kBytesPerSecond / 8));
  EXPECT_EQ(0, IsSoundHandlePlaying(handle));
  // A new play starts from the beginning.
  buffer->heard.clear();
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Run(handle, 5000, 2);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + 5000), Bytes(buffer->heard.begin(), buffer->heard.begin() + 5000));
}

TEST_F(StreamSoundTest, EightBitSilenceIs127) {
  Bytes pcm(kRate * 2, 200);
  const int handle = Load(pcm, kRate, 8);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Run(handle, pcm.size() * 4, 3);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  ASSERT_FALSE(buffer->playing);
  EXPECT_EQ(pcm, Bytes(buffer->heard.begin(), buffer->heard.begin() + static_cast<long>(pcm.size())));
  const Bytes tail(buffer->heard.begin() + static_cast<long>(pcm.size()), buffer->heard.end());
  ASSERT_FALSE(tail.empty());
  EXPECT_EQ(Bytes(tail.size(), 127), tail);
}

TEST_F(StreamSoundTest, LoopingJoinsTheEndToTheStartAndTheTimeStartsAgain) {
  const Bytes pcm = SourcePcm(kRate * 2 + 77);  // not a whole number of rings
  const int handle = Load(pcm);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayLoop, 1));
  Run(handle, pcm.size() * 3 + 1000, 4);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  EXPECT_TRUE(buffer->playing);
  ASSERT_GE(buffer->heard.size(), pcm.size() * 3);
  for (size_t i = 0; i < buffer->heard.size(); ++i) {
    ASSERT_EQ(pcm[i % pcm.size()], buffer->heard[i]) << "at byte " << i;
  }
  // The play time climbs, falls back to near 0 after each loop point, and climbs again.
  int fallbacks = 0;
  for (size_t i = 1; i < times_.size(); ++i) {
    if (times_[i] < times_[i - 1]) {
      ++fallbacks;
      EXPECT_LT(times_[i], 100);
    }
  }
  EXPECT_EQ(3, fallbacks);
  EXPECT_EQ(1, RecordOf(handle)->stream.endedOnce);
}

TEST_F(StreamSoundTest, StopAndContinueOrRestart) {
  const Bytes pcm = SourcePcm(kRate * 3);
  const int handle = Load(pcm);
  ASSERT_GE(handle, 0);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Run(handle, 20000, 5);
  ASSERT_EQ(0, StopSoundHandle(handle));
  const size_t stoppedAt = buffer->heard.size();
  const int timeAtStop = GetSoundPlayTime(handle);
  EXPECT_EQ(static_cast<int>(stoppedAt / 2 * 1000 / kRate), timeAtStop);
  // Refills of a stopped sound write nothing.
  const int w = RecordOf(handle)->stream.writePosition;
  EXPECT_EQ(0, RefillAllStreamSounds());
  EXPECT_EQ(w, RecordOf(handle)->stream.writePosition);
  // Continuing plays on from the stop.
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 0));
  Run(handle, stoppedAt + 8000, 6);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + static_cast<long>(buffer->heard.size())), buffer->heard);
  // From the top: the beginning again.
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  const size_t restartAt = buffer->heard.size();
  Run(handle, restartAt + 8000, 7);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + 8000), Bytes(buffer->heard.begin() + static_cast<long>(restartAt),
                                                          buffer->heard.begin() + static_cast<long>(restartAt) + 8000));
  EXPECT_LT(GetSoundPlayTime(handle), 600);
}

// A sound that has played out is back at its start as if it had never played: played
// again and stopped, a play that turns it into a loop goes on from the stop, as it does
// for any sound whose data has not ended since it started.
TEST_F(StreamSoundTest, APlayedOutSoundIsBackAtItsStartAsIfNeverPlayed) {
  const Bytes pcm = SourcePcm(kRate * 2);
  const int handle = Load(pcm);
  ASSERT_GE(handle, 0);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Run(handle, pcm.size() * 3, 11);
  ASSERT_FALSE(buffer->playing);
  buffer->heard.clear();
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 0));
  Run(handle, 6000, 12);
  ASSERT_EQ(0, StopSoundHandle(handle));
  const size_t stoppedAt = buffer->heard.size();
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayLoop, 0));
  Run(handle, stoppedAt + 6000, 13);
  ASSERT_GT(buffer->heard.size(), stoppedAt + 5000);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + static_cast<long>(buffer->heard.size())), buffer->heard);
}

TEST_F(StreamSoundTest, ARefillWaitsWhileTheCursorIsOutsideItsWindow) {
  const int handle = Load(SourcePcm(kRate * 5));
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  SoundRecord* record = RecordOf(handle);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  // Just past W: behind the cursor there is nothing to refill.
  buffer->position = static_cast<uint32_t>(record->stream.writePosition + 2);
  const int w = record->stream.writePosition;
  EXPECT_EQ(-1, RefillStreamSound(handle, 0));
  EXPECT_EQ(w, record->stream.writePosition);
  // Back inside [V, W]: a top-up to 0.375 s when the lead has fallen below it.
  buffer->position = static_cast<uint32_t>(w - 1000);
  EXPECT_EQ(0, RefillStreamSound(handle, 0));
  EXPECT_EQ((w + kBytesPerSecond * 3 / 8 - 1000) % kBytesPerSecond, record->stream.writePosition);
}

TEST_F(StreamSoundTest, EntriesAreCheckedAsTheyAreAdded) {
  const int handle = Load(SourcePcm(kRate));
  ASSERT_GE(handle, 0);
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  const Bytes same = sound_fixtures::PcmWave(SourcePcm(kRate, 1), 1, kRate, 16);
  const Bytes other = sound_fixtures::PcmWave(SourcePcm(kRate, 1), 1, 11025, 16);
  EXPECT_EQ(-1, AddStreamSoundMemory(&settings, other.data(), static_cast<int>(other.size()), 0, handle, 2, -1, 0));
  EXPECT_EQ(0, AddStreamSoundMemory(&settings, same.data(), static_cast<int>(same.size()), 0, handle, 2, -1, 0));
  EXPECT_EQ(0, AddStreamSoundMemory(&settings, same.data(), static_cast<int>(same.size()), 0, handle, 2, -1, 0));
  EXPECT_EQ(-1, AddStreamSoundMemory(&settings, same.data(), static_cast<int>(same.size()), 0, handle, 2, -1, 0));
  EXPECT_EQ(3, RecordOf(handle)->stream.entryCount);
  EXPECT_EQ(3 * kRate, GetSoundLengthSamples(handle));
  // The three entries play one after the other without a seam.
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Run(handle, 10 * kBytesPerSecond, 8);
  Bytes expected = SourcePcm(kRate);
  for (int i = 0; i < 2; ++i) {
    const Bytes more = SourcePcm(kRate, 1);
    expected.insert(expected.end(), more.begin(), more.end());
  }
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  ASSERT_FALSE(buffer->playing);
  EXPECT_EQ(expected, Bytes(buffer->heard.begin(), buffer->heard.begin() + static_cast<long>(expected.size())));
  // A playing stream sound takes no more entries.
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayLoop, 1));
  const int fresh = Load(SourcePcm(100));
  ASSERT_EQ(0, PlaySoundHandle(fresh, kPlayLoop, 1));
  EXPECT_EQ(-1, AddStreamSoundMemory(&settings, same.data(), static_cast<int>(same.size()), 0, fresh, 2, -1, 0));
  // Nor does a whole sound.
  const int whole = HandleAdd(kHandleTypeSound, -1);
  SoundLoadSettings wholeSettings;
  CaptureSoundLoadSettings(&wholeSettings);
  ASSERT_EQ(0, LoadSoundFromMemoryImage(whole, &wholeSettings, same.data(), static_cast<int>(same.size()), 1, 0));
  EXPECT_EQ(-1, AddStreamSoundMemory(&settings, same.data(), static_cast<int>(same.size()), 0, whole, 2, -1, 0));
}

TEST_F(StreamSoundTest, AnEmptySoundPlaysSilenceAndStops) {
  const int handle = Load(Bytes{});
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Run(handle, 10 * kBytesPerSecond, 9);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  EXPECT_FALSE(buffer->playing);
  EXPECT_EQ(Bytes(buffer->heard.size(), 0), buffer->heard);
  // Looping an empty sound neither hangs nor plays anything but silence.
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayLoop, 1));
  Run(handle, buffer->heard.size() + 4 * kBytesPerSecond, 10);
}

// What the ring holds beyond what the stream wrote is never heard: a sound of nothing or
// one shorter than the first fill, played once or looped, is heard as its data and then
// silence, even when the cursor runs on past the written bytes before a refill comes.
TEST_F(StreamSoundTest, BytesTheStreamDidNotWriteAreNeverHeard) {
  struct Case {
    int frames;
    int playType;
  };
  const Case cases[] = {{0, kPlayLoop}, {0, kPlayOnce}, {kRate * 3 / 10, kPlayOnce}, {kRate * 3 / 10, kPlayLoop}};
  unsigned seed = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, play type " << c.playType);
    const Bytes pcm = SourcePcm(c.frames);
    const int handle = Load(pcm);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(0, PlaySoundHandle(handle, c.playType, 1));
    fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
    // A refill late by most of a second.
    fake_sound::Device::Advance(buffer, kBytesPerSecond * 9 / 10);
    EXPECT_EQ(0, RefillAllStreamSounds());
    Run(handle, 3 * kBytesPerSecond, ++seed);
    ASSERT_GE(buffer->heard.size(), pcm.size());
    EXPECT_EQ(pcm, Bytes(buffer->heard.begin(), buffer->heard.begin() + static_cast<long>(pcm.size())));
    if (c.playType == kPlayOnce || pcm.empty()) {
      const Bytes tail(buffer->heard.begin() + static_cast<long>(pcm.size()), buffer->heard.end());
      EXPECT_EQ(Bytes(tail.size(), 0), tail);
    } else {
      // Looped, the ring's own fill (0xEE bytes, which no two bytes of the source make) never
      // comes between the rounds of the sound.
      EXPECT_EQ(std::string::npos, std::string(buffer->heard.begin(), buffer->heard.end()).find("\xEE\xEE"));
    }
    EXPECT_EQ(0, DeleteHandle(handle));
  }
}

// The refills on a thread of their own, as the sound stream thread runs them, beside the
// main thread's play, stop and time; the device's cursor moves on that thread too, under
// the sound lock as a real device's would be moved by itself. What is heard is still the
// source, continued from every stop.
TEST_F(StreamSoundTest, RefillsOnTheStreamThreadBesidePlayStopAndTime) {
  const Bytes pcm = SourcePcm(kRate * 3);
  const int handle = Load(pcm);
  ASSERT_GE(handle, 0);
  fake_sound::Buffer* buffer = SlotBuffer(handle, 0);
  const int length = GetSoundLengthMs(handle);
  std::atomic<bool> stop{false};
  std::thread streamThread([&] {
    while (!stop.load()) {
      EnterSoundLock();
      fake_sound::Device::Advance(buffer, kBytesPerSecond / 1000);
      LeaveSoundLock();
      RefillAllStreamSounds();
      SleepMs(1);
    }
  });
  // No ASSERT while the thread runs: returning early would destroy it unjoined.
  int lastTime = 0;
  for (int round = 0; round < 10; ++round) {
    const int played = PlaySoundHandle(handle, kPlayOnce, 0);
    EXPECT_EQ(0, played);
    SleepMs(15);
    const int time = GetSoundPlayTime(handle);
    EXPECT_GE(time, lastTime);
    EXPECT_LE(time, length);
    lastTime = time;
    const int stopped = StopSoundHandle(handle);
    EXPECT_EQ(0, stopped);
    if (played != 0 || stopped != 0) break;
  }
  stop = true;
  streamThread.join();
  ASSERT_GT(buffer->heard.size(), 0u);
  ASSERT_LT(buffer->heard.size(), pcm.size());
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + static_cast<long>(buffer->heard.size())), buffer->heard);
}

TEST_F(StreamSoundTest, DeletingAStreamSoundReleasesItsEntriesAndBuffer) {
  const int blocks = MemGetLiveBlockCount();
  const int handle = Load(SourcePcm(kRate * 2));
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayLoop, 1));
  EXPECT_EQ(0, DeleteHandle(handle));
  EXPECT_EQ(1, device_.released);
  EXPECT_EQ(g_SoundSystem.streamHead.next, &g_SoundSystem.streamTail);
  EXPECT_EQ(blocks, MemGetLiveBlockCount());
}

}  // namespace
