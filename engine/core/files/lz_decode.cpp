#include "engine/core/files/lz_decode.h"

#include <cstring>

#include "engine/core/base/log.h"

namespace {

inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int Fail(const char* what) {
  LogPrintf("LZ圧縮データが壊れています(%s)", what);
  return -1;
}

// Copies length bytes that start distance bytes back. When the two ranges overlap, the
// copy doubles its chunk (distance bytes, then twice that, ...) so that a short period
// repeats without a byte-by-byte loop.
inline void CopyMatch(uint8_t* out, size_t distance, size_t length) {
  const uint8_t* from = out - distance;
  if (distance >= length) {
    std::memcpy(out, from, length);
    return;
  }
  size_t done = 0;
  size_t chunk = distance;
  while (done < length) {
    const size_t n = chunk < length - done ? chunk : length - done;
    std::memcpy(out + done, from, n);
    done += n;
    chunk = done;  // everything from 'from' to out + done now repeats the period
  }
}

}  // namespace

int64_t GetLZUnpackedSize(const void* block, size_t blockBytes) {
  if (block == nullptr || blockBytes < kLzHeaderSize) return -1;
  const uint8_t* p = static_cast<const uint8_t*>(block);
  const uint32_t blockSize = ReadU32(p + 4);
  if (blockSize < kLzHeaderSize || blockSize > blockBytes) return -1;
  return ReadU32(p);
}

int64_t DecodeLZ(const void* block, size_t blockBytes, void* output, size_t outputCapacity) {
  const int64_t unpacked = GetLZUnpackedSize(block, blockBytes);
  if (unpacked < 0) return Fail("ヘッダー");
  if (output == nullptr) return unpacked;
  if (static_cast<uint64_t>(unpacked) > outputCapacity) return Fail("展開後サイズ");

  const uint8_t* in = static_cast<const uint8_t*>(block);
  const uint8_t* const inEnd = in + ReadU32(in + 4);
  const uint8_t escape = in[8];
  in += kLzHeaderSize;
  uint8_t* const outStart = static_cast<uint8_t*>(output);
  uint8_t* out = outStart;
  uint8_t* const outEnd = outStart + unpacked;

  while (in < inEnd) {
    const uint8_t c = *in++;
    if (c != escape) {
      if (out == outEnd) return Fail("出力超過");
      *out++ = c;
      continue;
    }
    if (in == inEnd) return Fail("途中終了");
    const uint8_t code = *in++;
    if (code == escape) {
      if (out == outEnd) return Fail("出力超過");
      *out++ = escape;
      continue;
    }
    const unsigned v = code > escape ? code - 1u : code;
    size_t length = (v >> 3) + 4;
    if (v & 4) {
      if (in == inEnd) return Fail("途中終了");
      length += static_cast<size_t>(*in++) << 5;
    }
    const unsigned width = (v & 3) + 1;
    if (width == 4) return Fail("オフセット幅");
    if (static_cast<size_t>(inEnd - in) < width) return Fail("途中終了");
    size_t offset = in[0];
    if (width >= 2) offset |= static_cast<size_t>(in[1]) << 8;
    if (width == 3) offset |= static_cast<size_t>(in[2]) << 16;
    in += width;
    const size_t distance = offset + 1;
    if (distance > static_cast<size_t>(out - outStart)) return Fail("距離");
    if (length > static_cast<size_t>(outEnd - out)) return Fail("出力超過");
    CopyMatch(out, distance, length);
    out += length;
  }
  if (out != outEnd) return Fail("展開後サイズ不足");
  return unpacked;
}
