// The library's debug allocator.
//
// Every block the library allocates for itself carries a header naming the source file
// and line that asked for it, a guard copy of the header's fields and a tail guard behind
// the user bytes. Blocks are kept in one list, newest first, so that damage is found when
// a block is released and every live block can be listed in the log at shut-down.
//
// Block layout (x64: the list links are 8-byte pointers, and the user bytes start 96
// bytes into the heap block, so they keep the heap's 16-byte alignment):
//
//   0   16  source tag: 0xA5 bytes with the source name (its last 15 characters) and a
//           terminator copied in
//   16   2  allocation id (a 16-bit counter that wraps)
//   18   2  source line
//   20   4  user size
//   24   8  the next older block's header (the list anchor for the oldest block)
//   32   8  the next newer block's header (null for the newest)
//   40   8  reserved, 0xA5
//   48  48  guard copy of bytes 0-47
//   96   n  user bytes
//   96+n 48 tail guard: a copy of bytes 0-47
//
// Whenever a header's guarded bytes change (links, size, id), both copies are rewritten.
// The allocator's lock is the innermost lock of the library; it logs while holding it.
#pragma once

#include <cstddef>
#include <cstdint>

const size_t kMemTagSize = 16;
const size_t kMemGuardedSize = 48;
const size_t kMemHeaderSize = 96;
const size_t kMemTailGuardSize = kMemGuardedSize;
const size_t kMemBlockOverhead = kMemHeaderSize + kMemTailGuardSize;
// The largest user size; larger requests are refused like a heap that is out of memory.
const size_t kMemMaxUserSize = 0x7FFFFFFF - kMemBlockOverhead;
// The byte that fills the unused part of the tag and the reserved field.
const unsigned char kMemFillByte = 0xA5;

struct MemBlockHeader {
  char tag[kMemTagSize];
  uint16_t id;
  uint16_t line;
  uint32_t size;
  MemBlockHeader* older;
  MemBlockHeader* newer;
  unsigned char reserved[8];
  unsigned char guard[kMemGuardedSize];
};
static_assert(sizeof(MemBlockHeader) == kMemHeaderSize, "header layout");

// size user bytes, or null when the heap refuses (the live blocks are then dumped and
// checked). The source name and line only serve the log.
void* MemAlloc(size_t size, const char* source, int line);
// As MemAlloc, with the user bytes zeroed.
void* MemAllocZero(size_t size, const char* source, int line);
// Resizes a block (possibly moving it; bytes added are zero). Null makes it MemAlloc. The
// block keeps its place in the list; its tag, line and id are renewed. Null when the heap
// refuses, and the old block stays valid and listed.
void* MemRealloc(void* pointer, size_t size, const char* source, int line);
// Checks, unlinks and returns the block; null is ignored. Damage is reported in the log
// and ends the process with exit code -1.
void MemFree(void* pointer);

// Writes every live block, newest first, and the totals to the log.
void MemDumpAll();
// Checks every live block, newest first. Returns 0 (damage ends the process).
int MemCheckAll();
// 0 when both guards of the block match its header; otherwise the damage goes to the log
// and the process ends with exit code -1.
int MemCheckBlock(MemBlockHeader* header);
// The block's line in the log, with the first user bytes when withData is 1.
void MemLogBlock(const MemBlockHeader* header, int withData);
void MemLogTotals();

int MemGetLiveBlockCount();
int64_t MemGetTotalSize();

inline MemBlockHeader* MemHeaderOf(void* pointer) {
  return reinterpret_cast<MemBlockHeader*>(static_cast<unsigned char*>(pointer) - kMemHeaderSize);
}
