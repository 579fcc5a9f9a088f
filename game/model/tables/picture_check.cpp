#include "game/model/tables/picture_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "game/model/base/atomic_file.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/ini_file.h"
#include "game/model/tables/army_sprite_table.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/skin_block.h"
#include "game/model/tables/transport_type.h"

namespace {

// The speed icons of the info box lie at fixed places of the pictogram sheet.
constexpr int kSpeedIconX[] = {320, 360, 400};
constexpr int kSpeedIconY = 160;
constexpr int kSpeedIconSize = 28;

const char* const kPictureKeys[] = {"land",       "title",        "transport",     "buildings",    "pictgraph",
                                    "town_peace", "town_held",    "capital_peace", "capital_held", "tower_peace",
                                    "tower_held", "castle_peace", "castle_held",   "graphbox"};

uint32_t BigEndian(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}

int32_t LittleEndian(const std::string& b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                 uint32_t(uint8_t(b[at + 3])) << 24);
}

class PictureChecker {
 public:
  PictureChecker(const CZVIniFile& files, std::vector<std::string>& problems, std::vector<std::string>& required)
      : m_files(files), m_problems(problems), m_required(required) {}
  void Run();

 private:
  template <typename... Args>
  void Add(const char* format, Args... args) {
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    m_problems.emplace_back(line);
  }
  // A problem of the picture of a key: the game cannot run without its land sheet, its
  // title and its skin.
  template <typename... Args>
  void AddFor(const char* key, const char* format, Args... args) {
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    const std::string name = key;
    (name == "land" || name == "title" || name == "graphbox" ? m_required : m_problems).emplace_back(line);
  }
  // A picture of a key that is not there: the map's other sheets are needed as its land
  // is, or it would show no roads, no buildings or no armies.
  template <typename... Args>
  void AddMissing(const char* key, const char* format, Args... args) {
    const std::string name = key;
    if (name != "transport" && name != "buildings" && name != "pictgraph") return AddFor(key, format, args...);
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    m_required.emplace_back(line);
  }
  // The size of the picture of a key; false (reported) when it has none.
  bool Size(const char* key, int& width, int& height);
  // Reports a w x h part at (x, y) that does not lie inside a picture.
  void Inside(const char* key, int width, int height, const char* table, int row, const char* what, int x, int y, int w,
              int h);
  const char* TablePath(const char* key) const {
    const CZVCsvTable* table = FindDataTable(key);
    return table && !table->GetPath().empty() ? table->GetPath().c_str() : key;
  }

  const CZVIniFile& m_files;
  std::vector<std::string>& m_problems;
  std::vector<std::string>& m_required;
  std::map<std::string, std::pair<int, int>> m_sizes;  // key -> size; (-1, -1) for none
};

bool PictureChecker::Size(const char* key, int& width, int& height) {
  auto known = m_sizes.find(key);
  if (known == m_sizes.end()) {
    std::pair<int, int> size(-1, -1);
    std::string file, bytes;
    if (m_files.GetValue("pic", key, file) != 0) {
      AddMissing(key, "files.ini: [pic] に %s がありません", key);
    } else {
      std::string path = file;
      MakeExePath(path);
      if (ReadWholeFile(path, bytes) != 0)
        AddMissing(key, "files.ini: [pic] %s の絵 %s がありません", key, file.c_str());
      else if (ReadPictureSize(bytes, size.first, size.second) != 0)
        size = {0, 0};  // another format: it exists, its size is not checked
    }
    known = m_sizes.emplace(key, size).first;
  }
  width = known->second.first;
  height = known->second.second;
  return width > 0 && height > 0;
}

void PictureChecker::Inside(const char* key, int width, int height, const char* table, int row, const char* what, int x,
                            int y, int w, int h) {
  // In 64 bits: a place from a table that no reader bounds must not wrap round.
  if (x < 0 || y < 0 || static_cast<long long>(x) + w > width || static_cast<long long>(y) + h > height)
    AddFor(key, "%s(%d): %sの絵 (%d, %d, %d x %d) が %s の絵 (%d x %d) の外にはみ出しています", TablePath(table),
           row + 1, what, x, y, w, h, key, width, height);
}

void PictureChecker::Run() {
  int width = 0, height = 0;
  for (const char* key : kPictureKeys) Size(key, width, height);
  const int tw = ZoomTileWidth[0], th = ZoomTileHeight[0];

  if (Size("land", width, height)) {
    const auto& lands = CZVLandType::GetRegistry();
    for (int i = 0; i < lands.GetCount(); ++i) {
      const CZVLandType& land = *lands.GetAt(i);
      // Each picture row keeps its own row: walking the table to it again for every
      // picture made the check's time grow with the square of a kind's pictures.
      for (const CZVLandType::Pattern& pattern : land.patterns)
        Inside("land", width, height, "land", pattern.row, "地形", pattern.x, pattern.y, tw, th);
    }
  }
  if (Size("transport", width, height)) {
    const auto& kinds = CZVTransportType::GetRegistry();
    for (int i = 0; i < kinds.GetCount(); ++i) {
      const CZVTransportType& kind = *kinds.GetAt(i);
      for (const CZVTransportType::Picture& picture : kind.pictures)
        Inside("transport", width, height, "transport", picture.row, "交通", picture.x, picture.y, tw, th);
    }
  }
  if (Size("buildings", width, height)) {
    const auto& buildings = CZVBuildingType::GetRegistry();
    for (int i = 0; i < buildings.GetCount(); ++i) {
      const CZVBuildingType& b = *buildings.GetAt(i);
      Inside("buildings", width, height, "buildings", b.sourceRow, "建物", b.x, b.y, tw, th);
    }
  }
  if (Size("pictgraph", width, height)) {
    const auto& marks = CZVPictGraph::GetRegistry();
    for (int i = 0; i < marks.GetCount(); ++i) {
      const CZVPictGraph& m = *marks.GetAt(i);
      Inside("pictgraph", width, height, "pictgraph", m.sourceRow, "絵記号", m.x, m.y, tw, th);
    }
    for (int x : kSpeedIconX)
      if (x + kSpeedIconSize > width || kSpeedIconY + kSpeedIconSize > height)
        Add("%s: 速度アイコン (%d, %d) が pictgraph の絵 (%d x %d) の外にはみ出しています", TablePath("pictgraph"), x,
            kSpeedIconY, width, height);
    // Army sprites and route diagram pieces: every frame of every sprite as the map reads
    // it (the rows it refuses are the invasion check's to tell).
    if (const CZVCsvTable* invasion = FindDataTable("invasion")) {
      CZVArmySpriteDefinitions sprites;
      std::vector<std::string> refused;
      ReadArmySpriteTable(*invasion, &sprites, &refused);
      for (const auto& s : sprites.sprites)
        for (size_t f = 0; f < s->frameX.size(); ++f)
          Inside("pictgraph", width, height, "invasion", s->sourceRow, "部隊", s->frameX[f], s->frameY[f], s->width,
                 s->height);
    }
  }
  if (Size("graphbox", width, height)) {
    // Every skin as the toolkit reads it (ReadSkinBlock): a block it refuses is its reader's
    // to tell at the start, with what is wrong, not read here otherwise than it reads it.
    if (const CZVCsvTable* skins = FindDataTable("graphbox")) {
      std::vector<std::string> refused;
      for (int r = 0; r < skins->GetRowCount(); ++r) {
        ZVSkinBlock block;
        if (!IsSkinNameCell(skins->GetCell(0, r)) || !ReadSkinBlock(*skins, r, &block, &refused)) continue;
        for (int s = 0; s < ZVSkinBlock::kSliceCount; ++s)
          if (block.w[s] > 0 && block.h[s] > 0)
            Inside("graphbox", width, height, "graphbox", r, "スキン", block.x[s], block.y[s], block.w[s], block.h[s]);
      }
    }
  }
  // The title is drawn at its own size in the middle of the screen: a smaller one is a
  // small picture on black, a larger one is cut.
  if (Size("title", width, height) && (width != LogicalScreenWidth || height != LogicalScreenHeight)) {
    std::string file;
    m_files.GetValue("pic", "title", file);
    AddFor("title", "files.ini: [pic] title の絵 %s (%d x %d) が画面の大きさ (%d x %d) ではありません", file.c_str(),
           width, height, LogicalScreenWidth, LogicalScreenHeight);
  }
}

}  // namespace

int ReadPictureSize(const std::string& bytes, int& width, int& height) {
  if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 && bytes.compare(12, 4, "IHDR") == 0) {
    width = int(BigEndian(bytes, 16));
    height = int(BigEndian(bytes, 20));
    return 0;
  }
  if (bytes.size() >= 26 && bytes.compare(0, 2, "BM") == 0) {
    width = LittleEndian(bytes, 18);
    height = std::abs(LittleEndian(bytes, 22));  // negative for top-down rows
    return 0;
  }
  return -1;
}

void CheckPictures(const CZVIniFile& files, std::vector<std::string>& problems, std::vector<std::string>& required) {
  PictureChecker(files, problems, required).Run();
}

void CheckPictures(const CZVIniFile& files, std::vector<std::string>& problems) {
  CheckPictures(files, problems, problems);
}
