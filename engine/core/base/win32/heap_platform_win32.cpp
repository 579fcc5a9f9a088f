#include <windows.h>

#include "engine/core/base/heap_platform.h"
#include "engine/core/base/process_end.h"

void* HeapPlatformAlloc(size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void* HeapPlatformRealloc(void* block, size_t bytes) { return HeapReAlloc(GetProcessHeap(), 0, block, bytes); }

void HeapPlatformFree(void* block) { HeapFree(GetProcessHeap(), 0, block); }

size_t HeapPlatformBlockSize(void* block) {
  const SIZE_T size = HeapSize(GetProcessHeap(), 0, block);
  return size == static_cast<SIZE_T>(-1) ? 0 : size;
}

// A damaged heap is no place for the system's end sequence to free into.
void HeapPlatformExitProcess(int code) { EndProcess(code); }
