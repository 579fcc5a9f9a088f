#pragma once
// One picture to judge the whole set by: a made-up map at the four zoom steps,
// every sheet and picture at 100, 75, 50 and 25 percent, and a mock dialog
// put together from the skins as the toolkit draws them.
#include <string>

#include "tools/artgen/art_set.h"

namespace art {

Canvas DrawContactSheet(const ArtSet& set, const std::string& dataFolder);

// Draws a nine-slice box the way the toolkit does: corners, tiled edges and a
// tiled centre, cut where the box ends.
struct SkinSlices {
  int x[9], y[9], w[9], h[9];
};
void DrawSkinBox(Canvas& to, const Canvas& skinPicture, const SkinSlices& s, int x, int y, int w, int h);
// Reads the skins of a "graphbox" table by name.
std::map<std::string, SkinSlices> ParseGraphbox(const std::string& table);

}  // namespace art
