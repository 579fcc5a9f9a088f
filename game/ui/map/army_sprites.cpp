#include "game/ui/map/army_sprites.h"

#include <cstdint>
#include <utility>

#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

const char kSpriteTable[] = "invasion";

}  // namespace

CZVArmySpriteTable& GetArmySpriteTable() {
  static CZVArmySpriteTable table;
  return table;
}

int LoadArmySprites() {
  CZVArmySpriteDefinitions read;
  const int result = ReadArmySpriteTable(*FindDataTable(kSpriteTable), &read);
  if (read.frameCount == 0) return -1;  // the first row refused: the definitions stay
  static_cast<CZVArmySpriteDefinitions&>(GetArmySpriteTable()) = std::move(read);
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
