#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/base/heap_platform.h"

void* HeapPlatformAlloc(size_t bytes) { return std::malloc(bytes); }

void* HeapPlatformRealloc(void* block, size_t bytes) { return std::realloc(block, bytes); }

void HeapPlatformFree(void* block) { std::free(block); }

size_t HeapPlatformBlockSize(void* block) { return malloc_usable_size(block); }

void HeapPlatformExitProcess(int code) { _exit(code); }
