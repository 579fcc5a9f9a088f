// What the pictures must be for the game to draw them right: the colour key
// only where nothing is drawn, terrain tiles that join by corner codes,
// transport tiles whose arms meet their neighbours', outlined sprites, and
// skins and styles that the toolkit can resolve.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tools/artgen/art_set.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/data_files.h"
#include "tools/artgen/sheets.h"

using namespace art;

namespace {

const std::string kData = std::string(ZV_DATA_DIR) + "/";

const ArtSet& Set() {
  static const ArtSet set = MakeArtSet(kData);
  return set;
}

const Canvas& Picture(const std::string& key) {
  const Canvas* c = Set().Find(key);
  EXPECT_NE(c, nullptr) << key;
  static const Canvas empty(1, 1);
  return c ? *c : empty;
}

CsvRows Table(const std::string& file) {
  CsvRows rows;
  EXPECT_TRUE(ReadCsv(kData + file, rows)) << file;
  return rows;
}

// On a 16-bit (5-6-5) screen a colour this dark would turn into the key.
bool PacksToKey(Rgb c) { return (c.r >> 3) == 0 && (c.g >> 2) == 0 && (c.b >> 3) == 0; }

bool Clear(const Canvas& c, int x, int y) { return c.Get(x, y) == kClear; }

// Whether the colour is one of the ramp's shades.
bool OfRamp(const Ramp& ramp, Rgb c) {
  for (const Rgb& shade : ramp.c)
    if (shade == c) return true;
  return false;
}

// The sheet tile of the map sheets (the drawing tile enlarged to the data set's tile).
const int T = Set().sheetTile;

std::string Text(const std::string& name) {
  for (const ArtSet::Text& t : Set().texts)
    if (t.file.find(name) != std::string::npos) return t.content;
  ADD_FAILURE() << name;
  return {};
}

}  // namespace

TEST(Artgen, EveryPictureOfFilesIniIsMadeFromTheTables) {
  EXPECT_TRUE(Set().problems.empty());
  std::set<std::string> keys;
  for (const ArtSet::Picture& p : Set().pictures) {
    keys.insert(p.key);
    EXPECT_GT(p.canvas.Width(), 0) << p.key;
  }
  EXPECT_EQ(keys.size(), PictureKeys().size());
}

TEST(Artgen, EveryPixelIsTheKeyOrAPaletteColourThatStaysVisibleAt16Bits) {
  for (const ArtSet::Picture& p : Set().pictures) {
    int strays = 0, keyLike = 0;
    for (const Rgb& c : p.canvas.Pixels()) {
      if (c == kClear) continue;
      strays += !IsPaletteColour(c);
      keyLike += PacksToKey(c);
    }
    EXPECT_EQ(strays, 0) << p.key;
    EXPECT_EQ(keyLike, 0) << p.key;
  }
  for (const Rgb& c : PaletteColours()) EXPECT_FALSE(PacksToKey(c));
}

TEST(Artgen, PicturesDrawnOpaqueHaveNoKeyPixels) {
  // The terrain and the colony pictures are drawn without the key; the
  // title with it, and it must not show holes.
  for (const char* key : {"land", "title", "town_peace", "town_held", "capital_peace", "capital_held", "tower_peace",
                          "tower_held", "castle_peace", "castle_held"}) {
    const Canvas& c = Picture(key);
    int clear = 0;
    for (const Rgb& p : c.Pixels()) clear += p == kClear;
    EXPECT_EQ(clear, 0) << key;
  }
  EXPECT_EQ(Picture("town_peace").Width(), kColonyWidth);
  EXPECT_EQ(Picture("town_peace").Height(), kColonyHeight);
}

TEST(Artgen, LandTilesShowTheirCornerCodes) {
  const Canvas& land = Picture("land");
  const auto rows = LandPictures(Table("table/land.csv"));
  std::map<int, std::map<int, std::pair<int, int>>> at;
  for (const LandPicture& p : rows) at[p.landId][p.code] = {p.x, p.y};
  ASSERT_TRUE(at.count(101));
  const auto meadow = at[101][4];
  // A spot shows the kind's open area when it and its two neighbours along
  // the tile's border are those of the kind's interior tile (code 4).
  auto isInterior = [&](std::pair<int, int> tile, std::pair<int, int> interior, int x, int y) {
    const bool vertical = x == 0 || x == T - 1;
    for (int k = -1; k <= 1; ++k) {
      int px = std::clamp(x + (vertical ? 0 : k), 0, T - 1);
      int py = std::clamp(y + (vertical ? k : 0), 0, T - 1);
      if (land.Get(tile.first + px, tile.second + py) != land.Get(interior.first + px, interior.second + py))
        return false;
    }
    return true;
  };
  for (int code = 0; code <= 4; ++code)
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x)
        ASSERT_EQ(land.Get(at[101][code].first + x, at[101][code].second + y),
                  land.Get(meadow.first + x, meadow.second + y))
            << "plains have no edges of their own";
  // Border midpoints (left, right, top, bottom) and corners.
  const int mid[4][2] = {{0, T / 2}, {T - 1, T / 2}, {T / 2, 0}, {T / 2, T - 1}};
  const int corners[4][2] = {{0, 0}, {T - 1, 0}, {0, T - 1}, {T - 1, T - 1}};
  const bool open[5][4] = {{false, false, false, false},  // a lone patch keeps off every side
                           {false, false, true, true},    // a strip running up and down
                           {true, true, false, false},    // a strip running left and right
                           {true, true, true, true},      // open but for notches at the corners
                           {true, true, true, true}};
  for (const auto& [id, codes] : at) {
    if (id == 101) continue;
    ASSERT_EQ(codes.size(), 5u) << id;
    const auto interior = codes.at(4);
    for (int code = 0; code <= 4; ++code) {
      const auto tile = codes.at(code);
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(isInterior(tile, interior, mid[k][0], mid[k][1]), open[code][k])
            << "land " << id << " code " << code << " side " << k;
      for (const auto& c : corners)
        EXPECT_EQ(isInterior(tile, interior, c[0], c[1]), code == 4) << "land " << id << " code " << code;
      // The kind differs from the meadow in the middle of every tile.
      int same = 0;
      for (int x = T * 3 / 8; x < T * 5 / 8; ++x)
        same += land.Get(tile.first + x, tile.second + T / 2) == land.Get(meadow.first + x, meadow.second + T / 2);
      EXPECT_LT(same, 3 * T / kTile) << "land " << id << " code " << code;
    }
  }
}

TEST(Artgen, TransportArmsReachExactlyTheConnectedSidesAndMatchTheirNeighbours) {
  const Canvas& sheet = Picture("transport");
  const auto rows = TransportPictures(Table("table/transport.csv"));
  ASSERT_FALSE(rows.empty());
  // Sides in bit order: left, up, right, down.
  auto edge = [&](const TransportPicture& p, int side, int i) {
    switch (side) {
      case 0:
        return sheet.Get(p.x, p.y + i);
      case 1:
        return sheet.Get(p.x + i, p.y);
      case 2:
        return sheet.Get(p.x + T - 1, p.y + i);
      default:
        return sheet.Get(p.x + i, p.y + T - 1);
    }
  };
  std::map<std::pair<int, int>, const TransportPicture*> firstWithSide;
  int checked = 0;
  for (const TransportPicture& p : rows) {
    if (p.variant > 15) continue;
    for (int side = 0; side < 4; ++side) {
      const bool joined = (p.variant >> side) & 1;
      EXPECT_EQ(edge(p, side, T / 2) != kClear, joined) << p.transportId << " variant " << p.variant;
      if (!joined) continue;
      // Every tile with an arm on this side shows the same pixels at
      // that edge, so whatever lies beside it continues the way.
      auto key = std::make_pair(p.transportId, side);
      if (!firstWithSide.count(key)) {
        firstWithSide[key] = &p;
        continue;
      }
      for (int i = 0; i < T; ++i)
        EXPECT_EQ(edge(p, side, i), edge(*firstWithSide[key], side, i))
            << p.transportId << " variant " << p.variant << " side " << side;
      ++checked;
    }
  }
  EXPECT_GT(checked, 40);
  for (const TransportPicture& p : rows) {
    if (p.variant == 121 || p.variant == 122) {
      // A crossing or a bridge reaches all four sides.
      for (int side = 0; side < 4; ++side) EXPECT_NE(edge(p, side, T / 2), kClear) << p.transportId << " " << p.variant;
    } else if (p.variant >= 101 && p.variant <= 104) {
      // A landing stage starts at its shore and stops short of the far side.
      const int shore[] = {0, 1, 2, 3};
      const int s = shore[p.variant - 101], far = (s + 2) % 4;
      EXPECT_NE(edge(p, s, T / 2), kClear) << p.variant;
      EXPECT_EQ(edge(p, far, T / 2), kClear) << p.variant;
    }
  }
}

TEST(Artgen, SpritesAreOutlinedInInk) {
  // Every drawn pixel next to the key belongs to the outline, so sprites
  // read on any ground.
  auto outlined = [](const Canvas& c, int x0, int y0, int w, int h) {
    int drawn = 0, loose = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        if (Clear(c, x, y)) continue;
        ++drawn;
        bool edge = (x > x0 && Clear(c, x - 1, y)) || (x < x0 + w - 1 && Clear(c, x + 1, y)) ||
                    (y > y0 && Clear(c, x, y - 1)) || (y < y0 + h - 1 && Clear(c, x, y + 1));
        loose += edge && c.Get(x, y) != kInk;
      }
    return std::make_pair(drawn, loose);
  };
  const CsvRows buildings = Table("table/buildings.csv");
  for (size_t r = 1; r < buildings.size(); ++r) {
    auto [drawn, loose] = outlined(Picture("buildings"), CellInt(buildings, r, 2), CellInt(buildings, r, 3), T, T);
    EXPECT_GT(drawn, T * T / 4) << buildings[r][0];
    EXPECT_EQ(loose, 0) << buildings[r][0];
  }
  const CsvRows invasion = Table("table/invasion.csv");
  for (size_t r = 1; r < invasion.size(); ++r) {
    const int id = CellInt(invasion, r, 0);
    if (id < 50) continue;
    auto [drawn, loose] = outlined(Picture("pictgraph"), CellInt(invasion, r, 3), CellInt(invasion, r, 4),
                                   CellInt(invasion, r, 1), CellInt(invasion, r, 2));
    EXPECT_GT(drawn, 100) << id;
    EXPECT_EQ(loose, 0) << id;
  }
}

TEST(Artgen, ArmiesWalkAndFaceTheirWay) {
  const Canvas& sheet = Picture("pictgraph");
  const CsvRows invasion = Table("table/invasion.csv");
  ASSERT_EQ(CellInt(invasion, 0, 0), 2);
  std::map<int, std::vector<std::pair<int, int>>> frames;
  for (size_t r = 1; r < invasion.size(); ++r)
    frames[CellInt(invasion, r, 0)] = {{CellInt(invasion, r, 3), CellInt(invasion, r, 4)},
                                       {CellInt(invasion, r, 5), CellInt(invasion, r, 6)}};
  auto same = [&](std::pair<int, int> a, std::pair<int, int> b, bool mirrored) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (sheet.Get(a.first + x, a.second + y) != sheet.Get(b.first + (mirrored ? 31 - x : x), b.second + y))
          return false;
    return true;
  };
  for (int base : {50, 70}) {
    for (int dir = 0; dir < 4; ++dir)
      EXPECT_FALSE(same(frames[base + dir][0], frames[base + dir][1], false)) << "steps of " << base + dir;
    // Left (base + 2) is right (base + 1) mirrored; up and down differ.
    EXPECT_TRUE(same(frames[base + 2][0], frames[base + 1][0], true)) << base;
    EXPECT_FALSE(same(frames[base + 3][0], frames[base][0], false)) << base;
  }
  EXPECT_FALSE(same(frames[50][0], frames[70][0], false));
}

TEST(Artgen, TheRouteDiagramSpacesStopsAsTheInvasionWindowDoes) {
  const Canvas& sheet = Picture("pictgraph");
  const CsvRows invasion = Table("table/invasion.csv");
  std::map<int, std::vector<int>> def;
  for (size_t r = 1; r < invasion.size(); ++r)
    def[CellInt(invasion, r, 0)] = {CellInt(invasion, r, 1), CellInt(invasion, r, 2), CellInt(invasion, r, 3),
                                    CellInt(invasion, r, 4)};
  // Stops stand 160 pixels apart: a stop and two road pieces.
  for (int stop : {10, 11, 12, 13, 14}) {
    EXPECT_EQ(def[stop][0] + 2 * def[0][0], 160) << stop;
    // The stop picture starts 40 above the road pieces and its centre is
    // over the centre of a marching figure 20 pixels to its right.
    EXPECT_EQ(def[stop][1], 40 + def[0][1]) << stop;
    EXPECT_EQ(def[stop][0] / 2 - 20, 16) << stop;
  }
  // The road runs through every piece at the height of the figures' feet:
  // row 25 of the road pieces, row 65 of the stops, drawn all the way across.
  auto rowDrawn = [&](int x, int y, int w) {
    for (int i = 0; i < w; ++i)
      if (Clear(sheet, x + i, y)) return false;
    return true;
  };
  EXPECT_TRUE(rowDrawn(def[0][2], def[0][3] + 25, def[0][0]));
  EXPECT_TRUE(rowDrawn(def[10][2], def[0][3] + 25, def[0][0])) << "the second road piece";
  for (int stop : {10, 11, 12, 13, 14}) EXPECT_TRUE(rowDrawn(def[stop][2], def[stop][3] + 65, def[stop][0])) << stop;
}

namespace {

// A stop picture of the evil army above the road: in the title's violet with ember
// lights; none of the blue roofs, red tiles or gold of the human castles. It covers at
// least the share of its picture given (a castle more than a tower).
void ExpectDarkEvilStop(int stop, int shareDivisor) {
  const Canvas& sheet = Picture("pictgraph");
  const CsvRows invasion = Table("table/invasion.csv");
  int x0 = -1, y0 = 0, w = 0, h = 0;
  for (size_t r = 1; r < invasion.size(); ++r) {
    if (CellInt(invasion, r, 0) != stop) continue;
    w = CellInt(invasion, r, 1);
    h = CellInt(invasion, r, 2);
    x0 = CellInt(invasion, r, 3);
    y0 = CellInt(invasion, r, 4);
  }
  ASSERT_GE(x0, 0);
  int drawn = 0, dark = 0, embers = 0, human = 0;
  for (int y = y0; y < y0 + h - 16; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const Rgb c = sheet.Get(x, y);
      if (c == kClear || c == kInk) continue;
      ++drawn;
      dark += OfRamp(kEvil, c);
      embers += OfRamp(kEmber, c);
      human += OfRamp(kSlate, c) || OfRamp(kRoof, c) || OfRamp(kGold, c) || OfRamp(kCream, c);
    }
  EXPECT_GT(drawn, w * h / shareDivisor);
  EXPECT_GT(dark, drawn * 8 / 10);
  EXPECT_GT(embers, 0);
  EXPECT_EQ(human, 0);
}

}  // namespace

TEST(Artgen, TheEvilArmysStopsAreDarkAsTheTitlesCastle) {
  // The castle a route ends at (13) and the towers along the way (14), a single spire.
  const struct { int stop, shareDivisor; } stops[] = {{13, 3}, {14, 5}};
  for (const auto& s : stops) {
    SCOPED_TRACE(s.stop);
    ExpectDarkEvilStop(s.stop, s.shareDivisor);
  }
}

TEST(Artgen, SpeedIconsSitAtTheirFixedPlaces) {
  const Canvas& sheet = Picture("pictgraph");
  for (int x : kSpeedIconX) {
    EXPECT_TRUE(Clear(sheet, x, kSpeedIconY));  // round icons leave their corners clear
    EXPECT_FALSE(Clear(sheet, x + kSpeedIconSize / 2, kSpeedIconY + kSpeedIconSize / 2));
    EXPECT_FALSE(Clear(sheet, x + 1, kSpeedIconY + kSpeedIconSize / 2));
    EXPECT_TRUE(Clear(sheet, x - 1, kSpeedIconY + kSpeedIconSize / 2));
    EXPECT_TRUE(Clear(sheet, x + kSpeedIconSize, kSpeedIconY + kSpeedIconSize / 2));
  }
}

TEST(Artgen, StylesNameSkinsAndStylesThatExist) {
  const auto skins = ParseGraphbox(Text("graphbox"));
  const Canvas& picture = Picture("graphbox");
  for (const auto& [name, s] : skins)
    for (int i = 0; i < 9; ++i) {
      EXPECT_GE(s.w[i], 0) << name;
      EXPECT_LE(s.x[i] + s.w[i], picture.Width()) << name << " slice " << i;
      EXPECT_LE(s.y[i] + s.h[i], picture.Height()) << name << " slice " << i;
    }
  std::map<std::string, std::vector<std::string>> byName;
  for (const auto& cells : ParseCsv(Text("controls"))) {
    ASSERT_GE(cells.size(), 10u) << cells.size();
    byName[cells[0]] = cells;
  }
  for (const auto& [name, cells] : byName) {
    const int type = std::atoi(cells[1].c_str());
    for (int i = 6; i <= 9; ++i) EXPECT_TRUE(skins.count(cells[i])) << name << " names skin " << cells[i];
    if (type == 5) {
      for (int i = 10; i <= 13; ++i) EXPECT_TRUE(skins.count(cells.at(i))) << name;
    }
    if (type == 7) {
      ASSERT_EQ(cells.size(), 20u) << name;
      EXPECT_EQ(std::atoi(byName[cells[10]][1].c_str()), 6) << name << ": header style";
      EXPECT_EQ(std::atoi(byName[cells[11]][1].c_str()), 3) << name << ": scroll bar style";
      for (int i = 12; i <= 14; ++i) EXPECT_TRUE(skins.count(cells[i])) << name;
    }
    if (type == 8) {
      ASSERT_EQ(cells.size(), 16u) << name;
      EXPECT_EQ(std::atoi(byName[cells[11]][1].c_str()), 1) << name << ": close button style";
      // The close button sits inside the title band.
      EXPECT_LE(std::atoi(cells[13].c_str()) + std::atoi(cells[15].c_str()), std::atoi(cells[10].c_str()));
    }
    if (type == 2 || type == 3) {
      // Scroll bar skins have both arrows, the track and the thumb's three parts.
      for (int i = 0; i <= 5; ++i)
        EXPECT_GT(skins.at(cells[6]).w[i] * skins.at(cells[6]).h[i], 0) << name << " part " << i;
    }
  }
  // The styles the game's own code asks for by name.
  for (auto [name, type] : {std::pair{"frame_asdialog", 8}, {"dialogbox", 8}, {"detect16", 0}, {"detect", 0}})
    EXPECT_EQ(byName.count(name) ? std::atoi(byName[name][1].c_str()) : -1, type) << name;
}

TEST(Artgen, ASkinBoxIsDrawnWholeAtAnySize) {
  // Boxes of every size show the skin's centre and corners with no key
  // pixel inside, as a control's background must.
  const auto skins = ParseGraphbox(Text("graphbox"));
  const Canvas& picture = Picture("graphbox");
  for (const char* name : {"frame", "parchment", "button", "button_down", "edit", "listframe", "row_select"}) {
    const bool inked = std::string(name) != "row_select";
    ASSERT_TRUE(skins.count(name)) << name;
    for (auto [w, h] : {std::pair{40, 30}, {97, 53}, {313, 211}}) {
      Canvas c(w, h);
      DrawSkinBox(c, picture, skins.at(name), 0, 0, w, h);
      int clear = 0;
      for (const Rgb& p : c.Pixels()) clear += p == kClear;
      EXPECT_EQ(clear, 0) << name << " " << w << "x" << h;
      if (inked) {
        EXPECT_EQ(c.Get(0, 0), kInk) << name;
      }
    }
  }
}

TEST(Artgen, AButtonUnderThePointerDoesNotLookSwitchedOn) {
  // A toggle's "on" face is gold; a plain button under the pointer beside it (the road's
  // tool on, the pointer on the mine's) must not show a second gold face, or the player
  // reads two tools switched on at once.
  const auto skins = ParseGraphbox(Text("graphbox"));
  const Canvas& picture = Picture("graphbox");
  auto centre = [&](const char* name) {
    EXPECT_TRUE(skins.count(name)) << name;
    Canvas c(70, 26);
    if (skins.count(name)) DrawSkinBox(c, picture, skins.at(name), 0, 0, 70, 26);
    return c.Get(35, 13);
  };
  EXPECT_TRUE(OfRamp(kGold, centre("toggle_on")));
  EXPECT_TRUE(OfRamp(kGold, centre("toggle_on_hover")));
  EXPECT_FALSE(OfRamp(kGold, centre("button_hover")));
  EXPECT_NE(centre("button_hover"), centre("button"));
}
