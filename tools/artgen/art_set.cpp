#include "tools/artgen/art_set.h"

#include "tools/artgen/data_files.h"
#include "tools/artgen/sheets.h"

namespace art {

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
    if (key == "land")
      c = DrawLandSheet(LandPictures(land));
    else if (key == "transport")
      c = DrawTransportSheet(TransportPictures(transport));
    else if (key == "buildings")
      c = DrawBuildingSheet(buildings);
    else if (key == "pictgraph")
      c = DrawPictgraphSheet(pictgraph, invasion);
    else if (key == "title")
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
