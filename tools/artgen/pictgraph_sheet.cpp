// The pictogram sheet: the overlay marks the map tools paint over tiles (four
// cost classes from cheap to dear, which also mean possible and impossible,
// and the three territory border marks), the numbered invasion stop markers,
// the info box's three speed icons, the armies' marching figures and the
// pieces of the invasion window's route diagram. Rows come from the
// "pictgraph" table (by name) and the "invasion" table (by id).
#include <algorithm>
#include <cstring>
#include <string>

#include "tools/artgen/army_sprites.h"
#include "tools/artgen/sheets.h"
#include "tools/artgen/sprite_kit.h"

namespace art {

namespace {

// A cost class mark: a frame and a light hatch in the class colour. The hatch
// repeats every three pixels so that it survives every zoom step's sampling.
void CostMark(Canvas& s, int ox, int oy, int cls) {
  const Ramp* ramps[] = {&kMithril, &kGold, &kEmber, &kRoof};
  const Ramp& r = *ramps[cls];
  const int bright = cls == 3 ? 3 : 3, mid = cls == 3 ? 2 : 2;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      int d = std::min(std::min(x, y), std::min(kTile - 1 - x, kTile - 1 - y));
      Rgb c = kClear;
      if (d == 0)
        c = kInk;
      else if (d == 1)
        c = r[bright + 1];
      else if (d == 2)
        c = r[mid];
      else if ((x + y) % 3 == 0)
        c = r[mid + 1];
      if (c != kClear) s.Set(ox + x, oy + y, c);
    }
}

// Territory border: a dashed band along the right and/or lower edge.
void BorderMark(Canvas& s, int ox, int oy, bool right, bool bottom) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      bool onRight = right && x >= kTile - 5, onBottom = bottom && y >= kTile - 5;
      if (!onRight && !onBottom) continue;
      int inner = onRight ? x - (kTile - 5) : y - (kTile - 5);
      int along = onRight ? y : x;
      if (onRight && onBottom) inner = std::min(x, y) - (kTile - 5), along = 0;
      Rgb c = (along / 4) % 2 ? kCream[4] : kRoof[2];
      if (inner == 0)
        c = kInk;
      else if (inner == 4)
        c = kRoof[0];
      s.Set(ox + x, oy + y, c);
    }
}

// A map pin with the stop's number, pointing down at the colony below.
void StopMarker(Canvas& s, int ox, int oy, int number) {
  Canvas t(kTile, kTile);
  Mask pin(kTile, kTile);
  pin.Ellipse(16, 12, 11, 11);
  pin.Polygon({9, 17, 23, 17, 16, 31});
  Shade(t, pin, 0, 0, kRoof, 2, false);
  Mask disk(kTile, kTile);
  disk.Ellipse(16, 12, 8, 8);
  Shade(t, disk, 0, 0, kCream, 4, false);
  const int scale = number >= 10 ? 1 : 2;
  const int w = DigitsWidth(number, scale), h = 5 * scale;
  Number(t, 16 - w / 2, 12 - h / 2, number, scale, kInk);
  Outline(t, 0, 0, kTile, kTile);
  s.Paste(t, 0, 0, kTile, kTile, ox, oy, true);
}

// The info box's speed icons: pause, play and fast on coloured buttons.
void SpeedIcon(Canvas& s, int ox, int oy, int which) {
  const int n = kSpeedIconSize;
  Canvas t(n, n);
  const Ramp* ramps[] = {&kRoof, &kGrass, &kSlate};
  Mask disk(n, n);
  disk.Ellipse(n / 2.0, n / 2.0, n / 2.0 - 1, n / 2.0 - 1);
  Shade(t, disk, 0, 0, kGold, 2, false);
  Mask inner(n, n);
  inner.Ellipse(n / 2.0, n / 2.0, n / 2.0 - 3, n / 2.0 - 3);
  Shade(t, inner, 0, 0, *ramps[which], 2, false);
  Mask glyph(n, n);
  if (which == 0) {
    glyph.Rect(9, 8, 4, 12);
    glyph.Rect(15, 8, 4, 12);
  } else if (which == 1) {
    glyph.Polygon({10, 7, 21, 14, 10, 21});
  } else {
    glyph.Polygon({6, 8, 14, 14, 6, 20});
    glyph.Polygon({14, 8, 22, 14, 14, 20});
  }
  Shade(t, glyph, 0, 0, kCream, 3, true);
  Outline(t, 0, 0, n, n);
  s.Paste(t, 0, 0, n, n, ox, oy, true);
}

// The ground strip of the route diagram: grass with the road along it. Rows
// are counted from the strip's top; the road lies where the marching figures
// put their feet.
Rgb Ground(int x, int row) {
  if (row == 0) return kInk;
  if (row < 3) return (x % 5 == 0 || row == 2) ? kGrass[3] : kClear;
  if (row >= 5 && row <= 13) {
    if (row == 5 || row == 13) return kEarth[1];
    return Dither(kEarth, 2.7 + Hash01(x, row, 301) * 0.6, x, row);
  }
  if (row == 15) return kInk;
  return Dither(kGrass, 2.0 + Hash01(x, row, 302) * 0.9, x, row);
}

constexpr int kGroundRows = 16;  // the strip is the lower 16 rows of a piece

void GroundStrip(Canvas& s, int ox, int oy, int w, int h) {
  const int top = h - kGroundRows;
  for (int row = 0; row < kGroundRows; ++row)
    for (int x = 0; x < w; ++x) {
      Rgb c = Ground(ox + x, row);
      if (c != kClear) s.Set(ox + x, oy + top + row, c);
    }
}

// The last stop of a nation's route, where the evil army holds out: its dark
// castle on a crag as the title shows it, violet towers with ember lights over
// a gate like a maw that opens on the road.
void DarkCastle(Canvas& t, int w, int base) {
  Mask crag(w, base + 1);
  crag.Polygon({0.0, double(base), 6.0, base - 7.0, 12.0, base - 12.0, w - 12.0, base - 12.0, w - 6.0, base - 7.0,
                double(w), double(base)});
  for (int y = 0; y <= base; ++y)
    for (int x = 0; x < w; ++x)
      if (crag.Get(x, y)) t.Set(x, y, Dither(kEvil, 0.6 + PeriodicNoise(x, y, 4, 64, 481) * 1.4, x, y));
  const int top = base - 12;  // the crag's flat top
  Battlement(t, 14, top - 12, w - 28, 12, kEvil);
  Tower(t, 10, top - 30, 8, 22, 8, kEvil, kEvil, kEmber[4]);
  Tower(t, w - 18, top - 30, 8, 22, 8, kEvil, kEvil, kEmber[4]);
  Tower(t, w / 2 - 7, top - 42, 14, 30, 12, kEvil, kEvil, kEmber[4]);
  for (int k = 0; k < 7; ++k)
    t.Set(16 + int(Hash01(k, 0, 401) * (w - 32)), top - 3 - int(Hash01(k, 1, 401) * 6), kEmber[3]);
  for (int y = base - 10; y < base; ++y)
    for (int x = w / 2 - 5; x < w / 2 + 5; ++x) {
      const double dx = x - (w / 2 - 0.5);
      if (y < base - 7 && dx * dx > (y - (base - 12)) * 6.0) continue;  // the arch
      t.Set(x, y, y >= base - 4 ? kEmber[1] : kEmber[0]);
    }
  for (int x : {w / 2 - 3, w / 2, w / 2 + 2}) t.Set(x, base - 8, kSnowRock[4]);  // teeth
}

// A tower the evil army holds along a nation's route: one dark spire with ember
// windows on a spiked foot, narrower and lower than the castle's crag.
void EvilTowerStop(Canvas& t, int w, int base) {
  Tower(t, w / 2 - 12, base - 54, 24, 48, 16, kEvil, kEvil, kEmber[4]);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) t.Set(w / 2 - 5 + k * 5, base - 34 + j + (k % 2) * 10, kEmber[3]);
  Battlement(t, w / 2 - 16, base - 8, 32, 8, kEvil);
  for (int i = 0; i < 5; ++i) {
    t.Set(w / 2 - 14 + i * 7, base - 9, kSnowRock[3]);
    t.Set(w / 2 - 14 + i * 7, base - 10, kSnowRock[4]);
  }
}

// A stop of the route diagram: kind 10 a town, 11 a fortress, 12 a walled
// town, 13 the evil army's dark castle, 14 one of its towers, standing behind the road.
void DiagramStop(Canvas& s, int ox, int oy, int w, int h, int kind) {
  Canvas t(w, h);
  const int base = h - kGroundRows;  // where the buildings stand
  if (kind == 10) {
    House(t, 6, base - 22, 18, 9, 10, kRoof, kCream);
    House(t, 40, base - 26, 22, 11, 12, kRoof, kWood);
    House(t, 22, base - 16, 18, 8, 8, kRoof, kCream);
    Tree(t, 64, base - 8, 5);
  } else if (kind == 12) {
    Battlement(t, 2, base - 16, w - 4, 16, kStone);
    Tower(t, 4, base - 34, 12, 20, 10, kRoof, kStone, kGold[3]);
    Tower(t, w - 16, base - 34, 12, 20, 10, kRoof, kStone, kGold[3]);
    House(t, 24, base - 34, 24, 10, 8, kRoof, kCream);
  } else if (kind == 11) {
    Battlement(t, 4, base - 20, w - 8, 20, kStone);
    Tower(t, 22, base - 50, 28, 34, 12, kSlate, kStone, kGold[3]);
    Flag(t, 36, base - 50, 8, kSlate);
  } else if (kind == 14) {
    EvilTowerStop(t, w, base);
  } else {
    DarkCastle(t, w, base);
  }
  // A gate over the road for the walled stops.
  if (kind == 11 || kind == 12)
    for (int y = base - 10; y < base; ++y)
      for (int x = w / 2 - 5; x < w / 2 + 5; ++x) t.Set(x, y, y == base - 10 ? kStone[1] : kWood[0]);
  Outline(t, 0, 0, w, h);
  GroundStrip(t, 0, 0, w, h);
  s.Paste(t, 0, 0, w, h, ox, oy, true);
}

void DiagramRoad(Canvas& s, int ox, int oy, int w, int h, bool milestone) {
  Canvas t(w, h);
  if (milestone) {
    const int base = h - kGroundRows;
    Block(t, w / 2 - 3, base - 9, 6, 9, kStone, 3);
    t.Set(w / 2 - 1, base - 6, kRoof[2]);
    t.Set(w / 2, base - 6, kRoof[2]);
    Outline(t, 0, 0, w, h);
  }
  GroundStrip(t, 0, 0, w, h);
  s.Paste(t, 0, 0, w, h, ox, oy, true);
}

struct Definition {
  int id, w, h;
  std::vector<std::pair<int, int>> frames;
};

std::vector<Definition> Definitions(const CsvRows& invasion) {
  std::vector<Definition> defs;
  const int frames = CellInt(invasion, 0, 0);
  for (size_t r = 1; r < invasion.size(); ++r) {
    if (invasion[r].empty() || invasion[r][0].empty()) continue;
    Definition d{CellInt(invasion, r, 0), CellInt(invasion, r, 1), CellInt(invasion, r, 2), {}};
    for (int f = 0; f < frames; ++f)
      d.frames.push_back({CellInt(invasion, r, 3 + 2 * f), CellInt(invasion, r, 4 + 2 * f)});
    defs.push_back(d);
  }
  return defs;
}

}  // namespace

Canvas DrawPictgraphSheet(const CsvRows& pictgraph, const CsvRows& invasion, int scale) {
  int width = kSpeedIconX[2] + kSpeedIconSize, height = kSpeedIconY + kSpeedIconSize;
  for (size_t r = 0; r < pictgraph.size(); ++r) {
    width = std::max(width, CellInt(pictgraph, r, 1) + kTile * scale);
    height = std::max(height, CellInt(pictgraph, r, 2) + kTile * scale);
  }
  const std::vector<Definition> defs = Definitions(invasion);
  const Definition* connector = nullptr;
  const Definition* town = nullptr;
  for (const Definition& d : defs) {
    for (const auto& f : d.frames) {
      width = std::max(width, f.first + d.w);
      height = std::max(height, f.second + d.h);
    }
    if (d.id == 0) connector = &d;
    if (d.id == 10) town = &d;
  }
  Canvas sheet(width, height);
  for (size_t r = 0; r < pictgraph.size(); ++r) {
    if (pictgraph[r].empty() || pictgraph[r][0].empty()) continue;
    const std::string name = pictgraph[r][0];
    // Drawn at the drawing tile, then enlarged to the sheet tile.
    Canvas mark(kTile, kTile);
    if (name == "possible")
      CostMark(mark, 0, 0, 0);
    else if (name == "cost_class2")
      CostMark(mark, 0, 0, 1);
    else if (name == "cost_class3")
      CostMark(mark, 0, 0, 2);
    else if (name == "impossible")
      CostMark(mark, 0, 0, 3);
    else if (name == "border_right")
      BorderMark(mark, 0, 0, true, false);
    else if (name == "border_bottom")
      BorderMark(mark, 0, 0, false, true);
    else if (name == "border_both")
      BorderMark(mark, 0, 0, true, true);
    else if (name.compare(0, 4, "stop") == 0)
      StopMarker(mark, 0, 0, std::atoi(name.c_str() + 4));
    const Canvas big = Upscale(mark, scale);
    sheet.Paste(big, 0, 0, big.Width(), big.Height(), CellInt(pictgraph, r, 1), CellInt(pictgraph, r, 2), true);
  }
  for (int i = 0; i < 3; ++i) SpeedIcon(sheet, kSpeedIconX[i], kSpeedIconY, i);
  for (const Definition& d : defs) {
    for (size_t f = 0; f < d.frames.size(); ++f) {
      const int x = d.frames[f].first, y = d.frames[f].second;
      if (d.id >= 50 && d.id <= 53)
        DrawArmyFigure(sheet, x, y, false, (d.id - 50 + 1) % 4 == 0 ? 0 : d.id - 50 + 1, int(f % 2));
      else if (d.id >= 70 && d.id <= 73)
        DrawArmyFigure(sheet, x, y, true, (d.id - 70 + 1) % 4 == 0 ? 0 : d.id - 70 + 1, int(f % 2));
      else if (d.id >= 10 && d.id <= 14)
        DiagramStop(sheet, x, y, d.w, d.h, d.id);
      else if (d.id == 0)
        DiagramRoad(sheet, x, y, d.w, d.h, true);
    }
  }
  // The diagram's second road piece lies at the town's x and the connector's y.
  if (connector && town && !connector->frames.empty() && !town->frames.empty())
    DiagramRoad(sheet, town->frames[0].first, connector->frames[0].second, connector->w, connector->h, false);
  return sheet;
}

}  // namespace art
