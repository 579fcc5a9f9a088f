// How start-up names the machine in the log: the Windows version classified into the
// library's version code, the processor's capability level from its CPUID bits, and
// the processor speed measured with the time-stamp counter.
#pragma once

#include <cstddef>
#include <cstdint>

// Version codes. Anything not listed is 0, like Win32s.
enum OsVersionCode {
  kOsWin32s = 0,
  kOsWindows95 = 1,
  kOsWindows98 = 2,
  kOsWindowsMe = 3,
  kOsWindowsNt351 = 0x104,
  kOsWindowsNt4 = 0x105,
  kOsWindows2000 = 0x106,
  kOsWindowsXp = 0x107,
  kOsWindowsVista = 0x108,
  kOsWindows7 = 0x109,
};

// The platform ids the system reports.
const int kPlatformWin32s = 0;
const int kPlatformWin32Windows = 1;
const int kPlatformWin32Nt = 2;

// The version code of a platform id, version and service-pack string, and the name the
// log shows: "Windows" followed by the version's own name ("Windows7",
// "Windows95OSR2"); an unknown version gets "Windows" alone and code 0. The name is cut
// to fit nameSize bytes.
int ClassifyWindowsVersion(int platformId, int major, int minor, const char* servicePack, char* name, size_t nameSize);

// Capability levels.
enum CpuCapabilityLevel {
  kCpuNoCpuid = 0,
  kCpuNoMmx = 1,
  kCpuMmx = 3,
  kCpuMmxSse = 4,
  kCpuMmxSseSse2 = 5,
};

// From CPUID leaf 1's EDX: MMX is bit 23, SSE bit 25 (only counted with MMX), SSE2 bit
// 26 (only counted with SSE).
int ComputeCpuCapabilityLevel(int hasCpuid, uint32_t featureEdx);
// 1 when leaf 1's EDX announces a time-stamp counter (bit 4).
int HasTimeStampCounter(uint32_t featureEdx);

// Gigahertz from the counter ticks of 100 ms, as the log shows them: whole megahertz
// (ticks / 100000, truncated) divided by 1000.
double CpuSpeedGHz(uint64_t ticksIn100Milliseconds);
