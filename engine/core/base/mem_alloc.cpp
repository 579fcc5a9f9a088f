#include "engine/core/base/mem_alloc.h"

#include <cstring>

#include "engine/core/base/heap_platform.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_block_format.h"
#include "engine/core/base/thread_functions.h"

namespace {

// Blocks of exactly this many bytes are traced in the log when they are allocated,
// resized or released.
const size_t kTraceSize = 0;
// A block line fits this buffer.
const size_t kBlockLineSize = 256;

struct AllocatorState {
  // The list's end: laid out like a zero-size block, all zero but for its newer link;
  // never checked or listed.
  MemBlockHeader anchor;
  MemBlockHeader* head;  // the newest block; null until the first allocation
  uint16_t nextId;
  int64_t totalSize;
  int count;
};

AllocatorState g_memory;

CriticalSection* AllocatorLock() {
  static CriticalSection section;
  static const bool initialised = (CriticalSectionInit(&section), true);
  (void)initialised;
  return &section;
}

inline unsigned char* UserBytes(MemBlockHeader* header) {
  return reinterpret_cast<unsigned char*>(header) + kMemHeaderSize;
}

void WriteGuards(MemBlockHeader* header) {
  if (header == nullptr || header == &g_memory.anchor) return;
  std::memcpy(header->guard, header, kMemGuardedSize);
  std::memcpy(UserBytes(header) + header->size, header, kMemGuardedSize);
}

void StampSource(MemBlockHeader* header, const char* source, int line) {
  MemFillTag(header->tag, source);
  header->line = static_cast<uint16_t>(line);
  header->id = g_memory.nextId++;
}

// The user size that the block's heap allocation can really hold.
size_t UsableUserSize(MemBlockHeader* header) {
  const size_t heapSize = HeapPlatformBlockSize(header);
  return heapSize >= kMemBlockOverhead ? heapSize - kMemBlockOverhead : 0;
}

void Trace(const char* what, const MemBlockHeader* header) {
  LogWrite(what);
  MemLogBlock(header, 1);
}

void LogHexLine(const char* label, const unsigned char* bytes) {
  char line[kBlockLineSize];
  MemFormatGuardHexLine(line, sizeof line, label, bytes, kMemGuardedSize);
  LogPrintf("%s", line);
}

void LogBlockLineOf(const unsigned char* guardedBytes, MemBlockHeader* header, const unsigned char* data, size_t shown,
                    int withData) {
  char line[kBlockLineSize];
  MemFormatBlockLine(line, sizeof line, guardedBytes, UserBytes(header), data, shown, withData);
  LogWrite(line);
}

// Writes the damage report and ends the process. tail is null when no size that the
// header copies hold fits the heap block, so the tail guard cannot be located.
[[noreturn]] void ReportDamage(MemBlockHeader* header, const unsigned char* tail, uint32_t claimedSize, size_t usable) {
  const unsigned char* base = reinterpret_cast<const unsigned char*>(header);
  LogWrite("以下のメモリ確保情報が破損しました、強制終了します\n");
  LogHexLine("HEAD  BASE:", base);
  LogHexLine("HEAD TEMP1:", header->guard);
  if (tail != nullptr) {
    LogHexLine("HEAD TEMP2:", tail);
  } else {
    LogPrintf("HEAD TEMP2:(size %u does not fit the heap block of %llu user bytes; tail guard not read)",
              static_cast<unsigned>(claimedSize), static_cast<unsigned long long>(usable));
  }
  size_t shown = header->size < 16 ? header->size : 16;
  if (shown > usable) shown = usable;
  LogBlockLineOf(base, header, UserBytes(header), shown, 1);
  LogBlockLineOf(header->guard, header, nullptr, 0, 0);
  if (tail != nullptr) LogBlockLineOf(tail, header, nullptr, 0, 0);
  HeapPlatformExitProcess(-1);
}

void* AllocateLocked(size_t size, const char* source, int line) {
  MemBlockHeader* header =
      size <= kMemMaxUserSize ? static_cast<MemBlockHeader*>(HeapPlatformAlloc(size + kMemBlockOverhead)) : nullptr;
  if (header == nullptr) {
    MemDumpAll();
    MemCheckAll();
    return nullptr;
  }
  header->size = static_cast<uint32_t>(size);
  StampSource(header, source, line);
  std::memset(header->reserved, kMemFillByte, sizeof header->reserved);

  if (g_memory.head == nullptr) g_memory.head = &g_memory.anchor;
  MemBlockHeader* older = g_memory.head;
  header->older = older;
  header->newer = nullptr;
  older->newer = header;
  g_memory.head = header;
  WriteGuards(header);
  WriteGuards(older);

  g_memory.totalSize += static_cast<int64_t>(size);
  ++g_memory.count;
  if (size == kTraceSize) Trace("mem alloc  ", header);
  return UserBytes(header);
}

}  // namespace

void* MemAlloc(size_t size, const char* source, int line) {
  CriticalSectionEnter(AllocatorLock());
  void* pointer = AllocateLocked(size, source, line);
  CriticalSectionLeave(AllocatorLock());
  return pointer;
}

void* MemAllocZero(size_t size, const char* source, int line) {
  void* pointer = MemAlloc(size, source, line);
  if (pointer != nullptr && size != 0) std::memset(pointer, 0, size);
  return pointer;
}

void* MemRealloc(void* pointer, size_t size, const char* source, int line) {
  CriticalSectionEnter(AllocatorLock());
  if (pointer == nullptr) {
    void* fresh = AllocateLocked(size, source, line);
    CriticalSectionLeave(AllocatorLock());
    return fresh;
  }
  MemBlockHeader* header = MemHeaderOf(pointer);
  // Damage must be found before the guards are rewritten over it.
  MemCheckBlock(header);
  const size_t oldSize = header->size;
  const bool wasHead = g_memory.head == header;
  if (size != oldSize) {
    MemBlockHeader* moved = size <= kMemMaxUserSize
                                ? static_cast<MemBlockHeader*>(HeapPlatformRealloc(header, size + kMemBlockOverhead))
                                : nullptr;
    if (moved == nullptr) {
      MemDumpAll();
      CriticalSectionLeave(AllocatorLock());
      return nullptr;
    }
    header = moved;
    // The bytes behind the old user bytes held its tail guard: clear what was added.
    if (size > oldSize) std::memset(UserBytes(header) + oldSize, 0, size - oldSize);
  }
  StampSource(header, source, line);

  header->older->newer = header;
  if (header->newer != nullptr) header->newer->older = header;
  if (wasHead) g_memory.head = header;

  g_memory.totalSize += static_cast<int64_t>(size) - static_cast<int64_t>(oldSize);
  header->size = static_cast<uint32_t>(size);
  WriteGuards(header);
  WriteGuards(header->older);
  WriteGuards(header->newer);
  if (size == kTraceSize) Trace("mem realloc  ", header);
  CriticalSectionLeave(AllocatorLock());
  return UserBytes(header);
}

void MemFree(void* pointer) {
  if (pointer == nullptr) return;
  CriticalSectionEnter(AllocatorLock());
  MemBlockHeader* header = MemHeaderOf(pointer);
  MemCheckBlock(header);
  g_memory.totalSize -= header->size;
  --g_memory.count;

  MemBlockHeader* older = header->older;
  MemBlockHeader* newer = header->newer;
  older->newer = newer;
  if (newer != nullptr) newer->older = older;
  if (g_memory.head == header) g_memory.head = older;
  WriteGuards(older);
  WriteGuards(newer);

  if (header->size == kTraceSize) Trace("mem free  ", header);
  HeapPlatformFree(header);
  CriticalSectionLeave(AllocatorLock());
}

int MemCheckBlock(MemBlockHeader* header) {
  const unsigned char* base = reinterpret_cast<const unsigned char*>(header);
  const bool guardCopyMatches = std::memcmp(header->guard, base, kMemGuardedSize) == 0;

  // The tail guard is found through the size in the guard copy. When both copies are
  // damaged that size cannot be trusted, so it must fit the heap block before the tail
  // is read; the header's own size is the second choice.
  uint32_t claimedSize = 0;
  std::memcpy(&claimedSize, header->guard + 20, sizeof claimedSize);
  const size_t usable = UsableUserSize(header);
  const unsigned char* tail = nullptr;
  if (claimedSize <= usable) {
    tail = UserBytes(header) + claimedSize;
  } else if (header->size <= usable) {
    tail = UserBytes(header) + header->size;
  }
  const bool tailMatches = tail != nullptr && std::memcmp(tail, base, kMemGuardedSize) == 0;
  if (guardCopyMatches && tailMatches) return 0;
  ReportDamage(header, tail, claimedSize, usable);
}

int MemCheckAll() {
  CriticalSectionEnter(AllocatorLock());
  for (MemBlockHeader* block = g_memory.head; block != nullptr && block != &g_memory.anchor; block = block->older) {
    MemCheckBlock(block);
  }
  CriticalSectionLeave(AllocatorLock());
  return 0;
}

void MemLogBlock(const MemBlockHeader* header, int withData) {
  MemBlockHeader* block = const_cast<MemBlockHeader*>(header);
  const size_t shown = header->size < 16 ? header->size : 16;
  LogBlockLineOf(reinterpret_cast<const unsigned char*>(header), block, UserBytes(block), shown, withData);
}

void MemLogTotals() {
  CriticalSectionEnter(AllocatorLock());
  const long long total = g_memory.totalSize;
  const int count = g_memory.count;
  CriticalSectionLeave(AllocatorLock());
  LogPrintf("\tTotal size:%lld(%.3fkb)  Alloc num:%d", total, total / 1024.0, count);
}

void MemDumpAll() {
  CriticalSectionEnter(AllocatorLock());
  LogWrite("\n");
  LogWrite("Alloc memory dump\n");
  for (MemBlockHeader* block = g_memory.head; block != nullptr && block != &g_memory.anchor; block = block->older) {
    MemLogBlock(block, 1);
  }
  MemLogTotals();
  LogWrite("\n");
  CriticalSectionLeave(AllocatorLock());
}

int MemGetLiveBlockCount() {
  CriticalSectionEnter(AllocatorLock());
  const int count = g_memory.count;
  CriticalSectionLeave(AllocatorLock());
  return count;
}

int64_t MemGetTotalSize() {
  CriticalSectionEnter(AllocatorLock());
  const int64_t total = g_memory.totalSize;
  CriticalSectionLeave(AllocatorLock());
  return total;
}
