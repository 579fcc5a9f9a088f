// Real-to-int conversions of the model. A conversion of NaN or of a value outside the int
// range is undefined in C++; the model's distances and progress values come from path
// costs and saves that may hold anything, so every conversion goes through here.
#pragma once

#include <climits>
#include <cmath>

// Truncates toward zero; NaN gives 0, values beyond the int range the nearest limit.
inline int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

// A fraction of a leg: part / whole, complete (1.0) when the whole is zero or negative or
// the quotient is not a number, and kept within 0..1.
inline double LegFraction(double part, double whole) {
  if (!(whole > 0.0)) return 1.0;
  const double f = part / whole;
  if (std::isnan(f) || f > 1.0) return 1.0;
  return f < 0.0 ? 0.0 : f;
}
