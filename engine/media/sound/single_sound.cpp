// The single sound: one sound the library plays by file name, which the game's music player
// uses for its tracks. Each new one replaces the last.
#include "engine/media/sound/sound_record.h"

int PlaySingleSoundFile(const char* path, int playType) {
  if (!g_SoundSystem.soundOn || path == nullptr) return -1;
  if (g_SoundSystem.singleSound >= 0) DeleteHandle(g_SoundSystem.singleSound);
  g_SoundSystem.singleSound = -1;
  const int handle = HandleAdd(kHandleTypeSound, -1);
  if (handle < 0) return -1;
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  if (LoadSoundIntoHandle(&settings, handle, path, 1, -1, 0) != 0) {
    DeleteHandle(handle);
    return -1;
  }
  g_SoundSystem.singleSound = handle;
  PlaySoundHandle(handle, playType, 1);
  return 0;
}

int SetSingleSoundVolume(int volume) {
  if (!g_SoundSystem.soundOn) return -1;
  return g_SoundSystem.singleSound < 0 ? 0 : SetSoundVolumeDb(volume, g_SoundSystem.singleSound);
}

int StopSingleSound() {
  if (!g_SoundSystem.soundOn) return -1;
  return g_SoundSystem.singleSound < 0 ? 0 : StopSoundHandle(g_SoundSystem.singleSound);
}

int IsSingleSoundPlaying() {
  if (!g_SoundSystem.soundOn) return -1;
  return g_SoundSystem.singleSound < 0 ? 0 : IsSoundHandlePlaying(g_SoundSystem.singleSound);
}
