#pragma once
// The picture sheets and pictures of the game, each drawn from the table rows
// that point into it.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/data_files.h"

namespace art {

// The tile the map pictures are drawn at. The game's sheet tile ("tilewidth" and
// "tileheight" of consts.ini) is a whole multiple of it: the map sheets are drawn at this
// size and enlarged point by point, so that at the default zoom (50 % of a 64-point sheet
// tile) every picture shows as drawn.
constexpr int kTile = 32;

// A picture enlarged by a whole factor, each point made a square of points.
Canvas Upscale(const Canvas& from, int scale);

// An empty sheet just large enough for a tile at every row's x and y.
template <class Rows>
Canvas SheetFor(const Rows& rows) {
  int width = kTile, height = kTile;
  for (const auto& p : rows) {
    width = std::max(width, p.x + kTile);
    height = std::max(height, p.y + kTile);
  }
  return Canvas(width, height);
}

Canvas DrawLandSheet(const std::vector<LandPicture>& rows);
Canvas DrawTransportSheet(const std::vector<TransportPicture>& rows);
// buildings: the "buildings" table; pictgraph and invasion: those tables.
Canvas DrawBuildingSheet(const CsvRows& buildings);
// The pictogram sheet's map marks ("pictgraph" rows, at sheet positions) are enlarged by
// scale; the sprites, icons and diagram pieces ("invasion" rows) keep their size.
Canvas DrawPictgraphSheet(const CsvRows& pictgraph, const CsvRows& invasion, int scale);

// The speed icons of the info box: fixed places in the pictogram sheet.
constexpr int kSpeedIconY = 160, kSpeedIconSize = 28;
constexpr int kSpeedIconX[3] = {320, 360, 400};  // pause, play, fast

// Whole pictures: the title, and the colony pictures by key ("town_peace").
Canvas DrawTitle();
Canvas DrawColony(const std::string& key);
constexpr int kColonyWidth = 256, kColonyHeight = 192;

// The skin picture and the two tables made with it.
Canvas DrawSkin();
std::string GraphboxTable();
std::string ControlsTable();

}  // namespace art
