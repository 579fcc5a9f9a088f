#include "engine/core/system/system_information.h"

#include "engine/core/base/string_functions.h"

namespace {

// The version's own name and code, or null for a version the library does not know.
const char* NameVersion(int platformId, int major, int minor, const char* servicePack, const char** suffix, int* code) {
  const char first = servicePack != nullptr ? servicePack[0] : 0;
  *suffix = "";
  if (platformId == kPlatformWin32s) {
    *code = kOsWin32s;
    return "3.1";
  }
  if (platformId == kPlatformWin32Windows && major == 4) {
    switch (minor) {
      case 0:
        *code = kOsWindows95;
        if (first == 'C') *suffix = "OSR2";
        return "95";
      case 10:
        *code = kOsWindows98;
        if (first == 'A') *suffix = "SE";
        return "98";
      case 90:
        *code = kOsWindowsMe;
        return "Me";
      default:
        break;
    }
  }
  if (platformId == kPlatformWin32Nt) {
    if (major == 3) {
      *code = kOsWindowsNt351;
      return "NT 3.51";
    }
    if (major == 4) {
      *code = kOsWindowsNt4;
      return "4.0";
    }
    if (major == 5 && minor == 0) {
      *code = kOsWindows2000;
      return "2000";
    }
    if (major == 5 && minor == 1) {
      *code = kOsWindowsXp;
      return "XP";
    }
    if (major == 6 && minor == 0) {
      *code = kOsWindowsVista;
      return "Vista";
    }
    if (major == 6 && minor == 1) {
      *code = kOsWindows7;
      return "7";
    }
  }
  *code = 0;
  return nullptr;
}

}  // namespace

int ClassifyWindowsVersion(int platformId, int major, int minor, const char* servicePack, char* name, size_t nameSize) {
  const char* suffix = "";
  int code = 0;
  const char* version = NameVersion(platformId, major, minor, servicePack, &suffix, &code);
  if (name != nullptr && nameSize > 0) {
    FormatToBuffer(name, nameSize, "Windows%s%s", version != nullptr ? version : "", suffix);
  }
  return code;
}

int ComputeCpuCapabilityLevel(int hasCpuid, uint32_t featureEdx) {
  if (!hasCpuid) return kCpuNoCpuid;
  const bool mmx = (featureEdx & (1u << 23)) != 0;
  const bool sse = mmx && (featureEdx & (1u << 25)) != 0;
  const bool sse2 = sse && (featureEdx & (1u << 26)) != 0;
  if (sse2) return kCpuMmxSseSse2;
  if (sse) return kCpuMmxSse;
  if (mmx) return kCpuMmx;
  return kCpuNoMmx;
}

int HasTimeStampCounter(uint32_t featureEdx) { return (featureEdx & (1u << 4)) != 0 ? 1 : 0; }

double CpuSpeedGHz(uint64_t ticksIn100Milliseconds) {
  const int megahertz = static_cast<int>(ticksIn100Milliseconds / 100000);
  return megahertz / 1000.0;
}
