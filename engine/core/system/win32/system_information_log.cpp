// The system report of start-up: library version, processors, Windows version, timer,
// processor features and speed.
#include "engine/core/base/win32/system_dll_table.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/system_information.h"
#include "engine/core/system/system_startup.h"

namespace {

const char kLibraryVersion[] = "1.00";

void LogWindowsVersion() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&version);
#pragma GCC diagnostic pop
  char name[64];
  const int code =
      ClassifyWindowsVersion(static_cast<int>(version.dwPlatformId), static_cast<int>(version.dwMajorVersion),
                             static_cast<int>(version.dwMinorVersion), version.szCSDVersion, name, sizeof name);
  SetOsVersionCode(code);
  LogWrite("ＯＳ  ");
  LogPrintf("%s ( Build %d %s )", name, static_cast<int>(version.dwBuildNumber & 0xFFFF), version.szCSDVersion);
}

struct CpuFacts {
  int hasCpuid;
  uint32_t featureEdx;
  char vendor[13];
  char name[49];
};

// On x64 every processor has CPUID (the EFLAGS bit-21 probe is for older processors).
CpuFacts ProbeCpu() {
  CpuFacts facts = {};
  unsigned int a = 0;
  unsigned int b = 0;
  unsigned int c = 0;
  unsigned int d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return facts;
  facts.hasCpuid = 1;
  std::memcpy(facts.vendor, &b, 4);
  std::memcpy(facts.vendor + 4, &d, 4);
  std::memcpy(facts.vendor + 8, &c, 4);
  if (__get_cpuid(1, &a, &b, &c, &d)) facts.featureEdx = d;
  if (__get_cpuid(0x80000000u, &a, &b, &c, &d) && a >= 0x80000004u) {
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
      unsigned int regs[4] = {};
      __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
      std::memcpy(facts.name + 16 * leaf, regs, 16);
    }
  }
  return facts;
}

// The processor's clock counted over a short busy wait, scaled to 100 ms. The start waits
// for it, so with the high-resolution counter (microseconds) a fifth of that suffices;
// the millisecond clock, whose steps may be 16 ms, gets the whole 100 ms.
void LogCpuSpeed() {
  const bool fine = GetHighResolutionCounterFlag() != 0;
  const int64_t window = fine ? 20000 : 100000;
  const int64_t begin = GetNowMicroseconds();
  const uint64_t start = __rdtsc();
  int64_t elapsed = 0;
  while ((elapsed = GetNowMicroseconds() - begin) < window) {
  }
  const uint64_t ticks = __rdtsc() - start;
  LogPrintf("ＣＰＵ動作速度：大体%.2fGHz", CpuSpeedGHz(ticks * 100000 / static_cast<uint64_t>(elapsed)));
}

}  // namespace

int LogSystemInformation() {
  LogWrite("システムの情報を出力します\n");
  LogIndentUp();
  LogPrintf("ゲームライブラリ Ver%s", kLibraryVersion);

  SYSTEM_INFO system;
  GetSystemInfo(&system);
  SetProcessorCount(static_cast<int>(system.dwNumberOfProcessors));
  LogPrintf("論理プロセッサの数 : %d", static_cast<int>(system.dwNumberOfProcessors));

  LogWindowsVersion();

  // The finest timer period while the processor's speed is measured; the window keeps
  // a period of its own, so this one ends with the report.
  TIMECAPS caps = {};
  UINT period = 0;
  if (g_SystemDlls.timeGetDevCaps != nullptr && g_SystemDlls.timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR &&
      g_SystemDlls.timeBeginPeriod != nullptr && g_SystemDlls.timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR) {
    period = caps.wPeriodMin;
  }

  const CpuFacts cpu = ProbeCpu();
  const int level = ComputeCpuCapabilityLevel(cpu.hasCpuid, cpu.featureEdx);
  if (cpu.hasCpuid && HasTimeStampCounter(cpu.featureEdx)) LogCpuSpeed();
  switch (level) {
    case kCpuNoCpuid:
      LogWrite("ＣＰＵＩＤ命令は使えません\n");
      break;
    case kCpuNoMmx:
      LogWrite("ＭＭＸは使えません\n");
      break;
    default:
      LogWrite("ＭＭＸ命令を使用します\n");
      SetMmxAvailable(1);
      if (level >= kCpuMmxSse) LogWrite("ＳＳＥ命令が使用可能です\n");
      if (level >= kCpuMmxSseSse2) LogWrite("ＳＳＥ２命令が使用可能です\n");
      break;
  }
  if (cpu.hasCpuid) {
    LogWrite("ＣＰＵベンダ：");
    LogWrite(cpu.vendor);
    LogWrite("\n");
    if (cpu.name[0] != 0) LogPrintf("ＣＰＵ名：%s", cpu.name);
  }
  if (period != 0 && g_SystemDlls.timeEndPeriod != nullptr) g_SystemDlls.timeEndPeriod(period);
  LogIndentDown();
  return 0;
}
