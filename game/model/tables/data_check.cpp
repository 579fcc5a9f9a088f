#include "game/model/tables/data_check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "game/model/base/atomic_file.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/base/text_encoding.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/account_tables_check.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/layout_rows.h"
#include "game/model/tables/music_table.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/picture_check.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/skin_block.h"
#include "game/model/tables/sound_files_check.h"
#include "game/model/tables/table_rows.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/tutorial_table.h"
#include "game/model/tables/type_ids.h"
#include "game/model/tables/type_registries.h"

namespace {

std::vector<std::string>* g_problems = nullptr;

void CollectMessage(const char* message) { g_problems->push_back(message); }

// Overlay codes 0-6 that the map tools write are pictogram indices.
constexpr int kRequiredPictograms = 7;

class DataChecker {
 public:
  // Problems the game cannot run with go to fatal, the others to notes (both may be the
  // same list).
  DataChecker(const CZVSettings& settings, std::vector<std::string>& notes, std::vector<std::string>& fatal)
      : m_settings(settings), m_notes(notes), m_fatal(fatal) {}

  // The rows that the tutorial, the music list and the skins read are checked too, by
  // their own reading of them (ParseTutorialTable, ReadMusicTable, ReadSkinBlock). At the
  // program's start each reads its table itself and tells what it refuses, once, so only a
  // check of a data set asks for this.
  void CheckTheirOwnReadersToo() { m_ownReaders = true; }

  // The files themselves: the settings files, every table "files.ini" names and the text
  // table, each there, read (a refusal in its reader's words) and not empty.
  void RunFiles();
  // What is read from them: ids, references, pictures, sounds, encodings.
  void RunContents();

 private:
  void Add(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void Note(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  const char* TablePath(const char* key) const;
  bool HasText(const std::string& key) const;
  void CheckTextKey(const char* key, const char* tableKey, int row, const char* text);

  void CheckSettings();
  void CheckTables();
  void CheckTutorial();
  void CheckConstant(const char* section, const char* key, int low, int high);
  void CheckTextTable();
  // Finds the text table's path and its section of texts, which the later checks use;
  // false when "config.ini" names no text table.
  bool LocateTextTable();
  void CheckEncoding(const std::string& path, const char* escapes);
  void CheckPassedOverLines(const CZVIniFile& file, const std::string& path);
  void CheckLand();
  void CheckTransport();
  void CheckBuildings();
  void CheckPictograms();
  void CheckGoods();
  void CheckFacilities();
  bool CanAnyLandTake(int classMask) const;

  const CZVSettings& m_settings;
  std::vector<std::string>& m_notes;
  std::vector<std::string>& m_fatal;
  int m_translation = -1;
  std::string m_textPath;
  bool m_ownReaders = false;
};

void DataChecker::Add(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  m_fatal.push_back(buffer);
}

void DataChecker::Note(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  m_notes.push_back(buffer);
}

const char* DataChecker::TablePath(const char* key) const { return DataTableDisplayName(key); }

bool DataChecker::HasText(const std::string& key) const {
  std::string encoded;
  const CZVIniFile& texts = m_settings.GetTexts();
  return m_translation >= 0 && texts.EncodeName(key, encoded) == 0 && texts.FindKey(m_translation, encoded) >= 0;
}

void DataChecker::CheckTextKey(const char* key, const char* tableKey, int row, const char* text) {
  if (!key || !*key) {
    Note("%s(%d): %sのテキストキーが空です", TablePath(tableKey), row + 1, text);
  } else if (!HasText(key)) {
    Note("%s(%d): %sのテキストキー \"%s\" がテキストテーブルにありません", TablePath(tableKey), row + 1, text, key);
  }
}

void DataChecker::CheckConstant(const char* section, const char* key, int low, int high) {
  std::string value;
  if (m_settings.GetConsts().GetValue(section, key, value) != 0) {
    Add("consts.ini: [%s] に %s がありません", section, key);
  } else if (IsNumberString(value.c_str()) != 0 || value.size() > 9 || TextToInt(value.c_str()) < low ||
             TextToInt(value.c_str()) > high) {
    Add("consts.ini: [%s] %s の値 \"%s\" は %d から %d の整数ではありません", section, key, value.c_str(), low, high);
  }
}

void DataChecker::CheckSettings() {
  // A file its reader refused is named with the reader's reason.
  for (const CZVIniFile* file : {&m_settings.GetFiles(), &m_settings.GetConsts()}) {
    if (!file->GetRefusal().empty())
      Add("%s", file->GetRefusal().c_str());
    else if (file->GetPath().empty())
      Add("%s を読み込めません", file == &m_settings.GetFiles() ? "files.ini" : "consts.ini");
  }
  CheckConstant("data", "tilewidth", kMinTileSize, kMaxTileSize);
  CheckConstant("data", "tileheight", kMinTileSize, kMaxTileSize);
  CheckConstant("ui", "scrwidth", kMinScreenWidth, kMaxScreenExtent);
  CheckConstant("ui", "scrheight", kMinScreenHeight, kMaxScreenExtent);
  CheckConstant("ui", "keyhit_interval1", 1, kMaxKeyRepeat);
  CheckConstant("ui", "keyhit_interval", 1, kMaxKeyRepeat);
}

// Every table "files.ini" names must be there and hold rows; the game plays without its
// music (an empty list is silence) and without its tutorial (the other maps play, the
// tutorial's says it cannot start), not without any other.
void DataChecker::CheckTables() {
  for (const ZVDataTableEntry& entry : kDataTableEntries) {
    const std::string key = entry.key;
    const bool needed = key != "bgm" && key != "tutorialdata";
    const char* consequence = key == "tutorialdata" ? " (チュートリアルは始められません)" : "";
    auto report = [&](const char* text, const std::string& file) {
      if (needed)
        Add("files.ini: [%s] %s の表 %s %s", entry.section, entry.key, file.c_str(), text);
      else
        Note("files.ini: [%s] %s の表 %s %s%s", entry.section, entry.key, file.c_str(), text, consequence);
    };
    std::string file;
    if (m_settings.GetFiles().GetValue(entry.section, entry.key, file) != 0) {
      if (needed)
        Add("files.ini: [%s] に %s がありません", entry.section, entry.key);
      else
        Note("files.ini: [%s] に %s がありません%s", entry.section, entry.key, consequence);
      continue;
    }
    const CZVCsvTable& table = *FindDataTable(entry.key);
    if (!table.GetRefusal().empty()) {
      // The reader's own words: the file, its line and why. At the program's start the
      // tutorial tells its table's refusal itself, with what it costs.
      if (needed)
        Add("%s", table.GetRefusal().c_str());
      else if (key != "tutorialdata" || m_ownReaders)
        Note("%s%s", table.GetRefusal().c_str(), consequence);
    } else if (table.GetPath().empty()) {
      report("を読み込めません", file);
    } else if (table.NextFilledRow(0) < 0) {
      report("が空です", file);
    }
  }
}

// The tutorial's rows as the tutorial reads them (ParseTutorialTable), its steps among
// them; a table that is missing or empty has been told above.
void DataChecker::CheckTutorial() {
  const CZVCsvTable& table = *FindDataTable("tutorialdata");
  if (table.NextFilledRow(0) < 0) return;
  std::vector<std::string> found;
  if (CheckTutorialSteps(table, FindLayoutControlIds(), &found)) return;
  for (const std::string& problem : found) Note("%s (チュートリアルは始められません)", problem.c_str());
}

bool DataChecker::LocateTextTable() {
  m_textPath.clear();
  m_translation = -1;
  std::string value;
  if (m_settings.GetConfig().GetValueRaw(kConfigSection, kConfigKeyTextFile, value) != 0) return false;
  m_textPath = value;
  MakeExePath(m_textPath);
  const CZVIniFile& texts = m_settings.GetTexts();
  if (texts.GetRefusal().empty() && !texts.GetPath().empty()) m_translation = texts.FindTranslationSection();
  return true;
}

void DataChecker::CheckTextTable() {
  if (!LocateTextTable()) {
    Add("config.ini: textfile がありません");
    return;
  }
  // The file as the settings read it for the game's texts: read again, a refused file
  // would be told once more.
  const CZVIniFile& texts = m_settings.GetTexts();
  if (!texts.GetRefusal().empty()) {
    Add("%s", texts.GetRefusal().c_str());
    return;
  }
  if (texts.GetPath().empty()) {
    Add("%s: テキストテーブルを読み込めません", m_textPath.c_str());
    return;
  }
  if (m_translation < 0)
    Add("%s: [translation] セクションがありません", m_textPath.c_str());
  else if (texts.GetKeyCount(m_translation) <= 0)
    Add("%s: [translation] セクションにテキストがありません", m_textPath.c_str());
}

// The lines an INI file's reader passed over (no section or key line, a name with a
// character names cannot hold, a key outside any section): what they were meant to say is
// not read, and would otherwise go without a word. Comment lines, passed over too, are
// noted as the comments they are.
void DataChecker::CheckPassedOverLines(const CZVIniFile& file, const std::string& path) {
  if (path.empty()) return;
  auto more = [](int count) { return count > 1 ? " (ほかに " + std::to_string(count - 1) + " 行)" : std::string(); };
  if (const int count = file.GetPassedOverCount(); count > 0)
    Note("%s(%d): 読めない行です (セクションの行でも、セクションの中の キー=値 の行でもありません)%s", path.c_str(),
         file.GetFirstPassedOverLine(), more(count).c_str());
  if (const int count = file.GetCommentCount(); count > 0)
    Note("%s(%d): コメントの行です (ゲームは読みません)%s", path.c_str(), file.GetFirstCommentLine(),
         more(count).c_str());
}

// Shift-JIS well-formedness, and the one byte pattern the file's reader would corrupt: a
// double-byte character whose trail byte is a backslash followed by a letter the reader
// takes as an escape (escapes: those letters, none for a reader without escapes).
void DataChecker::CheckEncoding(const std::string& path, const char* escapes) {
  std::string bytes;
  if (path.empty() || ReadWholeFile(path, bytes) != 0) return;
  // The file was read, so a mark at its start comes before ASCII alone: its reader passed
  // over it, and only a note says that it is there.
  size_t start = 0;
  if (HasUtf8Mark(bytes.data(), bytes.size())) {
    Note("%s(1): UTF-8 の BOM があります (Shift-JIS で保存してください)", path.c_str());
    start = 3;
  }
  int line = 1;
  for (size_t i = start; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n' || c == '\r') {
      // CR LF, LF and CR alone each end a line, as the readers take them.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++line;
    } else if (const size_t length = SjisCharacterLength(bytes.data(), bytes.size(), i); length == 0) {
      Note("%s(%d): Shift-JIS ではない文字があります", path.c_str(), line);
    } else if (length == 2) {
      if (bytes[i + 1] == 0x5C && i + 2 < bytes.size() && bytes[i + 2] != 0 && std::strchr(escapes, bytes[i + 2]))
        Note("%s(%d): 2バイト目が \\ の文字の直後に %c があり、エスケープと誤読されます", path.c_str(), line,
             bytes[i + 2]);
      ++i;
    }
  }
}

bool DataChecker::CanAnyLandTake(int classMask) const {
  const auto& lands = CZVLandType::GetRegistry();
  for (int i = 0; i < lands.GetCount(); ++i)
    if (lands.GetAt(i)->classMask & classMask) return true;
  return false;
}

void DataChecker::CheckLand() {
  const auto& lands = CZVLandType::GetRegistry();
  const CZVCsvTable& table = *FindDataTable("land");
  std::map<int, int> firstRow;
  for (int i = 0; i < lands.GetCount(); ++i) {
    const CZVLandType& land = *lands.GetAt(i);
    if (!firstRow.emplace(land.id, land.sourceRow).second)
      Add("%s(%d): 地形ID %d が %d 行目と重複しています", TablePath("land"), land.sourceRow + 1, land.id,
          firstRow[land.id] + 1);
    CheckTextKey(table.GetCell(0, land.sourceRow), "land", land.sourceRow, "地形");
    std::set<int> codes;
    // A code outside 0..4 is refused as the table is read.
    for (const auto& pattern : land.patterns) codes.insert(pattern.number);
    for (int code = 0; code <= 4; ++code)
      if (!codes.count(code))
        Add("%s(%d): 地形 %d に角コード %d の絵がありません", TablePath("land"), land.sourceRow + 1, land.id, code);
  }
  for (int id = kFirstTerrainId; id <= kLastTerrainId; ++id)
    if (CZVLandType::FindIndex(id) < 0) Add("%s: 必要な地形ID %d がありません", TablePath("land"), id);
}

void DataChecker::CheckTransport() {
  const auto& kinds = CZVTransportType::GetRegistry();
  std::map<int, int> firstRow;
  for (int i = 0; i < kinds.GetCount(); ++i) {
    const CZVTransportType& kind = *kinds.GetAt(i);
    const int row = kind.sourceRow;
    if (!firstRow.emplace(kind.id, row).second)
      Add("%s(%d): 交通ID %d が %d 行目と重複しています", TablePath("transport"), row + 1, kind.id,
          firstRow[kind.id] + 1);
    std::set<int> variants;
    for (size_t p = 0; p < kind.pictures.size(); ++p) variants.insert(kind.pictures[p].variant);
    for (int variant = 0; variant <= 15; ++variant)
      if (!variants.count(variant))
        Add("%s(%d): 交通 %d に接続の絵 %d がありません", TablePath("transport"), row + 1, kind.id, variant);
    // Picture names are text keys too, told at each picture's own row.
    const CZVCsvTable& table = *FindDataTable("transport");
    for (const CZVTransportType::Picture& picture : kind.pictures)
      CheckTextKey(table.GetCell(4, picture.row), "transport", picture.row, "交通の絵");
    // Every terrain a cost column names must be a land kind; where the kind
    // may be laid its cost must not be negative (-1 means "impossible").
    for (int terrain = kFirstTerrainId; terrain <= kLastTerrainId; ++terrain) {
      const CZVLandType* land = CZVLandType::Find(terrain);
      if (!land) {
        Add("%s(%d): 費用の列 %d が指す地形 %d が地形テーブルにありません", TablePath("transport"), row + 1,
            CZVTransportType::GetTerrainCostColumn(terrain) + 1, terrain);
      } else if ((land->classMask & kind.classMask) && CZVTransportType::GetTerrainCost(terrain, &kind) < 0) {
        Add("%s(%d): 地形 %d への敷設費用が負です", TablePath("transport"), row + 1, terrain);
      }
    }
  }
  for (int id : {kRoadTransportId, kFixedRoadTransportId, kCanalTransportId})
    if (CZVTransportType::FindIndex(id) < 0) Add("%s: 必要な交通ID %d がありません", TablePath("transport"), id);
  for (int id : {kRoadTransportId, kCanalTransportId}) {
    const CZVTransportType* kind = CZVTransportType::Find(id);
    if (kind && !CanAnyLandTake(kind->classMask))
      Add("%s(%d): 交通 %d を敷ける地形がありません", TablePath("transport"), kind->sourceRow + 1, id);
  }
}

void DataChecker::CheckBuildings() {
  const auto& buildings = CZVBuildingType::GetRegistry();
  const CZVCsvTable& table = *FindDataTable("buildings");
  std::map<int, int> firstRow;
  for (int i = 0; i < buildings.GetCount(); ++i) {
    const CZVBuildingType& building = *buildings.GetAt(i);
    if (!firstRow.emplace(building.id, building.sourceRow).second)
      Add("%s(%d): 建物ID %d が %d 行目と重複しています", TablePath("buildings"), building.sourceRow + 1, building.id,
          firstRow[building.id] + 1);
    CheckTextKey(table.GetCell(1, building.sourceRow), "buildings", building.sourceRow, "建物");
  }
  for (int id : kColonyBuildingIds)
    if (CZVBuildingType::FindIndex(id) < 0) Add("%s: 必要な建物ID %d がありません", TablePath("buildings"), id);
}

void DataChecker::CheckPictograms() {
  if (CZVPictGraph::GetRegistry().GetCount() < kRequiredPictograms)
    Add("%s: 絵記号が %d 個しかありません (%d 個必要)", TablePath("pictgraph"), CZVPictGraph::GetRegistry().GetCount(),
        kRequiredPictograms);
}

void DataChecker::CheckGoods() {
  const auto& goods = CZVGoodsType::GetRegistry();
  const auto& types = CZVFacilityType::GetRegistry();
  // Goods that some facility type makes: primary and secondary lists, and
  // the terrain products of flag-0x10 types.
  std::set<int> produced;
  for (int i = 0; i < types.GetCount(); ++i) {
    const CZVFacilityType& type = *types.GetAt(i);
    if (type.flags & (kFacilityFlagPrimary | kFacilityFlagTerrainProduct | kFacilityFlagSecondary))
      produced.insert(type.goods.begin(), type.goods.end());
    if (type.flags & kFacilityFlagTerrainProduct)
      for (const auto& product : kTerrainProducts) produced.insert(product.goodsId);
  }
  std::map<int, int> firstRow;
  for (int i = 0; i < goods.GetCount(); ++i) {
    const CZVGoodsType& item = *goods.GetAt(i);
    const int row = item.sourceRow;
    if (!firstRow.emplace(item.id, row).second)
      Add("%s(%d): 物資ID %d が %d 行目と重複しています", TablePath("goods"), row + 1, item.id, firstRow[item.id] + 1);
    CheckTextKey(item.name.c_str(), "goods", row, "物資");
    for (int input : {item.inputA, item.inputB})
      if (input != -1 && !CZVGoodsType::Find(input))
        Add("%s(%d): 物資 %d の原料 %d が物資テーブルにありません", TablePath("goods"), row + 1, item.id, input);
    if (item.inputA == -1 && item.inputB != -1)
      Add("%s(%d): 物資 %d に原料Bがあって原料Aがありません", TablePath("goods"), row + 1, item.id);
    if (types.GetCount() > 0 && !produced.count(item.id))
      Add("%s(%d): 物資 %d を作る施設がありません", TablePath("goods"), row + 1, item.id);
  }
  std::set<int> required(std::begin(kTrackedGoodsIds), std::end(kTrackedGoodsIds));
  for (const auto& product : kTerrainProducts) required.insert(product.goodsId);
  required.insert(kSealGoodsId);
  for (int id : required)
    if (!CZVGoodsType::Find(id)) Add("%s: 必要な物資ID %d がありません", TablePath("goods"), id);
}

void DataChecker::CheckFacilities() {
  const auto& types = CZVFacilityType::GetRegistry();
  const int classFlags = kFacilityFlagPrimary | kFacilityFlagTerrainProduct | kFacilityFlagSecondary |
                         kFacilityFlagMarketA | kFacilityFlagMarketB | kFacilityFlagWarehouse;
  std::map<int, int> firstRow;
  for (int i = 0; i < types.GetCount(); ++i) {
    const CZVFacilityType& type = *types.GetAt(i);
    const int row = type.sourceRow;
    const char* path = TablePath("facility");
    if (!firstRow.emplace(type.id, row).second)
      Add("%s(%d): 施設ID %d が %d 行目と重複しています", path, row + 1, type.id, firstRow[type.id] + 1);
    CheckTextKey(type.name.c_str(), "facility", row, "施設");
    if (!(type.flags & classFlags))
      Add("%s(%d): 施設 %d のフラグ 0x%X に種類がありません", path, row + 1, type.id, type.flags);
    for (int goodsId : type.goods) {
      const CZVGoodsType* goods = CZVGoodsType::Find(goodsId);
      if (!goods)
        Add("%s(%d): 施設 %d の物資ID %d が物資テーブルにありません", path, row + 1, type.id, goodsId);
      else if ((type.flags & kFacilityFlagSecondary) && goods->inputA == -1)
        Add("%s(%d): 加工施設 %d の物資 %d に原料がありません", path, row + 1, type.id, goodsId);
    }
    const bool primary = (type.flags & (kFacilityFlagPrimary | kFacilityFlagTerrainProduct)) != 0;
    if (type.buildingId != -1) {
      const CZVBuildingType* building = CZVBuildingType::Find(type.buildingId);
      if (!building)
        Add("%s(%d): 施設 %d の建物ID %d が建物テーブルにありません", path, row + 1, type.id, type.buildingId);
      else if (primary && !CanAnyLandTake(building->classMask))
        Add("%s(%d): 施設 %d の建物 %d を建てられる地形がありません", path, row + 1, type.id, type.buildingId);
    } else if (primary) {
      Add("%s(%d): 一次産業の施設 %d に建物がありません", path, row + 1, type.id);
    }
    if (type.flags & kFacilityFlagTerrainProduct) {
      const CZVBuildingType* building = CZVBuildingType::Find(type.buildingId);
      for (const auto& product : kTerrainProducts) {
        const CZVLandType* land = CZVLandType::Find(product.terrainId);
        if (building && land && !(building->classMask & land->classMask))
          Add("%s(%d): 施設 %d は地形 %d に建てられません", path, row + 1, type.id, product.terrainId);
      }
    }
  }
  for (int id : {kArmouryFacilityTypeId, kEvilMarketFacilityTypeId, kFarmFacilityTypeId, kLumbermillFacilityTypeId,
                 kMineFacilityTypeId})
    if (!CZVFacilityType::Find(id)) Add("%s: 必要な施設ID %d がありません", TablePath("facility"), id);
  // The daily step watches these goods at the evil army's market.
  if (const CZVFacilityType* market = CZVFacilityType::Find(kEvilMarketFacilityTypeId)) {
    for (int goodsId : {kSealGoodsId, kEvilAttackGoodsId, kEvilDefenceGoodsId}) {
      bool listed = false;
      for (int listedId : market->goods) listed = listed || listedId == goodsId;
      if (!listed)
        Add("%s(%d): 施設 %d に物資 %d がありません", TablePath("facility"), market->sourceRow + 1,
            kEvilMarketFacilityTypeId, goodsId);
    }
  }
}

void DataChecker::RunFiles() {
  CheckSettings();
  CheckTables();
  CheckTextTable();
}

void DataChecker::RunContents() {
  LocateTextTable();
  if (m_ownReaders) CheckTutorial();
  CheckLand();
  CheckTransport();
  CheckBuildings();
  CheckPictograms();
  if (m_ownReaders) {
    // Without skins no window has a frame or a button (the picture check passes over the
    // blocks their reader refuses).
    const CZVCsvTable& skins = *FindDataTable("graphbox");
    ZVSkinBlock block;
    for (int row = 0; row < skins.GetRowCount(); ++row)
      if (IsSkinNameCell(skins.GetCell(0, row))) ReadSkinBlock(skins, row, &block, &m_fatal);
  }
  CheckPictures(m_settings.GetFiles(), m_notes, m_fatal);
  // A refused goods or facility table leaves its registry empty; every
  // reference into it would then be reported once more.
  if (CZVGoodsType::GetRegistry().GetCount() > 0 && CZVFacilityType::GetRegistry().GetCount() > 0) {
    CheckGoods();
    CheckFacilities();
  } else {
    Add("%s, %s: 読み込めなかったため、物資と施設の参照は調べていません", TablePath("goods"), TablePath("facility"));
  }
  CheckAccountTables(m_fatal);
  CheckInvasionTables(*FindDataTable("invasiondata"), *FindDataTable("invasion"), m_fatal);
  if (m_ownReaders) {
    std::vector<CZVMusicTrack> tracks;
    ReadMusicTable(*FindDataTable("bgm"), &tracks, &m_notes);
  }
  CheckMusicTable(*FindDataTable("bgm"), m_notes);
  CheckSoundFiles(*FindDataTable("bgm"), m_notes);
  for (int i = 0; i < kDataTableCount; ++i) CheckEncoding(GetDataTable(i).GetPath(), kCsvEscapeLetters);
  if (m_settings.GetTexts().GetRefusal().empty()) CheckEncoding(m_textPath, kTextEscapeLetters);
  // The settings files' values are taken as they stand.
  for (const CZVIniFile* file : {&m_settings.GetFiles(), &m_settings.GetConsts(), &m_settings.GetConfig()})
    if (file->GetRefusal().empty()) CheckEncoding(file->GetPath(), "");
  // The settings tell of the lines of "config.ini" they could not take themselves.
  for (const CZVIniFile* file : {&m_settings.GetFiles(), &m_settings.GetConsts()})
    CheckPassedOverLines(*file, file->GetPath());
  CheckPassedOverLines(m_settings.GetTexts(), m_settings.GetTexts().GetPath());
}

}  // namespace

int CheckDataSet(const std::string& folder, std::vector<std::string>& problems) {
  problems.clear();
  std::string base = folder;
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  const std::string previousFolder = GetProgramFolderOverride();
  SetProgramFolderOverride(base);
  g_problems = &problems;
  ZVModelMessageHandler previousHandler = SetModelMessageHandler(CollectMessage);

  CZVSettings settings;
  settings.Load();
  // The files before what is built from them, as at the program's start.
  DataChecker checker(settings, problems, problems);
  checker.CheckTheirOwnReadersToo();
  checker.RunFiles();
  LoadTypeRegistries();
  checker.RunContents();

  SetModelMessageHandler(previousHandler);
  g_problems = nullptr;
  SetProgramFolderOverride(previousFolder);
  return problems.empty() ? 0 : -1;
}

namespace {

// Reports what one step of the check found, but the refusals the files' readers told as
// they refused them (the log has each once), and appends its fatal lines: those refusals
// first, as the log has them before anything reported after the reading.
int ReportLoadedCheck(const CZVSettings& settings, const std::vector<std::string>& notes,
                      const std::vector<std::string>& found, std::vector<std::string>& fatal) {
  std::set<std::string> told;
  for (const CZVIniFile* file :
       {&settings.GetFiles(), &settings.GetConsts(), &settings.GetConfig(), &settings.GetTexts()})
    told.insert(file->GetRefusal());
  for (int i = 0; i < kDataTableCount; ++i) told.insert(GetDataTable(i).GetRefusal());
  told.erase(std::string());
  for (const std::vector<std::string>* lines : {&notes, &found})
    for (const std::string& line : *lines)
      if (!told.count(line)) ReportModelMessage("%s", line.c_str());
  for (const std::string& line : found)
    if (told.count(line)) fatal.push_back(line);
  for (const std::string& line : found)
    if (!told.count(line)) fatal.push_back(line);
  return found.empty() ? 0 : -1;
}

}  // namespace

int CheckLoadedFiles(const CZVSettings& settings, std::vector<std::string>& fatal) {
  std::vector<std::string> notes, found;
  DataChecker(settings, notes, found).RunFiles();
  return ReportLoadedCheck(settings, notes, found, fatal);
}

int CheckLoadedDataSet(const CZVSettings& settings, std::vector<std::string>& fatal) {
  std::vector<std::string> notes, found;
  DataChecker(settings, notes, found).RunContents();
  return ReportLoadedCheck(settings, notes, found, fatal);
}
