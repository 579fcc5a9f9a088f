#include "tools/artgen/art_set.h"

#include <cstdlib>
#include <string>

#include "tools/artgen/data_files.h"
#include "tools/artgen/sheets.h"

namespace art {

namespace {

// Rows of a map table with their sheet positions brought back to the drawing tile.
std::vector<LandPicture> Shrunk(std::vector<LandPicture> rows, int scale) {
  for (LandPicture& p : rows) p.x /= scale, p.y /= scale;
  return rows;
}
std::vector<TransportPicture> Shrunk(std::vector<TransportPicture> rows, int scale) {
  for (TransportPicture& p : rows) p.x /= scale, p.y /= scale;
  return rows;
}
CsvRows ShrunkBuildings(CsvRows rows, int scale) {
  for (auto& row : rows)
    if (row.size() > 3 && IsNumberCell(row[0]) && IsNumberCell(row[2]) && IsNumberCell(row[3])) {
      row[2] = std::to_string(std::atoi(row[2].c_str()) / scale);
      row[3] = std::to_string(std::atoi(row[3].c_str()) / scale);
    }
  return rows;
}

}  // namespace

Canvas Upscale(const Canvas& from, int scale) {
  if (scale <= 1) return from;
  Canvas to(from.Width() * scale, from.Height() * scale);
  for (int y = 0; y < to.Height(); ++y)
    for (int x = 0; x < to.Width(); ++x) to.Set(x, y, from.Get(x / scale, y / scale));
  return to;
}

const Canvas* ArtSet::Find(const std::string& key) const {
  for (const Picture& p : pictures)
    if (p.key == key) return &p.canvas;
  return nullptr;
}

const std::vector<std::string>& PictureKeys() {
  static const std::vector<std::string> keys = {
      "land",          "title",        "transport",   "buildings",  "pictgraph",    "town_peace",  "town_held",
      "capital_peace", "capital_held", "tower_peace", "tower_held", "castle_peace", "castle_held", "graphbox"};
  return keys;
}

ArtSet MakeArtSet(const std::string& dataFolder) {
  ArtSet set;
  const std::string base = dataFolder.empty() || dataFolder.back() == '/' ? dataFolder : dataFolder + "/";
  IniSections files;
  if (!ReadIni(base + "files.ini", files)) {
    set.problems.push_back(base + "files.ini: cannot be read");
    return set;
  }
  auto table = [&](const char* section, const char* key, CsvRows& rows) {
    auto it = files[section].find(key);
    if (it == files[section].end() || !ReadCsv(base + it->second, rows))
      set.problems.push_back(std::string("files.ini: [") + section + "] " + key + ": table cannot be read");
  };
  // The sheet tile: a whole multiple of the drawing tile, the same both ways.
  IniSections consts;
  int scale = 1;
  if (!ReadIni(base + "consts.ini", consts)) {
    set.problems.push_back(base + "consts.ini: cannot be read");
  } else {
    const int w = std::atoi(consts["data"]["tilewidth"].c_str()), h = std::atoi(consts["data"]["tileheight"].c_str());
    if (w <= 0 || w != h || w % kTile != 0)
      set.problems.push_back("consts.ini: the tile must be square and a multiple of " + std::to_string(kTile) +
                             " points, not " + std::to_string(w) + " x " + std::to_string(h));
    else
      scale = w / kTile;
  }
  set.sheetTile = kTile * scale;
  // Sheet positions must fall on the drawing tile's grid once shrunk.
  auto onGrid = [&](const char* table, int x, int y) {
    if (x % scale != 0 || y % scale != 0)
      set.problems.push_back(std::string(table) + ": the place " + std::to_string(x) + "," + std::to_string(y) +
                             " is not a multiple of " + std::to_string(scale));
  };
  CsvRows land, transport, buildings, pictgraph, invasion;
  table("data", "land", land);
  table("data", "transport", transport);
  table("data", "buildings", buildings);
  table("data", "pictgraph", pictgraph);
  table("data", "invasion", invasion);
  for (const std::string& key : PictureKeys()) {
    auto it = files["pic"].find(key);
    if (it == files["pic"].end()) {
      set.problems.push_back("files.ini: [pic] has no " + key);
      continue;
    }
    Canvas c;
    if (key == "land") {
      for (const LandPicture& p : LandPictures(land)) onGrid("land", p.x, p.y);
      c = Upscale(DrawLandSheet(Shrunk(LandPictures(land), scale)), scale);
    } else if (key == "transport") {
      for (const TransportPicture& p : TransportPictures(transport)) onGrid("transport", p.x, p.y);
      c = Upscale(DrawTransportSheet(Shrunk(TransportPictures(transport), scale)), scale);
    } else if (key == "buildings") {
      c = Upscale(DrawBuildingSheet(ShrunkBuildings(buildings, scale)), scale);
    } else if (key == "pictgraph") {
      c = DrawPictgraphSheet(pictgraph, invasion, scale);
    } else if (key == "title")
      c = DrawTitle();
    else if (key == "graphbox")
      c = DrawSkin();
    else
      c = DrawColony(key);
    set.pictures.push_back({key, it->second, std::move(c)});
  }
  for (auto [key, make] : {std::pair{"graphbox", &GraphboxTable}, std::pair{"controls", &ControlsTable}}) {
    auto it = files["ui"].find(key);
    if (it == files["ui"].end())
      set.problems.push_back(std::string("files.ini: [ui] has no ") + key);
    else
      set.texts.push_back({it->second, make()});
  }
  return set;
}

}  // namespace art
