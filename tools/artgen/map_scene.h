#pragma once
// A small made-up map drawn from the sheets the way the map view draws the
// game map: each terrain cell as four quarters chosen by corner codes, then
// transport, buildings and overlays, all stretched to one zoom step's tile
// size by nearest-pixel sampling. Used for the contact sheet.
#include <map>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/data_files.h"

namespace art {

struct SceneTables {
  CsvRows land, transport, buildings, pictgraph;
  int tile = 32;  // the sheets' tile (the zoom-100 % tile size)
};

// percent: 100, 75, 50 or 25.
Canvas DrawMapScene(const std::map<std::string, Canvas>& pictures, const SceneTables& tables, int percent);

// Copies a part of a picture stretched into a rectangle, nearest pixel.
void StretchPart(Canvas& to, int dx, int dy, int dw, int dh, const Canvas& from, int sx, int sy, int sw, int sh,
                 bool keyed);

}  // namespace art
