#include <windows.h>

#include "engine/core/base/heap_platform.h"

void* HeapPlatformAlloc(size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void* HeapPlatformRealloc(void* block, size_t bytes) { return HeapReAlloc(GetProcessHeap(), 0, block, bytes); }

void HeapPlatformFree(void* block) { HeapFree(GetProcessHeap(), 0, block); }

size_t HeapPlatformBlockSize(void* block) {
  const SIZE_T size = HeapSize(GetProcessHeap(), 0, block);
  return size == static_cast<SIZE_T>(-1) ? 0 : size;
}

void HeapPlatformExitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }
