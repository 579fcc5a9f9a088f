// One army or garrison of the invasion: the hero, the evil army, or the garrison of a
// colony on the route.
#pragma once

#include <cstdint>
#include <memory>

class CZVChunkNode;

struct CZVForce {
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 48;  // version and the eleven fields

  // States.
  static constexpr int kMarching = 0;
  static constexpr int kStaying = 1;  // the hero at a friendly colony; the evil army waiting
  static constexpr int kFighting = 3;
  static constexpr int kBeaten = 4;
  // Kinds.
  static constexpr int kHero = 0;
  static constexpr int kEvilArmy = 1;
  static constexpr int kHeroSideGarrison = 2;
  static constexpr int kEvilSideGarrison = 3;

  int32_t id = 0;        // 10000 for both armies, the colony id for a garrison
  int32_t strength = 0;  // never below 0
  int32_t maximum = 0;
  int32_t attack = 0;
  int32_t attackBonus = 0;
  int32_t defence = 0;
  int32_t defenceBonus = 0;
  int32_t speed = 0;
  int32_t state = 0;
  int32_t kind = 0;
  int32_t level = 0;

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 (force unchanged) for a newer version or a node that does not hold all eleven
  // fields or holds a negative strength or maximum.
  int LoadFromNode(const CZVChunkNode* node);
};
