// Two's-complement arithmetic on the books' 64-bit amounts and the 32-bit figures taken
// from them. Sums that leave the range wrap around instead of being undefined, so an
// absurd amount in a save or a table cannot make the program misbehave.
#pragma once

#include <cstdint>

inline int64_t WrapAdd64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }

inline int64_t WrapSub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }

inline int64_t WrapMul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

inline int32_t WrapAdd32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// The low 32 bits of an amount, read as a signed int.
inline int32_t Low32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }
