// The sound system's start-up and shut-down over DirectSound, the capability log, and the
// sound stream thread that keeps stream sounds filled on machines with more than one
// processor (with one, the message pump does it).
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/media/sound/win32/direct_sound_state.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/message_pump.h"
#include "engine/media/media_startup.h"
#include "engine/media/sound/sound_record.h"

namespace {

const int kSilentBufferFrames = 100;
const int kMaxPrimaryRate = 44100;
const DWORD kStreamThreadPeriodMs = 10;
const DWORD kStopPollMs = 2;

void ReleaseDirectSound() {
  if (g_DirectSound.silent != nullptr) {
    g_DirectSound.silent->Stop();
    g_DirectSound.silent->Release();
  }
  if (g_DirectSound.primary != nullptr) {
    g_DirectSound.primary->Stop();
    g_DirectSound.primary->Release();
  }
  if (g_DirectSound.sound != nullptr) g_DirectSound.sound->Release();
  g_DirectSound.silent = nullptr;
  g_DirectSound.primary = nullptr;
  g_DirectSound.sound = nullptr;
}

void SetPrimaryFormat(const DSCAPS& caps) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = (caps.dwFlags & DSCAPS_PRIMARYSTEREO) != 0 ? 2 : 1;
  format.wBitsPerSample = (caps.dwFlags & DSCAPS_PRIMARY16BIT) != 0 ? 16 : 8;
  DWORD rate = caps.dwMaxSecondarySampleRate;
  if (rate == 0 || rate > static_cast<DWORD>(kMaxPrimaryRate)) rate = kMaxPrimaryRate;
  format.nSamplesPerSec = rate;
  format.nBlockAlign = static_cast<WORD>(format.wBitsPerSample / 8 * format.nChannels);
  format.nAvgBytesPerSec = format.nBlockAlign * rate;
  if (FAILED(g_DirectSound.primary->SetFormat(&format))) {
    LogWrite("DirectSoundのプライマリサウンドバッファのフォーマット設定に失敗しました\n");
  }
}

// A short looping buffer of silence that plays from start-up to shut-down.
void StartSilentBuffer() {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = 176400;
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GLOBALFOCUS;
  desc.dwBufferBytes = format.nBlockAlign * kSilentBufferFrames;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(g_DirectSound.sound->CreateSoundBuffer(&desc, &buffer, nullptr))) {
    LogWrite("無音バッファの作成に失敗しました\n");
    return;
  }
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0;
  DWORD secondBytes = 0;
  if (FAILED(buffer->Lock(0, desc.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, 0))) {
    LogWrite("無音バッファのロックに失敗しました\n");
    buffer->Release();
    return;
  }
  ZeroMemory(first, firstBytes);
  if (second != nullptr) ZeroMemory(second, secondBytes);
  buffer->Unlock(first, firstBytes, second, secondBytes);
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  g_DirectSound.silent = buffer;
}

const char* OkOrNo(DWORD flags, DWORD flag) { return (flags & flag) != 0 ? "OK" : "NO"; }

BOOL CALLBACK LogSoundDeviceCallback(LPGUID, LPCSTR description, LPCSTR module, LPVOID) {
  LogPrintf("モジュール名:%15s  ドライバ記述:%s ", module != nullptr ? module : "",
            description != nullptr ? description : "");
  return TRUE;
}

void LogCapabilities(const DSCAPS& caps) {
  LogWrite("DirectSound デバイスを列挙します\n");
  HMODULE module = LoadLibraryA("DSOUND.DLL");
  if (module == nullptr) {
    LogWrite("DSOUND.DLL のロードに失敗しました\n");
    return;
  }
  typedef HRESULT(WINAPI * EnumerateFunction)(LPDSENUMCALLBACKA, LPVOID);
  EnumerateFunction enumerate =
      reinterpret_cast<EnumerateFunction>(reinterpret_cast<void*>(GetProcAddress(module, "DirectSoundEnumerateA")));
  if (enumerate == nullptr) {
    FreeLibrary(module);
    LogWrite("DirectSound デバイスの列挙用関数のポインタ取得に失敗しました\n");
    return;
  }
  LogIndentUp();
  enumerate(LogSoundDeviceCallback, nullptr);
  LogIndentDown();
  LogWriteF("最大サンプリングレート:%.2fKHz 最小サンプリングレート:%.2fKHz ", caps.dwMaxSecondarySampleRate / 1000.0,
            caps.dwMinSecondarySampleRate / 1000.0);
  LogWriteF("総サウンドメモリ領域:%.2fKB 空きサウンドメモリ領域:%.2fKB \n", caps.dwTotalHwMemBytes / 1024.0,
            caps.dwFreeHwMemBytes / 1024.0);
  LogWrite("利用可能サンプリング精度\n");
  LogWriteF(" プライマリ １６bit = %s  ８bit = %s ", OkOrNo(caps.dwFlags, DSCAPS_PRIMARY16BIT),
            OkOrNo(caps.dwFlags, DSCAPS_PRIMARY8BIT));
  LogWriteF(" セカンダリ １６bit = %s  ８bit = %s \n", OkOrNo(caps.dwFlags, DSCAPS_SECONDARY16BIT),
            OkOrNo(caps.dwFlags, DSCAPS_SECONDARY8BIT));
  LogWrite("利用可能チャンネル\n");
  LogWriteF(" プライマリ MONO = %s  STEREO = %s ", OkOrNo(caps.dwFlags, DSCAPS_PRIMARYMONO),
            OkOrNo(caps.dwFlags, DSCAPS_PRIMARYSTEREO));
  LogWriteF(" セカンダリ MONO = %s  STEREO = %s \n", OkOrNo(caps.dwFlags, DSCAPS_SECONDARYMONO),
            OkOrNo(caps.dwFlags, DSCAPS_SECONDARYSTEREO));
  FreeLibrary(module);
}

DWORD WINAPI SoundStreamThreadProc(LPVOID) {
  if (g_SoundSystem.threadControl != 1) {
    for (;;) {
      if (!g_SoundSystem.soundOn) break;
      EnterSoundLock();
      RefillAllStreamSounds();
      LeaveSoundLock();
      HandleTypeRecord* soft = GetHandleTypeRecord(kHandleTypeSoftSound);
      if (soft != nullptr) CriticalSectionEnter(&soft->lock);
      FeedAllSoftSoundPlayers();
      if (soft != nullptr) CriticalSectionLeave(&soft->lock);
      Sleep(kStreamThreadPeriodMs);
      if (g_SoundSystem.threadControl == 1) break;
    }
  }
  g_SoundSystem.threadControl = 2;
  ExitThread(0);
}

void StartStreamThread() {
  g_SoundSystem.threadControl = 0;
  HANDLE thread = CreateThread(nullptr, 0, SoundStreamThreadProc, nullptr, CREATE_SUSPENDED, &g_DirectSound.threadId);
  if (thread == nullptr) return;
  SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
  g_DirectSound.thread = thread;
  ResumeThread(thread);
}

void StopStreamThread() {
  if (g_DirectSound.thread == nullptr) return;
  g_SoundSystem.threadControl = 1;
  while (g_SoundSystem.threadControl != 2 && WaitForSingleObject(g_DirectSound.thread, 0) != WAIT_OBJECT_0) {
    Sleep(kStopPollMs);
    PumpMessages();
  }
  WaitForSingleObject(g_DirectSound.thread, INFINITE);
  CloseHandle(g_DirectSound.thread);
  g_DirectSound.thread = nullptr;
  g_DirectSound.threadId = 0;
}

}  // namespace

int InitSound() {
  if (g_SoundSystem.soundOn || g_DirectSound.sound != nullptr) return -1;
  LogWrite("DirectSound の初期化を行います\n");
  LogWrite("DirectSound インターフェースの取得を行います....  ");
  IDirectSound* sound = nullptr;
  const HRESULT created = g_SystemDlls.CoCreateInstance != nullptr
                              ? g_SystemDlls.CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_ALL, IID_IDirectSound,
                                                              reinterpret_cast<void**>(&sound))
                              : E_FAIL;
  if (FAILED(created) || sound == nullptr) {
    LogWrite("DirectSoundインターフェースの作成に失敗しました\n");
    return -1;
  }
  LogWrite("成功\n");
  LogWrite("引き続きインターフェースの初期化処理...  ");
  g_DirectSound.sound = sound;
  const HRESULT initialised = sound->Initialize(nullptr);
  if (FAILED(initialised)) {
    LogWrite("初期化に失敗しました\n");
    LogPrintf("エラーコード %x", static_cast<unsigned>(initialised));
    ReleaseDirectSound();
    return -1;
  }
  LogWrite("成功\n");
  if (FAILED(sound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY))) {
    LogWrite("DirectSoundの協調レベルの設定に失敗しました\n");
    ReleaseDirectSound();
    return -1;
  }
  DSBUFFERDESC primary = {};
  primary.dwSize = sizeof primary;
  primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
  if (FAILED(sound->CreateSoundBuffer(&primary, &g_DirectSound.primary, nullptr))) {
    g_DirectSound.primary = nullptr;
    LogWrite("DirectSoundのプライマリサウンドバッファの作成に失敗しました\n");
    ReleaseDirectSound();
    return -1;
  }
  DSCAPS caps = {};
  caps.dwSize = sizeof caps;
  sound->GetCaps(&caps);
  SetPrimaryFormat(caps);
  StartSilentBuffer();

  LogIndentUp();
  LogCapabilities(caps);
  LogIndentDown();

  if (StartSoundSystem(GetDirectSoundDevice()) != 0) {
    ReleaseDirectSound();
    return -1;
  }
  if (GetProcessorCount() > 1) StartStreamThread();
  LogWrite("DirectSound の初期化は正常に終了しました\n");
  return 0;
}

int TerminateSound() {
  if (!g_SoundSystem.soundOn) return -1;
  StopStreamThread();
  StopSoundSystem();
  ReleaseDirectSound();
  LogWrite("DirectSound の終了処理は正常に終了しました\n");
  return 0;
}
