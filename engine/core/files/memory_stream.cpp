#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/stream_data.h"

namespace {

MemoryStream* AsMemory(void* data) { return static_cast<MemoryStream*>(data); }

int64_t MemTell(void* data) { return static_cast<int64_t>(AsMemory(data)->position); }

int MemSeek(void* data, int64_t offset, int origin) {
  MemoryStream* stream = AsMemory(data);
  const int64_t size = static_cast<int64_t>(stream->size);
  int64_t base = 0;
  if (origin == 1)
    base = static_cast<int64_t>(stream->position);
  else if (origin == 2)
    base = size;
  int64_t target = 0;
  if (origin >= 0 && origin <= 2 && __builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  if (target < 0) target = 0;
  if (target > size) target = size;
  stream->position = static_cast<size_t>(target);
  stream->endFlag = 0;
  return 0;
}

// Whole elements only: when less than one element remains, nothing is copied and the
// end flag is set, as the file set does.
size_t MemRead(void* buffer, size_t elementSize, size_t count, void* data) {
  MemoryStream* stream = AsMemory(data);
  if (stream->position >= stream->size) {
    stream->endFlag = 1;
    return 0;
  }
  if (elementSize == 0 || count == 0) return 0;
  const size_t remaining = stream->size - stream->position;
  if (count > remaining / elementSize) count = remaining / elementSize;
  if (count == 0) {
    stream->endFlag = 1;
    return 0;
  }
  const size_t bytes = count * elementSize;
  std::memcpy(buffer, stream->data + stream->position, bytes);
  stream->position += bytes;
  stream->endFlag = 0;
  return count;
}

int MemEof(void* data) { return AsMemory(data)->endFlag; }

int MemIdle(void*) { return 1; }

int MemClose(void* data) { return CloseMemoryStream(AsMemory(data)); }

const StreamDataOps kMemoryOps = {MemTell, MemSeek, MemRead, MemEof, MemIdle, MemClose};

}  // namespace

const StreamDataOps* GetMemStreamOps() { return &kMemoryOps; }

MemoryStream* OpenMemoryStream(const void* data, size_t size) {
  MemoryStream* stream = static_cast<MemoryStream*>(MemAlloc(sizeof(MemoryStream), "memory_stream", __LINE__));
  if (stream == nullptr) return nullptr;
  stream->data = static_cast<const uint8_t*>(data);
  stream->size = size;
  stream->position = 0;
  stream->endFlag = 0;
  return stream;
}

int CloseMemoryStream(MemoryStream* stream) {
  MemFree(stream);
  return 0;
}

int MakeMemoryStreamData(StreamData* out, const void* data, size_t size) {
  MemoryStream* stream = OpenMemoryStream(data, size);
  if (stream == nullptr) return -1;
  out->ops = kMemoryOps;
  out->data = stream;
  return 0;
}
