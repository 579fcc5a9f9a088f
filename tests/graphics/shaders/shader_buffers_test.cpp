// Vertex- and index-buffer handles: no operation of the program makes one, but the data
// setter and the deletion are safe on any record.
#include "engine/graphics/shaders/shader_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/log_lines.h"

namespace {

std::vector<uint8_t> g_locked;
Direct3DCalls g_recorded;
Direct3DCalls g_calls;

class BufferHandlesTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    recorder_.GiveDevice();
    ASSERT_EQ(0, RegisterBufferHandleTypes());
    // Locks hand out a buffer of the test's.
    g_recorded = *GetDirect3DCalls();
    g_calls = g_recorded;
    g_calls.bufferLock = [](void* buffer, int index, uint32_t offset, uint32_t size, void** data, uint32_t flags) {
      const int32_t result = g_recorded.bufferLock(buffer, index, offset, size, data, flags);
      g_locked.assign(size, 0);
      *data = result < 0 ? nullptr : g_locked.data();
      return result;
    };
    SetDirect3DCalls(&g_calls);
  }
  void TearDown() override {
    EndBufferHandleTypes();
    LogLinesFixture::TearDown();
  }
  // A buffer of count elements of size bytes, with a system-memory copy and a device buffer.
  int MakeBuffer(int type, int size, int count) {
    const int handle = HandleAdd(type, -1);
    BufferRecord* record = reinterpret_cast<BufferRecord*>(HandleLookup(handle));
    record->elementSize = size;
    record->elementCount = count;
    record->data = static_cast<uint8_t*>(MemAllocZero(static_cast<size_t>(size * count), "test", __LINE__));
    record->buffer = recorder_.NewObject("buffer");
    return handle;
  }
  const BufferRecord* Record(int handle) { return reinterpret_cast<const BufferRecord*>(HandleLookup(handle)); }

  graphics_test::Direct3DRecorder recorder_;
};

TEST_F(BufferHandlesTest, DataGoesToTheBufferAndItsCopyWithinRange) {
  const int vertices = MakeBuffer(kHandleTypeVertexBuffer, 8, 4);
  const uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_EQ(0, SetVertexBufferData(2, data, 2, vertices));
  EXPECT_EQ(1, recorder_.Count("bufferLock(0,16,16,&,0)"));
  EXPECT_EQ(1, recorder_.Count("bufferUnlock(0)"));
  EXPECT_EQ(std::vector<uint8_t>(data, data + 16), g_locked);
  EXPECT_EQ(0, std::memcmp(Record(vertices)->data + 16, data, 16));

  EXPECT_EQ(-1, SetVertexBufferData(3, data, 2, vertices)) << "past the end";
  EXPECT_EQ(-1, SetVertexBufferData(-1, data, 1, vertices));
  EXPECT_EQ(-1, SetVertexBufferData(0, data, -1, vertices));
  EXPECT_EQ(-1, SetVertexBufferData(0, nullptr, 1, vertices));
  const int indices = MakeBuffer(kHandleTypeIndexBuffer, 2, 8);
  EXPECT_EQ(-1, SetVertexBufferData(0, data, 1, indices)) << "an index buffer is no vertex buffer";
  ASSERT_EQ(0, SetIndexBufferData(7, data, 1, indices));
  EXPECT_EQ(1, recorder_.Count("bufferLock(1,14,2,&,0)"));
}

TEST_F(BufferHandlesTest, AFailedLockIsLoggedAndLeavesTheCopyAlone) {
  const int vertices = MakeBuffer(kHandleTypeVertexBuffer, 4, 4);
  const int indices = MakeBuffer(kHandleTypeIndexBuffer, 4, 4);
  recorder_.scripted["bufferLock"] = {kD3DErrInvalidCall, kD3DErrInvalidCall};
  const uint8_t data[4] = {9, 9, 9, 9};
  EXPECT_EQ(-1, SetVertexBufferData(0, data, 1, vertices));
  EXPECT_EQ(-1, SetIndexBufferData(0, data, 1, indices));
  EXPECT_TRUE(Logged("頂点バッファのロックに失敗しました"));
  EXPECT_TRUE(Logged("インデックスバッファのロックに失敗しました"));
  EXPECT_EQ(0, Record(vertices)->data[0]);
}

TEST_F(BufferHandlesTest, DeletingReleasesTheBufferAndItsCopy) {
  const int before = MemGetLiveBlockCount();
  MakeBuffer(kHandleTypeVertexBuffer, 4, 4);
  MakeBuffer(kHandleTypeIndexBuffer, 4, 4);
  DeleteAllBufferHandles();
  EXPECT_EQ(before, MemGetLiveBlockCount());
  for (const std::string& name : recorder_.Live()) EXPECT_EQ(std::string::npos, name.find("buffer")) << name;
}

}  // namespace
