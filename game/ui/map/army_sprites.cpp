#include "game/ui/map/army_sprites.h"

#include <algorithm>
#include <cstdint>

#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/table_cells.h"

namespace {

const char kSpriteTable[] = "invasion";

// A sprite row: id, width, height and the frames' positions, all whole numbers. False
// (with a message) when the row is short or a cell is no number.
bool ReadSprite(const CZVTableRow& row, int frameCount, CZVArmySprite& sprite) {
  const int needed = 3 + 2 * frameCount;
  if (row.GetColumnCount() < needed) {
    row.Report("軍勢スプライトの列が足りません (%dコマに%d列必要です)", frameCount, needed);
    return false;
  }
  std::vector<int> cells(size_t(needed), 0);
  for (int column = 0; column < needed; ++column) {
    if (!ParseIntCell(row.GetText(column), &cells[size_t(column)])) {
      row.Report("軍勢スプライトの%d列目が整数ではありません: \"%s\"", column + 1, row.GetText(column));
      return false;
    }
  }
  sprite.id = cells[0];
  sprite.width = cells[1];
  sprite.height = cells[2];
  for (int f = 0; f < frameCount; ++f) {
    sprite.frameX.push_back(cells[size_t(3 + 2 * f)]);
    sprite.frameY.push_back(cells[size_t(4 + 2 * f)]);
  }
  return true;
}

}  // namespace

CZVArmySpriteTable& GetArmySpriteTable() {
  static CZVArmySpriteTable table;
  return table;
}

int LoadArmySprites() {
  const CZVCsvTable& table = *FindDataTable(kSpriteTable);
  CZVArmySpriteTable& sprites = GetArmySpriteTable();
  // The heading is the first row that holds anything, as in every table: an empty line
  // above it says nothing.
  const int headRow = std::max(table.NextFilledRow(0), 0);
  const CZVTableRow head(table, kSpriteTable, headRow);
  int frameCount = 0, frameInterval = 0;
  if (!ParseIntCell(head.GetText(0), &frameCount) || frameCount < 1 || frameCount > CZVArmySpriteTable::kMaxFrames) {
    head.Report("軍勢スプライトのコマ数が1から%dの範囲にありません: \"%s\"", CZVArmySpriteTable::kMaxFrames,
                head.GetText(0) ? head.GetText(0) : "");
    return -1;
  }
  if (!ParseIntCell(head.GetText(1), &frameInterval)) {
    head.Report("軍勢スプライトのコマの間隔が整数ではありません: \"%s\"", head.GetText(1) ? head.GetText(1) : "");
    return -1;
  }
  FreeArmySprites();
  sprites.frameCount = frameCount;
  sprites.frameInterval = frameInterval;
  int result = 0;
  for (int r = headRow + 1; r < table.GetRowCount(); ++r) {
    if (table.IsCellEmpty(0, r)) continue;
    auto sprite = std::make_unique<CZVArmySprite>();
    if (!ReadSprite(CZVTableRow(table, kSpriteTable, r), frameCount, *sprite)) {
      result = -1;
      continue;
    }
    sprites.sprites.push_back(std::move(sprite));
  }
  return result;
}

void FreeArmySprites() { GetArmySpriteTable().sprites.clear(); }

const CZVArmySprite* FindArmySprite(int id, const CZVArmySpriteList& list) {
  for (const auto& sprite : list)
    if (sprite->id == id) return sprite.get();
  return nullptr;
}

void CZVArmySpritePlayer::Reset() {
  Clear();
  m_definitions = nullptr;
  m_frameCount = 0;
  m_sheet = -1;
  m_frameInterval = 1000;
  m_currentFrame = 0;
  m_nextSwitch = 0;
}

void CZVArmySpritePlayer::Bind(const CZVArmySpriteTable& table) {
  m_definitions = &table.sprites;
  m_sheet = table.sheet;
  m_frameCount = table.frameCount;
  m_frameInterval = table.frameInterval;
}

int CZVArmySpritePlayer::FreeSlot() {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (!m_slots[i]) return int(i);
  m_slots.emplace_back();
  return int(m_slots.size()) - 1;
}

int CZVArmySpritePlayer::Add(int id) {
  const int slot = FreeSlot();
  auto instance = std::make_unique<CZVArmySpriteInstance>();
  instance->definition = m_definitions ? FindArmySprite(id, *m_definitions) : nullptr;
  instance->slot = slot;
  instance->image = m_sheet;
  instance->visible = true;
  m_slots[size_t(slot)] = std::move(instance);
  return slot;
}

int CZVArmySpritePlayer::DrawInstance(int frame, const CZVArmySpriteInstance& instance) const {
  const CZVArmySprite* sprite = instance.definition;
  if (!instance.visible || !sprite || frame < 0 || frame >= int(sprite->frameX.size())) return 0;
  g_UILibrary.DrawImagePart(instance.x, instance.y, sprite->frameX[size_t(frame)], sprite->frameY[size_t(frame)],
                            sprite->width, sprite->height, instance.image, 1, 0);
  return 0;
}

int CZVArmySpritePlayer::DrawAll() {
  const int now = g_UILibrary.GetNowMilliseconds(0);
  for (const auto& instance : m_slots)
    if (instance) DrawInstance(m_currentFrame, *instance);
  if (now >= m_nextSwitch) {
    // The clock may be near the top of its range: add without overflowing.
    m_nextSwitch = int(uint32_t(now) + uint32_t(m_frameInterval));
    m_currentFrame = m_frameCount > 0 ? (m_currentFrame + 1) % m_frameCount : 0;
  }
  return 0;
}

int CZVArmySpritePlayer::Clear() {
  m_slots.clear();
  return 0;
}

CZVArmySpriteInstance* CZVArmySpritePlayer::GetAt(int slot) {
  return slot >= 0 && slot < int(m_slots.size()) ? m_slots[size_t(slot)].get() : nullptr;
}

const CZVArmySpriteInstance* CZVArmySpritePlayer::GetAt(int slot) const {
  return slot >= 0 && slot < int(m_slots.size()) ? m_slots[size_t(slot)].get() : nullptr;
}
