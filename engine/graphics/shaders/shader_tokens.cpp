#include "engine/graphics/shaders/shader_tokens.h"

#include <cstring>

namespace {

constexpr uint32_t kEndToken = 0x0000FFFFu;
constexpr uint32_t kCommentOpcode = 0xFFFEu;

uint32_t TokenAt(const uint8_t* bytes, size_t index) {
  uint32_t t = 0;
  std::memcpy(&t, bytes + index * 4, 4);
  return t;
}

}  // namespace

int CheckShaderProgram(const uint8_t* bytes, size_t size, int vertex) {
  if (bytes == nullptr || size < 8 || size % 4 != 0) return -1;
  const size_t count = size / 4;
  const uint32_t version = TokenAt(bytes, 0);
  const uint32_t kind = vertex ? 0xFFFE0000u : 0xFFFF0000u;
  const uint32_t major = (version >> 8) & 0xFF;
  if ((version & 0xFFFF0000u) != kind || major < 2 || major > 3) return -1;
  // Shader model 2 and later give every instruction its length in bits 24-27, so the
  // walk needs no knowledge of the opcodes.
  size_t i = 1;
  while (i < count) {
    const uint32_t t = TokenAt(bytes, i);
    if (t == kEndToken) return i == count - 1 ? 0 : -1;
    const size_t length = (t & 0xFFFF) == kCommentOpcode ? (t >> 16) & 0x7FFF : (t >> 24) & 0xF;
    if ((t & 0x80000000u) != 0 || length > count - i - 1) return -1;
    i += 1 + length;
  }
  return -1;
}
