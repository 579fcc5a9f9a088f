// The land sheet: five tiles per land kind, one per autotile corner code. The
// game draws every map cell as four quarters, each taken from the tile of
// that quarter's own corner code at the same place, so each tile here is the
// kind's area seen with that code at all four corners: 0 a lone patch, 1 a
// strip running up and down, 2 a strip running left and right, 3 an area with
// notches at its corners, 4 the open area. Textures depend only on the
// position inside the tile and repeat every tile, so any mix of quarters
// joins without seams. Outside its area every kind shows the same meadow.
#include <cmath>
#include <functional>

#include "tools/artgen/sheets.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Edge {
  double margin;  // distance of the area's edge from the tile's edge
  double wobble;  // amplitude of its waviness
  double radius;  // rounding of corners
};

// Whether tile-local pixel (x, y) (also a little outside 0-31) lies inside the
// kind's area when every corner has the given code.
bool InsideArea(int code, const Edge& e, int seed, int x, int y) {
  if (code == 4) return true;
  const double u = x < 16 ? x + 0.5 : 31.5 - x;  // distance from the near vertical tile edge
  const double v = y < 16 ? y + 0.5 : 31.5 - y;  // from the near horizontal one
  const double phase = seed * 0.7;
  const double eu = e.margin + e.wobble * std::sin(2 * kPi * y / 16.0 + phase);
  const double ev = e.margin + e.wobble * std::sin(2 * kPi * x / 16.0 + phase + 1.3);
  const double r = e.radius;
  switch (code) {
    case 1:
      return u >= eu;
    case 2:
      return v >= ev;
    case 0: {
      if (u < eu || v < ev) return false;
      if (u < eu + r && v < ev + r) {
        double du = eu + r - u, dv = ev + r - v;
        return du * du + dv * dv <= r * r;
      }
      return true;
    }
    case 3: {
      if (u >= eu || v >= ev) return true;
      if (u >= eu - r && v >= ev - r) {
        double du = u - (eu - r), dv = v - (ev - r);
        return du * du + dv * dv > r * r;
      }
      return false;
    }
  }
  return true;
}

int Wrap(int v) { return ((v % kTile) + kTile) % kTile; }

// Meadow: the ground of plains and the margin around every other kind.
Rgb Meadow(int x, int y) {
  x = Wrap(x);
  y = Wrap(y);
  double n = PeriodicNoise(x, y, 8, 32, 11) * 0.7 + PeriodicNoise(x, y, 4, 32, 12) * 0.3;
  double level = 1.7 + n * 1.2;
  Rgb c = Dither(kGrass, level, x, y);
  double h = Hash01(x, y, 13);
  if (h < 0.05) c = kGrass[3];
  if (Hash01(x, y - 1, 13) < 0.05) c = kGrass[1];  // the shadow under a tuft
  if (Hash01(x, y, 14) < 0.004)
    c = kCream[4];  // a small flower
  else if (Hash01(x, y, 15) < 0.003)
    c = kGold[3];
  return c;
}

// A round blob shaded with the light from the upper left: the level for a
// point at (dx, dy) from the centre of a blob of radius r, or -1 outside it.
double BlobLevel(double dx, double dy, double r) {
  double d2 = (dx * dx + dy * dy) / (r * r);
  if (d2 > 1) return -1;
  double light = -(dx + dy) / (r * 1.41);
  return 2.2 + light * 1.6 - (d2 > 0.75 ? 0.8 : 0);
}

struct Blob {
  double x, y, r;
};

// The topmost blob (largest y) covering a point, with wrap-around.
const Blob* BlobAt(const std::vector<Blob>& blobs, int x, int y, double& dx, double& dy) {
  const Blob* best = nullptr;
  for (const Blob& b : blobs)
    for (int oy = -kTile; oy <= kTile; oy += kTile)
      for (int ox = -kTile; ox <= kTile; ox += kTile) {
        double ddx = x + 0.5 - (b.x + ox), ddy = y + 0.5 - (b.y + oy);
        if (ddx * ddx + ddy * ddy <= b.r * b.r && (!best || b.y + oy > best->y)) {
          best = &b;
          dx = ddx;
          dy = ddy;
        }
      }
  return best;
}

Rgb Forest(int x, int y) {
  static const std::vector<Blob> crowns = {{6, 6, 7},  {20, 4, 7},  {13, 15, 7.5}, {27, 15, 6.5},
                                           {4, 24, 7}, {19, 26, 7}, {29, 29, 6},   {9, 31, 5}};
  double dx = 0, dy = 0;
  const Blob* b = BlobAt(crowns, x, y, dx, dy);
  if (!b) return kLeaf[0];
  double level = BlobLevel(dx, dy, b->r);
  if (Hash01(Wrap(x), Wrap(y), 21) < 0.12) level += 0.6;
  return Dither(kLeaf, level, x, y);
}

Rgb Hills(int x, int y) {
  static const std::vector<Blob> mounds = {{9, 13, 9}, {25, 27, 9}, {25, 6, 6}, {7, 29, 6}};
  double dx = 0, dy = 0;
  const Blob* b = BlobAt(mounds, x, y, dx, dy);
  double n = PeriodicNoise(Wrap(x), Wrap(y), 8, 32, 31);
  if (!b) return Dither(kMarsh, 2.6 + n * 1.2, x, y);  // dry olive ground between the mounds
  // Mounds are flattened domes: lit on the upper left, dark along the foot.
  double level = 1.9 - (dx + dy * 1.3) / b->r * 1.3 + n * 0.4;
  if (dy > b->r * 0.55) level = 0.6;
  return Dither(kGrass, level, x, y);
}

Rgb Rock(int x, int y, int seed) {
  double n = PeriodicNoise(Wrap(x), Wrap(y), 8, 32, seed);
  Rgb c = Dither(kStone, 1.4 + n * 1.2, x, y);
  if (Hash01(Wrap(x), Wrap(y), seed + 1) < 0.05) c = kStone[0];
  return c;
}

// Mountains: two peaks per tile, snow on their tops, lit from the left.
Rgb Mountains(int x, int y) {
  struct Peak {
    double x, top, base, half;
  };
  static const Peak peaks[] = {{11, 4, 25, 11}, {26, 14, 33, 9}};
  Rgb c = Dither(kSnowRock, 0.5 + PeriodicNoise(Wrap(x), Wrap(y), 8, 32, 41) * 0.8, x, y);
  double bestBase = -1e9;
  for (const Peak& q : peaks)
    for (int oy = -kTile; oy <= kTile; oy += kTile)
      for (int ox = -kTile; ox <= kTile; ox += kTile) {
        const Peak p{q.x + ox, q.top + oy, q.base + oy, q.half};
        double px = x + 0.5, py = y + 0.5;
        if (py < p.top || py > p.base) continue;
        double t = (py - p.top) / (p.base - p.top);
        double half = p.half * t + 0.5;
        double dx = px - p.x;
        if (std::fabs(dx) > half || p.base < bestBase) continue;
        bestBase = p.base;
        bool lit = dx < -0.5 + std::sin(py * 0.9) * 0.8;
        double level = lit ? 2.1 : 0.9;
        if (std::fabs(dx) > half - 1.0)
          c = kInk;
        else if (t < 0.32)
          c = lit ? kSnowRock[4] : kSnowRock[3];
        else
          c = Dither(kSnowRock, level + (Hash01(x, y, 42) - 0.5) * 0.5, x, y);
      }
  return c;
}

Rgb Wasteland(int x, int y) {
  x = Wrap(x);
  y = Wrap(y);
  double n = PeriodicNoise(x, y, 8, 32, 51);
  Rgb c = Dither(kEarth, 2.2 + n * 1.1, x, y);
  // Cracks: thin dark lines along the zero lines of a periodic wave.
  double crack =
      std::sin((x + 3 * std::sin(y * 0.4)) * 2 * kPi / 16) + std::sin((y + 2 * std::sin(x * 0.5)) * 2 * kPi / 32);
  if (std::fabs(crack) < 0.08) c = kEarth[1];
  if (Hash01(x, y, 52) < 0.025) {
    c = kStone[3];
  } else if (Hash01(x, y - 1, 52) < 0.025) {
    c = kEarth[0];
  }
  if (Hash01(x, y, 53) < 0.03) c = kSand[1];
  return c;
}

Rgb Desert(int x, int y) {
  x = Wrap(x);
  y = Wrap(y);
  double ripple = std::sin((y + 2.5 * std::sin(x * 2 * kPi / 32)) * 2 * kPi / 8);
  double level = 2.4 + ripple * 0.5 + (PeriodicNoise(x, y, 8, 32, 61) - 0.5) * 0.6;
  Rgb c = Dither(kSand, level, x, y);
  if (ripple > 0.93) c = kSand[1];
  if (Hash01(x, y, 62) < 0.01) c = kEarth[2];
  return c;
}

Rgb Water(int x, int y) {
  x = Wrap(x);
  y = Wrap(y);
  double n = PeriodicNoise(x, y, 8, 32, 71);
  Rgb c = Dither(kWater, 1.2 + n * 1.0, x, y);
  // Short wave crests.
  static const int crests[][2] = {{4, 6}, {19, 3}, {12, 14}, {26, 18}, {5, 24}, {18, 28}};
  for (const auto& w : crests) {
    int dx = x - w[0], dy = y - w[1];
    if (dy == 0 && dx >= 0 && dx < 5) c = kWater[3];
    if (dy == 1 && (dx == -1 || dx == 5)) c = kWater[3];
    if (dy == 1 && dx >= 0 && dx < 5) c = kWater[1];
  }
  if (Hash01(x, y, 72) < 0.008) c = kWater[4];
  return c;
}

Rgb Marsh(int x, int y) {
  x = Wrap(x);
  y = Wrap(y);
  double n = PeriodicNoise(x, y, 8, 32, 81);
  Rgb c = Dither(kMarsh, 1.6 + n * 1.4, x, y);
  static const std::vector<Blob> pools = {{8, 9, 5}, {24, 22, 6}, {23, 4, 3.5}, {6, 26, 3.5}};
  double dx = 0, dy = 0;
  if (const Blob* p = BlobAt(pools, x, y, dx, dy)) {
    double d = std::sqrt(dx * dx + dy * dy) / p->r;
    c = d > 0.82 ? kMarsh[0] : (dx + dy < -p->r * 0.6 ? kWater[3] : kWater[1]);
    if (dy < -p->r * 0.55 && d > 0.7) c = kEarth[1];
  }
  // Reeds: short upright strokes with a light tip.
  static const int reeds[][2] = {{14, 6}, {16, 7}, {30, 12}, {12, 20}, {14, 21}, {2, 15}, {28, 28}};
  for (const auto& r : reeds) {
    if (x == r[0] && y >= r[1] - 4 && y <= r[1]) c = y == r[1] - 4 ? kEarth[3] : kGrass[2];
    if (x == r[0] + 1 && y >= r[1] - 2 && y <= r[1]) c = kGrass[1];
  }
  return c;
}

// Ore grains on the shared rock of the vein kinds.
Rgb Vein(int x, int y, int landId) {
  Rgb c = Rock(x, y, 91);
  x = Wrap(x);
  y = Wrap(y);
  static const int spots[][2] = {{7, 7}, {22, 9}, {13, 21}, {27, 25}, {4, 27}};
  for (const auto& s : spots) {
    int dx = x - s[0], dy = y - s[1];
    int ad = std::abs(dx) + std::abs(dy);
    if (landId == 108) {  // mithril: pale blue crystals with a bright glint
      if (ad <= 3)
        c = ad <= 1 ? kMithril[4] : (dx + dy < 0 ? kMithril[3] : kMithril[1]);
      else if (ad == 4)
        c = kMithril[0];
    } else if (landId == 109) {  // silver: white nuggets
      if (dx * dx + dy * dy <= 5)
        c = dx + dy < 0 ? kSnowRock[4] : kStone[3];
      else if (dx * dx + dy * dy <= 9)
        c = kStone[0];
    } else if (landId == 110) {  // coal: black lumps in a dark seam
      if (dx * dx + dy * dy <= 8) c = dx + dy < -1 ? kStone[1] : kInk;
    } else {  // iron: rust red nuggets
      if (dx * dx + dy * dy <= 5)
        c = dx + dy < 0 ? kRust[3] : kRust[1];
      else if (dx * dx + dy * dy <= 9)
        c = kRust[0];
    }
  }
  return c;
}

struct LandLook {
  std::function<Rgb(int, int)> inside;
  Edge edge;
  Rgb rim;      // the line along the area's edge
  bool raised;  // casts a shadow on the meadow to its lower right
  bool shore;   // a beach of sand on the meadow around it
};

LandLook LookOf(int landId) {
  switch (landId) {
    case 101:
      return {Meadow, {0, 0, 0}, kGrass[1], false, false};
    case 102:
      return {Forest, {4, 1.5, 6}, kLeaf[0], true, false};
    case 103:
      return {Hills, {5, 1.2, 6}, kGrass[0], true, false};
    case 104:
      return {Mountains, {4, 1.0, 5}, kInk, true, false};
    case 105:
      return {Wasteland, {5, 1.5, 6}, kEarth[1], false, false};
    case 106:
      return {Water, {6, 1.2, 7}, kWater[4], false, true};
    case 107:
      return {Marsh, {5, 1.5, 6}, kMarsh[0], false, false};
    case 111:
      return {Desert, {5, 1.5, 7}, kSand[1], false, false};
    default:  // the vein kinds share one connect group and one rock
      return {[landId](int x, int y) { return Vein(x, y, landId); }, {4, 1.0, 5}, kStone[0], true, false};
  }
}

void DrawLandTile(Canvas& sheet, int ox, int oy, int landId, int code) {
  const LandLook look = LookOf(landId);
  // Plains have no edge of their own: the kinds around them draw it.
  const bool whole = landId == 101 || code == 4;
  auto in = [&](int x, int y) { return whole || InsideArea(code, look.edge, landId, x, y); };
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      Rgb c;
      if (in(x, y)) {
        c = look.inside(x, y);
        if (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))
          c = look.rim;
        else if (look.shore && (!in(x - 2, y) || !in(x + 2, y) || !in(x, y - 2) || !in(x, y + 2)))
          c = kWater[3];
      } else {
        c = Meadow(x, y);
        if (look.raised && (in(x - 1, y - 1) || in(x - 2, y - 2) || in(x - 1, y) || in(x, y - 1))) c = kGrass[0];
        if (look.shore) {
          bool nearWater = false;
          for (int dy = -3; dy <= 3 && !nearWater; ++dy)
            for (int dx = -3; dx <= 3 && !nearWater; ++dx) nearWater = dx * dx + dy * dy <= 10 && in(x + dx, y + dy);
          if (nearWater) c = Dither(kSand, 2.6 + Hash01(Wrap(x), Wrap(y), 73) * 0.8, x, y);
        }
      }
      sheet.Set(ox + x, oy + y, c);
    }
}

}  // namespace

Canvas DrawLandSheet(const std::vector<LandPicture>& rows) {
  Canvas sheet = SheetFor(rows);
  for (const LandPicture& p : rows) DrawLandTile(sheet, p.x, p.y, p.landId, p.code);
  return sheet;
}

}  // namespace art
