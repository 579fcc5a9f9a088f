#include "game/model/tables/army_sprite_table.h"

#include <algorithm>
#include <climits>
#include <map>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/table_rows.h"

namespace {

const char kSpriteTable[] = "invasion";

// A sprite row: id, width, height and the frames' places. False (reported) when the row
// is short or a cell is outside its range.
bool ReadSprite(const CZVTableRow& row, int frameCount, CZVArmySprite& sprite) {
  const int needed = 3 + 2 * frameCount;
  if (row.GetColumnCount() < needed) {
    row.Report("軍勢スプライトの列が足りません (%dコマに%d列必要です)", frameCount, needed);
    return false;
  }
  // The id is written as every table writes ids, in digits alone.
  const ZVColumnRange ranges[] = {{0, 0, 0, INT_MAX, ZVCellForm::kId}, {1, needed - 1, 0, kMaxSheetExtent}};
  if (!row.InRanges(ranges, "軍勢スプライト")) return false;
  sprite.id = row.GetInt(0);
  sprite.width = row.GetInt(1);
  sprite.height = row.GetInt(2);
  for (int f = 0; f < frameCount; ++f) {
    sprite.frameX.push_back(row.GetInt(3 + 2 * f));
    sprite.frameY.push_back(row.GetInt(4 + 2 * f));
  }
  sprite.sourceRow = row.GetRow();
  return true;
}

}  // namespace

int ReadArmySpriteTable(const CZVCsvTable& table, CZVArmySpriteDefinitions* out, std::vector<std::string>* problems) {
  // The heading is the first row that holds anything, as in every table: an empty line
  // above it says nothing.
  const int headRow = std::max(table.NextFilledRow(0), 0);
  const CZVTableRow head(table, kSpriteTable, headRow, problems);
  const char* frames = head.GetText(0);
  const char* interval = head.GetText(1);
  int frameCount = 0, frameInterval = 0;
  if (!ParseIntCell(frames, &frameCount) || frameCount < 1 || frameCount > CZVArmySpriteDefinitions::kMaxFrames) {
    head.Report("軍勢スプライトのコマ数が1から%dの範囲にありません: \"%s\"", CZVArmySpriteDefinitions::kMaxFrames,
                frames ? frames : "");
    return -1;
  }
  if (!ParseIntCell(interval, &frameInterval) || frameInterval < 1 ||
      frameInterval > CZVArmySpriteDefinitions::kMaxFrameInterval) {
    head.Report("軍勢スプライトのコマの間隔 (ミリ秒) が1から%dの整数ではありません: \"%s\"",
                CZVArmySpriteDefinitions::kMaxFrameInterval, interval ? interval : "");
    return -1;
  }
  out->frameCount = frameCount;
  out->frameInterval = frameInterval;
  int result = 0;
  // The armies find their sprite by id, the first of it: a later row of the same id would
  // never be drawn.
  std::map<int, int> firstRow;
  for (int r = headRow + 1; r < table.GetRowCount(); ++r) {
    if (table.IsCellEmpty(0, r)) continue;
    auto sprite = std::make_unique<CZVArmySprite>();
    const CZVTableRow row(table, kSpriteTable, r, problems);
    if (!ReadSprite(row, frameCount, *sprite)) {
      result = -1;
      continue;
    }
    if (!firstRow.emplace(sprite->id, r).second) {
      row.Report("軍勢スプライトID %d が %d 行目と重複しています", sprite->id, firstRow[sprite->id] + 1);
      result = -1;
      continue;
    }
    out->sprites.push_back(std::move(sprite));
  }
  return result;
}
