#pragma once
// Everything the generator makes for a data folder: each picture under the
// key of "files.ini" section "pic" that names its file, and the two
// user-interface tables made with the skin picture.
#include <map>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"

namespace art {

struct ArtSet {
  struct Picture {
    std::string key, file;  // file relative to the data folder
    Canvas canvas;
  };
  struct Text {
    std::string file;  // relative to the data folder
    std::string content;
  };
  std::vector<Picture> pictures;
  std::vector<Text> texts;
  std::vector<std::string> problems;  // missing tables or keys
  // The sheet tile of the data set ("tilewidth" of consts.ini): the map sheets' grid.
  int sheetTile = 0;

  const Canvas* Find(const std::string& key) const;
};

// The picture keys of "files.ini" section "pic", in the order the game loads them.
const std::vector<std::string>& PictureKeys();

ArtSet MakeArtSet(const std::string& dataFolder);

}  // namespace art
