#pragma once
// A plain RGB picture and the few drawing tools the generators share: shape
// masks, shading along a ramp with light from the upper left, outlines, and
// seeded noise and ordered dithering, so that every picture is the same on
// every machine.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/palette.h"

namespace art {

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  Rgb Get(int x, int y) const { return Inside(x, y) ? m_pixels[size_t(y) * m_width + x] : kClear; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) m_pixels[size_t(y) * m_width + x] = c;
  }
  void Fill(int x, int y, int w, int h, Rgb c);
  // Copies a part of another canvas; with keyed set, clear pixels are skipped.
  void Paste(const Canvas& from, int sx, int sy, int w, int h, int dx, int dy, bool keyed);
  const std::vector<Rgb>& Pixels() const { return m_pixels; }
  std::vector<Rgb>& Pixels() { return m_pixels; }

 private:
  int m_width = 0, m_height = 0;
  std::vector<Rgb> m_pixels;
};

// Which pixels of a region a shape covers.
class Mask {
 public:
  Mask(int width, int height) : m_width(width), m_height(height), m_bits(size_t(width) * height) {}
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Get(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height && m_bits[size_t(y) * m_width + x];
  }
  void Set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_bits[size_t(y) * m_width + x] = on;
  }
  void Rect(int x, int y, int w, int h, bool on = true);
  void Ellipse(double cx, double cy, double rx, double ry, bool on = true);
  void Polygon(const std::vector<double>& xy, bool on = true);
  void Line(double x0, double y0, double x1, double y1, double width, bool on = true);
  void Where(const std::function<bool(int, int)>& inside);
  bool Any() const;

 private:
  int m_width, m_height;
  std::vector<uint8_t> m_bits;
};

// Seeded hash noise in [0, 1).
double Hash01(int x, int y, int seed);
// Smooth value noise with the given cell size, repeating every period pixels
// (period a multiple of cell), so tiles made from it join without seams.
double PeriodicNoise(int x, int y, int cell, int period, int seed);
// 4 x 4 ordered dither threshold in [0, 1).
double Bayer(int x, int y);
// A shade between two ramp steps: t in [0, 1] from step lo to step lo + 1,
// dithered by position.
Rgb Dither(const Ramp& ramp, double level, int x, int y);

// Paints the masked pixels at (ox, oy): body in ramp[base], a highlight on the
// edges that face the upper left, shade on those that face the lower right,
// and, when outline is set, an ink line on the clear pixels around the shape.
void Shade(Canvas& canvas, const Mask& mask, int ox, int oy, const Ramp& ramp, int base, bool outline);
// Draws an ink line around every non-clear pixel inside the rectangle.
void Outline(Canvas& canvas, int x, int y, int w, int h, Rgb ink = kInk);
// Mirrors a rectangle left to right in place.
void MirrorX(Canvas& canvas, int x, int y, int w, int h);

}  // namespace art
