#include "engine/core/base/win32/system_dll_table.h"

#include <cstring>

#include "engine/core/base/system_dlls.h"

SystemDllTable g_SystemDlls;

namespace {

#define ZV_POINT(name) \
  { #name, &g_SystemDlls.name }

const SystemDllEntryPoint kWs2_32[] = {
    ZV_POINT(WSAGetLastError),
    ZV_POINT(WSAStartup),
    ZV_POINT(WSACleanup),
    ZV_POINT(WSAAsyncSelect),
    ZV_POINT(getaddrinfo),
    ZV_POINT(gethostbyaddr),
    ZV_POINT(gethostbyname),
    ZV_POINT(gethostname),
    ZV_POINT(ntohs),
    ZV_POINT(htons),
    ZV_POINT(connect),
    ZV_POINT(socket),
    ZV_POINT(send),
    ZV_POINT(sendto),
    ZV_POINT(recvfrom),
    ZV_POINT(accept),
    ZV_POINT(closesocket),
    ZV_POINT(shutdown),
    ZV_POINT(listen),
    ZV_POINT(bind),
    ZV_POINT(inet_addr),
    ZV_POINT(recv),
};
const SystemDllEntryPoint kImm32[] = {
    ZV_POINT(ImmGetContext),
    ZV_POINT(ImmReleaseContext),
    ZV_POINT(ImmGetOpenStatus),
    ZV_POINT(ImmGetConversionStatus),
    ZV_POINT(ImmNotifyIME),
    ZV_POINT(ImmSetOpenStatus),
    ZV_POINT(ImmGetCandidateListA),
    ZV_POINT(ImmGetCompositionStringA),
    ZV_POINT(ImmSetCompositionStringA),
};
const SystemDllEntryPoint kWinmm[] = {
    ZV_POINT(timeSetEvent),  ZV_POINT(timeKillEvent),  ZV_POINT(timeBeginPeriod),
    ZV_POINT(timeEndPeriod), ZV_POINT(timeGetTime),    ZV_POINT(timeGetDevCaps),
    ZV_POINT(joyGetPosEx),   ZV_POINT(joyGetDevCapsA), ZV_POINT(mciSendCommandA),
};
const SystemDllEntryPoint kOle32[] = {
    ZV_POINT(CoCreateInstance), ZV_POINT(CoTaskMemAlloc),        ZV_POINT(CoTaskMemFree),
    ZV_POINT(CoInitializeEx),   ZV_POINT(CoFreeUnusedLibraries), ZV_POINT(CoUninitialize),
};
const SystemDllEntryPoint kComctl32[] = {ZV_POINT(InitCommonControls)};
const SystemDllEntryPoint kDwmapi[] = {ZV_POINT(DwmEnableComposition)};
const SystemDllEntryPoint kUser32[] = {ZV_POINT(WINNLSEnableIME)};

#undef ZV_POINT

#define ZV_GROUP(dll, module, entries) \
  { dll, &g_SystemDlls.module, entries, sizeof(entries) / sizeof(entries[0]) }

const SystemDllGroup kGroups[] = {
    ZV_GROUP("ws2_32.dll", ws2_32, kWs2_32),       ZV_GROUP("Imm32.dll", imm32, kImm32),
    ZV_GROUP("winmm.dll", winmm, kWinmm),          ZV_GROUP("ole32.dll", ole32, kOle32),
    ZV_GROUP("comctl32.dll", comctl32, kComctl32), ZV_GROUP("dwmapi.dll", dwmapi, kDwmapi),
    ZV_GROUP("User32.dll", user32, kUser32),
};

#undef ZV_GROUP

const int kGroupCount = sizeof(kGroups) / sizeof(kGroups[0]);
// dwmapi, User32, ws2_32, Imm32, winmm, ole32, comctl32
const int kReleaseOrder[kGroupCount] = {5, 6, 0, 1, 2, 3, 4};

const SystemDllLoader kSystemLoader = {LoadLibraryA, GetProcAddress, FreeLibrary};
SystemDllLoader g_loader = kSystemLoader;

// The table's members have the entry points' own types; an address from GetProcAddress
// is copied in bytewise rather than cast to each of them.
void StoreEntry(void* slot, FARPROC address) { std::memcpy(slot, &address, sizeof address); }

}  // namespace

const SystemDllGroup* GetSystemDllGroups(int* count) {
  *count = kGroupCount;
  return kGroups;
}

void SetSystemDllLoader(const SystemDllLoader* loader) { g_loader = loader != nullptr ? *loader : kSystemLoader; }

int LoadSystemDlls() {
  for (const SystemDllGroup& group : kGroups) {
    if (*group.module != nullptr) continue;
    HMODULE module = g_loader.load(group.dllName);
    if (module == nullptr) continue;
    *group.module = module;
    for (int i = 0; i < group.entryCount; ++i) {
      StoreEntry(group.entries[i].slot, g_loader.getProcAddress(module, group.entries[i].name));
    }
  }
  return 0;
}

int FreeSystemDlls() {
  for (int index : kReleaseOrder) {
    const SystemDllGroup& group = kGroups[index];
    if (*group.module == nullptr) continue;
    g_loader.release(*group.module);
    *group.module = nullptr;
    for (int i = 0; i < group.entryCount; ++i) StoreEntry(group.entries[i].slot, nullptr);
  }
  return 0;
}

int IsSystemClockLoaded() { return g_SystemDlls.timeGetTime != nullptr ? 1 : 0; }
