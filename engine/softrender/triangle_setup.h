// Set-up and scan-line walk of the textured triangle: the fixed-point vertices, the
// texture plane and the side segments, and the one row traversal that every pixel loop
// of the triangle shares.
//
// Positions are 14.18 fixed point (value x 2^18) with each vertex at the centre of its
// pixel. They are held in 64 bits and the texture plane in unsigned 64-bit arithmetic,
// so no step can overflow: inside the range where 32 bits would do, the values are the
// same.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/softrender/rect_clip.h"
#include "engine/softrender/softrender.h"

namespace softrender {

constexpr int kTriangleFractionBits = 18;
constexpr int64_t kTriangleOne = int64_t(1) << kTriangleFractionBits;
// Vertex coordinates beyond this magnitude are refused; within it every product of the
// set-up fits in 64 bits.
constexpr int64_t kTriangleCoordinateLimit = int64_t(1) << 24;

// The whole pixel a 14.18 position falls in (rounding toward minus infinity).
inline int64_t WholePixel(int64_t position) { return position >> kTriangleFractionBits; }

// One run of a triangle side: its position on its first row, the change per row and the
// number of rows it spans.
struct TriangleEdge {
  int64_t x;
  int64_t slope;
  int64_t rows;
};

struct TriangleSetup {
  int64_t top;  // the top vertex's row, the first row drawn
  TriangleEdge left[2];
  TriangleEdge right[2];
  int leftCount;
  int rightCount;
  // The texture plane through the reference vertex (the leftmost, the first in the array
  // among equals): U(px, py) = refU + (px - refX) dU/dx + (py - refY) dU/dy, V alike.
  int64_t refX;
  int64_t refY;
  uint64_t refU;
  uint64_t refV;
  int64_t dudx;
  int64_t dudy;
  int64_t dvdx;
  int64_t dvdy;

  // The texture position of pixel (px, py), wrapping modulo 2^64 far outside the
  // triangle; callers bound it against the texture before reading.
  uint64_t U(int64_t px, int64_t py) const {
    return refU + static_cast<uint64_t>(px - refX) * static_cast<uint64_t>(dudx) +
           static_cast<uint64_t>(py - refY) * static_cast<uint64_t>(dudy);
  }
  uint64_t V(int64_t px, int64_t py) const {
    return refV + static_cast<uint64_t>(px - refX) * static_cast<uint64_t>(dvdx) +
           static_cast<uint64_t>(py - refY) * static_cast<uint64_t>(dvdy);
  }
};

// Fills `out` for the three vertices. False for a degenerate triangle (zero determinant)
// or a coordinate beyond kTriangleCoordinateLimit.
bool SetUpTriangle(const MemImageVertex vertices[3], TriangleSetup* out);

// Calls fn(row, first, end) for every row of the triangle that crosses the clip, with the
// row's covered pixels first..end-1 already clipped and non-empty. Rows run from the top
// vertex's to the one above the bottom vertex's; on each, the pixels from the whole pixel
// of the left side's position to that of the right side's, both included.
template <class SpanFn>
void ForEachTriangleSpan(const TriangleSetup& t, const ClipRect& clip, SpanFn&& fn) {
  if (clip.IsEmpty()) return;
  int li = 0;
  int ri = 0;
  int64_t left = t.left[0].x;
  int64_t right = t.right[0].x;
  int64_t leftRows = t.left[0].rows;
  int64_t rightRows = t.right[0].rows;
  int64_t row = t.top;
  // Moves both sides on by n rows (n not beyond either side's segment), switching to a
  // side's second segment when its first is used up. False when the triangle has ended.
  auto advance = [&](int64_t n) {
    left += n * t.left[li].slope;
    right += n * t.right[ri].slope;
    row += n;
    leftRows -= n;
    rightRows -= n;
    if (leftRows == 0) {
      if (++li == t.leftCount) return false;
      left = t.left[li].x;
      leftRows = t.left[li].rows;
    }
    if (rightRows == 0) {
      if (++ri == t.rightCount) return false;
      right = t.right[ri].x;
      rightRows = t.right[ri].rows;
    }
    return true;
  };
  // Rows above the clip are passed over a segment at a time: each side's position on a
  // row is its segment's start plus one slope per row stepped, exactly.
  while (row < clip.top) {
    if (!advance(std::min({clip.top - row, leftRows, rightRows}))) return;
  }
  while (row < clip.bottom) {
    const int64_t first = std::max<int64_t>(WholePixel(left), clip.left);
    const int64_t end = std::min<int64_t>(WholePixel(right) + 1, clip.right);
    if (first < end) fn(row, first, end);
    if (!advance(1)) return;
  }
}

}  // namespace softrender
