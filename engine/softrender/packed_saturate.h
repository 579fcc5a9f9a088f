// Saturating add and subtract on whole packed pixels. The 32-bit forms work on
// X8R8G8B8 words, the 565 forms on one zero-extended R5G6B5 word. Apart from the
// byte-exact forms, green and red lose their lowest operand bit to a carry or guard bit,
// so the results are close to, but not exactly, per-channel saturation.
#pragma once

#include <cstdint>

namespace softrender {

// Blue exact; green and red add their upper seven bits, saturate on overflow and take as
// lowest bit the OR of both lowest bits and the carry out of the channel below; the
// fourth byte receives the carry out of red.
inline uint32_t AddSaturate32(uint32_t s, uint32_t d) {
  const uint32_t sum = (s & 0xFEFEFFu) + (d & 0xFEFEFFu);
  const uint32_t k = sum & 0x1010100u;
  return (k - (k >> 8)) | ((s | d) & 0x10100u) | sum;
}

// AddSaturate32 without the operands' lowest green and red bits: those bits carry only
// the carry out of the channel below.
inline uint32_t AddSaturate32Coarse(uint32_t s, uint32_t d) {
  const uint32_t sum = (s & 0xFEFEFFu) + (d & 0xFEFEFFu);
  const uint32_t k = sum & 0x1010100u;
  return (k - (k >> 8)) | sum;
}

// d - s: blue exact; green and red subtract their upper seven bits, become 0 on a borrow
// and otherwise take as lowest bit 1 exactly when the channel below did not borrow; the
// fourth byte becomes 0.
inline uint32_t SubtractSaturate32(uint32_t s, uint32_t d) {
  const uint32_t t = (d | 0x1010100u) - (s & 0xFEFEFEFFu);
  const uint32_t k = t & 0x1010100u;
  return (k - (k >> 8)) & t;
}

// Each of the four bytes min(255, s + d).
inline uint32_t AddSaturateBytes32(uint32_t s, uint32_t d) {
  const uint32_t low = (s & 0x7F7F7F7Fu) + (d & 0x7F7F7F7Fu);
  const uint32_t carry = ((s & d) | ((s | d) & low)) & 0x80808080u;
  const uint32_t sum = low ^ ((s ^ d) & 0x80808080u);
  return sum | ((carry >> 7) * 0xFFu);
}

// Each of the four bytes max(0, d - s).
inline uint32_t SubtractSaturateBytes32(uint32_t s, uint32_t d) {
  const uint32_t diff = ((d | 0x80808080u) - (s & 0x7F7F7F7Fu)) ^ ((d ^ ~s) & 0x80808080u);
  const uint32_t borrow = ((~d & s) | (~(d ^ s) & diff)) & 0x80808080u;
  return diff & ~((borrow >> 7) * 0xFFu);
}

// Blue exact; green adds its upper five bits and red its upper four, an overflow
// saturates, and the lowest green and red bits are the OR of both lowest bits and the
// carry out of the field below.
inline uint32_t AddSaturate565(uint32_t s, uint32_t d) {
  const uint32_t sum = (d & 0xF7DFu) + (s & 0xF7DFu);
  const uint32_t k = sum & 0x10820u;
  return ((k - (k >> 5)) | ((d | s) & 0x820u) | sum) & 0xFFFFu;
}

// AddSaturate565 without the operands' lowest green and red bits.
inline uint32_t AddSaturate565Coarse(uint32_t s, uint32_t d) {
  const uint32_t sum = (d & 0xF7DFu) + (s & 0xF7DFu);
  const uint32_t k = sum & 0x10820u;
  return ((k - (k >> 5)) | sum) & 0xFFFFu;
}

// d - s: blue exact; green and red subtract their upper bits and become 0 on a borrow;
// green's lowest bit is 0 and red's lowest bit is 1 when green did not borrow.
inline uint32_t SubtractSaturate565(uint32_t s, uint32_t d) {
  const uint32_t t = (d | 0x10820u) - (s & 0xF7DFu);
  const uint32_t k = t & 0x10820u;
  return ((k - (k >> 5)) & t) & 0xFFFFu;
}

}  // namespace softrender
