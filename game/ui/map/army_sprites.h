// Animated army sprites, as the "invasion" table defines them (army_sprite_table.h). The
// hero's army faces up, down, right and left with sprites 53, 50, 51, 52, the evil army
// with 73, 70, 71, 72.
//
// A sprite player draws instances of those sprites; all instances of a player show the
// same frame, which advances by the millisecond clock.
#pragma once

#include <memory>
#include <vector>

#include "game/model/tables/army_sprite_table.h"

// The program-wide sprite definitions and what goes with them.
struct CZVArmySpriteTable : CZVArmySpriteDefinitions {
  int sheet = -1;  // the pictogram picture; the map view sets it when it loads it
};

CZVArmySpriteTable& GetArmySpriteTable();

// Reads the "invasion" table into the program-wide definitions (ReadArmySpriteTable).
// 0; -1 (with a message naming the row) when a row is refused: a refused sprite row is
// left out, the others load; a refused first row loads nothing and keeps the definitions
// there were.
int LoadArmySprites();
// Deletes every definition.
void FreeArmySprites();
// The first definition with the id, or null.
const CZVArmySprite* FindArmySprite(int id, const CZVArmySpriteList& list);

// One drawn sprite.
struct CZVArmySpriteInstance {
  const CZVArmySprite* definition = nullptr;  // null when the id was not found: draws nothing
  int x = 0;                                  // screen position of the top-left corner
  int y = 0;
  int image = -1;  // the player's sheet when the instance was made
  int slot = -1;
  bool visible = true;
};

class CZVArmySpritePlayer {
 public:
  CZVArmySpritePlayer() = default;
  CZVArmySpritePlayer(const CZVArmySpritePlayer&) = delete;
  CZVArmySpritePlayer& operator=(const CZVArmySpritePlayer&) = delete;
  ~CZVArmySpritePlayer() { Reset(); }

  // No instances, no definitions, frame count 0, no sheet, interval 1000 ms, frame 0, the
  // next switch due at once.
  void Reset();
  // Draws from the table's definitions with its sheet, frame count and interval (copied).
  void Bind(const CZVArmySpriteTable& table);

  // The first empty slot; with none, a new empty slot at the end.
  int FreeSlot();
  // A new visible instance of the definition with the id, at (0, 0). Its slot.
  int Add(int id);
  // Draws one instance in a frame; a hidden one, one without a definition or a frame the
  // definition lacks draws nothing. 0.
  int DrawInstance(int frame, const CZVArmySpriteInstance& instance) const;
  // Draws every visible instance in the current frame, then advances the frame when its
  // time has come (at most once a call; also when nothing is visible). 0.
  int DrawAll();
  // Deletes every instance. 0.
  int Clear();

  // The instance in a slot, or null.
  CZVArmySpriteInstance* GetAt(int slot);
  const CZVArmySpriteInstance* GetAt(int slot) const;
  int GetSlotCount() const { return int(m_slots.size()); }
  int GetCurrentFrame() const { return m_currentFrame; }
  int GetFrameCount() const { return m_frameCount; }
  int GetFrameInterval() const { return m_frameInterval; }
  int GetSheet() const { return m_sheet; }

 private:
  const CZVArmySpriteList* m_definitions = nullptr;
  std::vector<std::unique_ptr<CZVArmySpriteInstance>> m_slots;
  int m_nextSwitch = 0;
  int m_sheet = -1;
  int m_frameCount = 0;
  int m_frameInterval = 1000;
  int m_currentFrame = 0;
};
