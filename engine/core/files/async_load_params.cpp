// Packing of loading-job parameters: little-endian fields without alignment, read back
// in the order they were written.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/async_load.h"

namespace {

// A length prefix counts itself (2 bytes), so the largest field is 65,533 bytes.
const int kMaxFieldBytes = 0xFFFF - 2;

void PutU16(unsigned char* p, int value) {
  p[0] = static_cast<unsigned char>(value & 0xFF);
  p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

int GetU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

int PutField(unsigned char* area, int* offset, const void* bytes, int size) {
  if (size < 0 || size > kMaxFieldBytes) return -1;
  if (area != nullptr) {
    PutU16(area + *offset, size + 2);
    if (size > 0) std::memcpy(area + *offset + 2, bytes, static_cast<size_t>(size));
  }
  *offset += 2 + size;
  return 0;
}

// The header, then the parameters, then a few spare bytes.
const size_t kJobSpareBytes = 4;

}  // namespace

AsyncLoadJob* AsyncParamAlloc(int paramSize) {
  const size_t size = (paramSize > 0 ? static_cast<size_t>(paramSize) : 0) + sizeof(AsyncLoadJob) + kJobSpareBytes;
  AsyncLoadJob* job = static_cast<AsyncLoadJob*>(MemAllocZero(size, "async_load_params.cpp", __LINE__));
  if (job == nullptr) {
    LogPrintf("非同期読み込みデータを格納するメモリ領域 %dByte の確保に失敗しました", static_cast<int>(size));
    return nullptr;
  }
  return job;
}

int AsyncParamPutBytes(unsigned char* area, int* offset, const void* bytes, int size) {
  if (bytes == nullptr && size != 0) return -1;
  return PutField(area, offset, bytes, size);
}

int AsyncParamPutInt(unsigned char* area, int* offset, int value) {
  if (area != nullptr) {
    const uint32_t v = static_cast<uint32_t>(value);
    unsigned char* p = area + *offset;
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
  }
  *offset += 4;
  return 0;
}

int AsyncParamPutText(unsigned char* area, int* offset, const char* text) {
  if (text == nullptr) return PutField(area, offset, nullptr, 0);
  const size_t length = std::strlen(text) + 1;
  if (length > static_cast<size_t>(kMaxFieldBytes)) return -1;
  return PutField(area, offset, text, static_cast<int>(length));
}

const void* AsyncParamGetBytes(const unsigned char* area, int* offset, int* size) {
  const int n = GetU16(area + *offset) - 2;
  const unsigned char* data = area + *offset + 2;
  *offset += 2 + n;
  if (size != nullptr) *size = n;
  return data;
}

int AsyncParamGetInt(const unsigned char* area, int* offset) {
  const unsigned char* p = area + *offset;
  *offset += 4;
  return static_cast<int>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

const char* AsyncParamGetText(const unsigned char* area, int* offset) {
  int size = 0;
  const void* data = AsyncParamGetBytes(area, offset, &size);
  return size == 0 ? nullptr : static_cast<const char*>(data);
}
