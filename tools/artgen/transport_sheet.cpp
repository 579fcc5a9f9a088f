// The transport sheet: for each transport kind its sixteen connection tiles
// (bit 1 left, 2 up, 4 right, 8 down) and the tiles of its special variants:
// crossings of a road with the highway (121, 122), bridges carrying a road
// over a canal (121, 122), and landing stages on water beside the highway
// (101-104, from the left, up, right, down). Everything outside the way is
// the colour key, so the terrain shows around it.
#include <algorithm>
#include <cmath>

#include "tools/artgen/sheets.h"

namespace art {

namespace {

enum Side { kLeft = 1, kUp = 2, kRight = 4, kDown = 8 };

// The shape of a way of the given width with arms to the connected sides; a
// way without arms is a round patch. The mask reaches kPad pixels beyond the
// tile on every side, so that an arm runs on past the tile's edge and its
// banks are not closed off there.
constexpr int kPad = 4;

class Way {
 public:
  Way(int sides, int width) : m_mask(kTile + 2 * kPad, kTile + 2 * kPad) {
    const int a = (kTile - width) / 2, b = a + width;  // [a, b) across
    if (sides == 0) {
      m_mask.Ellipse(16 + kPad, 16 + kPad, width * 0.75, width * 0.75);
      return;
    }
    Add(a, a, width, width);
    if (sides & kLeft) Add(-kPad, a, b + kPad, width);
    if (sides & kRight) Add(a, a, kTile - a + kPad, width);
    if (sides & kUp) Add(a, -kPad, width, b + kPad);
    if (sides & kDown) Add(a, a, width, kTile - a + kPad);
    // A dead end or a bend gets its outer corners rounded.
    for (int y = a; y < b; ++y)
      for (int x = a; x < b; ++x) {
        double cx = x + 0.5 - 16, cy = y + 0.5 - 16, r = width / 2.0;
        bool outerX = (cx < 0 && !(sides & kLeft)) || (cx > 0 && !(sides & kRight));
        bool outerY = (cy < 0 && !(sides & kUp)) || (cy > 0 && !(sides & kDown));
        if (outerX && outerY && cx * cx + cy * cy > r * r) m_mask.Set(x + kPad, y + kPad, false);
      }
  }
  bool Get(int x, int y) const { return m_mask.Get(x + kPad, y + kPad); }

 private:
  void Add(int x, int y, int w, int h) { m_mask.Rect(x + kPad, y + kPad, w, h); }
  Mask m_mask;
};

bool Rim(const Way& m, int x, int y) {
  return m.Get(x, y) && (!m.Get(x - 1, y) || !m.Get(x + 1, y) || !m.Get(x, y - 1) || !m.Get(x, y + 1));
}

int Wrap(int v) { return ((v % kTile) + kTile) % kTile; }

// A dirt road with wheel ruts.
void DrawRoad(Canvas& s, int ox, int oy, const Way& m) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      if (!m.Get(x, y)) continue;
      Rgb c = Dither(kEarth, 2.6 + PeriodicNoise(x, y, 4, 32, 201) * 0.9, x, y);
      if (Hash01(x, y, 202) < 0.04) c = kEarth[4];
      if (Rim(m, x, y))
        c = kEarth[1];
      else if (!m.Get(x - 2, y) || !m.Get(x, y - 2))
        c = kEarth[2];
      s.Set(ox + x, oy + y, c);
    }
}

// Paving stones in a running bond with kerbs.
void DrawHighway(Canvas& s, int ox, int oy, const Way& m) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      if (!m.Get(x, y)) continue;
      int row = y / 4, shift = (row & 1) * 3;
      bool joint = y % 4 == 3 || (x + shift) % 6 == 5;
      double tone = Hash01((x + shift) / 6, row, 211);
      Rgb c = joint ? kStone[1] : (tone < 0.3 ? kStone[2] : (tone < 0.8 ? kStone[3] : kSand[3]));
      if (!joint && ((x + shift) % 6 == 0 || y % 4 == 0)) c = kStone[4];
      if (Rim(m, x, y))
        c = kInk;
      else if (!m.Get(x - 2, y) || !m.Get(x + 2, y) || !m.Get(x, y - 2) || !m.Get(x, y + 2))
        c = kStone[1];
      s.Set(ox + x, oy + y, c);
    }
}

// Water between stone banks.
void DrawCanal(Canvas& s, int ox, int oy, const Way& m) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      if (!m.Get(x, y)) continue;
      Rgb c = Dither(kWater, 1.6 + PeriodicNoise(x, y, 8, 32, 221) * 0.9, x, y);
      if ((Wrap(x + 2 * y) % 11 == 0 && Wrap(y) % 5 == 1)) c = kWater[3];
      if (Rim(m, x, y))
        c = kInk;
      else if (!m.Get(x - 2, y) || !m.Get(x + 2, y) || !m.Get(x, y - 2) || !m.Get(x, y + 2))
        c = (Wrap(x) + Wrap(y)) % 4 == 0 ? kStone[2] : kStone[3];
      else if (!m.Get(x - 3, y) || !m.Get(x, y - 3))
        c = kWater[0];
      s.Set(ox + x, oy + y, c);
    }
}

// A bridge deck over the canal: the canal runs across, the road along.
void DrawBridge(Canvas& s, int ox, int oy, bool roadVertical) {
  Canvas tile(kTile, kTile);
  DrawCanal(tile, 0, 0, Way(roadVertical ? (kLeft | kRight) : (kUp | kDown), 14));
  // Deck planks, then the parapets.
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      int along = roadVertical ? y : x, across = roadVertical ? x : y;
      if (across < 9 || across > 22) continue;
      Rgb c = along % 4 == 3 ? kWood[1] : (Hash01(along / 4, 0, 231) < 0.5 ? kWood[3] : kWood[2]);
      if (across == 9 || across == 22)
        c = kInk;
      else if (across == 10 || across == 21)
        c = along % 6 == 0 ? kStone[4] : kStone[3];
      else if (across == 11 || across == 20)
        c = kStone[1];
      tile.Set(x, y, c);
    }
  s.Paste(tile, 0, 0, kTile, kTile, ox, oy, false);
}

// A wooden landing stage reaching into the water from one side.
void DrawLandingStage(Canvas& s, int ox, int oy, int side) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // Coordinates with the shore on the left.
      int along = x, across = y;
      if (side == kRight)
        along = kTile - 1 - x;
      else if (side == kUp)
        along = y, across = x;
      else if (side == kDown)
        along = kTile - 1 - y, across = x;
      Rgb c = kClear;
      if (across >= 11 && across <= 20 && along < 24) {
        c = along % 4 == 3 ? kWood[1] : (Hash01(along / 4, 1, 241) < 0.5 ? kWood[3] : kWood[2]);
        if (across == 11 || across == 20 || along == 23) c = kInk;
      }
      // Mooring posts at the far corners.
      if ((across >= 8 && across <= 10) || (across >= 21 && across <= 23))
        if (along >= 19 && along <= 21) c = along == 19 || across == 8 || across == 23 ? kInk : kWood[0];
      if (c != kClear) s.Set(ox + x, oy + y, c);
    }
}

}  // namespace

Canvas DrawTransportSheet(const std::vector<TransportPicture>& rows) {
  Canvas sheet = SheetFor(rows);
  for (const TransportPicture& p : rows) {
    if (p.variant <= 15) {
      if (p.transportId == 203)
        DrawCanal(sheet, p.x, p.y, Way(p.variant, 14));
      else if (p.transportId == 202)
        DrawHighway(sheet, p.x, p.y, Way(p.variant, 14));
      else
        DrawRoad(sheet, p.x, p.y, Way(p.variant, 10));
    } else if (p.variant >= 101 && p.variant <= 104) {
      const int sides[] = {kLeft, kUp, kRight, kDown};
      DrawLandingStage(sheet, p.x, p.y, sides[p.variant - 101]);
    } else if (p.variant == 121 || p.variant == 122) {
      const bool roadVertical = p.variant == 121;
      if (p.transportId == 202) {
        // The highway runs across, a road joins from both other sides.
        DrawRoad(sheet, p.x, p.y, Way(roadVertical ? (kUp | kDown) : (kLeft | kRight), 10));
        DrawHighway(sheet, p.x, p.y, Way(roadVertical ? (kLeft | kRight) : (kUp | kDown), 14));
      } else {
        DrawBridge(sheet, p.x, p.y, roadVertical);
      }
    }
  }
  return sheet;
}

}  // namespace art
