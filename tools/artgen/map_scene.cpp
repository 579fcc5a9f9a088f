#include "tools/artgen/map_scene.h"

#include <vector>

#include "tools/artgen/sheets.h"

namespace art {

namespace {

// Terrain letters of the made-up map.
const char* const kTerrain[] = {
    "WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWW....WWWWW...FFFMMMW", "WWW.........WWW...FFFFMMMM",
    "WW....FF.....W...FFFHHMMMM", "WW...FFFF..........HHHHMMM", "W....FFF....HH....HHHmmMMM",
    "W...........HHH....HHmSMMM", "WW....ss.....H......HicMMM", "WW...ssss.........wwwwwwMM",
    "WWW...ss....DDD..wwwwwwwwM", "WWWW.......DDDDD..wwwF.www", "WWWWW.....DDDDDDD..www..ww",
    "WWWWWW.....DDDD...........", "WWWWWWW.....DD......W.....",
};
// Transport: r road, R highway, C canal (water cells show canal where a land
// neighbour has one).
const char* const kTransport[] = {
    "                          ", "                          ", "        RRRR              ",
    "    rrrrrrR   r           ", "    r   r R   r           ", "    r   r RRRRRRRRRR      ",
    "    r   r     r     r     ", "    r   r     r     r     ", "    rrrrrrrrrrr     r     ",
    "        r                 ", "    CCCCCCCCC             ", "        r                 ",
    "        r                 ", "                          ",
};
// Buildings: t town, c capital, v village, o tower, x castle, f farm,
// l lumbermill, m mine. Overlays: digits 0-6 are pictogram indices.
const char* const kBuildings[] = {
    "                          ", "                          ", "                          ",
    "   c         t            ", "        l                 ", "          f           x   ",
    "                      m   ", "            v     o       ", "                          ",
    "                          ", "                          ", "   t             0123     ",
    "                 456      ", "                          ",
};

int TerrainId(char c) {
  switch (c) {
    case 'W':
      return 106;
    case 'F':
      return 102;
    case 'H':
      return 103;
    case 'M':
      return 104;
    case 'w':
      return 105;
    case 's':
      return 107;
    case 'm':
      return 108;
    case 'S':
      return 109;
    case 'c':
      return 110;
    case 'D':
      return 111;
    case 'i':
      return 112;
    default:
      return 101;
  }
}

int BuildingId(char c) {
  switch (c) {
    case 't':
      return 301;
    case 'c':
      return 302;
    case 'v':
      return 303;
    case 'o':
      return 311;
    case 'x':
      return 312;
    case 'f':
      return 401;
    case 'l':
      return 411;
    case 'm':
      return 421;
    default:
      return -1;
  }
}

}  // namespace

void StretchPart(Canvas& to, int dx, int dy, int dw, int dh, const Canvas& from, int sx, int sy, int sw, int sh,
                 bool keyed) {
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) {
      Rgb c = from.Get(sx + i * sw / dw, sy + j * sh / dh);
      if (!keyed || c != kClear) to.Set(dx + i, dy + j, c);
    }
}

Canvas DrawMapScene(const std::map<std::string, Canvas>& pictures, const SceneTables& tables, int percent) {
  const int cols = int(std::string(kTerrain[0]).size()), rows = int(sizeof kTerrain / sizeof *kTerrain);
  const int sheetTile = tables.tile, tw = sheetTile * percent / 100, th = tw;
  Canvas out(cols * tw, rows * th);
  // Connect groups and pictures of each land kind.
  std::map<int, int> group;
  std::map<int, std::map<int, std::pair<int, int>>> landTile;
  {
    int id = -1;
    for (size_t r = 0; r < tables.land.size(); ++r) {
      if (tables.land[r].empty()) break;
      if (!IsNumberCell(tables.land[r][0])) {
        id = CellInt(tables.land, r, 1);
        group[id] = CellInt(tables.land, r, 5) & 127;
      } else {
        landTile[id][CellInt(tables.land, r, 0)] = {CellInt(tables.land, r, 1), CellInt(tables.land, r, 2)};
      }
    }
  }
  auto terrain = [&](int c, int r) { return TerrainId(kTerrain[r][c]); };
  auto onMap = [&](int c, int r) { return c >= 0 && r >= 0 && c < cols && r < rows; };
  auto matches = [&](int c, int r, int g) { return !onMap(c, r) || group[terrain(c, r)] == g; };
  auto corner = [&](int c, int r, int dc, int dr) {
    int g = group[terrain(c, r)];
    bool v = matches(c, r + dr, g), h = matches(c + dc, r, g), d = matches(c + dc, r + dr, g);
    if (!v && !h) return 0;
    if (v && !h) return 1;
    if (!v && h) return 2;
    return d ? 4 : 3;
  };
  const Canvas& land = pictures.at("land");
  const Canvas& transport = pictures.at("transport");
  const Canvas& buildings = pictures.at("buildings");
  const Canvas& pictgraph = pictures.at("pictgraph");
  // Transport kinds per cell, with the canal shown on water next to a canal.
  auto kind = [&](int c, int r) -> int {
    if (!onMap(c, r)) return -1;
    char t = kTransport[r][c];
    if (t == 'r') return 201;
    if (t == 'R') return 202;
    if (t == 'C') return 203;
    return -1;
  };
  std::map<int, std::map<int, std::pair<int, int>>> transportTile;  // id -> variant -> place
  std::map<int, int> connect, crossingConnect;
  for (const TransportPicture& p : TransportPictures(tables.transport)) {
    transportTile[p.transportId][p.variant] = {p.x, p.y};
    if (p.variant <= 15 && !connect.count(p.transportId)) connect[p.transportId] = p.connect;
    if (p.variant == 121) crossingConnect[p.transportId] = p.connect;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int x = c * tw, y = r * th, id = terrain(c, r);
      const int codes[4] = {corner(c, r, -1, -1), corner(c, r, 1, -1), corner(c, r, -1, 1), corner(c, r, 1, 1)};
      for (int q = 0; q < 4; ++q) {
        auto place = landTile[id][codes[q]];
        int qx = (q & 1) * sheetTile / 2, qy = (q >> 1) * sheetTile / 2;
        int dx0 = (q & 1) ? tw / 2 : 0, dy0 = (q >> 1) ? th / 2 : 0;
        int dx1 = (q & 1) ? tw : tw / 2, dy1 = (q >> 1) ? th : th / 2;
        StretchPart(out, x + dx0, y + dy0, dx1 - dx0, dy1 - dy0, land, place.first + qx, place.second + qy,
                    sheetTile / 2, sheetTile / 2, false);
      }
      // A water cell shows the canal when a land neighbour has one.
      auto kindAt = [&](int cc, int rr) {
        int found = kind(cc, rr);
        if (found == -1 && onMap(cc, rr) && terrain(cc, rr) == 106)
          for (auto [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (kind(cc + dc, rr + dr) == 203 && terrain(cc + dc, rr + dr) != 106) found = 203;
        return found;
      };
      const int k = kindAt(c, r);
      if (k != -1) {
        int mask = 0;
        const int bits[4][3] = {{-1, 0, 1}, {0, -1, 2}, {1, 0, 4}, {0, 1, 8}};
        for (const auto& b : bits) {
          const int nc = b[0] + c, nr = b[1] + r, nk = kindAt(nc, nr);
          // A crossing carries the connect bits of its own picture.
          const bool crossing = (nk == 202 || nk == 203) && ((kind(nc, nr - 1) == 201 && kind(nc, nr + 1) == 201) ||
                                                             (kind(nc - 1, nr) == 201 && kind(nc + 1, nr) == 201));
          const int bitsOf = crossing ? crossingConnect[nk] : (nk != -1 ? connect[nk] : 0);
          if (bitsOf & connect[k]) mask |= b[2];
        }
        int variant = mask;
        // Crossings: a road across a canal (a bridge) or across the highway.
        if (k == 202 || k == 203) {
          if (kind(c, r - 1) == 201 && kind(c, r + 1) == 201 && kind(c - 1, r) == k && kind(c + 1, r) == k)
            variant = 121;
          if (kind(c - 1, r) == 201 && kind(c + 1, r) == 201 && kind(c, r - 1) == k && kind(c, r + 1) == k)
            variant = 122;
        }
        auto place = transportTile[k][variant];
        StretchPart(out, x, y, tw, th, transport, place.first, place.second, sheetTile, sheetTile, true);
      }
      // A water cell beside the highway gets a landing stage.
      if (id == 106) {
        const int sides[4][3] = {{-1, 0, 101}, {1, 0, 103}, {0, -1, 102}, {0, 1, 104}};
        for (const auto& s : sides)
          if (kind(c + s[0], r + s[1]) == 202 && terrain(c + s[0], r + s[1]) != 106) {
            auto place = transportTile[203][s[2]];
            StretchPart(out, x, y, tw, th, transport, place.first, place.second, sheetTile, sheetTile, true);
          }
      }
      char b = kBuildings[r][c];
      if (int bid = BuildingId(b); bid != -1) {
        for (size_t i = 0; i < tables.buildings.size(); ++i)
          if (CellInt(tables.buildings, i, 0) == bid)
            StretchPart(out, x, y, tw, th, buildings, CellInt(tables.buildings, i, 2), CellInt(tables.buildings, i, 3),
                        sheetTile, sheetTile, true);
      } else if (b >= '0' && b <= '6') {
        size_t index = size_t(b - '0');
        StretchPart(out, x, y, tw, th, pictgraph, CellInt(tables.pictgraph, index, 1),
                    CellInt(tables.pictgraph, index, 2), sheetTile, sheetTile, true);
      }
    }
  return out;
}

}  // namespace art
