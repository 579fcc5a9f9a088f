// A loading worker's Direct3D calls run on the main thread: the worker gets the direct
// call's result, and the device sees the call on the thread that made it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/files/async_load.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/state/direct3d_values.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

std::atomic<DWORD> g_createThread{0};
std::atomic<DWORD> g_releaseThread{0};
Direct3DCalls g_watching;

const Direct3DCalls& ForwardedPlatform() { return *GetPlatformDirect3DCalls(); }

Direct3DCalls WatchingCalls() {
  Direct3DCalls calls = ForwardedPlatform();
  calls.createTexture = [](void* device, uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, uint32_t format,
                           uint32_t pool, void** texture) {
    g_createThread = GetCurrentThreadId();
    return ForwardedPlatform().createTexture(device, w, h, levels, usage, format, pool, texture);
  };
  calls.release = [](void* object) {
    g_releaseThread = GetCurrentThreadId();
    return ForwardedPlatform().release(object);
  };
  return calls;
}

// What the worker's job saw.
struct JobResults {
  std::atomic<int> done{0};
  DWORD thread = 0;
  int32_t created = 1;
  void* texture = nullptr;
  uint32_t left = 99;
  int32_t locked = 1;
  DeviceLockedRect lockedRect = {};
  int vertexBuffer = 1;
};
JobResults* g_results = nullptr;

int RunLoaderJob(AsyncLoadJob* job) {
  JobResults& results = *g_results;
  results.thread = GetCurrentThreadId();
  results.created = DeviceCreateTextureOnMainThread(64, 32, 1, 0, kFmtA8R8G8B8, kPoolSystemMem, &results.texture, job);
  if (results.texture != nullptr) {
    // The locked rows come back through the request whole: the worker writes them.
    results.locked = TextureLockRectOnMainThread(results.texture, 0, &results.lockedRect, nullptr, 0, job);
    if (results.locked >= 0) {
      for (int y = 0; y < 32; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(results.lockedRect.bits) +
                                                    y * results.lockedRect.pitch);
        for (int x = 0; x < 64; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
      }
      TextureUnlockRectOnMainThread(results.texture, 0, job);
    }
  }
  void* buffer = nullptr;
  results.vertexBuffer = DeviceCreateVertexBufferOnMainThread(64, 0, kFvfXyz, kPoolSystemMem, &buffer, job);
  if (buffer != nullptr) ReleaseComObjectOnMainThread(buffer, job);
  results.done = 1;
  return 0;
}

class ForwarderTest : public engine_test::EngineFixture {
 protected:
  // Queues a job on the loading threads and serves their requests, as the message pump
  // does, until the job is done. false when it is not done within 20 seconds.
  bool RunOnLoader(AsyncLoadProcedure procedure) {
    results_.done = 0;
    AsyncLoadJob* job = AsyncParamAlloc(0);
    if (job == nullptr) return false;
    job->procedure = procedure;
    if (QueueAsyncLoadJob(job) != 0) return false;
    const DWORD start = GetTickCount();
    while (!results_.done && GetTickCount() - start < 20000) {
      ServiceWindowMessages();
      Sleep(1);
    }
    return results_.done != 0;
  }

  void SetUp() override {
    EngineFixture::SetUp();
    g_watching = WatchingCalls();
    SetDirect3DCalls(&g_watching);
    g_results = &results_;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    SetDirect3DCalls(nullptr);
    g_results = nullptr;
  }
  JobResults results_;
};

TEST_F(ForwarderTest, AWorkersCallRunsOnTheMainThreadWithTheDirectResult) {
  ASSERT_EQ(0, EngineStartup());
  ASSERT_EQ(1, HasD3DDevice());
  const DWORD mainThread = GetCurrentThreadId();

  void* direct = nullptr;
  const int32_t directResult =
      DeviceCreateTextureOnMainThread(64, 32, 1, 0, kFmtA8R8G8B8, kPoolSystemMem, &direct, nullptr);
  ASSERT_EQ(kD3DOk, directResult);
  EXPECT_EQ(0u, ReleaseComObjectOnMainThread(direct, nullptr));

  g_createThread = 0;
  ASSERT_TRUE(RunOnLoader(RunLoaderJob)) << "the worker's requests were not served";
  EXPECT_NE(mainThread, results_.thread);
  EXPECT_EQ(directResult, results_.created);
  EXPECT_NE(nullptr, results_.texture);
  EXPECT_EQ(mainThread, g_createThread.load());
  EXPECT_EQ(kD3DOk, results_.locked);
  EXPECT_GE(results_.lockedRect.pitch, 64 * 4);
  EXPECT_EQ(0, results_.vertexBuffer);

  // What the worker wrote is in the texture.
  ASSERT_NE(nullptr, results_.texture);
  DeviceLockedRect again = {};
  ASSERT_EQ(kD3DOk, TextureLockRect(results_.texture, 0, &again, nullptr, kLockReadOnly));
  const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<unsigned char*>(again.bits) + 31 * again.pitch);
  EXPECT_EQ(0xFF000000u | 31u << 8 | 63u, row[63]);
  TextureUnlockRect(results_.texture, 0);

  // A release from the worker is made on the main thread and gives the count left.
  g_releaseThread = 0;
  ASSERT_TRUE(RunOnLoader([](AsyncLoadJob* job) {
    g_results->left = ReleaseComObjectOnMainThread(g_results->texture, job);
    g_results->done = 1;
    return 0;
  }));
  EXPECT_EQ(0u, results_.left);
  EXPECT_EQ(mainThread, g_releaseThread.load());
}

}  // namespace
