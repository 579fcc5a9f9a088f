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

// The evil army's castle on a dark crag; lit (taken by the hero) it stands
// grey in daylight with its windows dark. Units of scale pixels: the crag is
// 40 wide and 10 high, the castle rises 28 above it.
void EvilCrag(Canvas& c, int x, int baseY, int s, bool lit) {
  const int top = baseY - 10 * s;
  Canvas t(c.Width(), baseY + 1);
  Mask crag(c.Width(), baseY + 1);
  crag.Polygon({double(x), double(baseY), x + 4.0 * s, baseY - 7.0 * s, x + 10.0 * s, double(top), x + 30.0 * s,
                double(top), x + 36.0 * s, baseY - 6.0 * s, x + 40.0 * s, double(baseY)});
  const Ramp& rock = lit ? kStone : kEvil;
  for (int y = 0; y <= baseY; ++y)
    for (int i = 0; i < c.Width(); ++i)
      if (crag.Get(i, y)) t.Set(i, y, Dither(rock, 0.6 + PeriodicNoise(i, y, 4, 64, 481) * 1.4, i, y));
  const Ramp& wall = lit ? kStone : kEvil;
  const Rgb window = lit ? kStone[0] : kEmber[4];
  Battlement(t, x + 8 * s, top - 8 * s, 24 * s, 8 * s, wall);
  Tower(t, x + 7 * s, top - 18 * s, 5 * s, 12 * s, 5 * s, kEvil, wall, window);
  Tower(t, x + 28 * s, top - 18 * s, 5 * s, 12 * s, 5 * s, kEvil, wall, window);
  Tower(t, x + 15 * s, top - 28 * s, 10 * s, 20 * s, 8 * s, kEvil, wall, window);
  if (!lit)
    for (int k = 0; k < 6 * s; ++k)
      t.Set(x + 9 * s + int(Hash01(k, 0, 401) * 22 * s), top - 2 - int(Hash01(k, 1, 401) * 5 * s), kEmber[3]);
  Outline(t, 0, 0, t.Width(), t.Height());
  c.Paste(t, 0, 0, t.Width(), t.Height(), 0, 0, true);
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

// Rolling hills on the horizon behind a scene.
void DistantHills(Canvas& c, int base, const Ramp& r, int level, int seed) {
  for (int x = 0; x < c.Width(); ++x) {
    const double h = 8 + 5 * std::sin(x * 0.05 + seed) + 3 * std::sin(x * 0.13 + seed * 2);
    for (int y = base - int(h); y < base; ++y) c.Set(x, y, Dither(r, level + (base - y) / h * 0.6, x, y));
  }
}

// A small standing figure (a townsman or a soldier), two pixels wide.
void Person(Canvas& c, int x, int y, const Ramp& cloth) {
  c.Set(x, y, kSkin[2]);
  c.Set(x + 1, y, kSkin[1]);
  c.Fill(x, y + 1, 2, 3, cloth[2]);
  c.Set(x + 1, y + 2, cloth[1]);
  c.Set(x, y + 4, kInk);
  c.Set(x + 1, y + 4, kInk);
}

// A town street: houses in two rows behind a market square.
void TownStreet(Canvas& c, int ground) {
  Canvas back(c.Width(), ground);
  House(back, 0, ground - 34, 22, 10, 14, kSlate, kCream);
  House(back, 24, ground - 38, 20, 11, 16, kRoof, kWood);
  House(back, 66, ground - 36, 22, 11, 15, kRoof, kCream);
  House(back, 104, ground - 40, 24, 12, 16, kSlate, kWood);
  Tower(back, 50, ground - 58, 10, 30, 12, kSlate, kStone, kGold[3]);  // the bell tower
  Outline(back, 0, 0, back.Width(), back.Height());
  for (Rgb& p : back.Pixels())
    if (p != kClear && p != kInk) p = Darker(p, 1);  // the back row stands in the haze
  c.Paste(back, 0, 0, back.Width(), back.Height(), 0, 0, true);
  Canvas front(c.Width(), ground + 2);
  House(front, 2, ground - 26, 26, 11, 15, kRoof, kCream);
  House(front, 34, ground - 24, 22, 10, 14, kRoof, kWood);
  House(front, 80, ground - 27, 28, 12, 15, kRoof, kCream);
  House(front, 112, ground - 22, 16, 9, 13, kSlate, kCream);
  Outline(front, 0, 0, front.Width(), front.Height());
  c.Paste(front, 0, 0, front.Width(), front.Height(), 0, 0, true);
  // Market stalls with striped awnings and their wares.
  for (int s = 0; s < 3; ++s) {
    Canvas stall(28, 16);
    const int x0 = 4 + s * 42;
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 4; ++j) stall.Set(2 + i, j, ((i / 4) % 2) ? kCream[4] : (s == 1 ? kSlate[2] : kRoof[2]));
    for (int j = 4; j < 13; ++j) {
      stall.Set(3, j, kWood[1]);
      stall.Set(24, j, kWood[1]);
    }
    for (int i = 3; i < 25; ++i) stall.Set(i, 9, kWood[2]);
    for (int i = 5; i < 23; i += 2) stall.Set(i, 8, i % 4 == 1 ? kGold[3] : (s == 2 ? kGrass[3] : kRoof[3]));
    Outline(stall, 0, 0, 28, 16);
    c.Paste(stall, 0, 0, 28, 16, x0, ground - 6, true);
  }
  const Ramp* clothes[] = {&kSlate, &kRoof, &kGrass, &kWood, &kGold};
  for (int k = 0; k < 9; ++k) Person(c, 8 + k * 14 + (k % 3) * 3, ground + 8 + (k % 2) * 4, *clothes[k % 5]);
}

void Palace(Canvas& c, int ground) {
  Canvas t(c.Width(), ground + 2);
  Battlement(t, 0, ground - 22, c.Width(), 22, kStone);
  Tower(t, 2, ground - 56, 18, 40, 14, kSlate, kStone, kGold[3]);
  Tower(t, 108, ground - 56, 18, 40, 14, kSlate, kStone, kGold[3]);
  House(t, 28, ground - 50, 72, 18, 24, kSlate, kCream);
  Tower(t, 54, ground - 80, 20, 40, 18, kSlate, kCream, kGold[3]);
  Tower(t, 30, ground - 62, 10, 20, 10, kSlate, kCream, kGold[3]);
  Tower(t, 88, ground - 62, 10, 20, 10, kSlate, kCream, kGold[3]);
  // The gate, with gold studs.
  for (int y = ground - 14; y < ground; ++y)
    for (int x = 56; x < 72; ++x) t.Set(x, y, (y == ground - 14) ? kStone[1] : ((x == 56) ? kWood[2] : kWood[0]));
  for (int x = 58; x < 72; x += 4) t.Set(x, ground - 8, kGold[3]);
  Outline(t, 0, 0, t.Width(), t.Height());
  c.Paste(t, 0, 0, t.Width(), t.Height(), 0, 0, true);
}

void DarkTower(Canvas& c, int ground, bool taken) {
  Canvas t(c.Width(), ground + 2);
  Mask rock(c.Width(), ground + 2);
  rock.Polygon({30, double(ground + 2), 44, ground - 14.0, 86, ground - 16.0, 100, double(ground + 2)});
  for (int y = 0; y <= ground + 1; ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (rock.Get(x, y)) {
        const bool top = !rock.Get(x, y - 2);
        t.Set(x, y, top ? kStone[3] : Dither(kStone, 0.8 + PeriodicNoise(x, y, 4, 64, 511) * 1.6, x, y));
      }
  Tower(t, 48, ground - 76, 32, 62, 24, kEvil, kEvil, taken ? kStone[1] : kEmber[4]);
  for (int w = 0; w < 3; ++w)
    for (int k = 0; k < 3; ++k) t.Set(56 + w * 7, ground - 44 + k + (w % 2) * 14, taken ? kEvil[0] : kEmber[3]);
  // Spikes along the tower's foot.
  for (int i = 0; i < 6; ++i) {
    t.Set(46 + i * 7, ground - 16, kSnowRock[3]);
    t.Set(46 + i * 7, ground - 17, kSnowRock[4]);
  }
  if (taken)
    for (int x = 44; x < 86; ++x)
      for (int y = ground - 80; y < ground - 58; ++y)
        if (y < ground - 72 + int(Hash01(x / 2, 0, 421) * 12)) t.Set(x, y, kClear);  // its spire broken
  Outline(t, 0, 0, t.Width(), t.Height());
  c.Paste(t, 0, 0, t.Width(), t.Height(), 0, 0, true);
}

void Lightning(Canvas& c, int x, int y, int length, int seed) {
  for (int k = 0; k < length; ++k) {
    c.Set(x, y, kMithril[4]);
    c.Set(x + 1, y, kMithril[2]);
    ++y;
    if (k % 5 == 4) x += Hash01(k, 0, seed) < 0.5 ? -2 : 2;
  }
}

Canvas ColonyScene(const std::string& kind, bool held) {
  Canvas c(kColonyWidth / 2, kColonyHeight / 2);
  const int ground = 74;
  const bool evilColony = kind == "tower" || kind == "castle";
  // Who holds the place decides the mood: the evil army's places lie under
  // a violet night, the others in daylight (dawn where the hero has won).
  const bool evilMood = evilColony ? !held : held;
  PaintSky(c, evilMood ? Sky::kEvilNight : (evilColony ? Sky::kDawn : Sky::kDay), ground);
  Clouds(c, 4, 6, int(kind.size()) * 7 + held, evilMood ? kEvil : kSky, !evilMood);
  DistantHills(c, ground, evilMood ? kEvil : kLeaf, evilMood ? 0 : 1, int(kind.size()));
  Ground(c, ground, evilMood ? kMarsh : kGrass, evilMood ? 1.0 : 2.2);
  // A cobbled square in front.
  for (int y = ground + 6; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.Set(x, y, ((x + (y / 3) * 2) % 6 == 0 || y % 3 == 0) ? kStone[1] : kStone[3]);
  if (kind == "town")
    TownStreet(c, ground);
  else if (kind == "capital")
    Palace(c, ground);
  else if (kind == "tower")
    DarkTower(c, ground, held);
  else
    EvilCrag(c, 26, ground + 4, 2, held);
  if (evilMood && !evilColony) {
    // Night over an occupied town: everything a step darker, then the fires.
    for (Rgb& p : c.Pixels())
      if (p != kInk) p = Darker(p, 1);
    for (int x : {28, 70, 104}) Fire(c, x, ground + 2, 12);
  }
  if (evilMood && evilColony) Lightning(c, kind == "tower" ? 22 : 104, 2, 34, 501);
  // The banners of whoever holds the place.
  const bool evilBanners = evilMood;
  for (int x : {6, 114}) Banner(c, x, ground - 4, evilBanners);
  if (!evilMood && !evilColony) Flag(c, 64, kind == "capital" ? ground - 80 : ground - 58, 6, kGold);
  return Doubled(c);
}

// The crest of the game: a gold-rimmed shield with a ship under sail and a
// gold coin, crossed swords behind it, laurels around it and a ribbon under it.
void Crest(Canvas& c, int cx, int cy) {
  Canvas t(160, 130);
  const int ox = 80, oy = 60;  // the shield's centre in t
  // Crossed swords behind the shield.
  for (int side = -1; side <= 1; side += 2) {
    Mask blade(160, 130);
    blade.Line(ox - side * 52, oy - 48, ox + side * 40, oy + 44, 4);
    Shade(t, blade, 0, 0, kSnowRock, 3, false);
    Mask hilt(160, 130);
    hilt.Line(ox + side * 30, oy + 46, ox + side * 46, oy + 30, 4);
    hilt.Ellipse(ox + side * 44, oy + 47, 3, 3);
    Shade(t, hilt, 0, 0, kGold, 2, false);
  }
  // Laurels: a stem along each side's arc, with leaves in pairs pointing
  // up along it.
  for (int side = -1; side <= 1; side += 2) {
    auto at = [&](double t, double r) {  // t 0 at the bottom, 1 at the top
      const double a = kPi * (0.5 - 0.85 * t);
      return std::pair<double, double>(ox + side * r * std::cos(a), oy + 10 + r * std::sin(a));
    };
    Mask stem(160, 130);
    for (int k = 0; k < 40; ++k) {
      auto [x0, y0] = at(k / 40.0, 52);
      auto [x1, y1] = at((k + 1) / 40.0, 52);
      stem.Line(x0, y0, x1, y1, 1.6);
    }
    Shade(t, stem, 0, 0, kLeaf, 1, false);
    for (int k = 1; k < 10; ++k) {
      const double u = k / 10.0;
      for (double r : {46.0, 58.0}) {
        auto [bx, by] = at(u, 52);
        auto [tx, ty] = at(u + 0.07, r);
        Mask leaf(160, 130);
        leaf.Line(bx, by, tx, ty, 4.2);
        Shade(t, leaf, 0, 0, kLeaf, 3, false);
      }
    }
  }
  Mask shield(160, 130);
  shield.Polygon(
      {ox - 34.0, oy - 40.0, ox + 34.0, oy - 40.0, ox + 34.0, oy + 4.0, double(ox), oy + 44.0, ox - 34.0, oy + 4.0});
  Shade(t, shield, 0, 0, kGold, 2, false);
  Mask field(160, 130);
  field.Polygon(
      {ox - 29.0, oy - 35.0, ox + 29.0, oy - 35.0, ox + 29.0, oy + 2.0, double(ox), oy + 37.0, ox - 29.0, oy + 2.0});
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 160; ++x)
      if (field.Get(x, y)) t.Set(x, y, Dither(kNavy, 3.2 - (y - oy + 35) / 72.0 * 2.2, x, y));
  Ship(t, ox - 24, oy - 38, 16, true);
  // The waves under the ship, and a coin.
  for (int x = ox - 22; x < ox + 22; ++x)
    if ((x / 3) % 2) t.Set(x, oy + 14 + (x % 3 == 0), kWater[3]);
  Mask coin(160, 130);
  coin.Ellipse(ox, oy + 25, 7, 7);
  Shade(t, coin, 0, 0, kGold, 3, false);
  t.Set(ox, oy + 24, kGold[1]);
  t.Set(ox, oy + 25, kGold[1]);
  t.Set(ox, oy + 26, kGold[1]);
  // The ribbon.
  Mask ribbon(160, 130);
  ribbon.Polygon({ox - 60.0, oy + 40.0, ox + 60.0, oy + 40.0, ox + 54.0, oy + 48.0, ox + 60.0, oy + 56.0, ox - 60.0,
                  oy + 56.0, ox - 54.0, oy + 48.0});
  Shade(t, ribbon, 0, 0, kRoof, 2, false);
  for (int x = ox - 50; x < ox + 50; ++x)
    if (x % 6 < 3) t.Set(x, oy + 48, kGold[3]);
  Outline(t, 0, 0, 160, 130);
  c.Paste(t, 0, 0, 160, 130, cx - ox, cy - oy, true);
}

}  // namespace

Canvas DrawTitle() {
  Canvas c(512, 384);
  const int horizon = 236;
  const int sunX = 300;
  PaintSky(c, Sky::kDusk, horizon);
  // The storm over the evil side darkens the left of the sky.
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < 230; ++x) {
      double t = (230 - x) / 230.0 * (1.0 - y / double(horizon) * 0.55);
      if (t > Bayer(x, y) + 0.12)
        c.Set(x, y,
              Pick({kNavy[0], kEvil[0], kEvil[1], kEvil[2]}, y / double(horizon) + Hash01(x / 8, y / 6, 431) * 0.2, x,
                   y));
    }
  Clouds(c, 50, 10, 441, kDusk, true);
  Clouds(c, 18, 9, 442, kEvil, true);
  // The sun sinking into the sea, with a glow around it.
  for (int y = horizon - 34; y < horizon; ++y)
    for (int x = sunX - 40; x < sunX + 40; ++x) {
      double dx = x - sunX, dy = y - horizon;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d < 20)
        c.Set(x, y, d < 16 ? kGold[4] : kDusk[4]);
      else if (d < 34 && Bayer(x, y) > (d - 20) / 14)
        c.Set(x, y, kDusk[4]);
    }
  PaintSea(c, horizon, kWater, sunX, true);
  // The crag and castle of the evil army on the far left shore, and the storm's lightning.
  EvilCrag(c, 4, horizon + 6, 4, false);
  Lightning(c, 128, 20, 70, 451);
  // The port town on its green headland to the right.
  Mask hill(512, 384);
  hill.Ellipse(470, horizon + 40, 140, 62);
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 512; ++x)
      if (hill.Get(x, y)) {
        // Lit grass along the ridge in the evening sun, darker down the slope.
        const double fromTop = [&] {
          int d = 0;
          while (d < 30 && hill.Get(x, y - d - 1)) ++d;
          return double(d);
        }();
        c.Set(x, y, Dither(kLeaf, 3.0 - fromTop * 0.07 + PeriodicNoise(x, y, 8, 64, 471) * 0.9 - 0.45, x, y));
        if (!hill.Get(x, y - 1)) c.Set(x, y, kInk);
        if (fromTop > 4 && fromTop < 14 && x > 380 && Hash01(x, y, 472) < 0.012)
          c.Set(x, y, kGold[3]);  // lamps in the windows of the town
      }
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 6 - row; ++i) {
      const int hx = 360 + row * 12 + i * 24 + int(Hash01(i, row, 461) * 6);
      const int hy = horizon - 32 + row * 14;
      Canvas t(30, 30);
      House(t, 2, 2, 14 + (i + row) % 3 * 2, 7, 8, (i + row) % 3 ? kRoof : kSlate, kCream);
      Outline(t, 0, 0, 30, 30);
      c.Paste(t, 0, 0, 30, 30, hx, hy, true);
    }
  Canvas church(30, 60);
  Tower(church, 6, 4, 12, 36, 12, kSlate, kCream, kGold[4]);
  Outline(church, 0, 0, 30, 60);
  c.Paste(church, 0, 0, 30, 60, 440, horizon - 60, true);
  // A lighthouse at the tip of the headland, its lamp lit.
  Canvas lh(20, 64);
  Tower(lh, 4, 6, 10, 48, 8, kRoof, kCream, kGold[4]);
  Outline(lh, 0, 0, 20, 64);
  c.Paste(lh, 0, 0, 20, 64, 336, horizon - 46, true);
  // Ships of the trading fleet.
  Ship(c, 226, horizon - 14, 10, false);
  Ship(c, 262, horizon + 10, 22, false);
  Ship(c, 150, horizon - 4, 7, true);
  // The quay in front: planks, crates and barrels of the firm's trade.
  for (int y = 326; y < 384; ++y)
    for (int x = 280; x < 512; ++x) {
      if (y < 326 + (x - 280) / 10) continue;
      const int plank = y / 5;
      Rgb col = y % 5 == 0 ? kWood[0] : (Hash01(plank, 0, 491) < 0.5 ? kWood[2] : kWood[1]);
      if ((x + plank * 13) % 40 == 0) col = kWood[0];
      c.Set(x, y, col);
    }
  for (int x = 280; x < 512; ++x) c.Set(x, 326 + (x - 280) / 10, kInk);
  for (int k = 0; k < 5; ++k) {
    Canvas t(24, 24);
    if (k % 2) {
      Block(t, 2, 4, 18, 16, kWood, 3);
      for (int i = 2; i < 20; ++i) t.Set(i, 11, kWood[1]);
      t.Set(10, 7, kRoof[2]);
      t.Set(11, 7, kRoof[2]);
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
    c.Paste(t, 0, 0, 24, 24, 380 + k * 24, 344 + (k % 2) * 8, true);
  }
  Crest(c, 256, 84);
  return Doubled(c);
}

Canvas DrawColony(const std::string& key) {
  const size_t cut = key.find('_');
  return ColonyScene(key.substr(0, cut), key.substr(cut + 1) == "held");
}

}  // namespace art
