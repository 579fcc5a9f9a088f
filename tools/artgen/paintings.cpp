// The title picture and the eight colony pictures. They are painted at half
// size in the game's palette, with ordered dithering for the skies and the
// sea, and doubled, which gives them the same chunky pixels as the map.
//
// Title: a port town at sunset on the right, its ships in the bay, and on the
// left the evil army's castle on a crag under a violet storm; a gold crest in
// the sky. Colonies: each kind in two moods, at peace and held. A town or
// capital held by the evil army lies under a violet night with fires and the
// red-eyed banner; the evil tower and castle are held when the hero has taken
// them, and then stand in daylight under the blue banner.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/sheets.h"
#include "tools/artgen/sprite_kit.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

Rgb Pick(const std::vector<Rgb>& seq, double t, int x, int y) {
  t = std::clamp(t, 0.0, 1.0) * (seq.size() - 1);
  int lo = int(std::floor(t));
  if (lo >= int(seq.size()) - 1) return seq.back();
  return (t - lo) > Bayer(x, y) ? seq[lo + 1] : seq[lo];
}

Canvas Doubled(const Canvas& half) {
  Canvas out(half.Width() * 2, half.Height() * 2);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.Set(x, y, half.Get(x / 2, y / 2));
  return out;
}

enum class Sky { kDay, kDusk, kEvilNight, kDawn };

std::vector<Rgb> SkyColours(Sky sky) {
  switch (sky) {
    case Sky::kDay:
      return {kSky[0], kSky[1], kSky[2], kSky[3], kSky[4]};
    case Sky::kDusk:
      return {kNavy[2], kEvil[1], kDusk[0], kDusk[1], kDusk[2], kDusk[3], kDusk[4]};
    case Sky::kEvilNight:
      return {kNavy[0], kEvil[0], kEvil[1], kEvil[2], kEmber[0], kEmber[1]};
    case Sky::kDawn:
      return {kSky[0], kSky[1], kSky[2], kDusk[3], kDusk[4]};
  }
  return {};
}

void PaintSky(Canvas& c, Sky sky, int horizon) {
  const auto seq = SkyColours(sky);
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < c.Width(); ++x) c.Set(x, y, Pick(seq, double(y) / horizon, x, y));
}

// Soft banks of cloud: a row of overlapping ellipses lit from one side.
void Clouds(Canvas& c, int y0, int count, int seed, const Ramp& r, bool litFromRight) {
  for (int i = 0; i < count; ++i) {
    double cx = Hash01(i, 0, seed) * c.Width(), cy = y0 + Hash01(i, 1, seed) * 30;
    double rx = 14 + Hash01(i, 2, seed) * 26, ry = 4 + Hash01(i, 3, seed) * 5;
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
      for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        double d = dx * dx + dy * dy;
        if (d > 1) continue;
        double light = (litFromRight ? dx : -dx) * 0.8 - dy * 0.9;
        c.Set(x, y, Dither(r, 2.0 + light * 1.4 - d * 0.5, x, y));
      }
  }
}

void PaintSea(Canvas& c, int horizon, const Ramp& water, double sunX, bool sunlit) {
  for (int y = horizon; y < c.Height(); ++y) {
    double depth = double(y - horizon) / (c.Height() - horizon);
    for (int x = 0; x < c.Width(); ++x) {
      Rgb col = Dither(water, 2.4 - depth * 1.6, x, y);
      // Wave lines that grow with nearness.
      double wave = std::sin(x * (0.25 - depth * 0.15) + y * 1.7 + std::sin(y * 0.9) * 2);
      if (wave > 0.96 - depth * 0.1) col = water[3];
      if (sunlit && std::fabs(x - sunX) < 6 + depth * 40 && wave > 0.6 - depth * 0.3 && (y % 2 == 0))
        col = y % 4 == 0 ? kGold[4] : kDusk[3];
      c.Set(x, y, col);
    }
  }
  for (int x = 0; x < c.Width(); ++x) c.Set(x, horizon, water[4]);
}

void Ship(Canvas& c, int x, int y, int size, bool facingRight) {
  Canvas t(size * 3, size * 3);
  const int s = size;
  // Hull.
  for (int j = 0; j < s / 3 + 1; ++j)
    for (int i = j; i < 2 * s - j; ++i) t.Set(s / 2 + i, 2 * s + j, j == 0 ? kWood[3] : kWood[1]);
  // Mast and sails.
  for (int j = 0; j < 2 * s - 1; ++j) t.Set(s / 2 + s, j + 2, kWood[0]);
  for (int j = 0; j < s; ++j)
    for (int i = 0; i < s * 2 / 3 - j / 3; ++i) {
      t.Set(s / 2 + s - 1 - i, 4 + j, i < 2 ? kCream[2] : kCream[4]);
      if (j < s * 3 / 4) t.Set(s / 2 + s + 1 + i / 2 + 1, 6 + j, kCream[3]);
    }
  t.Set(s / 2 + s, 1, kRoof[2]);
  t.Set(s / 2 + s + 1, 1, kRoof[2]);
  if (!facingRight) MirrorX(t, 0, 0, t.Width(), t.Height());
  Outline(t, 0, 0, t.Width(), t.Height());
  c.Paste(t, 0, 0, t.Width(), t.Height(), x, y, true);
}

// The evil army's castle on a dark crag.
void EvilCrag(Canvas& c, int x, int baseY, int scale, bool lit) {
  const int w = 60 * scale / 2;
  Mask crag(w + 20, baseY + 1);
  crag.Polygon({0, double(baseY), 8, baseY - 30.0 * scale / 2, 18, baseY - 42.0 * scale / 2, w * 0.6,
                baseY - 48.0 * scale / 2, w + 6.0, baseY - 28.0 * scale / 2, w + 19.0, double(baseY)});
  Shade(c, crag, x, 0, lit ? kStone : kEvil, lit ? 1 : 1, true);
  const int top = baseY - 48 * scale / 2;
  Canvas t(w + 20, top + 4);
  Tower(t, 6 * scale / 2, top - 40 * scale / 2, 8 * scale / 2, 30 * scale / 2, 12 * scale / 2, kEvil, kEvil,
        lit ? kStone[2] : kEmber[4]);
  Tower(t, 34 * scale / 2, top - 36 * scale / 2, 8 * scale / 2, 26 * scale / 2, 10 * scale / 2, kEvil, kEvil,
        lit ? kStone[2] : kEmber[4]);
  Tower(t, 18 * scale / 2, top - 58 * scale / 2, 12 * scale / 2, 48 * scale / 2, 16 * scale / 2, kEvil, kEvil,
        lit ? kStone[2] : kEmber[4]);
  Battlement(t, 2, top - 14 * scale / 2, 44 * scale / 2, 14 * scale / 2 + 4, kEvil);
  if (!lit)
    for (int k = 0; k < 5 * scale; ++k)
      t.Set(6 + int(Hash01(k, 0, 401) * 40 * scale / 2), top - 4 - int(Hash01(k, 1, 401) * 10 * scale / 2), kEmber[3]);
  Outline(t, 0, 0, t.Width(), t.Height());
  c.Paste(t, 0, 0, t.Width(), t.Height(), x, 0, true);
}

void Banner(Canvas& c, int x, int y, bool evil) {
  for (int j = 0; j < 18; ++j) c.Set(x, y + j, kWood[0]);
  const Ramp& cloth = evil ? kEvil : kSlate;
  for (int j = 0; j < 10; ++j)
    for (int i = 1; i < 8; ++i) c.Set(x + i, y + 1 + j + (i % 3 == 0), j == 0 ? cloth[3] : cloth[2]);
  Rgb mark = evil ? kEmber[3] : kGold[3];
  c.Set(x + 4, y + 5, mark);
  c.Set(x + 3, y + 5, mark);
  c.Set(x + 5, y + 5, mark);
  c.Set(x + 4, y + 4, mark);
  c.Set(x + 4, y + 6, evil ? kInk : mark);
}

void Fire(Canvas& c, int x, int y, int size) {
  for (int j = 0; j < size; ++j)
    for (int i = -size / 2; i <= size / 2; ++i) {
      double w = (size - j) * 0.5 * (0.7 + 0.3 * std::sin(j * 1.3 + i));
      if (std::fabs(i) > w) continue;
      c.Set(x + i, y - j, j < size / 3 ? kEmber[2] : (std::fabs(i) < w / 2 ? kEmber[4] : kEmber[3]));
    }
  // Smoke above.
  for (int k = 0; k < size * 2; ++k) c.Set(x + int(std::sin(k * 0.7) * 2), y - size - k, k % 2 ? kEvil[1] : kStone[0]);
}

void Ground(Canvas& c, int top, const Ramp& ramp, double base) {
  for (int y = top; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      c.Set(x, y, Dither(ramp, base + PeriodicNoise(x, y, 8, 64, 411) * 0.8 - 0.4, x, y));
}

// A town street: a row of houses behind a market.
void TownStreet(Canvas& c, bool dark) {
  const int ground = 70;
  const Ramp& roof = kRoof;
  House(c, 2, 30, 26, 12, 16, roof, kCream);
  House(c, 30, 24, 28, 14, 18, kSlate, kWood);
  House(c, 60, 30, 24, 12, 16, roof, kCream);
  House(c, 86, 22, 30, 14, 20, roof, kWood);
  House(c, 116, 32, 14, 10, 14, kSlate, kCream);
  Outline(c, 0, 0, c.Width(), ground);
  // Market stalls with striped awnings.
  for (int s = 0; s < 3; ++s) {
    int x0 = 10 + s * 40;
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 5; ++j) c.Set(x0 + i, 58 + j, ((i / 4) % 2) ? kCream[4] : (s == 1 ? kSlate[2] : kRoof[2]));
    for (int j = 63; j < 72; ++j) {
      c.Set(x0 + 1, j, kWood[1]);
      c.Set(x0 + 22, j, kWood[1]);
    }
    for (int i = 3; i < 21; ++i) c.Set(x0 + i, 68, dark ? kWood[0] : (i % 3 ? kGold[3] : kRoof[3]));
  }
  (void)dark;
}

Canvas ColonyScene(const std::string& kind, bool held) {
  Canvas c(kColonyWidth / 2, kColonyHeight / 2);
  const bool evilColony = kind == "tower" || kind == "castle";
  // Who holds the place decides the mood.
  const bool evilMood = evilColony ? !held : held;
  PaintSky(c, evilMood ? Sky::kEvilNight : (evilColony ? Sky::kDawn : Sky::kDay), 72);
  Clouds(c, 6, 6, kind.size() * 7 + held, evilMood ? kEvil : kSky, !evilMood);
  Ground(c, 70, evilMood ? kMarsh : kGrass, evilMood ? 1.0 : 2.0);
  // A cobbled way in front.
  for (int y = 80; y < 96; ++y)
    for (int x = 0; x < c.Width(); ++x)
      c.Set(x, y, ((x + (y / 3) * 2) % 6 == 0 || y % 3 == 0) ? kStone[1] : (evilMood ? kStone[2] : kStone[3]));
  if (kind == "town") {
    TownStreet(c, evilMood);
  } else if (kind == "capital") {
    Canvas t(c.Width(), 80);
    Battlement(t, 0, 50, c.Width(), 22, kStone);
    Tower(t, 4, 14, 18, 44, 14, kSlate, kStone, kGold[3]);
    Tower(t, 106, 14, 18, 44, 14, kSlate, kStone, kGold[3]);
    House(t, 30, 22, 68, 18, 26, kSlate, kCream);
    Tower(t, 54, 2, 20, 36, 16, kSlate, kCream, kGold[3]);
    for (int y = 58; y < 72; ++y)
      for (int x = 56; x < 72; ++x) t.Set(x, y, (y == 58) ? kStone[1] : ((x == 56) ? kWood[2] : kWood[0]));
    Outline(t, 0, 0, t.Width(), t.Height());
    c.Paste(t, 0, 0, t.Width(), t.Height(), 0, 0, true);
    if (!held) Flag(c, 64, 3, 6, kGold);
  } else if (kind == "tower") {
    Canvas t(c.Width(), 80);
    Tower(t, 48, 4, 30, 64, 22, kEvil, kEvil, held ? kStone[1] : kEmber[4]);
    for (int w = 0; w < 4; ++w)
      for (int k = 0; k < 3; ++k) t.Set(56 + w * 5, 36 + k + (w % 2) * 12, held ? kStone[1] : kEmber[3]);
    if (held)
      for (int x = 46; x < 82; ++x)
        for (int y = 0; y < 14; ++y)
          if (y < 4 + int(Hash01(x, 0, 421) * 10)) t.Set(x, y, kClear);  // its top broken off
    Outline(t, 0, 0, t.Width(), t.Height());
    c.Paste(t, 0, 0, t.Width(), t.Height(), 0, 0, true);
  } else {
    EvilCrag(c, 20, 78, 3, held);
  }
  if (held) {
    // The victors' banners, and fires where the evil army burns the town.
    for (int x : {16, 104}) Banner(c, x, 52, !evilColony);
    if (!evilColony)
      for (int x : {40, 92}) Fire(c, x, 70, 12);
  } else if (evilColony) {
    for (int x : {12, 108}) Banner(c, x, 54, true);
  } else {
    for (int x : {12, 108}) Banner(c, x, 54, false);
  }
  return Doubled(c);
}

void Crest(Canvas& c, int cx, int cy) {
  // A gold-rimmed shield with a ship under sail, between two laurels.
  Mask shield(60, 70);
  shield.Polygon({2, 2, 58, 2, 58, 34, 30, 68, 2, 34});
  Shade(c, shield, cx - 30, cy - 35, kGold, 2, true);
  Mask field(60, 70);
  field.Polygon({6, 6, 54, 6, 54, 33, 30, 62, 6, 33});
  Shade(c, field, cx - 30, cy - 35, kNavy, 2, false);
  Ship(c, cx - 24, cy - 32, 16, true);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 9; ++k) {
      double a = kPi * (0.15 + k * 0.08);
      int lx = cx + side * int(40 * std::cos(a - kPi / 2) + 0.5), ly = cy - 10 + int(34 * std::sin(a - kPi / 4));
      Mask leaf(8, 6);
      leaf.Ellipse(4, 3, 4, 2.2);
      Shade(c, leaf, lx - 4, ly - 3, kLeaf, 3, true);
    }
}

}  // namespace

Canvas DrawTitle() {
  Canvas c(512, 384);
  const int horizon = 230;
  PaintSky(c, Sky::kDusk, horizon);
  // The storm over the evil side darkens the left of the sky.
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < 200; ++x) {
      double t = (200 - x) / 200.0 * (1.0 - y / double(horizon) * 0.5);
      if (t > Bayer(x, y) + 0.15)
        c.Set(x, y,
              Pick({kNavy[0], kEvil[0], kEvil[1], kEvil[2]}, y / double(horizon) + Hash01(x / 8, y / 6, 431) * 0.2, x,
                   y));
    }
  Clouds(c, 40, 10, 441, kDusk, true);
  Clouds(c, 20, 8, 442, kEvil, true);
  // The sun on the horizon.
  for (int y = horizon - 30; y < horizon; ++y)
    for (int x = 360; x < 440; ++x) {
      double dx = x - 400, dy = y - horizon;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d < 22)
        c.Set(x, y, d < 18 ? kGold[4] : kDusk[4]);
      else if (d < 30 && Bayer(x, y) > (d - 22) / 8)
        c.Set(x, y, kDusk[4]);
    }
  PaintSea(c, horizon, kWater, 400, true);
  // The crag and castle of the evil army on the far left shore.
  EvilCrag(c, 10, horizon + 6, 3, false);
  // Lightning from the storm.
  int lx = 150, ly = 30;
  for (int k = 0; k < 60; ++k) {
    c.Set(lx, ly, kMithril[4]);
    c.Set(lx + 1, ly, kMithril[3]);
    ly += 1;
    if (k % 7 == 0) lx += (Hash01(k, 0, 451) < 0.5 ? -3 : 3);
  }
  // The port town on its hill to the right.
  Mask hill(180, 140);
  hill.Ellipse(120, 120, 110, 60);
  Shade(c, hill, 340, horizon - 60, kLeaf, 1, true);
  for (int i = 0; i < 9; ++i) {
    int hx = 356 + int(Hash01(i, 0, 461) * 120), hy = horizon - 36 + int(Hash01(i, 1, 461) * 30);
    Canvas t(30, 30);
    House(t, 2, 2, 14 + i % 3 * 2, 7, 8, i % 3 ? kRoof : kSlate, kCream);
    Outline(t, 0, 0, 30, 30);
    c.Paste(t, 0, 0, 30, 30, hx, hy, true);
  }
  // A lighthouse at the harbour mouth, its lamp lit.
  Canvas lh(20, 60);
  Tower(lh, 4, 6, 10, 44, 8, kRoof, kCream, kGold[4]);
  Outline(lh, 0, 0, 20, 60);
  c.Paste(lh, 0, 0, 20, 60, 330, horizon - 40, true);
  // Ships of the trading fleet.
  Ship(c, 250, horizon - 18, 14, false);
  Ship(c, 300, horizon + 8, 20, false);
  Ship(c, 200, horizon - 6, 9, true);
  // The quay in front: planks, crates and barrels of the firm's trade.
  for (int y = 330; y < 384; ++y)
    for (int x = 300; x < 512; ++x) {
      if (y < 330 + (x - 300) / 8) continue;
      c.Set(x, y, y % 6 == 0 ? kWood[0] : ((x / 16 + y / 6) % 2 ? kWood[2] : kWood[1]));
    }
  for (int k = 0; k < 4; ++k) {
    Canvas t(24, 24);
    if (k % 2) {
      Block(t, 2, 4, 18, 16, kWood, 3);
      for (int i = 2; i < 20; ++i) t.Set(i, 11, kWood[1]);
    } else {
      Mask barrel(16, 20);
      barrel.Ellipse(8, 10, 8, 10);
      Shade(t, barrel, 3, 2, kWood, 2, false);
      for (int i = 4; i < 18; ++i) {
        t.Set(i, 6, kStone[1]);
        t.Set(i, 15, kStone[1]);
      }
    }
    Outline(t, 0, 0, 24, 24);
    c.Paste(t, 0, 0, 24, 24, 360 + k * 26, 338 + (k % 2) * 10, true);
  }
  Crest(c, 256, 78);
  return Doubled(c);
}

Canvas DrawColony(const std::string& key) {
  const size_t cut = key.find('_');
  return ColonyScene(key.substr(0, cut), key.substr(cut + 1) == "held");
}

}  // namespace art
