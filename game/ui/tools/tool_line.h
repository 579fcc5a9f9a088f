// The tiles a drag tool covers between two tiles: a straight run along a row or a
// column, or a staircase along a diagonal (one step across, one step down) whose ends
// may differ by one more step in either direction. Every line is 4-connected, holds both
// end tiles and runs from the upper end to the lower whatever the drag's direction; any
// other shape gives no tiles, which the game's path checks refuse.
#pragma once

#include "game/model/map/tile_path.h"

// Empties the path and fills it with the line from the start tile to the end tile. 0.
int BuildToolLine(CZVTilePath& path, int startColumn, int startRow, int endColumn, int endRow);
