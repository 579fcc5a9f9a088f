// The table of system DLL modules and entry points that the library calls through.
// Callers test a pointer before use where the facility may be missing (IME, desktop
// composition, WINNLSEnableIME).
//
// Include this before anything that includes windows.h: winsock2.h must come first.
//
// The table, its groups and the loader are defined in system_dlls_win32.cpp, which is
// also the Windows side of loading and freeing the DLLs (engine/core/base/system_dlls.h).
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>
#include <imm.h>
#include <mmsystem.h>
#include <objbase.h>
#include <winnls32.h>
#include <ws2tcpip.h>

#define ZV_ENTRY(name) decltype(&::name) name

struct SystemDllTable {
  HMODULE ws2_32;
  ZV_ENTRY(WSAGetLastError);
  ZV_ENTRY(WSAStartup);
  ZV_ENTRY(WSACleanup);
  ZV_ENTRY(WSAAsyncSelect);
  ZV_ENTRY(getaddrinfo);
  ZV_ENTRY(gethostbyaddr);
  ZV_ENTRY(gethostbyname);
  ZV_ENTRY(gethostname);
  ZV_ENTRY(ntohs);
  ZV_ENTRY(htons);
  ZV_ENTRY(connect);
  ZV_ENTRY(socket);
  ZV_ENTRY(send);
  ZV_ENTRY(sendto);
  ZV_ENTRY(recvfrom);
  ZV_ENTRY(accept);
  ZV_ENTRY(closesocket);
  ZV_ENTRY(shutdown);
  ZV_ENTRY(listen);
  ZV_ENTRY(bind);
  ZV_ENTRY(inet_addr);
  ZV_ENTRY(recv);

  HMODULE imm32;
  ZV_ENTRY(ImmGetContext);
  ZV_ENTRY(ImmReleaseContext);
  ZV_ENTRY(ImmGetOpenStatus);
  ZV_ENTRY(ImmGetConversionStatus);
  ZV_ENTRY(ImmNotifyIME);
  ZV_ENTRY(ImmSetOpenStatus);
  ZV_ENTRY(ImmGetCandidateListA);
  ZV_ENTRY(ImmGetCompositionStringA);
  ZV_ENTRY(ImmSetCompositionStringA);

  HMODULE winmm;
  ZV_ENTRY(timeSetEvent);
  ZV_ENTRY(timeKillEvent);
  ZV_ENTRY(timeBeginPeriod);
  ZV_ENTRY(timeEndPeriod);
  ZV_ENTRY(timeGetTime);
  ZV_ENTRY(timeGetDevCaps);
  ZV_ENTRY(joyGetPosEx);
  ZV_ENTRY(joyGetDevCapsA);
  ZV_ENTRY(mciSendCommandA);

  HMODULE ole32;
  ZV_ENTRY(CoCreateInstance);
  ZV_ENTRY(CoTaskMemAlloc);
  ZV_ENTRY(CoTaskMemFree);
  ZV_ENTRY(CoInitializeEx);
  ZV_ENTRY(CoFreeUnusedLibraries);
  ZV_ENTRY(CoUninitialize);

  HMODULE comctl32;
  ZV_ENTRY(InitCommonControls);

  HMODULE dwmapi;
  ZV_ENTRY(DwmEnableComposition);

  HMODULE user32;
  ZV_ENTRY(WINNLSEnableIME);
};

#undef ZV_ENTRY

// The one table; all null before LoadSystemDlls and after FreeSystemDlls.
extern SystemDllTable g_SystemDlls;

// One DLL's group: its module slot and its entry points, for code that walks the table.
struct SystemDllEntryPoint {
  const char* name;
  void* slot;  // points at the table member that receives the address
};
struct SystemDllGroup {
  const char* dllName;  // the name as loaded
  HMODULE* module;
  const SystemDllEntryPoint* entries;
  int entryCount;
};

// The groups in load order.
const SystemDllGroup* GetSystemDllGroups(int* count);

// The three system calls behind loading and release. Tests put their own in to watch
// the order of release and to play a system without one of the DLLs; null puts back
// LoadLibraryA, GetProcAddress and FreeLibrary.
struct SystemDllLoader {
  HMODULE(WINAPI* load)(LPCSTR name);
  FARPROC(WINAPI* getProcAddress)(HMODULE module, LPCSTR name);
  BOOL(WINAPI* release)(HMODULE module);
};
void SetSystemDllLoader(const SystemDllLoader* loader);
