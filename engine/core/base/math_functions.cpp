#include "engine/core/base/math_functions.h"

#include <climits>
#include <cmath>

void SineAndCosine(float angle, float* sine, float* cosine) {
  *sine = std::sin(angle);
  *cosine = std::cos(angle);
}

float PowerF(float base, float exponent) { return std::pow(base, exponent); }
float ArcTangent2F(float y, float x) { return std::atan2(y, x); }
float ExponentialF(float x) { return std::exp(x); }
float SquareRootF(float x) { return std::sqrt(x); }
float AbsFloat(float x) { return std::fabs(x); }
double Logarithm10(double x) { return std::log10(x); }

int AbsInt(int x) {
  if (x >= 0 || x == INT_MIN) return x;
  return -x;
}

// A C++ conversion truncates toward zero regardless of the floating-point rounding
// mode; only values outside the int range need care, as converting them is undefined.
int DoubleToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT_MIN;
  return static_cast<int>(value);
}

int FloatToInt(float value) { return DoubleToInt(static_cast<double>(value)); }

void FloatsToInts4(const float in[4], int out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = FloatToInt(in[i]);
}

void Multiply64To128(uint64_t a, uint64_t b, UInt128* out) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  for (int i = 0; i < 4; ++i) out->word[i] = static_cast<uint32_t>(product >> (32 * i));
}

int Divide128By64(const UInt128* dividend, uint64_t divisor, uint64_t* out) {
  if (divisor == 0) return -1;
  unsigned __int128 value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 32) | dividend->word[i];
  *out = static_cast<uint64_t>(value / divisor);
  return 0;
}

namespace {
inline int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }
}  // namespace

void ClampRectToRect(IntRect* a, const IntRect* b) {
  if (a->right < a->left) a->right = a->left;
  if (a->bottom < a->top) a->bottom = a->top;
  a->bottom = Clamp(a->bottom, b->top, b->bottom);
  a->top = Clamp(a->top, b->top, b->bottom);
  a->right = Clamp(a->right, b->left, b->right);
  a->left = Clamp(a->left, b->left, b->right);
}
