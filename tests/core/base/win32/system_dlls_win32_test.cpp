#include "engine/core/base/win32/system_dll_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/clock.h"
#include "engine/core/base/system_dlls.h"

namespace {

// Reads a table member through its group entry.
void* EntryValue(const SystemDllEntryPoint& entry) {
  void* value = nullptr;
  std::memcpy(&value, entry.slot, sizeof value);
  return value;
}

class SystemDllsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemDllLoader(nullptr);
    FreeSystemDlls();
  }
  void TearDown() override {
    FreeSystemDlls();
    SetSystemDllLoader(nullptr);
    LoadSystemDlls();  // leave the process as the other tests expect it
  }
};

TEST_F(SystemDllsTest, EveryDllAndEntryPointLoadsAndIsReleased) {
  int count = 0;
  const SystemDllGroup* groups = GetSystemDllGroups(&count);
  ASSERT_EQ(7, count);
  EXPECT_EQ(-1, GetNowMilliseconds());

  EXPECT_EQ(0, LoadSystemDlls());
  int entries = 0;
  for (int g = 0; g < count; ++g) {
    EXPECT_NE(nullptr, *groups[g].module) << groups[g].dllName;
    for (int e = 0; e < groups[g].entryCount; ++e) {
      ++entries;
      EXPECT_NE(nullptr, EntryValue(groups[g].entries[e])) << groups[g].dllName << " " << groups[g].entries[e].name;
    }
  }
  EXPECT_EQ(22 + 9 + 9 + 6 + 1 + 1 + 1, entries);
  EXPECT_GE(GetNowMilliseconds(), 0);
  // The pointers are the DLLs' own functions.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("winmm.dll"), "timeGetTime")),
            reinterpret_cast<void*>(g_SystemDlls.timeGetTime));

  EXPECT_EQ(0, FreeSystemDlls());
  for (int g = 0; g < count; ++g) {
    EXPECT_EQ(nullptr, *groups[g].module) << groups[g].dllName;
    for (int e = 0; e < groups[g].entryCount; ++e) EXPECT_EQ(nullptr, EntryValue(groups[g].entries[e]));
  }
  EXPECT_EQ(-1, GetNowMilliseconds());
  EXPECT_EQ(-1, GetNowMicroseconds());
}

// A loader that hands out made-up modules and records what it is asked for.
std::vector<std::string> g_events;
const char* g_missing = nullptr;

HMODULE WINAPI FakeLoad(LPCSTR name) {
  g_events.push_back(std::string("load ") + name);
  if (g_missing != nullptr && std::strcmp(name, g_missing) == 0) return nullptr;
  return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x10000 * g_events.size()));
}
FARPROC WINAPI FakeGetProc(HMODULE, LPCSTR) { return reinterpret_cast<FARPROC>(static_cast<uintptr_t>(0x1234)); }
BOOL WINAPI FakeRelease(HMODULE module) {
  int count = 0;
  const SystemDllGroup* groups = GetSystemDllGroups(&count);
  for (int g = 0; g < count; ++g) {
    if (*groups[g].module == module) g_events.push_back(std::string("free ") + groups[g].dllName);
  }
  return TRUE;
}

class FakeLoaderTest : public SystemDllsTest {
 protected:
  void SetUp() override {
    SystemDllsTest::SetUp();
    g_events.clear();
    g_missing = nullptr;
    const SystemDllLoader loader = {FakeLoad, FakeGetProc, FakeRelease};
    SetSystemDllLoader(&loader);
  }
  void TearDown() override {
    FreeSystemDlls();  // with the fake loader still in place
    SystemDllsTest::TearDown();
  }
};

TEST_F(FakeLoaderTest, LoadAndReleaseOrder) {
  LoadSystemDlls();
  FreeSystemDlls();
  const std::vector<std::string> expected = {
      "load ws2_32.dll", "load Imm32.dll",  "load winmm.dll",  "load ole32.dll",    "load comctl32.dll",
      "load dwmapi.dll", "load User32.dll", "free dwmapi.dll", "free User32.dll",   "free ws2_32.dll",
      "free Imm32.dll",  "free winmm.dll",  "free ole32.dll",  "free comctl32.dll",
  };
  EXPECT_EQ(expected, g_events);
}

TEST_F(FakeLoaderTest, LoadingTwiceLoadsNothingMore) {
  LoadSystemDlls();
  const size_t afterFirst = g_events.size();
  LoadSystemDlls();
  EXPECT_EQ(afterFirst, g_events.size());
}

TEST_F(FakeLoaderTest, AMissingDllLeavesItsGroupEmptyAndTheRestWorks) {
  g_missing = "dwmapi.dll";
  EXPECT_EQ(0, LoadSystemDlls());
  EXPECT_EQ(nullptr, g_SystemDlls.dwmapi);
  EXPECT_EQ(nullptr, g_SystemDlls.DwmEnableComposition);
  EXPECT_NE(nullptr, g_SystemDlls.user32);
  EXPECT_NE(nullptr, reinterpret_cast<void*>(g_SystemDlls.WINNLSEnableIME));
  EXPECT_NE(nullptr, g_SystemDlls.winmm);
  g_events.clear();
  FreeSystemDlls();
  for (const std::string& event : g_events) EXPECT_NE("free dwmapi.dll", event);
  EXPECT_EQ(6u, g_events.size());
  // A later load tries the missing one again.
  g_events.clear();
  g_missing = nullptr;
  LoadSystemDlls();
  EXPECT_EQ(7u, g_events.size());
}

}  // namespace
