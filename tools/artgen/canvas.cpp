#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

void Canvas::Fill(int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::Paste(const Canvas& from, int sx, int sy, int w, int h, int dx, int dy, bool keyed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      Rgb c = from.Get(sx + i, sy + j);
      if (!keyed || c != kClear) Set(dx + i, dy + j, c);
    }
}

void Mask::Rect(int x, int y, int w, int h, bool on) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, on);
}

void Mask::Ellipse(double cx, double cy, double rx, double ry, bool on) {
  Where([&](int x, int y) {
    double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  });
  if (!on) {
    // Where only sets; clearing needs its own pass.
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) {
        double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Set(x, y, false);
      }
  }
}

void Mask::Polygon(const std::vector<double>& xy, bool on) {
  const size_t n = xy.size() / 2;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      double px = x + 0.5, py = y + 0.5;
      bool in = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
      }
      if (in) Set(x, y, on);
    }
}

void Mask::Line(double x0, double y0, double x1, double y1, double width, bool on) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      double px = x + 0.5 - x0, py = y + 0.5 - y0;
      double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      double ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= width * width / 4) Set(x, y, on);
    }
}

void Mask::Where(const std::function<bool(int, int)>& inside) {
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if (inside(x, y)) Set(x, y);
}

bool Mask::Any() const {
  return std::any_of(m_bits.begin(), m_bits.end(), [](uint8_t b) { return b != 0; });
}

double Hash01(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0x1000000);
}

double PeriodicNoise(int x, int y, int cell, int period, int seed) {
  const int cells = period / cell;
  auto corner = [&](int cx, int cy) {
    return Hash01(((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, seed);
  };
  const int fx = x >= 0 ? x / cell : (x - cell + 1) / cell;
  const int fy = y >= 0 ? y / cell : (y - cell + 1) / cell;
  double tx = (x - fx * cell + 0.5) / cell, ty = (y - fy * cell + 0.5) / cell;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = corner(fx, fy), b = corner(fx + 1, fy), c = corner(fx, fy + 1), d = corner(fx + 1, fy + 1);
  return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

double Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (m[y & 3][x & 3] + 0.5) / 16.0;
}

Rgb Dither(const Ramp& ramp, double level, int x, int y) {
  level = std::clamp(level, 0.0, 4.0);
  int lo = int(std::floor(level));
  double t = level - lo;
  return t > Bayer(x, y) ? ramp[lo + 1] : ramp[lo];
}

void Shade(Canvas& canvas, const Mask& mask, int ox, int oy, const Ramp& ramp, int base, bool outline) {
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      if (!mask.Get(x, y)) continue;
      int level = base;
      if (!mask.Get(x - 1, y) || !mask.Get(x, y - 1))
        level = base + 1;
      else if (!mask.Get(x + 1, y) || !mask.Get(x, y + 1))
        level = base - 1;
      canvas.Set(ox + x, oy + y, ramp[level]);
    }
  if (!outline) return;
  for (int y = -1; y <= mask.Height(); ++y)
    for (int x = -1; x <= mask.Width(); ++x)
      if (!mask.Get(x, y) && (mask.Get(x - 1, y) || mask.Get(x + 1, y) || mask.Get(x, y - 1) || mask.Get(x, y + 1)))
        canvas.Set(ox + x, oy + y, kInk);
}

void Outline(Canvas& canvas, int x, int y, int w, int h, Rgb ink) {
  std::vector<uint8_t> solid(size_t(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) solid[size_t(j) * w + i] = canvas.Get(x + i, y + j) != kClear;
  auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && solid[size_t(j) * w + i]; };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (!at(i, j) && (at(i - 1, j) || at(i + 1, j) || at(i, j - 1) || at(i, j + 1))) canvas.Set(x + i, y + j, ink);
}

void MirrorX(Canvas& canvas, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w / 2; ++i) {
      Rgb a = canvas.Get(x + i, y + j), b = canvas.Get(x + w - 1 - i, y + j);
      canvas.Set(x + i, y + j, b);
      canvas.Set(x + w - 1 - i, y + j, a);
    }
}

}  // namespace art
