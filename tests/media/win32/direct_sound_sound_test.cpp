// The sound system over Wine's DirectSound, without the library's window: start-up and its
// log, the refusals while sound is off, slots with real buffers, the game's effects as
// whole sounds, a stream sound refilled by the sound thread until it stops by itself, and
// loads queued on the loading threads.
#include "engine/core/base/win32/system_dll_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/files/async_load.h"
#include "engine/media/media_startup.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_record.h"
#include "engine/media/sound/win32/direct_sound_state.h"
#include "tests/core/core_test_support.h"
#include "tests/media/sound_fixtures.h"

namespace {

const int kRate = 44100;

std::string WriteToneWave(const std::string& path, double seconds) {
  const int frames = static_cast<int>(kRate * seconds);
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(2 * sound_fixtures::kPi * 660.0 * i / kRate));
  const std::vector<uint8_t> b = sound_fixtures::PcmWave(sound_fixtures::AsBytes(samples), 1, kRate, 16);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  return path;
}

SoundRecord* RecordOf(int handle) { return reinterpret_cast<SoundRecord*>(HandleLookup(handle)); }

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSystemDlls();
    SetLogFolder(dir_.path().c_str());
    LogInit();
    ASSERT_TRUE(SUCCEEDED(g_SystemDlls.CoInitializeEx(nullptr, 0)));
    LoadAcmFunctions();
    SetProcessorCount(2);
    ASSERT_EQ(0, InitSound());
  }
  void TearDown() override {
    TerminateSound();
    FreeAcmFunctions();
    g_SystemDlls.CoUninitialize();
    SetLogFolder("");
    FreeSystemDlls();
  }
  std::string Log() const { return core_test::ReadFileBytes(dir_.file("Log.txt")); }

  core_test::TempDir dir_;
};

TEST_F(DirectSoundTest, StartsAndEndsOnceWithItsLog) {
  EXPECT_EQ(-1, InitSound());
  ASSERT_NE(nullptr, g_DirectSound.thread);
  const std::string log = Log();
  for (const char* line : {"DirectSound の初期化を行います", "DirectSound インターフェースの取得を行います....  成功",
                           "引き続きインターフェースの初期化処理...  成功", "DirectSound デバイスを列挙します",
                           "最大サンプリングレート:", "利用可能サンプリング精度", " プライマリ １６bit = OK",
                           "利用可能チャンネル", "DirectSound の初期化は正常に終了しました"}) {
    EXPECT_NE(std::string::npos, log.find(line)) << line;
  }
  EXPECT_EQ(0, TerminateSound());
  EXPECT_EQ(nullptr, g_DirectSound.thread);
  EXPECT_NE(std::string::npos, Log().find("DirectSound の終了処理は正常に終了しました"));
  EXPECT_EQ(-1, TerminateSound());
  EXPECT_EQ(0, InitSound());
}

TEST_F(DirectSoundTest, EveryCallIsRefusedWhileSoundIsOff) {
  const std::string path = WriteToneWave(dir_.file("tone.wav"), 0.3);
  const int handle = LoadSoundFile(path.c_str(), 2, -1);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(0, TerminateSound());
  SoundLoadSettings settings = {};
  EXPECT_EQ(-1, LoadSoundFile(path.c_str(), 1, -1));
  EXPECT_EQ(-1, LoadSoundFileWithSettings(&settings, path.c_str(), 1, -1, 0, 0));
  EXPECT_EQ(-1, PlaySoundHandle(handle, kPlayOnce, 1));
  EXPECT_EQ(-1, StopSoundHandle(handle));
  EXPECT_EQ(-1, IsSoundHandlePlaying(handle));
  EXPECT_EQ(-1, SetSoundVolume(100, handle));
  EXPECT_EQ(-1, SetSoundVolumeDb(100, handle));
  EXPECT_EQ(-1, GetSoundPlayTime(handle));
  EXPECT_EQ(-1, GetSoundLengthSamples(handle));
  EXPECT_EQ(-1, GetSoundLengthMs(handle));
  EXPECT_EQ(-1, PlaySingleSoundFile(path.c_str(), kPlayOnce));
  EXPECT_EQ(-1, SetSingleSoundVolume(100));
  EXPECT_EQ(-1, StopSingleSound());
  EXPECT_EQ(-1, IsSingleSoundPlaying());
  EXPECT_EQ(0, SuspendSounds(1));
  EXPECT_EQ(0, RefillAllStreamSounds());
  EXPECT_EQ(0, InitSound());
}

TEST_F(DirectSoundTest, FourQuickPlaysOfAThreeBufferSoundUseSlotsOneTwoZeroOne) {
  const int handle = LoadSoundFile(WriteToneWave(dir_.file("tone.wav"), 1.0).c_str(), 3, -1);
  ASSERT_GE(handle, 0);
  SoundRecord* record = RecordOf(handle);
  ASSERT_EQ(3, record->bufferCount);
  std::vector<int> used;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
    used.push_back(record->currentBuffer);
    EXPECT_EQ(1, IsSoundBufferPlaying(record, record->currentBuffer));
    Sleep(60);
  }
  EXPECT_EQ((std::vector<int>{1, 2, 0, 1}), used);
  // Slot 1 was restarted by the fourth play: it is the one nearest its start.
  uint32_t positions[3];
  for (int slot = 0; slot < 3; ++slot) {
    uint32_t write = 0;
    ASSERT_EQ(0, GetSoundBufferPosition(record, slot, &positions[slot], &write));
  }
  EXPECT_LT(positions[1], positions[0]);
  EXPECT_LT(positions[1], positions[2]);
  EXPECT_EQ(0, StopSoundHandle(handle));
  EXPECT_EQ(0, IsSoundHandlePlaying(handle));
}

TEST_F(DirectSoundTest, TheGamesEffectsLoadAsWholeSounds) {
  for (int i = 1; i <= 5; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/res/se/se%03d.mp3", ZV_DATA_DIR, i);
    const int handle = LoadSoundFile(name, 3, -1);
    ASSERT_GE(handle, 0) << name;
    EXPECT_EQ(kSoundWhole, RecordOf(handle)->kind);
    EXPECT_EQ(3, RecordOf(handle)->bufferCount);
    EXPECT_GT(GetSoundLengthMs(handle), 50) << name;
    EXPECT_EQ(0, SetSoundVolume(0, handle));
    EXPECT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
    EXPECT_EQ(0, DeleteHandle(handle));
  }
}

TEST_F(DirectSoundTest, AStreamSoundIsRefilledByTheThreadAndStopsByItself) {
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  settings.createKind = kCreateStreamMemory;
  const std::string path = WriteToneWave(dir_.file("tone.wav"), 1.6);
  const int handle = LoadSoundFileWithSettings(&settings, path.c_str(), 1, -1, 0, 0);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(kSoundStream, RecordOf(handle)->kind);
  const int length = GetSoundLengthMs(handle);
  EXPECT_EQ(1600, length);
  SetSoundVolume(0, handle);
  const DWORD start = GetTickCount();
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  int last = 0;
  while (IsSoundHandlePlaying(handle) == 1 && GetTickCount() - start < 8000) {
    const int time = GetSoundPlayTime(handle);
    EXPECT_GE(time, last - 1);
    EXPECT_LE(time, length);
    last = time;
    Sleep(20);
  }
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_EQ(0, IsSoundHandlePlaying(handle)) << "still playing after " << elapsed << " ms";
  EXPECT_GE(elapsed, 1500u);
  EXPECT_LE(elapsed, 4000u);
  EXPECT_GT(last, 1000);
  // Played out, it starts again from the beginning.
  ASSERT_EQ(0, PlaySoundHandle(handle, kPlayOnce, 1));
  Sleep(200);
  EXPECT_LT(GetSoundPlayTime(handle), 800);
}

TEST_F(DirectSoundTest, LoadsQueuedOnTheLoadingThreads) {
  ASSERT_EQ(0, InitAsyncLoadLock(GetCurrentThreadId()));
  ASSERT_EQ(0, StartAsyncLoadThreads(2));
  SetAsyncLoadOn(1);
  const std::string path = WriteToneWave(dir_.file("tone.wav"), 0.5);
  const int good = LoadSoundFile(path.c_str(), 2, -1);
  const int bad = LoadSoundFile(dir_.file("missing.wav").c_str(), 1, -1);
  ASSERT_GE(good, 0);
  ASSERT_GE(bad, 0);
  const DWORD start = GetTickCount();
  while ((HandleIsLoading(good) == 1 || HandleIsLoading(bad) == 1) && GetTickCount() - start < 10000) {
    ServeMainThreadRequests();
    Sleep(1);
  }
  EXPECT_EQ(0, HandleIsLoading(good));
  EXPECT_EQ(-1, HandleIsLoading(bad));  // the failed load deleted its handle
  EXPECT_EQ(2, RecordOf(good)->bufferCount);
  EXPECT_EQ(22050, GetSoundLengthSamples(good));
  SetSoundVolume(0, good);
  EXPECT_EQ(0, PlaySoundHandle(good, kPlayOnce, 1));
  SetAsyncLoadOn(0);
  StopAsyncLoadThreads();
  DeleteAsyncLoadLock();
}

}  // namespace
