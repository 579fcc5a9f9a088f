#include "tools/artgen/sprite_kit.h"

#include <string>

namespace art {

void Block(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, int base) {
  Mask m(w, h);
  m.Rect(0, 0, w, h);
  Shade(c, m, x, y, ramp, base, false);
}

void House(Canvas& c, int x, int y, int w, int roofH, int wallH, const Ramp& roof, const Ramp& wall) {
  // Roof: the upper slope faces the light, the lower one is darker, the
  // eaves overhang the wall by a pixel.
  for (int j = 0; j < roofH; ++j)
    for (int i = 0; i < w; ++i) {
      int inset = (roofH - 1 - j) / 3;  // the ridge is a little shorter than the eaves
      if (i < inset || i >= w - inset) continue;
      Rgb col = j < roofH / 2 ? roof[3] : roof[2];
      if (j == roofH - 1)
        col = roof[0];
      else if (j == roofH / 2)
        col = roof[4];
      else if ((i + j) % 4 == 0 && j > roofH / 2)
        col = roof[1];
      c.Set(x + i, y + j, col);
    }
  // Wall with a door and a window.
  const int wy = y + roofH;
  for (int j = 0; j < wallH; ++j)
    for (int i = 1; i < w - 1; ++i) c.Set(x + i, wy + j, i == 1 ? wall[4] : (i == w - 2 ? wall[1] : wall[3]));
  const int door = x + w / 2 - 1;
  for (int j = wallH - 4; j < wallH; ++j)
    if (j >= 0) {
      c.Set(door, wy + j, kWood[0]);
      c.Set(door + 1, wy + j, kWood[1]);
    }
  if (w >= 8 && wallH >= 4) {
    c.Set(x + 2, wy + 1, kGold[3]);
    c.Set(x + 3, wy + 1, kGold[2]);
    c.Set(x + w - 4, wy + 1, kGold[3]);
    c.Set(x + w - 3, wy + 1, kGold[2]);
  }
  // A large wall gets a row of tall windows on each side of the door.
  if (w >= 30 && wallH >= 12)
    for (int wx = x + 6; wx + 3 < x + w - 4; wx += 7) {
      if (wx + 3 >= door - 2 && wx <= door + 3) continue;
      for (int j = 3; j < 8; ++j) {
        c.Set(wx, wy + j, j == 3 ? wall[1] : kSlate[1]);
        c.Set(wx + 1, wy + j, j == 3 ? wall[1] : (j < 5 ? kSlate[3] : kSlate[2]));
        c.Set(wx + 2, wy + j, wall[1]);
      }
    }
}

void Tower(Canvas& c, int x, int y, int w, int h, int roofH, const Ramp& roof, const Ramp& wall, Rgb window) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      double t = (i + 0.5) / w;  // round wall: light on the left third
      c.Set(x + i, y + roofH + j, t < 0.3 ? wall[3] : (t < 0.75 ? wall[2] : wall[1]));
    }
  c.Set(x + w / 2, y + roofH + 2, window);
  c.Set(x + w / 2, y + roofH + 3, window);
  for (int j = 0; j < roofH; ++j) {
    double half = (j + 1) * (w / 2.0 + 1) / roofH;
    for (int i = 0; i < w + 2; ++i) {
      double dx = i - 1 + 0.5 - w / 2.0;
      if (dx >= -half && dx <= half)
        c.Set(x - 1 + i, y + j, dx < -half / 3 ? roof[3] : (dx < half / 2 ? roof[2] : roof[1]));
    }
  }
}

void Battlement(Canvas& c, int x, int y, int w, int h, const Ramp& wall) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (j < 2 && (i % 4) >= 2) continue;  // the gaps between merlons
      Rgb col = j < 2 ? wall[3] : wall[2];
      if ((j - 2) % 3 == 2 && j > 2) col = wall[1];  // courses of stone
      if (j > 2 && (i + ((j - 2) / 3) * 2) % 5 == 0) col = wall[1];
      c.Set(x + i, y + j, col);
    }
}

void Flag(Canvas& c, int x, int y, int poleH, const Ramp& cloth) {
  for (int j = 0; j < poleH; ++j) c.Set(x, y - j, kWood[1]);
  for (int j = 0; j < 3; ++j)
    for (int i = 1; i <= 4 - j / 2; ++i) c.Set(x + i, y - poleH + 1 + j, j == 0 ? cloth[4] : cloth[3]);
}

void Tree(Canvas& c, int x, int y, int r) {
  for (int j = 0; j < 3; ++j) c.Set(x, y + r + j - 1, kWood[1]);
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      double d = (i * i + j * j) / double(r * r);
      if (d > 1.05) continue;
      int level = (i + j) < -r / 2 ? 4 : ((i + j) < r / 2 ? 3 : 2);
      c.Set(x + i, y + j, kLeaf[level]);
    }
}

namespace {
const char* const kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                 "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                 "111101111101111", "111101111001111"};
}

void Digit(Canvas& c, int x, int y, int digit, int scale, Rgb colour) {
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 3; ++i)
      if (kDigits[digit][j * 3 + i] == '1') c.Fill(x + i * scale, y + j * scale, scale, scale, colour);
}

int DigitsWidth(int number, int scale) {
  int n = int(std::to_string(number).size());
  return n * 3 * scale + (n - 1) * scale;
}

void Number(Canvas& c, int x, int y, int number, int scale, Rgb colour) {
  std::string text = std::to_string(number);
  for (char ch : text) {
    Digit(c, x, y, ch - '0', scale, colour);
    x += 4 * scale;
  }
}

}  // namespace art
