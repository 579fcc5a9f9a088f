// The Audio Compression Manager from "msacm32.dll", loaded by name at start-up, behind the
// converters' function table.
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstring>

#include "engine/media/media_startup.h"
#include "engine/media/sound/acm_functions.h"

namespace {

struct AcmEntryPoints {
  int loaded;
  HMODULE module;
  decltype(&::acmFormatSuggest) formatSuggest;
  decltype(&::acmStreamOpen) streamOpen;
  decltype(&::acmStreamClose) streamClose;
  decltype(&::acmMetrics) metrics;
  decltype(&::acmStreamPrepareHeader) streamPrepareHeader;
  decltype(&::acmStreamConvert) streamConvert;
  decltype(&::acmStreamUnprepareHeader) streamUnprepareHeader;
  decltype(&::acmStreamSize) streamSize;
};

AcmEntryPoints g_acm = {};

static_assert(sizeof(WAVEFORMATEX) == sizeof(SoundFormat), "the format records match");
static_assert(offsetof(WAVEFORMATEX, nAvgBytesPerSec) == offsetof(SoundFormat, avgBytesPerSec), "format layout");
static_assert(offsetof(WAVEFORMATEX, cbSize) == offsetof(SoundFormat, extraSize), "format layout");

WAVEFORMATEX* AsWave(const SoundFormat* format) {
  return reinterpret_cast<WAVEFORMATEX*>(const_cast<SoundFormat*>(format));
}

int MaxFormatSize() {
  DWORD size = 0;
  if (g_acm.metrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &size) != MMSYSERR_NOERROR) return 0;
  return static_cast<int>(size);
}

int SuggestPcm(const SoundFormat* source, SoundFormat* pcm) {
  WAVEFORMATEX out = {};
  out.wFormatTag = WAVE_FORMAT_PCM;
  if (g_acm.formatSuggest(nullptr, AsWave(source), &out, sizeof out, ACM_FORMATSUGGESTF_WFORMATTAG) !=
      MMSYSERR_NOERROR) {
    return -1;
  }
  std::memcpy(pcm, &out, sizeof *pcm);
  return 0;
}

int Open(const SoundFormat* source, const SoundFormat* output, void** stream) {
  HACMSTREAM handle = nullptr;
  if (g_acm.streamOpen(&handle, nullptr, AsWave(source), AsWave(output), nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
      MMSYSERR_NOERROR) {
    return -1;
  }
  *stream = handle;
  return 0;
}

int Close(void* stream) {
  g_acm.streamClose(static_cast<HACMSTREAM>(stream), 0);
  return 0;
}

int Convert(void* stream, const uint8_t* source, int sourceBytes, uint8_t* output, int outputBytes, int* sourceUsed,
            int* outputUsed) {
  HACMSTREAM handle = static_cast<HACMSTREAM>(stream);
  ACMSTREAMHEADER header = {};
  header.cbStruct = sizeof header;
  header.pbSrc = const_cast<LPBYTE>(source);
  header.cbSrcLength = static_cast<DWORD>(sourceBytes);
  header.pbDst = output;
  header.cbDstLength = static_cast<DWORD>(outputBytes);
  if (g_acm.streamPrepareHeader(handle, &header, 0) != MMSYSERR_NOERROR) return -1;
  g_acm.streamConvert(handle, &header, ACM_STREAMCONVERTF_BLOCKALIGN);
  *sourceUsed = static_cast<int>(header.cbSrcLengthUsed);
  *outputUsed = static_cast<int>(header.cbDstLengthUsed);
  g_acm.streamUnprepareHeader(handle, &header, 0);
  return 0;
}

int OutputSize(void* stream, int sourceBytes, int* outputBytes) {
  DWORD size = 0;
  if (g_acm.streamSize(static_cast<HACMSTREAM>(stream), static_cast<DWORD>(sourceBytes), &size,
                       ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR) {
    return -1;
  }
  *outputBytes = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
  return 0;
}

const AcmFunctions kAcmFunctions = {MaxFormatSize, SuggestPcm, Open, Close, Convert, OutputSize};

template <typename T>
bool Entry(const char* name, T* slot) {
  *slot = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(g_acm.module, name)));
  return *slot != nullptr;
}

}  // namespace

int LoadAcmFunctions() {
  if (g_acm.loaded) return -1;
  g_acm.module = LoadLibraryA("msacm32.dll");
  if (g_acm.module == nullptr) return -1;
  if (!Entry("acmFormatSuggest", &g_acm.formatSuggest) || !Entry("acmStreamOpen", &g_acm.streamOpen) ||
      !Entry("acmStreamClose", &g_acm.streamClose) || !Entry("acmMetrics", &g_acm.metrics) ||
      !Entry("acmStreamPrepareHeader", &g_acm.streamPrepareHeader) ||
      !Entry("acmStreamConvert", &g_acm.streamConvert) ||
      !Entry("acmStreamUnprepareHeader", &g_acm.streamUnprepareHeader) || !Entry("acmStreamSize", &g_acm.streamSize)) {
    FreeLibrary(g_acm.module);
    g_acm = AcmEntryPoints{};
    return -1;
  }
  g_acm.loaded = 1;
  InstallAcmFunctions(&kAcmFunctions);
  return 0;
}

int FreeAcmFunctions() {
  if (!g_acm.loaded) return -1;
  InstallAcmFunctions(nullptr);
  FreeLibrary(g_acm.module);
  g_acm = AcmEntryPoints{};
  return 0;
}
