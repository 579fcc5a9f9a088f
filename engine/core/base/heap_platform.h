// What the allocator needs of the operating system (one implementation per platform):
// the process heap and an immediate end of the process.
#pragma once

#include <cstddef>

void* HeapPlatformAlloc(size_t bytes);
// Resizes, possibly moving; null (the block untouched) when the heap refuses.
void* HeapPlatformRealloc(void* block, size_t bytes);
void HeapPlatformFree(void* block);
// The bytes the heap holds for the block (at least what was asked for); 0 when unknown.
size_t HeapPlatformBlockSize(void* block);
// Ends the process at once: no exit handlers, no flushing.
[[noreturn]] void HeapPlatformExitProcess(int code);
