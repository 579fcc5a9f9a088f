// Checks of the Windows test environment itself: the ANSI code page is Shift-JIS, window
// titles carry Japanese text both ways, and DirectSound plays in real time on the sound sink.
#include <windows.h>
#include <dsound.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

TEST(Environment, AnsiCodePageIs932) { EXPECT_EQ(GetACP(), 932u); }

TEST(Environment, JapaneseWindowTitleRoundTrips) {
  const char* title = "ゲームの窓・テスト";
  HWND wnd = CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(wnd, nullptr);
  char back[128] = {};
  GetWindowTextA(wnd, back, sizeof back);
  EXPECT_STREQ(back, title);
  // The wide form proves the bytes were taken as Shift-JIS, not passed through.
  wchar_t wide[64] = {};
  GetWindowTextW(wnd, wide, 64);
  EXPECT_EQ(std::wstring(wide), std::wstring(L"\u30B2\u30FC\u30E0\u306E\u7A93\u30FB\u30C6\u30B9\u30C8"));
  DestroyWindow(wnd);
}

namespace {

struct ComRelease {
  IUnknown* p;
  ~ComRelease() {
    if (p) p->Release();
  }
};

}  // namespace

TEST(Environment, DirectSoundPlaysInRealTime) {
  HWND wnd = CreateWindowExA(0, "STATIC", "sound", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(wnd, nullptr);

  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  ComRelease dsRelease{ds};
  ASSERT_EQ(ds->SetCooperativeLevel(wnd, DSSCL_PRIORITY), DS_OK);

  // Two seconds of a 440 Hz tone, played once.
  const int rate = 44100, seconds = 2;
  WAVEFORMATEX fmt = {};
  fmt.wFormatTag = WAVE_FORMAT_PCM;
  fmt.nChannels = 1;
  fmt.nSamplesPerSec = rate;
  fmt.wBitsPerSample = 16;
  fmt.nBlockAlign = 2;
  fmt.nAvgBytesPerSec = rate * 2;
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
  desc.dwBufferBytes = rate * 2 * seconds;
  desc.lpwfxFormat = &fmt;
  IDirectSoundBuffer* buf = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buf, nullptr), DS_OK);
  ComRelease bufRelease{buf};

  void* p1 = nullptr;
  DWORD n1 = 0;
  ASSERT_EQ(buf->Lock(0, desc.dwBufferBytes, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  auto* samples = static_cast<short*>(p1);
  for (DWORD i = 0; i < n1 / 2; ++i) samples[i] = static_cast<short>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
  buf->Unlock(p1, n1, nullptr, 0);

  ASSERT_EQ(buf->Play(0, 0, 0), DS_OK);
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&t0);
  Sleep(600);
  DWORD play = 0, write = 0;
  ASSERT_EQ(buf->GetCurrentPosition(&play, &write), DS_OK);
  QueryPerformanceCounter(&t1);
  buf->Stop();

  const double wall = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
  const double played = double(play) / fmt.nAvgBytesPerSec;
  // A sink that does not pace playback (no real device behind it) runs several times
  // too fast; the null sink of the sound server keeps real time.
  EXPECT_GT(played, wall * 0.6) << "played " << played << " s in " << wall << " s";
  EXPECT_LT(played, wall * 1.4) << "played " << played << " s in " << wall << " s";
  DestroyWindow(wnd);
}
