#include <gtest/gtest.h>

#include <string>

#include "engine/core/system/system_information.h"

namespace {

TEST(SystemInformationTest, WindowsVersionsAreClassifiedAndNamed) {
  const struct {
    int platform, major, minor;
    const char* servicePack;
    int code;
    const char* name;
  } cases[] = {
      {kPlatformWin32s, 3, 10, "", kOsWin32s, "Windows3.1"},
      {kPlatformWin32Windows, 4, 0, "", kOsWindows95, "Windows95"},
      {kPlatformWin32Windows, 4, 0, "C", kOsWindows95, "Windows95OSR2"},
      {kPlatformWin32Windows, 4, 0, "B", kOsWindows95, "Windows95"},
      {kPlatformWin32Windows, 4, 10, "A", kOsWindows98, "Windows98SE"},
      {kPlatformWin32Windows, 4, 10, " A", kOsWindows98, "Windows98"},
      {kPlatformWin32Windows, 4, 90, "", kOsWindowsMe, "WindowsMe"},
      {kPlatformWin32Nt, 3, 51, "", kOsWindowsNt351, "WindowsNT 3.51"},
      {kPlatformWin32Nt, 4, 0, "Service Pack 6", kOsWindowsNt4, "Windows4.0"},
      {kPlatformWin32Nt, 5, 0, "", kOsWindows2000, "Windows2000"},
      {kPlatformWin32Nt, 5, 1, "Service Pack 3", kOsWindowsXp, "WindowsXP"},
      {kPlatformWin32Nt, 6, 0, "", kOsWindowsVista, "WindowsVista"},
      {kPlatformWin32Nt, 6, 1, "Service Pack 1", kOsWindows7, "Windows7"},
      // Versions the library does not know: nothing appended, code 0.
      {kPlatformWin32Nt, 6, 2, "", 0, "Windows"},
      {kPlatformWin32Nt, 10, 0, "", 0, "Windows"},
      {kPlatformWin32Windows, 4, 50, "", 0, "Windows"},
  };
  for (const auto& c : cases) {
    char name[64] = "garbage";
    EXPECT_EQ(c.code, ClassifyWindowsVersion(c.platform, c.major, c.minor, c.servicePack, name, sizeof name)) << c.name;
    EXPECT_EQ(std::string(c.name), name);
  }
  // A null service-pack string is taken as empty.
  char name[64];
  EXPECT_EQ(kOsWindows95, ClassifyWindowsVersion(kPlatformWin32Windows, 4, 0, nullptr, name, sizeof name));
  EXPECT_EQ(std::string("Windows95"), name);
  // A small buffer holds a cut, terminated name.
  char small[8];
  EXPECT_EQ(kOsWindowsVista, ClassifyWindowsVersion(kPlatformWin32Nt, 6, 0, "", small, sizeof small));
  EXPECT_EQ(std::string("Windows"), small);
}

TEST(SystemInformationTest, CapabilityLevelCountsSseOnlyWithMmxAndSse2OnlyWithSse) {
  const uint32_t mmx = 1u << 23, sse = 1u << 25, sse2 = 1u << 26;
  const struct {
    int hasCpuid;
    uint32_t edx;
    int level;
  } cases[] = {
      {0, mmx | sse | sse2, kCpuNoCpuid},
      {1, 0, kCpuNoMmx},
      {1, sse | sse2, kCpuNoMmx},
      {1, mmx, kCpuMmx},
      {1, mmx | sse2, kCpuMmx},
      {1, mmx | sse, kCpuMmxSse},
      {1, mmx | sse | sse2, kCpuMmxSseSse2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.level, ComputeCpuCapabilityLevel(c.hasCpuid, c.edx)) << std::hex << c.edx;
  EXPECT_EQ(1, HasTimeStampCounter(1u << 4));
  EXPECT_EQ(0, HasTimeStampCounter(~(1u << 4)));
}

TEST(SystemInformationTest, SpeedIsWholeMegahertzOverAThousand) {
  // 100 ms of a 2.0999999 GHz clock: 209,999,999 ticks -> 2099 MHz -> 2.099 GHz.
  EXPECT_DOUBLE_EQ(2.099, CpuSpeedGHz(209999999u));
  EXPECT_DOUBLE_EQ(0.0, CpuSpeedGHz(99999u));
  EXPECT_DOUBLE_EQ(0.001, CpuSpeedGHz(100000u));
  EXPECT_DOUBLE_EQ(4.5, CpuSpeedGHz(450000000u));
}

}  // namespace
