#pragma once
// The army sprites' table ("invasion"). Its first row that is not empty holds the frame
// count and the frame interval (milliseconds) that every sprite shares; each later row
// whose first cell is not empty defines one sprite: id, width, height, then the x and y
// of each frame on the army sprite sheet (the pictogram picture). The map's sprites and
// the start-up's checks of the table and of the sheet read it here alike, so that what
// the check passes is what the map draws.
#include <memory>
#include <string>
#include <vector>

class CZVCsvTable;

struct CZVArmySprite {
  int id = 0;
  int width = 0;
  int height = 0;
  std::vector<int> frameX;  // one entry per frame
  std::vector<int> frameY;
  int sourceRow = -1;  // the table's row, for messages
};

using CZVArmySpriteList = std::vector<std::unique_ptr<CZVArmySprite>>;

struct CZVArmySpriteDefinitions {
  // No table asks for more frames, nor waits longer on one: beyond these a number is a
  // mistake of the table.
  static constexpr int kMaxFrames = 256;
  static constexpr int kMaxFrameInterval = 60000;

  CZVArmySpriteList sprites;  // in the table's row order
  int frameCount = 0;         // 0 when the first row was refused
  int frameInterval = 0;      // milliseconds
};

// Reads the table into out (which should be empty). 0, or -1 when a row is refused, each
// refusal named with the table and the row (a model message, or a line of problems when
// a list is given). A first row whose frame count is no whole number from 1 to
// kMaxFrames, or whose interval is none from 1 to kMaxFrameInterval, reads nothing. A
// sprite row with fewer cells than its frames need, or a cell that is no whole number
// (the id) or none from 0 to kMaxSheetExtent (the size and the places), is left out, and
// so is a row whose id an earlier row has (named with both rows); the other rows are read.
int ReadArmySpriteTable(const CZVCsvTable& table, CZVArmySpriteDefinitions* out,
                        std::vector<std::string>* problems = nullptr);
