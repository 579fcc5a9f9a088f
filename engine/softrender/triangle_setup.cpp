// Set-up of the textured triangle: texture gradients and side segments.
#include "engine/softrender/triangle_setup.h"

#include <utility>

#include "engine/core/base/math_functions.h"

namespace softrender {

namespace {

bool WithinLimit(int64_t v) { return v >= -kTriangleCoordinateLimit && v <= kTriangleCoordinateLimit; }

// A segment from the position `fromX` on row `fromRow` to `toX` on row `toRow`; the slope
// is truncated toward zero.
TriangleEdge Segment(int64_t fromX, int64_t fromRow, int64_t toX, int64_t toRow) {
  const int64_t rows = toRow - fromRow;
  return TriangleEdge{fromX, (toX - fromX) / rows, rows};
}

// A gradient in 14.18 fixed point: numerator / det texels per pixel, truncated toward
// zero as the platform's conversion does.
int64_t Gradient(int64_t numerator, int64_t det) {
  return DoubleToInt(static_cast<double>(numerator) * 262144.0 / static_cast<double>(det));
}

}  // namespace

bool SetUpTriangle(const MemImageVertex vertices[3], TriangleSetup* out) {
  int64_t x[3], y[3], u[3], v[3], fx[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = vertices[i].x;
    y[i] = vertices[i].y;
    u[i] = vertices[i].u;
    v[i] = vertices[i].v;
    if (!WithinLimit(x[i]) || !WithinLimit(y[i]) || !WithinLimit(u[i]) || !WithinLimit(v[i])) return false;
    fx[i] = x[i] * kTriangleOne + kTriangleOne / 2;  // the centre of the vertex's pixel
  }

  // The reference vertex: the leftmost, the first in the array among equals.
  int a = 0;
  for (int i = 1; i < 3; ++i) {
    if (x[i] < x[a]) a = i;
  }
  const int b = (a + 1) % 3;
  const int c = (a + 2) % 3;
  const int64_t dxB = x[b] - x[a], dxC = x[c] - x[a];
  const int64_t dyB = y[b] - y[a], dyC = y[c] - y[a];
  const int64_t duB = u[b] - u[a], duC = u[c] - u[a];
  const int64_t dvB = v[b] - v[a], dvC = v[c] - v[a];
  const int64_t det = dyB * dxC - dyC * dxB;
  if (det == 0) return false;
  TriangleSetup& t = *out;
  t.dudx = Gradient(dyB * duC - dyC * duB, det);
  t.dudy = Gradient(duB * dxC - dxB * duC, det);
  t.dvdx = Gradient(dyB * dvC - dyC * dvB, det);
  t.dvdy = Gradient(dvB * dxC - dvC * dxB, det);
  t.refX = x[a];
  t.refY = y[a];
  t.refU = static_cast<uint64_t>(u[a] * kTriangleOne);
  t.refV = static_cast<uint64_t>(v[a] * kTriangleOne);

  // Vertices top to bottom; ties on a row are settled by position below.
  int p0 = 0, p1 = 1, p2 = 2;
  if (y[p1] < y[p0]) std::swap(p0, p1);
  if (y[p2] < y[p1]) std::swap(p1, p2);
  if (y[p1] < y[p0]) std::swap(p0, p1);
  t.top = y[p0];
  if (y[p0] == y[p1]) {
    // Flat top: one segment on each side down to the bottom vertex.
    const bool swapTop = fx[p0] > fx[p1];
    const int leftTop = swapTop ? p1 : p0;
    const int rightTop = swapTop ? p0 : p1;
    t.left[0] = Segment(fx[leftTop], y[leftTop], fx[p2], y[p2]);
    t.right[0] = Segment(fx[rightTop], y[rightTop], fx[p2], y[p2]);
    t.leftCount = t.rightCount = 1;
  } else if (y[p1] == y[p2]) {
    // Flat bottom: one segment on each side from the top vertex.
    const bool swapBottom = fx[p1] > fx[p2];
    const int leftBottom = swapBottom ? p2 : p1;
    const int rightBottom = swapBottom ? p1 : p2;
    t.left[0] = Segment(fx[p0], y[p0], fx[leftBottom], y[leftBottom]);
    t.right[0] = Segment(fx[p0], y[p0], fx[rightBottom], y[rightBottom]);
    t.leftCount = t.rightCount = 1;
  } else {
    // The middle vertex lies left of the long edge when the upper short edge's slope is
    // the smaller one (compared exactly, both row counts being positive).
    const bool middleLeft = (x[p1] - x[p0]) * (y[p2] - y[p0]) < (x[p2] - x[p0]) * (y[p1] - y[p0]);
    const TriangleEdge longEdge = Segment(fx[p0], y[p0], fx[p2], y[p2]);
    const TriangleEdge upper = Segment(fx[p0], y[p0], fx[p1], y[p1]);
    if (middleLeft) {
      t.left[0] = upper;
      t.left[1] = Segment(fx[p1], y[p1], fx[p2], y[p2]);
      t.leftCount = 2;
      t.right[0] = longEdge;
      t.rightCount = 1;
    } else {
      t.left[0] = longEdge;
      t.leftCount = 1;
      t.right[0] = upper;
      // The right side's lower segment starts one unit right of the middle vertex.
      t.right[1] = Segment(fx[p1] + 1, y[p1], fx[p2], y[p2]);
      t.rightCount = 2;
    }
  }
  for (int i = 0; i < t.leftCount; ++i) {
    if (t.left[i].rows <= 0) return false;
  }
  for (int i = 0; i < t.rightCount; ++i) {
    if (t.right[i].rows <= 0) return false;
  }
  return true;
}

}  // namespace softrender
