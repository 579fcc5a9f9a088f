// DirectSound's objects while the sound system is on, and the device table over its
// secondary buffers. Both are defined in direct_sound_device.cpp; the start-up in
// engine/media/win32/sound_startup.cpp fills the state.
#pragma once

#include <windows.h>
#include <dsound.h>
#include <mmreg.h>

#include "engine/media/sound/sound_device.h"

struct DirectSoundState {
  IDirectSound* sound;
  IDirectSoundBuffer* primary;
  IDirectSoundBuffer* silent;  // plays silence from start-up to shut-down; null when it could not be made
  HANDLE thread;               // the sound stream thread, or null
  DWORD threadId;
};

extern DirectSoundState g_DirectSound;

// The device table over g_DirectSound.sound's buffers and the library's message pump.
const SoundDevice* GetDirectSoundDevice();
