// The sound system's device table over DirectSound secondary buffers, and the window
// services it waits with.
#include "engine/media/sound/win32/direct_sound_state.h"

#include <cstring>

#include "engine/core/system/message_pump.h"
#include "engine/core/system/window.h"

DirectSoundState g_DirectSound = {};

namespace {

IDirectSoundBuffer* Buf(void* buffer) { return static_cast<IDirectSoundBuffer*>(buffer); }

int Result(HRESULT result) { return SUCCEEDED(result) ? 0 : (result < 0 ? static_cast<int>(result) : -1); }

int Create(const SoundBufferDesc* desc, void** buffer) {
  if (g_DirectSound.sound == nullptr) return -1;
  WAVEFORMATEX format;
  std::memcpy(&format, &desc->format, sizeof format);
  format.cbSize = 0;
  DSBUFFERDESC d = {};
  d.dwSize = sizeof d;
  d.dwFlags = desc->flags;
  d.dwBufferBytes = desc->bytes;
  d.lpwfxFormat = &format;
  IDirectSoundBuffer* made = nullptr;
  const HRESULT result = g_DirectSound.sound->CreateSoundBuffer(&d, &made, nullptr);
  if (FAILED(result)) return Result(result);
  *buffer = made;
  return 0;
}

int Duplicate(void* original, void** buffer) {
  if (g_DirectSound.sound == nullptr) return -1;
  IDirectSoundBuffer* made = nullptr;
  const HRESULT result = g_DirectSound.sound->DuplicateSoundBuffer(Buf(original), &made);
  if (FAILED(result)) return Result(result);
  *buffer = made;
  return 0;
}

int Release(void* buffer) {
  Buf(buffer)->Release();
  return 0;
}

int Play(void* buffer, int looping) { return Result(Buf(buffer)->Play(0, 0, looping ? DSBPLAY_LOOPING : 0)); }

int Stop(void* buffer) { return Result(Buf(buffer)->Stop()); }

int Status(void* buffer, uint32_t* status) {
  DWORD s = 0;
  const HRESULT result = Buf(buffer)->GetStatus(&s);
  *status = s;
  return Result(result);
}

int Lock(void* buffer, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
         uint32_t* secondBytes) {
  DWORD n1 = 0;
  DWORD n2 = 0;
  *second = nullptr;
  const HRESULT result = Buf(buffer)->Lock(offset, bytes, first, &n1, second, &n2, 0);
  *firstBytes = n1;
  *secondBytes = n2;
  return Result(result);
}

int Unlock(void* buffer, void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) {
  return Result(Buf(buffer)->Unlock(first, firstBytes, second, secondBytes));
}

int SetFrequency(void* buffer, uint32_t frequency) { return Result(Buf(buffer)->SetFrequency(frequency)); }

int SetPan(void* buffer, int pan) { return Result(Buf(buffer)->SetPan(pan)); }

int SetVolume(void* buffer, int volume) { return Result(Buf(buffer)->SetVolume(volume)); }

int Position(void* buffer, uint32_t* playCursor, uint32_t* writeCursor) {
  DWORD play = 0;
  DWORD write = 0;
  const HRESULT result = Buf(buffer)->GetCurrentPosition(&play, &write);
  *playCursor = play;
  *writeCursor = write;
  return Result(result);
}

int SetPosition(void* buffer, uint32_t playCursor) { return Result(Buf(buffer)->SetCurrentPosition(playCursor)); }

const SoundDevice kDirectSoundDevice = {
    Create,       Duplicate, Release,   Play,     Stop,        Status,       Lock,           Unlock,
    SetFrequency, SetPan,    SetVolume, Position, SetPosition, PumpMessages, IsWindowActive, WaitWhileInactive};

}  // namespace

const SoundDevice* GetDirectSoundDevice() { return &kDirectSoundDevice; }
