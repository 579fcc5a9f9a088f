#include "engine/core/base/mem_alloc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/core/core_test_support.h"

namespace {

using core_test::WithoutPrefix;

class MemAllocTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    baseCount_ = MemGetLiveBlockCount();
    baseTotal_ = MemGetTotalSize();
  }
  void TearDown() override {
    EXPECT_EQ(baseCount_, MemGetLiveBlockCount()) << "a test left blocks alive";
    LogFixture::TearDown();
  }

  // Both guard copies of a live block equal its header's guarded bytes.
  static void ExpectGuardsMatch(void* pointer) {
    MemBlockHeader* header = MemHeaderOf(pointer);
    EXPECT_EQ(0, std::memcmp(header->guard, header, kMemGuardedSize));
    EXPECT_EQ(0, std::memcmp(static_cast<unsigned char*>(pointer) + header->size, header, kMemGuardedSize));
  }

  int baseCount_ = 0;
  int64_t baseTotal_ = 0;
};

TEST_F(MemAllocTest, LayoutConstants) {
  EXPECT_EQ(96u, kMemHeaderSize);
  EXPECT_EQ(kMemHeaderSize + kMemTailGuardSize, kMemBlockOverhead);
  EXPECT_EQ(0u, kMemHeaderSize % 16) << "user bytes keep the heap's 16-byte alignment";
  EXPECT_EQ(kMemGuardedSize, offsetof(MemBlockHeader, guard));
  EXPECT_EQ(sizeof(void*), sizeof(MemBlockHeader::older));
}

TEST_F(MemAllocTest, BlocksAreAlignedTaggedAndGuarded) {
  for (size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    void* p = MemAlloc(size, "a_very_long_source_name.cpp", 4321);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 16) << size;
    MemBlockHeader* header = MemHeaderOf(p);
    EXPECT_EQ(size, header->size);
    EXPECT_EQ(4321, header->line);
    EXPECT_STREQ("rce_name.cpp", header->tag + 3);  // the last 15 characters
    EXPECT_EQ(15u, std::strlen(header->tag));
    ExpectGuardsMatch(p);
    MemFree(p);
  }
}

TEST_F(MemAllocTest, ListRunsNewestFirstAndHealsOnFree) {
  void* a = MemAlloc(10, "a", 1);
  void* b = MemAlloc(20, "b", 2);
  void* c = MemAlloc(30, "c", 3);
  MemBlockHeader* ha = MemHeaderOf(a);
  MemBlockHeader* hb = MemHeaderOf(b);
  MemBlockHeader* hc = MemHeaderOf(c);
  EXPECT_EQ(hb, hc->older);
  EXPECT_EQ(ha, hb->older);
  EXPECT_EQ(hb, ha->newer);
  EXPECT_EQ(hc, hb->newer);
  EXPECT_EQ(nullptr, hc->newer);
  EXPECT_EQ(baseCount_ + 3, MemGetLiveBlockCount());
  EXPECT_EQ(baseTotal_ + 60, MemGetTotalSize());
  // Linking c in changed b's newer link: b's guards were rewritten with it.
  ExpectGuardsMatch(b);

  MemFree(b);  // the middle block
  EXPECT_EQ(ha, hc->older);
  EXPECT_EQ(hc, ha->newer);
  ExpectGuardsMatch(a);
  ExpectGuardsMatch(c);
  MemFree(c);  // the newest: its older neighbour becomes the newest
  EXPECT_EQ(nullptr, ha->newer);
  ExpectGuardsMatch(a);
  EXPECT_EQ(baseTotal_ + 10, MemGetTotalSize());
  MemFree(a);
  MemFree(nullptr);
  EXPECT_EQ(baseTotal_, MemGetTotalSize());
}

TEST_F(MemAllocTest, IdCounterWrapsAt65536) {
  void* p = MemAlloc(1, "id", 1);
  int id = MemHeaderOf(p)->id;
  MemFree(p);
  // Walk the counter up to 65,535; the next block gets 0.
  while (id != 65535) {
    p = MemAlloc(1, "id", 1);
    id = MemHeaderOf(p)->id;
    MemFree(p);
  }
  p = MemAlloc(1, "id", 1);
  EXPECT_EQ(0, MemHeaderOf(p)->id);
  void* q = MemAlloc(1, "id", 1);
  EXPECT_EQ(1, MemHeaderOf(q)->id);
  MemFree(q);
  MemFree(p);
}

TEST_F(MemAllocTest, AllocZeroClearsTheUserBytes) {
  // Dirty a block and return it, so the heap is likely to hand the same bytes back.
  void* dirty = MemAlloc(256, "d", 1);
  std::memset(dirty, 0x5A, 256);
  MemFree(dirty);
  unsigned char* p = static_cast<unsigned char*>(MemAllocZero(256, "z", 1));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(0, p[i]) << i;
  MemFree(p);
}

TEST_F(MemAllocTest, ReallocKeepsContentsPlaceAndGuards) {
  void* older = MemAlloc(8, "older", 1);
  unsigned char* p = static_cast<unsigned char*>(MemAlloc(16, "first", 10));
  void* newer = MemAlloc(8, "newer", 3);
  for (int i = 0; i < 16; ++i) p[i] = static_cast<unsigned char>(i + 1);
  const int oldId = MemHeaderOf(p)->id;

  unsigned char* grown = static_cast<unsigned char*>(MemRealloc(p, 4000, "second", 20));
  ASSERT_NE(nullptr, grown);
  MemBlockHeader* header = MemHeaderOf(grown);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(i + 1, grown[i]);
  for (int i = 16; i < 4000; ++i) ASSERT_EQ(0, grown[i]) << "added byte " << i;  // the old tail guard is gone too
  EXPECT_EQ(4000u, header->size);
  EXPECT_EQ(20, header->line);
  EXPECT_STREQ("second", header->tag);
  EXPECT_NE(oldId, header->id);
  // Same place in the list, neighbours pointing at the (possibly moved) block.
  EXPECT_EQ(MemHeaderOf(older), header->older);
  EXPECT_EQ(MemHeaderOf(newer), header->newer);
  EXPECT_EQ(header, MemHeaderOf(older)->newer);
  EXPECT_EQ(header, MemHeaderOf(newer)->older);
  ExpectGuardsMatch(grown);
  ExpectGuardsMatch(older);
  ExpectGuardsMatch(newer);
  EXPECT_EQ(baseCount_ + 3, MemGetLiveBlockCount());
  EXPECT_EQ(baseTotal_ + 4016, MemGetTotalSize());

  unsigned char* shrunk = static_cast<unsigned char*>(MemRealloc(grown, 4, "third", 30));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i + 1, shrunk[i]);
  ExpectGuardsMatch(shrunk);
  EXPECT_EQ(baseTotal_ + 20, MemGetTotalSize());
  MemFree(newer);
  MemFree(shrunk);
  MemFree(older);
}

TEST_F(MemAllocTest, ReallocOfTheNewestBlockKeepsItNewest) {
  void* older = MemAlloc(8, "older", 1);
  void* p = MemAlloc(8, "p", 2);
  p = MemRealloc(p, 100000, "p", 3);
  MemBlockHeader* header = MemHeaderOf(p);
  EXPECT_EQ(nullptr, header->newer);
  void* next = MemAlloc(1, "next", 4);  // links in after p: p must still be the head
  EXPECT_EQ(header, MemHeaderOf(next)->older);
  MemFree(next);
  MemFree(p);
  MemFree(older);
}

TEST_F(MemAllocTest, ReallocOfNullAllocates) {
  void* p = MemRealloc(nullptr, 24, "fresh", 5);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(24u, MemHeaderOf(p)->size);
  EXPECT_EQ(baseCount_ + 1, MemGetLiveBlockCount());
  MemFree(p);
}

TEST_F(MemAllocTest, RefusedSizesGiveNullAndAreDumped) {
  EXPECT_EQ(nullptr, MemAlloc(kMemMaxUserSize + 1, "huge", 1));
  void* p = MemAlloc(8, "kept", 2);
  EXPECT_EQ(nullptr, MemRealloc(p, kMemMaxUserSize + 1, "huge", 3));
  ExpectGuardsMatch(p);  // the old block stays valid and listed
  EXPECT_EQ(8u, MemHeaderOf(p)->size);
  MemFree(p);
  EXPECT_NE(std::string::npos, LogText().find("Alloc memory dump"));
}

TEST_F(MemAllocTest, ZeroByteBlocksAreTraced) {
  void* p = MemAlloc(0, "zero.cpp", 77);
  p = MemRealloc(p, 0, "zero.cpp", 78);
  MemFree(p);
  const auto lines = LogLines();
  ASSERT_EQ(3u, lines.size());
  const char* whats[] = {"mem alloc  ", "mem realloc  ", "mem free  "};
  const char* lineNumbers[] = {"77", "78", "78"};
  for (int i = 0; i < 3; ++i) {
    const std::string body = WithoutPrefix(lines[i]);
    const std::string expected =
        std::string(whats[i]) +
        "\tsize:         0(     0.000kb)  file:zero.cpp                    line:" + lineNumbers[i];
    EXPECT_EQ(expected, body.substr(0, expected.size()));
    EXPECT_EQ("  data:<> ]", body.substr(body.size() - 11));
  }
}

TEST_F(MemAllocTest, DumpListsLiveBlocksNewestFirstWithTotals) {
  // Start from an empty list so the dump shows only these blocks.
  ASSERT_EQ(0, baseCount_) << "other blocks are alive";
  MemDumpAll();
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("", WithoutPrefix(lines[0]));
  EXPECT_EQ("Alloc memory dump", WithoutPrefix(lines[1]));
  EXPECT_EQ("\tTotal size:0(0.000kb)  Alloc num:0", WithoutPrefix(lines[2]));
  EXPECT_EQ("", WithoutPrefix(lines[3]));

  LogInit();
  char* a = static_cast<char*>(MemAlloc(5, "first.cpp", 11));
  std::memcpy(a, "abc\tz", 5);
  char* b = static_cast<char*>(MemAlloc(2048, "second.cpp", 22));
  std::memset(b, 'Q', 2048);
  MemDumpAll();
  lines = LogLines();
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ("Alloc memory dump", WithoutPrefix(lines[1]));
  const std::string newest = WithoutPrefix(lines[2]);
  const std::string oldest = WithoutPrefix(lines[3]);
  EXPECT_NE(std::string::npos, newest.find("size:      2048(     2.000kb)  file:second.cpp"));
  EXPECT_NE(std::string::npos, newest.find("data:<QQQQQQQQQQQQQQQQ> [51 51"));
  EXPECT_NE(std::string::npos, oldest.find("size:         5(     0.005kb)  file:first.cpp"));
  EXPECT_NE(std::string::npos, oldest.find("data:<abc.z> [61 62 63 09 7a]"));
  char address[32];
  std::snprintf(address, sizeof address, "addr:%0*llx", static_cast<int>(sizeof(void*) * 2),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a)));
  EXPECT_NE(std::string::npos, oldest.find(address)) << oldest;
  EXPECT_EQ("\tTotal size:2053(2.005kb)  Alloc num:2", WithoutPrefix(lines[4]));
  MemFree(b);
  MemFree(a);
}

TEST_F(MemAllocTest, CheckAllPassesOverHealthyBlocks) {
  std::vector<void*> blocks;
  for (int i = 0; i < 50; ++i) blocks.push_back(MemAlloc(static_cast<size_t>(i * 7), "many", i));
  EXPECT_EQ(0, MemCheckAll());
  for (void* p : blocks) MemFree(p);
  EXPECT_EQ(std::string::npos, LogText().find("破損"));
}

}  // namespace
