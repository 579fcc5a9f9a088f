#include "engine/core/base/handle_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/core/core_test_support.h"

namespace {

using core_test::WithoutPrefix;

struct TestRecord {
  HandleHeader header;
  int value;
  char payload[20];
};

int g_initCalls = 0;
int g_deleteCalls = 0;
int g_keepOnDelete = 0;  // the delete callback's answer

int CountingInit(HandleHeader* record) {
  ++g_initCalls;
  // The header is filled before the callback; the rest is zero.
  TestRecord* r = reinterpret_cast<TestRecord*>(record);
  EXPECT_EQ(record->handle, record->node.handle);
  EXPECT_EQ(record, record->node.data);
  EXPECT_EQ(0, r->value);
  r->value = 1;
  return 0;
}

int CountingDelete(HandleHeader*) {
  ++g_deleteCalls;
  return g_keepOnDelete;
}

class HandleManagerTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    baseBlocks_ = MemGetLiveBlockCount();
    g_initCalls = g_deleteCalls = g_keepOnDelete = 0;
  }
  void TearDown() override {
    g_keepOnDelete = 0;
    for (int type = 0; type < kHandleTypeCount; ++type) HandleTypeTerminate(type);
    SetHandleAsyncLoadHooks(nullptr);
    EXPECT_EQ(baseBlocks_, MemGetLiveBlockCount()) << "records or slot arrays left behind";
    LogFixture::TearDown();
  }

  static void Register(int type, int maxCount) {
    ASSERT_EQ(0, HandleTypeInit(type, sizeof(TestRecord), maxCount, CountingInit, CountingDelete, "テスト"));
  }

  static std::vector<int> ListHandles(int type) {
    std::vector<int> handles;
    HandleTypeRecord* t = GetHandleTypeRecord(type);
    for (ListNode* n = t->head.next; n != &t->tail; n = n->next) {
      EXPECT_EQ(n, n->next->previous);
      handles.push_back(n->handle);
    }
    return handles;
  }

  int baseBlocks_ = 0;
};

TEST_F(HandleManagerTest, FirstHandlesOfATypeAreEncodedAsDocumented) {
  ASSERT_EQ(0, HandleTypeInit(kHandleTypeImage, sizeof(TestRecord), 32768, nullptr, nullptr, "グラフィック"));
  EXPECT_EQ(0x04010000, HandleAdd(kHandleTypeImage, -1));
  EXPECT_EQ(0x04020001, HandleAdd(kHandleTypeImage, -1));
  Register(kHandleTypeFile, 10);
  const int file = HandleAdd(kHandleTypeFile, -1);
  EXPECT_EQ(kHandleTypeFile, HandleTypeOf(file));
  EXPECT_EQ(1, HandleCheckOf(file));
  EXPECT_EQ(0, HandleSlotOf(file));
  EXPECT_EQ(MakeHandle(17, 1, 0), file);
}

TEST_F(HandleManagerTest, RecordsAreZeroedHeadedAndListedNewestFirst) {
  Register(kHandleTypeSound, 100);
  const int a = HandleAdd(kHandleTypeSound, -1);
  const int b = HandleAdd(kHandleTypeSound, -1);
  const int c = HandleAdd(kHandleTypeSound, -1);
  EXPECT_EQ(3, g_initCalls);
  TestRecord* rb = reinterpret_cast<TestRecord*>(HandleLookup(b));
  ASSERT_NE(nullptr, rb);
  EXPECT_EQ(b, rb->header.handle);
  EXPECT_EQ(HandleCheckOf(b), rb->header.checkValue);
  EXPECT_EQ(static_cast<int>(sizeof(TestRecord)), rb->header.recordSize);
  EXPECT_EQ(1, rb->value);  // set by the init callback
  EXPECT_EQ((std::vector<int>{c, b, a}), ListHandles(kHandleTypeSound));
  EXPECT_EQ(0, HandleDelete(b));
  EXPECT_EQ((std::vector<int>{c, a}), ListHandles(kHandleTypeSound));
  EXPECT_EQ(3, GetHandleTypeRecord(kHandleTypeSound)->checkCounter);
}

TEST_F(HandleManagerTest, CheckCounterWrapsAfter1022Creations) {
  Register(kHandleTypeFont, 40);
  int handle = -1;
  for (int i = 1; i <= 1022; ++i) {
    handle = HandleAdd(kHandleTypeFont, -1);
    ASSERT_EQ(i, HandleCheckOf(handle));
    HandleDelete(handle);
  }
  handle = HandleAdd(kHandleTypeFont, -1);  // the 1,023rd
  EXPECT_EQ(0, HandleCheckOf(handle));
  const int next = HandleAdd(kHandleTypeFont, -1);
  EXPECT_EQ(1, HandleCheckOf(next));
}

TEST_F(HandleManagerTest, AStaleHandleIsRefusedAfterItsSlotIsReused) {
  Register(kHandleTypeMusic, 256);
  const int stale = HandleAdd(kHandleTypeMusic, -1);
  ASSERT_EQ(0, HandleDelete(stale));
  const int fresh = HandleAdd(kHandleTypeMusic, -1);
  ASSERT_EQ(HandleSlotOf(stale), HandleSlotOf(fresh));
  EXPECT_EQ(nullptr, HandleLookup(stale));
  EXPECT_EQ(-1, HandleDelete(stale));
  EXPECT_EQ(-1, HandleIsLoading(stale));
  EXPECT_EQ(-1, HandleSetLostFlag(stale, nullptr));
  EXPECT_NE(nullptr, HandleLookup(fresh));

  // Exactly 1,023 creations later the same value comes round again.
  HandleDelete(fresh);
  int again = -1;
  for (int i = 0; i < 1022; ++i) {
    again = HandleAdd(kHandleTypeMusic, -1);
    if (again != stale) HandleDelete(again);
  }
  EXPECT_EQ(stale, again);
  EXPECT_NE(nullptr, HandleLookup(stale));
}

TEST_F(HandleManagerTest, InvalidHandlesAreRefused) {
  Register(kHandleTypeMask, 4);
  const int good = HandleAdd(kHandleTypeMask, -1);
  const int cases[] = {
      -1,
      good | static_cast<int>(0x80000000u),  // negative
      MakeHandle(kHandleTypeFont, 1, 0),     // unregistered type
      MakeHandle(kHandleTypeMask, 1, 4),     // slot beyond the max count
      MakeHandle(kHandleTypeMask, 1, 1),     // empty slot
      MakeHandle(kHandleTypeMask, 2, 0),     // wrong check value
  };
  for (int handle : cases) {
    EXPECT_EQ(nullptr, HandleLookup(handle)) << std::hex << handle;
    EXPECT_EQ(-1, HandleDelete(handle)) << std::hex << handle;
    EXPECT_EQ(-1, HandleResize(handle, 100)) << std::hex << handle;
  }
  EXPECT_EQ(-1, HandleAdd(kHandleTypeFont, -1));
  EXPECT_EQ(0, DeleteHandle(good, 123));
}

TEST_F(HandleManagerTest, SlotChoice) {
  Register(kHandleTypeShader, 12);
  std::vector<int> h;
  for (int i = 0; i < 10; ++i) h.push_back(HandleAdd(kHandleTypeShader, -1));
  HandleTypeRecord* t = GetHandleTypeRecord(kHandleTypeShader);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(i, HandleSlotOf(h[i]));
  // Deleting slot 9 makes 8 the highest used; the next record goes to 9 again.
  HandleDelete(h[9]);
  EXPECT_EQ(8, t->highestUsed);
  EXPECT_EQ(9, HandleSlotOf(HandleAdd(kHandleTypeShader, -1)));
  EXPECT_EQ(10, HandleSlotOf(HandleAdd(kHandleTypeShader, -1)));
  EXPECT_EQ(11, HandleSlotOf(HandleAdd(kHandleTypeShader, -1)));
  // At the top of the range: below the lowest used, then the first gap from 0.
  HandleDelete(h[0]);
  HandleDelete(h[1]);
  EXPECT_EQ(2, t->lowestUsed);
  EXPECT_EQ(1, HandleSlotOf(HandleAdd(kHandleTypeShader, -1)));
  EXPECT_EQ(0, HandleSlotOf(HandleAdd(kHandleTypeShader, -1)));
  HandleDelete(h[5]);
  EXPECT_EQ(5, HandleSlotOf(HandleAdd(kHandleTypeShader, -1)));
  EXPECT_EQ(0, t->lowestUsed);
  EXPECT_EQ(11, t->highestUsed);
  EXPECT_EQ(12, t->liveCount);
}

TEST_F(HandleManagerTest, UsedRangeFollowsDeletions) {
  Register(kHandleTypeModel, 20);
  std::vector<int> h;
  for (int i = 0; i < 6; ++i) h.push_back(HandleAdd(kHandleTypeModel, -1));
  HandleTypeRecord* t = GetHandleTypeRecord(kHandleTypeModel);
  HandleDelete(h[1]);
  HandleDelete(h[0]);
  EXPECT_EQ(2, t->lowestUsed);
  HandleDelete(h[4]);
  HandleDelete(h[5]);
  EXPECT_EQ(3, t->highestUsed);
  HandleDelete(h[2]);
  HandleDelete(h[3]);
  EXPECT_EQ(0, t->liveCount);
  EXPECT_EQ(0, t->lowestUsed);
  EXPECT_EQ(0, t->highestUsed);
  EXPECT_EQ(0, HandleSlotOf(HandleAdd(kHandleTypeModel, -1)));
}

TEST_F(HandleManagerTest, TheLimitIsLoggedWithTheTypeNameAndCount) {
  ASSERT_EQ(0, HandleTypeInit(kHandleTypeImage, sizeof(TestRecord), 32768, nullptr, nullptr, "グラフィック"));
  for (int i = 0; i < 32768; ++i) ASSERT_GE(HandleAdd(kHandleTypeImage, -1), 0) << i;
  EXPECT_EQ("", LogText());
  EXPECT_EQ(-1, HandleAdd(kHandleTypeImage, -1));  // the 32,769th
  const auto lines = LogLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("グラフィックハンドルの数が限界数( 32768 )に達していて新たなハンドルを作成できません",
            WithoutPrefix(lines[0]));
  EXPECT_EQ(32768, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
}

TEST_F(HandleManagerTest, ADeleteCallbackReturningOneKeepsTheHandle) {
  Register(kHandleTypeMovie, 100);
  const int handle = HandleAdd(kHandleTypeMovie, -1);
  int lost = 0;
  ASSERT_EQ(0, HandleSetLostFlag(handle, &lost));
  g_keepOnDelete = 1;
  EXPECT_EQ(0, HandleDelete(handle));
  EXPECT_EQ(1, g_deleteCalls);
  EXPECT_NE(nullptr, HandleLookup(handle));
  EXPECT_EQ(-1, lost);  // the flag is written before the callback decides
  g_keepOnDelete = 0;
  lost = 0;
  EXPECT_EQ(0, HandleDelete(handle));
  EXPECT_EQ(nullptr, HandleLookup(handle));
  EXPECT_EQ(-1, lost);
}

int KeepOdd(HandleHeader* record) { return reinterpret_cast<TestRecord*>(record)->payload[0] & 1; }

TEST_F(HandleManagerTest, DeleteAllKeepsExactlyWhatThePredicateKeeps) {
  Register(kHandleTypeSoftImage, 8192);
  std::set<int> odd, even;
  for (int i = 0; i < 50; ++i) {
    const int handle = HandleAdd(kHandleTypeSoftImage, -1);
    reinterpret_cast<TestRecord*>(HandleLookup(handle))->payload[0] = static_cast<char>(i);
    (i % 2 ? odd : even).insert(handle);
  }
  EXPECT_EQ(0, HandleDeleteAll(kHandleTypeSoftImage, KeepOdd));
  for (int handle : odd) EXPECT_NE(nullptr, HandleLookup(handle));
  for (int handle : even) EXPECT_EQ(nullptr, HandleLookup(handle));
  EXPECT_EQ(25, GetHandleTypeRecord(kHandleTypeSoftImage)->liveCount);
  EXPECT_EQ(0, HandleDeleteAll(kHandleTypeSoftImage, nullptr));
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeSoftImage)->liveCount);
  EXPECT_EQ(-1, HandleDeleteAll(kHandleTypeFont, nullptr));
}

TEST_F(HandleManagerTest, WantedHandlesKeepTheirValue) {
  Register(kHandleTypeVertexBuffer, 16);
  const int first = HandleAdd(kHandleTypeVertexBuffer, -1);
  const int second = HandleAdd(kHandleTypeVertexBuffer, -1);
  HandleDelete(first);
  // Its slot is free: the same handle comes back.
  EXPECT_EQ(first, HandleAdd(kHandleTypeVertexBuffer, first));
  // Its slot is taken: the check value is kept, the slot is another.
  HandleDelete(second);
  const int other = HandleAdd(kHandleTypeVertexBuffer, -1);
  ASSERT_EQ(HandleSlotOf(second), HandleSlotOf(other));
  const int again = HandleAdd(kHandleTypeVertexBuffer, second);
  EXPECT_EQ(HandleCheckOf(second), HandleCheckOf(again));
  EXPECT_NE(HandleSlotOf(second), HandleSlotOf(again));
  // A handle of another type is not honoured.
  const int foreign = MakeHandle(kHandleTypeImage, 7, 9);
  const int fresh = HandleAdd(kHandleTypeVertexBuffer, foreign);
  EXPECT_NE(7, HandleCheckOf(fresh));
  EXPECT_EQ(kHandleTypeVertexBuffer, HandleTypeOf(fresh));
}

TEST_F(HandleManagerTest, ResizeKeepsContentsSlotAndListPlace) {
  Register(kHandleTypeIndexBuffer, 16);
  const int a = HandleAdd(kHandleTypeIndexBuffer, -1);
  const int b = HandleAdd(kHandleTypeIndexBuffer, -1);
  const int c = HandleAdd(kHandleTypeIndexBuffer, -1);
  TestRecord* rb = reinterpret_cast<TestRecord*>(HandleLookup(b));
  std::strcpy(rb->payload, "keep me");
  ASSERT_EQ(0, HandleResize(b, 100000));  // large enough to move
  TestRecord* moved = reinterpret_cast<TestRecord*>(HandleLookup(b));
  ASSERT_NE(nullptr, moved);
  EXPECT_STREQ("keep me", moved->payload);
  EXPECT_EQ(moved, moved->header.node.data);
  EXPECT_EQ((std::vector<int>{c, b, a}), ListHandles(kHandleTypeIndexBuffer));
  EXPECT_EQ(100000u, MemHeaderOf(moved)->size);
  // The record-size field keeps the size given at creation, so resizing to that size
  // does nothing.
  EXPECT_EQ(static_cast<int>(sizeof(TestRecord)), moved->header.recordSize);
  ASSERT_EQ(0, HandleResize(b, sizeof(TestRecord)));
  EXPECT_EQ(100000u, MemHeaderOf(HandleLookup(b))->size);
  EXPECT_EQ(-1, HandleResize(b, 4));  // smaller than a header
  EXPECT_EQ(0, HandleDelete(b));
  EXPECT_EQ((std::vector<int>{c, a}), ListHandles(kHandleTypeIndexBuffer));
}

TEST_F(HandleManagerTest, RegistrationRules) {
  Register(kHandleTypeModelBase, 10);
  EXPECT_EQ(-1, HandleTypeInit(kHandleTypeModelBase, sizeof(TestRecord), 10, nullptr, nullptr, "x"));
  EXPECT_EQ(-1, HandleTypeInit(32, sizeof(TestRecord), 10, nullptr, nullptr, "x"));
  EXPECT_EQ(-1, HandleTypeInit(-1, sizeof(TestRecord), 10, nullptr, nullptr, "x"));
  EXPECT_EQ(-1, HandleTypeInit(20, sizeof(HandleHeader) - 1, 10, nullptr, nullptr, "x"));
  EXPECT_EQ(-1, HandleTypeInit(20, sizeof(TestRecord), 0, nullptr, nullptr, "x"));
  EXPECT_EQ(-1, HandleTypeInit(20, sizeof(TestRecord), 65537, nullptr, nullptr, "x"));
  // Ending a type keeps its check counter for the next registration.
  HandleAdd(kHandleTypeModelBase, -1);
  HandleAdd(kHandleTypeModelBase, -1);
  EXPECT_EQ(0, HandleTypeTerminate(kHandleTypeModelBase));
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeModelBase));
  EXPECT_EQ(-1, HandleTypeTerminate(kHandleTypeModelBase));
  EXPECT_EQ(-1, HandleAdd(kHandleTypeModelBase, -1));
  Register(kHandleTypeModelBase, 10);
  EXPECT_EQ(3, HandleCheckOf(HandleAdd(kHandleTypeModelBase, -1)));
}

// A loader whose job is already running: deletion waits for it, serving requests.
std::atomic<int> g_cancelResult{0};
std::atomic<int> g_served{0};
int FakeCancel(int jobSlot) {
  EXPECT_EQ(77, jobSlot);
  return g_cancelResult.load();
}
void FakeServe() { ++g_served; }

TEST_F(HandleManagerTest, DeletionWaitsForARunningLoad) {
  Register(kHandleTypeSoftSound, 100);
  const HandleAsyncLoadHooks hooks = {FakeCancel, FakeServe};
  SetHandleAsyncLoadHooks(&hooks);
  g_cancelResult = -2;
  g_served = 0;
  const int handle = HandleAdd(kHandleTypeSoftSound, -1);
  ASSERT_EQ(0, HandleBeginAsyncLoad(handle, 77));
  EXPECT_EQ(1, HandleIsLoading(handle));
  std::atomic<int> jobDone{0};
  std::thread job([&] {
    while (g_served.load() < 3) SleepMs(1);  // the deleter is waiting by now
    jobDone = 1;
    HandleEndAsyncLoad(handle);
  });
  EXPECT_EQ(0, HandleDelete(handle));
  EXPECT_EQ(1, jobDone.load());
  EXPECT_EQ(nullptr, HandleLookup(handle));
  job.join();
}

TEST_F(HandleManagerTest, AnUntakenJobIsCancelledAndTheRecordGoesAtOnce) {
  Register(kHandleTypeSoftSound, 100);
  const HandleAsyncLoadHooks hooks = {FakeCancel, FakeServe};
  SetHandleAsyncLoadHooks(&hooks);
  g_cancelResult = 0;
  g_served = 0;
  const int a = HandleAdd(kHandleTypeSoftSound, -1);
  const int b = HandleAdd(kHandleTypeSoftSound, -1);
  HandleBeginAsyncLoad(a, 77);
  HandleBeginAsyncLoad(b, 77);
  EXPECT_EQ(0, HandleDelete(a));
  EXPECT_EQ(0, g_served.load());
  EXPECT_EQ(0, HandleDeleteAll(kHandleTypeSoftSound, nullptr));
  EXPECT_EQ(nullptr, HandleLookup(b));
  // Without a loader a pending count is taken as cancelled.
  SetHandleAsyncLoadHooks(nullptr);
  const int c = HandleAdd(kHandleTypeSoftSound, -1);
  HandleBeginAsyncLoad(c, 5);
  EXPECT_EQ(0, HandleDelete(c));
  EXPECT_EQ(-1, HandleBeginAsyncLoad(c, 5));
}

TEST_F(HandleManagerTest, ConcurrentAddsAndDeletesKeepTheTableConsistent) {
  Register(kHandleTypeSound, 32768);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&failures] {
      std::vector<int> mine;
      for (int i = 0; i < 2000; ++i) {
        const int handle = HandleAdd(kHandleTypeSound, -1);
        if (handle < 0 || HandleLookup(handle) == nullptr) ++failures;
        mine.push_back(handle);
        if (i % 3 == 0) {
          if (HandleDelete(mine.front()) != 0) ++failures;
          mine.erase(mine.begin());
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, failures.load());
  HandleTypeRecord* t = GetHandleTypeRecord(kHandleTypeSound);
  EXPECT_EQ(4 * (2000 - 667), t->liveCount);
  EXPECT_EQ(static_cast<size_t>(t->liveCount), ListHandles(kHandleTypeSound).size());
}

}  // namespace
