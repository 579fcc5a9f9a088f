#include "tools/gla_writer/lz_encode.h"

#include <cstring>

namespace {

constexpr size_t kMinMatch = 4;
constexpr size_t kMaxMatch = 8195;
constexpr size_t kMaxDistance = size_t(1) << 24;
constexpr int kHashBits = 16;
constexpr int kChainDepth = 64;

inline uint32_t Hash4(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - kHashBits);
}

void PutBlockU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bytes a match token of this length and distance takes.
inline size_t MatchCost(size_t length, size_t distance) {
  const size_t width = distance <= 0x100 ? 1 : distance <= 0x10000 ? 2 : 3;
  return 2 + (length - 4 >= 32 ? 1 : 0) + width;
}

void PutMatch(std::vector<uint8_t>& out, uint8_t escape, size_t length, size_t distance) {
  const size_t offset = distance - 1;
  const unsigned width = offset < 0x100 ? 0 : offset < 0x10000 ? 1 : 2;
  const size_t extra = length - 4;
  unsigned v = width;
  if (extra >= 32)
    v |= 4u | static_cast<unsigned>(extra & 31) << 3;
  else
    v |= static_cast<unsigned>(extra) << 3;
  const unsigned code = v < escape ? v : v + 1;
  out.push_back(escape);
  out.push_back(static_cast<uint8_t>(code));
  if (extra >= 32) out.push_back(static_cast<uint8_t>(extra >> 5));
  for (unsigned i = 0; i <= width; ++i) out.push_back(static_cast<uint8_t>(offset >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeLZ(const uint8_t* data, size_t size) {
  size_t counts[256] = {};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  uint8_t escape = 0;
  for (int b = 1; b < 256; ++b) {
    if (counts[b] < counts[escape]) escape = static_cast<uint8_t>(b);
  }

  std::vector<uint8_t> out(9, 0);
  out.reserve(size + size / 8 + 16);
  std::vector<int64_t> head(size_t(1) << kHashBits, -1);
  std::vector<int64_t> previous(size, -1);
  auto insert = [&](size_t at) {
    if (at + kMinMatch > size) return;
    const uint32_t h = Hash4(data + at);
    previous[at] = head[h];
    head[h] = static_cast<int64_t>(at);
  };

  size_t i = 0;
  while (i < size) {
    size_t bestLength = 0;
    size_t bestDistance = 0;
    if (i + kMinMatch <= size) {
      int64_t candidate = head[Hash4(data + i)];
      const size_t limit = size - i < kMaxMatch ? size - i : kMaxMatch;
      for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
        const size_t distance = i - static_cast<size_t>(candidate);
        if (distance > kMaxDistance) break;
        size_t length = 0;
        while (length < limit && data[candidate + length] == data[i + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == limit) break;
        }
        candidate = previous[static_cast<size_t>(candidate)];
      }
    }
    // A match must save bytes over the literals it replaces (an escape literal takes two).
    size_t literalCost = 0;
    for (size_t k = 0; k < bestLength; ++k) literalCost += data[i + k] == escape ? 2 : 1;
    if (bestLength >= kMinMatch && MatchCost(bestLength, bestDistance) < literalCost) {
      PutMatch(out, escape, bestLength, bestDistance);
      for (size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      out.push_back(data[i]);
      if (data[i] == escape) out.push_back(escape);
      insert(i);
      ++i;
    }
  }
  PutBlockU32(out, 0, static_cast<uint32_t>(size));
  PutBlockU32(out, 4, static_cast<uint32_t>(out.size()));
  out[8] = escape;
  return out;
}
