#include "engine/graphics/device/main_thread_forwarders.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::Direct3DRecorder;

// A loader context as a loading job passes it; what it points at does not matter here.
const int kLoader = 1;

class ForwarderTest : public ::testing::Test {
 protected:
  Direct3DRecorder recorder_;
};

// Pointers travel whole: a texture made through a request arrives with all 64 bits of
// its address, and the arguments reach the device unchanged.
TEST_F(ForwarderTest, ARequestCarriesPointersAndValuesWhole) {
  recorder_.GiveDevice();
  static_assert(sizeof(void*) == 8, "the native tree is 64-bit");
  void* texture = reinterpret_cast<void*>(uintptr_t{0x5A5A5A5A5A5A5A5A});
  const int32_t result =
      DeviceCreateTextureOnMainThread(1024, 512, 1, kUsageRenderTarget, kFmtA8R8G8B8, kPoolDefault, &texture, &kLoader);
  EXPECT_EQ(kD3DOk, result);
  EXPECT_EQ("createTexture(1024,512,1,1,21,0,&)", recorder_.calls.back());
  ASSERT_NE(nullptr, texture);
  EXPECT_NE("?", recorder_.NameOf(texture));  // the object the device made, not a cut address

  DeviceLockedRect locked = {};
  ASSERT_EQ(kD3DOk, TextureLockRectOnMainThread(texture, 0, &locked, nullptr, 0, &kLoader));
  EXPECT_EQ(recorder_.lockMemory.data(), locked.bits);
  EXPECT_EQ(0u, ReleaseComObjectOnMainThread(texture, &kLoader));
  EXPECT_EQ(3u, recorder_.Live().size());  // only what the device came with
}

TEST_F(ForwarderTest, AFailureComesBackAsTheDirectCallsResult) {
  recorder_.GiveDevice();
  void* surface = nullptr;
  recorder_.scripted["createOffscreenPlainSurface"] = {kD3DErrInvalidCall, kD3DErrInvalidCall};
  const int32_t direct =
      DeviceCreateOffscreenPlainSurfaceOnMainThread(8, 8, kFmtX8R8G8B8, kPoolSystemMem, &surface, nullptr);
  const int32_t forwarded =
      DeviceCreateOffscreenPlainSurfaceOnMainThread(8, 8, kFmtX8R8G8B8, kPoolSystemMem, &surface, &kLoader);
  EXPECT_EQ(kD3DErrInvalidCall, direct);
  EXPECT_EQ(direct, forwarded);
  EXPECT_EQ(nullptr, surface);
}

TEST_F(ForwarderTest, ABufferWithoutADeviceIsRefusedOnEitherThread) {
  void* buffer = nullptr;
  EXPECT_EQ(-1, DeviceCreateVertexBufferOnMainThread(64, 0, kFvfXyz, kPoolDefault, &buffer, nullptr));
  EXPECT_EQ(-1, DeviceCreateVertexBufferOnMainThread(64, 0, kFvfXyz, kPoolDefault, &buffer, &kLoader));
  EXPECT_EQ(-1, DeviceCreateIndexBufferOnMainThread(64, 0, kFmtIndex16, kPoolDefault, &buffer, &kLoader));
  EXPECT_TRUE(recorder_.calls.empty());

  recorder_.GiveDevice();
  EXPECT_EQ(0, DeviceCreateVertexBufferOnMainThread(64, 0, kFvfXyz, kPoolDefault, &buffer, &kLoader));
  EXPECT_NE(nullptr, buffer);
  recorder_.scripted["createIndexBuffer"] = {kD3DErrInvalidCall};
  EXPECT_EQ(-1, DeviceCreateIndexBufferOnMainThread(64, 0, kFmtIndex16, kPoolDefault, &buffer, &kLoader));
}

// On Linux no loading thread runs: a flush asked for from a loader is served at once.
class LoaderFlushTest : public graphics_test::DeviceFixture {};

TEST_F(LoaderFlushTest, AFlushFromALoaderThreadDrawsTheSame) {
  QueueTriangles(6);
  ASSERT_EQ(0, FlushVertexBatch(1));
  EXPECT_EQ(1, recorder_.Count("drawPrimitiveUP(4,2,20)"));
  EXPECT_EQ(0, Graphics().vertexBatch.count);
}

}  // namespace
