// Scalar maths, float-to-int conversions, 128-bit products and quotients, and the
// rectangle clamp used by every clipping drawer.
#pragma once

#include <cstdint>

// Four ints: left, top, right, bottom (the layout of a Win32 RECT).
struct IntRect {
  int left;
  int top;
  int right;
  int bottom;
};

// An unsigned 128-bit number as four 32-bit words, least significant first.
struct UInt128 {
  uint32_t word[4];
};

void SineAndCosine(float angle, float* sine, float* cosine);
float PowerF(float base, float exponent);
float ArcTangent2F(float y, float x);
float ExponentialF(float x);
float SquareRootF(float x);
float AbsFloat(float x);
double Logarithm10(double x);
// The most negative int has no positive counterpart and comes back unchanged.
int AbsInt(int x);

// Truncation toward zero whatever the caller's rounding mode. A value that does not
// fit an int (and NaN) gives INT_MIN, the value the processor's own conversion gives.
int FloatToInt(float value);
int DoubleToInt(double value);
void FloatsToInts4(const float in[4], int out[4]);

// The full 128-bit product of two unsigned 64-bit numbers.
void Multiply64To128(uint64_t a, uint64_t b, UInt128* out);
// The low 64 bits of dividend / divisor; 0, or -1 (out untouched) for a divisor of 0.
int Divide128By64(const UInt128* dividend, uint64_t divisor, uint64_t* out);

// Clamps rectangle a into b: right is first raised to left and bottom to top when they
// lie before them, then left and right are clamped into b.left..b.right and top and
// bottom into b.top..b.bottom. A rectangle wholly outside b becomes empty on b's
// nearest edge.
void ClampRectToRect(IntRect* a, const IntRect* b);
