#include "game/ui/map/map_pictures.h"

#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/ini_file.h"
#include "game/ui/toolkit/library_calls.h"

int MapPictures[kMapPictureCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

const char* const kMapPictureKeys[kMapPictureCount] = {
    "land",      "title",         "transport",    "buildings",   "pictgraph",  "graphbox",     "town_peace",
    "town_held", "capital_peace", "capital_held", "tower_peace", "tower_held", "castle_peace", "castle_held"};

int LoadMapPicture(const CZVIniFile& files, int picture) {
  std::string path;
  if (files.GetValue("pic", kMapPictureKeys[picture], path) != 0) return MapPictures[picture] = -1;
  MakeExePath(path);
  return MapPictures[picture] = g_UILibrary.LoadImageFile(path.c_str(), 0);
}

int LoadMapPictures(const CZVIniFile& files, int except) {
  for (int i = 0; i < kMapPictureCount; ++i)
    if (i != kPicGraphbox && i != except) LoadMapPicture(files, i);
  return 0;
}
