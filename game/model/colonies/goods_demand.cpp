#include "game/model/colonies/goods_demand.h"

#include <cmath>

#include "game/model/base/wrapping_math.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/type_ids.h"

int AdjustDemand(const CZVGoodsType* goods, int nationState, int population, int levelValue) {
  if (!goods) return 0;
  const int flags = goods->flags;
  if (flags & kGoodsFlagFixedDemand) return 20;
  if (flags & (kGoodsFlagWeapon | kGoodsFlagArmour)) {
    if (levelValue < goods->levelThreshold) return 0;
    if (nationState < 0) return WrapMul32(2, population);
    if (nationState > 0) return int(std::trunc(population * 0.25));
    return population;
  }
  if (flags & kGoodsFlagDemandB) return nationState > 0 ? population : 0;
  if (flags & kGoodsFlagDemandA) return population;
  return 0;
}
