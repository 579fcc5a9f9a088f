// Arithmetic on the economy's 32-bit money and quantities. The figures come from data
// tables and saves that may hold anything; products and sums that leave the 32-bit range
// wrap around (as the daily series do) instead of being undefined behaviour.
#pragma once

#include <cstdint>

inline int32_t EconAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

inline int32_t EconSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

inline int32_t EconMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Value / quantity truncated toward zero; 0 when the quantity is 0 or less.
inline int32_t AverageCost(int32_t value, int32_t quantity) { return quantity > 0 ? value / quantity : 0; }
