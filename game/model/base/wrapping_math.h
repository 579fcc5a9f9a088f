// Two's-complement arithmetic on the game's money and quantities: the books' 64-bit
// amounts and the economy's 32-bit figures. The figures come from data tables and saves
// that may hold anything; sums and products that leave the range wrap around (as the
// daily series do) instead of being undefined behaviour, so an absurd amount cannot make
// the program misbehave.
#pragma once

#include <cstdint>

inline int64_t WrapAdd64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }

inline int64_t WrapSub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }

inline int64_t WrapMul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

inline int32_t WrapAdd32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

inline int32_t WrapSub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

inline int32_t WrapMul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// The low 32 bits of an amount, read as a signed int.
inline int32_t Low32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }
