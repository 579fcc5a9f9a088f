// The economy's 32-bit arithmetic: the wrapping operations under the names the facility
// classes use, and the average cost of a stock.
#pragma once

#include <cstdint>

#include "game/model/base/wrapping_math.h"

inline int32_t EconAdd(int32_t a, int32_t b) { return WrapAdd32(a, b); }

inline int32_t EconSub(int32_t a, int32_t b) { return WrapSub32(a, b); }

inline int32_t EconMul(int32_t a, int32_t b) { return WrapMul32(a, b); }

// Value / quantity truncated toward zero; 0 when the quantity is 0 or less.
inline int32_t AverageCost(int32_t value, int32_t quantity) { return quantity > 0 ? value / quantity : 0; }
