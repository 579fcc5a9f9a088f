// The sound system's state, its platform-free start and end steps, the handle types it
// registers and the checks every operation makes.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/media/media_startup.h"
#include "engine/media/sound/sound_record.h"

SoundSystemState g_SoundSystem;

namespace {

// Software sounds and MIDI music are never created in this library; their handle types
// exist so that the type table, the end sequence and the per-frame steps match.
struct SoftSoundRecord {
  HandleHeader header;
};

struct MusicRecord {
  HandleHeader header;
  int volume;
};

const int kMaxSoundHandles = 32768;
const int kMaxSoftSoundHandles = 8192;
const int kMaxMusicHandles = 256;
const int kMusicFullVolume = 255;

int InitSoundHandleRecord(HandleHeader* header) {
  SoundRecord* record = reinterpret_cast<SoundRecord*>(header);
  record->volume = 0;
  record->pan = 0;
  record->frequency = 0;
  record->stream.entryCount = 0;
  return 0;
}

int InitMusicRecord(HandleHeader* header) {
  reinterpret_cast<MusicRecord*>(header)->volume = kMusicFullVolume;
  return 0;
}

}  // namespace

int StartSoundSystem(const SoundDevice* device) {
  if (g_SoundSystem.soundOn) return -1;
  g_SoundSystem.device = *device;
  g_SoundSystem.defaults = SoundLoadSettings{kCreateWhole, 0, 2, 0};
  if (HandleTypeInit(kHandleTypeSound, sizeof(SoundRecord), kMaxSoundHandles, InitSoundHandleRecord, ReleaseSoundRecord,
                     "サウンド") != 0 ||
      HandleTypeInit(kHandleTypeSoftSound, sizeof(SoftSoundRecord), kMaxSoftSoundHandles, nullptr, nullptr,
                     "ソフトサウンド") != 0 ||
      HandleTypeInit(kHandleTypeMusic, sizeof(MusicRecord), kMaxMusicHandles, InitMusicRecord, nullptr,
                     "ミュージック") != 0) {
    HandleTypeTerminate(kHandleTypeSound);
    HandleTypeTerminate(kHandleTypeSoftSound);
    HandleTypeTerminate(kHandleTypeMusic);
    return -1;
  }
  ListInit(&g_SoundSystem.streamHead, &g_SoundSystem.streamTail);
  ListInit(&g_SoundSystem.softHead, &g_SoundSystem.softTail);
  g_SoundSystem.soundOn = 1;
  HandleDeleteAll(kHandleTypeSound, nullptr);
  HandleDeleteAll(kHandleTypeSoftSound, nullptr);
  g_SoundSystem.singleSound = -1;
  g_SoundSystem.threadControl = 0;
  return 0;
}

int StopSoundSystem() {
  if (!g_SoundSystem.soundOn) return -1;
  HandleDeleteAll(kHandleTypeSound, nullptr);
  g_SoundSystem.singleSound = -1;
  HandleDeleteAll(kHandleTypeSoftSound, nullptr);
  HandleDeleteAll(kHandleTypeMusic, nullptr);
  HandleTypeTerminate(kHandleTypeSound);
  HandleTypeTerminate(kHandleTypeSoftSound);
  HandleTypeTerminate(kHandleTypeMusic);
  g_SoundSystem.soundOn = 0;
  return 0;
}

SoundRecord* LookupSound(int handle, int ignoreLoading) {
  if (!g_SoundSystem.soundOn || handle < 0 || HandleTypeOf(handle) != kHandleTypeSound) return nullptr;
  HandleHeader* header = HandleLookup(handle);
  if (header == nullptr || (!ignoreLoading && header->asyncLoadCount > 0)) return nullptr;
  return reinterpret_cast<SoundRecord*>(header);
}

void EnterSoundLock() {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeSound);
  if (type != nullptr) CriticalSectionEnter(&type->lock);
}

void LeaveSoundLock() {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeSound);
  if (type != nullptr) CriticalSectionLeave(&type->lock);
}

int CaptureSoundLoadSettings(SoundLoadSettings* settings) {
  *settings = g_SoundSystem.defaults;
  return 0;
}

int FeedAllSoftSoundPlayers() { return 0; }

int SuspendSoftSoundPlayers(int) { return 0; }
