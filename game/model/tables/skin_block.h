#pragma once
// The skin table "graphbox", read once for the toolkit's skins and for the start's check
// of the skin picture: a skin is a block of six rows. The name row (a first cell that is
// not empty and no number: "-1" is a name), then the text colour and the edge colour (red,
// green and blue each, 0 to 255), then the x, y, width and height of the nine slices (0 to
// kMaxSkinPixels), one row each. Empty lines between them are not rows of the block.
#include <string>
#include <vector>

class CZVCsvTable;

// No picture is larger: slices beyond it are a mistake of the table.
constexpr int kMaxSkinPixels = 65535;

struct ZVSkinBlock {
  static constexpr int kSliceCount = 9;
  int colours[6] = {};  // text red, green, blue, edge red, green, blue
  int x[kSliceCount] = {};
  int y[kSliceCount] = {};
  int w[kSliceCount] = {};
  int h[kSliceCount] = {};
};

// Whether a first cell names a skin, opening its block.
bool IsSkinNameCell(const char* cell);

// The numbers of the block whose name is at nameRow: true and the block, or false after
// reporting what is wrong, naming the file, the row and the column, as a line of problems
// or, without a list, as a model message: a block cut short by the end of the table, a
// row short of its cells, a cell that is no whole number (ParseIntCell) or one outside its
// range. The block is left as it was then.
bool ReadSkinBlock(const CZVCsvTable& table, int nameRow, ZVSkinBlock* block,
                   std::vector<std::string>* problems = nullptr);
