// A colony: a town of the map that the firm sells to and that the hero and the evil army
// fight over. Colonies belong to nations (CZVNation) and are held by the colony list.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CZVChunkNode;
class CZVGoodsRegistry;
class CZVGoodsType;

// Colony flags. A colony's side is 1 (hero, a town) or 2 (evil, a tower); 32 inverts the
// holder: a hero-side colony with 32 is in the evil army's hands, an evil-side colony
// with 32 in the hero's.
constexpr int kColonyFlagHeroSide = 0x01;
constexpr int kColonyFlagEvilSide = 0x02;
constexpr int kColonyFlagCapital = 0x04;
constexpr int kColonyFlagFort = 0x08;
constexpr int kColonyFlagCastle = 0x10;
constexpr int kColonyFlagHeldByOtherSide = 0x20;

// A colony's record for one goods: saved and restored, otherwise carried unchanged.
struct CZVColonyDemand {
  static constexpr int kValueCount = 6;
  const CZVGoodsType* goods = nullptr;
  int values[kValueCount] = {};
  double demandFactor = 0.0;
};

class CZVColony {
 public:
  static constexpr int kVersion = 10001;
  static constexpr int kDemandVersion = 10000;

  // A colony with one empty demand slot per goods of the registry.
  explicit CZVColony(const CZVGoodsRegistry* goods);

  bool IsHeroHeld() const;
  bool IsEvilHeld() const;

  // The colony node with its demand node as the only child.
  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 for a version above the reader's (colony, demand or demand record), or a
  // demand node that does not read; the colony is then unchanged.
  int LoadFromNode(const CZVChunkNode* node);

  const CZVGoodsRegistry* goodsRegistry;
  std::vector<std::unique_ptr<CZVColonyDemand>> demand;  // one slot per goods, registry order
  double demandFactor = 1.0;
  std::string name;
  int id = -1;
  int nationId = -1;
  int column = 0;
  int row = 0;
  int population = 0;
  int flags = 0;
  int levelValue = 0;  // orders the invasion route; the garrison level is levelValue / 100
};
