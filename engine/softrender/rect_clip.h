// Rectangle clamping shared by the kernels and the image operations.
#pragma once

#include <cstdint>

namespace softrender {

struct ClipRect {
  int32_t left, top, right, bottom;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

inline int32_t ClampInt(int32_t v, int32_t low, int32_t high) { return v > high ? high : (v < low ? low : v); }

// Raises a's right to its left and a's bottom to its top when they lie before them,
// then clamps each edge into b's range on its axis. b is expected to be ordered.
inline void ClampRectInto(ClipRect* a, const ClipRect& b) {
  if (a->right < a->left) a->right = a->left;
  if (a->bottom < a->top) a->bottom = a->top;
  a->bottom = ClampInt(a->bottom, b.top, b.bottom);
  a->top = ClampInt(a->top, b.top, b.bottom);
  a->right = ClampInt(a->right, b.left, b.right);
  a->left = ClampInt(a->left, b.left, b.right);
}

// The draw area intersected with the destination's own bounds. An unordered draw area
// gives an empty clip.
inline ClipRect DrawClip(const int32_t area[4], int32_t destWidth, int32_t destHeight) {
  ClipRect clip{area[0], area[1], area[2], area[3]};
  if (clip.IsEmpty() || destWidth <= 0 || destHeight <= 0) return ClipRect{0, 0, 0, 0};
  ClampRectInto(&clip, ClipRect{0, 0, destWidth, destHeight});
  return clip;
}

}  // namespace softrender
