// Plays a known tone through DirectSound, for a driver script that records the sound
// sink's monitor and checks what arrived. Opens the default device, fills one secondary
// buffer with a 1 kHz sine (1.5 s, half of full scale, short fades so the edges do not
// click), plays it once and waits for the end, then lingers so the sound server receives
// the tail before the device closes. Prints the devices DirectSound sees; exits non-zero
// on any DirectSound failure.
#include <windows.h>
#include <dsound.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdio>

#include "engine/core/base/process_end.h"

namespace {

const int kRate = 44100;
const double kFrequency = 1000.0;
const double kSeconds = 1.5;
const double kAmplitude = 16384.0;
const int kFadeSamples = kRate / 200;  // 5 ms

BOOL CALLBACK printDevice(LPGUID, LPCSTR description, LPCSTR module, LPVOID) {
  std::printf("dsound_tone: device \"%s\" (%s)\n", description, module ? module : "");
  return TRUE;
}

int fail(const char* what, HRESULT hr) {
  std::printf("dsound_tone: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(hr));
  return 1;
}

int play() {
  DirectSoundEnumerateA(printDevice, nullptr);

  IDirectSound8* ds = nullptr;
  HRESULT hr = DirectSoundCreate8(nullptr, &ds, nullptr);
  if (hr != DS_OK) return fail("DirectSoundCreate8", hr);
  hr = ds->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
  if (hr != DS_OK) {
    ds->Release();
    return fail("SetCooperativeLevel", hr);
  }

  WAVEFORMATEX fmt = {};
  fmt.wFormatTag = WAVE_FORMAT_PCM;
  fmt.nChannels = 1;
  fmt.nSamplesPerSec = kRate;
  fmt.wBitsPerSample = 16;
  fmt.nBlockAlign = 2;
  fmt.nAvgBytesPerSec = kRate * 2;
  const DWORD samples = static_cast<DWORD>(kRate * kSeconds);
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
  desc.dwBufferBytes = samples * 2;
  desc.lpwfxFormat = &fmt;
  IDirectSoundBuffer* buf = nullptr;
  hr = ds->CreateSoundBuffer(&desc, &buf, nullptr);
  if (hr != DS_OK) {
    ds->Release();
    return fail("CreateSoundBuffer", hr);
  }

  int rc = 0;
  void* p1 = nullptr;
  DWORD n1 = 0;
  hr = buf->Lock(0, desc.dwBufferBytes, &p1, &n1, nullptr, nullptr, 0);
  if (hr != DS_OK) {
    rc = fail("Lock", hr);
  } else {
    auto* out = static_cast<short*>(p1);
    const DWORD count = n1 / 2;
    for (DWORD i = 0; i < count; ++i) {
      double gain = 1.0;
      if (i < DWORD(kFadeSamples))
        gain = double(i) / kFadeSamples;
      else if (count - i < DWORD(kFadeSamples))
        gain = double(count - i) / kFadeSamples;
      out[i] = static_cast<short>(kAmplitude * gain * std::sin(2 * 3.14159265358979 * kFrequency * i / kRate));
    }
    buf->Unlock(p1, n1, nullptr, 0);

    hr = buf->Play(0, 0, 0);
    if (hr != DS_OK) {
      rc = fail("Play", hr);
    } else {
      // A buffer played once stops by itself at its end; allow several times its length.
      DWORD status = DSBSTATUS_PLAYING;
      const DWORD start = GetTickCount();
      while ((status & DSBSTATUS_PLAYING) && GetTickCount() - start < DWORD(kSeconds * 1000 * 5)) {
        Sleep(20);
        if (buf->GetStatus(&status) != DS_OK) break;
      }
      if (status & DSBSTATUS_PLAYING) {
        std::printf("dsound_tone: the buffer did not reach its end\n");
        rc = 1;
      }
      std::printf("dsound_tone: played %.2f s of %.0f Hz in %.2f s\n", kSeconds, kFrequency,
                  (GetTickCount() - start) / 1000.0);
      // What the mixer already handed on is still on its way to the sound server.
      Sleep(500);
    }
  }
  buf->Release();
  ds->Release();
  return rc;
}

}  // namespace

// Ends as the game does (engine/core/base/process_end.h): with the tone's result, not with
// Wine's kill of a process whose sound libraries' Unix exit handlers are slow to end.
int main() { EndProcess(play()); }
