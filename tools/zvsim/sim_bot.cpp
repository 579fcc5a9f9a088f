#include "tools/zvsim/sim_bot.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "game/model/base/day_counter.h"
#include "game/model/game_model.h"
#include "game/model/map/tile_path.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/type_ids.h"

namespace {

constexpr int kMarketType = 202;
constexpr int kBakeryType = 502;
constexpr int kWeaponsmithType = 506;
constexpr int kArmourerType = 507;
constexpr int kWheat = 101;
constexpr int kBread = 402;
constexpr int kTimber = 121;
constexpr int kSpear = 301;
constexpr int kShield = 351;

void Note(std::vector<std::string>* actions, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

void Note(std::vector<std::string>* actions, const char* format, ...) {
  if (!actions) return;
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  actions->push_back(line);
}

// The colony of a route stop, or null.
const CZVColony* StopColony(const CZVGameModel& model, int stop) {
  return model.GetColonyList().FindById(model.GetInvasion().GetStopColonyId(stop));
}

int Build(CZVGameModel& model, int column, int row, int type, std::vector<std::string>* actions) {
  const CZVFacilityList& list = model.GetFacilityList();
  std::vector<bool> taken(size_t(list.GetSlotCount()));
  for (int i = 0; i < list.GetSlotCount(); ++i) taken[size_t(i)] = list.GetAt(i) != nullptr;
  const int r = model.BuildFacilityAt(column, row, type);
  Note(actions, "build %d at %d,%d -> %d", type, column, row, r);
  if (r != 0) return -1;
  // The new facility is in the slot that was free before.
  for (int i = 0; i < list.GetSlotCount(); ++i)
    if (list.GetAt(i) && (size_t(i) >= taken.size() || !taken[size_t(i)])) return i;
  return -1;
}

// The nearest tile (by rings of growing distance) where the type can be built.
bool FindSite(const CZVGameModel& model, int column, int row, int type, int* outColumn, int* outRow) {
  for (int d = 1; d <= 8; ++d) {
    for (int dr = -d; dr <= d; ++dr) {
      for (int dc = -d; dc <= d; ++dc) {
        if (std::abs(dc) + std::abs(dr) != d) continue;
        if (model.CanBuildFacilityAt(column + dc, row + dr, type)) {
          *outColumn = column + dc;
          *outRow = row + dr;
          return true;
        }
      }
    }
  }
  return false;
}

void Link(CZVGameModel& model, int goods, int supplier, int buyer, std::vector<std::string>* actions) {
  if (supplier < 0 || buyer < 0) return;
  const int r = model.SetLinkTransportCost(goods, supplier, buyer);
  Note(actions, "link %d from %d to %d -> %d", goods, supplier, buyer, r);
}

void Product(CZVGameModel& model, int goods, int facility, std::vector<std::string>* actions) {
  if (facility < 0) return;
  const int r = model.SetFacilityProduct(goods, facility);
  Note(actions, "product %d of %d -> %d", goods, facility, r);
}

void Road(CZVGameModel& model, const CZVColony& a, const CZVColony& b, std::vector<std::string>* actions) {
  const CZVTilePath path = FindRoadPath(model, a.column, a.row, b.column, b.row);
  if (path.GetCount() == 0) return;
  bool missing = false;
  for (int k = 0; k < path.GetCount(); ++k)
    missing = missing || model.GetTileMap().GetTransportAt(path.columns[size_t(k)], path.rows[size_t(k)]) == -1;
  if (!missing) return;
  const int r = model.BuildRoadPath(path);
  Note(actions, "road %d to %d (%d tiles) -> %d", a.id, b.id, path.GetCount(), r);
}

}  // namespace

uint32_t SimRandom::Next() {
  m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
  return uint32_t(m_state >> 33);
}

int SimRandom::Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }

CZVTilePath FindRoadPath(const CZVGameModel& model, int fromColumn, int fromRow, int toColumn, int toRow) {
  const CZVTileMap& map = model.GetTileMap();
  const int w = map.GetWidth(), h = map.GetHeight();
  CZVTilePath path;
  if (!map.IsInside(fromColumn, fromRow) || !map.IsInside(toColumn, toRow)) return path;
  std::vector<int> previous(size_t(w) * size_t(h), -2);
  std::deque<int> open;
  const int start = fromColumn + fromRow * w, goal = toColumn + toRow * w;
  if (!map.CanHaveRoad(fromColumn, fromRow, true)) return path;
  previous[size_t(start)] = -1;
  open.push_back(start);
  static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!open.empty() && previous[size_t(goal)] == -2) {
    const int t = open.front();
    open.pop_front();
    for (const auto& s : kSteps) {
      const int c = t % w + s[0], r = t / w + s[1];
      if (!map.IsInside(c, r) || previous[size_t(c + r * w)] != -2) continue;
      if (!map.CanHaveRoad(c, r, true)) continue;
      previous[size_t(c + r * w)] = t;
      open.push_back(c + r * w);
    }
  }
  if (previous[size_t(goal)] == -2) return path;
  std::vector<int> tiles;
  for (int t = goal; t != -1; t = previous[size_t(t)]) tiles.push_back(t);
  for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) path.Add(*it % w, *it / w);
  return path;
}

void ScriptedBot::Act(CZVGameModel& model, std::vector<std::string>* actions) {
  const int day = model.GetDay();
  if (day == 0)
    Open(model, actions);
  else if (DayOfWeek(day) == 0)
    Expand(model, actions);
}

namespace {

constexpr int kBreweryType = 501;
constexpr int kLiquor = 111;
constexpr int kReserve = 4000;
constexpr int kHeroWinCondition = 300;

// The first facility of a type, -1.
int FindFacility(const CZVGameModel& model, int type) {
  const CZVFacilityList& list = model.GetFacilityList();
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (f && f->GetType() && f->GetType()->id == type) return i;
  }
  return -1;
}

// The first facility of a type on a tile, -1.
int FindFacilityAt(const CZVGameModel& model, int type, int column, int row) {
  const CZVFacilityList& list = model.GetFacilityList();
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (f && f->GetType() && f->GetType()->id == type && f->GetColumn() == column && f->GetRow() == row) return i;
  }
  return -1;
}

bool ScenarioAsks(const CZVGameModel& model, int conditionId) {
  const CZVVictoryConditions& vc = model.GetVictoryConditions();
  for (int i = 0; vc.GetCondition(i); ++i)
    if (vc.GetCondition(i)->id == conditionId) return true;
  return false;
}

// The war's end decides the scenario, so the hero is helped on only when the scenario
// asks for the hero's win, or when every other goal is met already.
bool HeroWanted(CZVGameModel& model) {
  const CZVVictoryConditions& vc = model.GetVictoryConditions();
  if (vc.IsNoConditions()) return true;
  bool othersMet = true;
  for (int i = 0; vc.GetCondition(i); ++i) {
    const CZVVictoryCondition& c = *vc.GetCondition(i);
    if (c.id == kHeroWinCondition && !c.onlyForPerfect) return true;
    if (c.id != kHeroWinCondition && !model.GetEvaluator().Evaluate(0, c.id, c.value, c.extra)) othersMet = false;
  }
  return othersMet;
}

// A farm (or another primary facility) near a colony making `goods`, -1.
int BuildNear(CZVGameModel& model, const CZVColony& colony, int type, int goods, std::vector<std::string>* actions) {
  int c = 0, r = 0;
  if (!FindSite(model, colony.column, colony.row, type, &c, &r)) return -1;
  const int id = Build(model, c, r, type, actions);
  Product(model, goods, id, actions);
  return id;
}

// Farm, bakery and market at a colony: the chain that pays everywhere.
void BreadChain(CZVGameModel& model, const CZVColony& town, std::vector<std::string>* actions) {
  const int farm = BuildNear(model, town, kFarmFacilityTypeId, kWheat, actions);
  const int farm2 = BuildNear(model, town, kFarmFacilityTypeId, kWheat, actions);
  const int bakery = Build(model, town.column, town.row, kBakeryType, actions);
  Product(model, kBread, bakery, actions);
  const int market = Build(model, town.column, town.row, kMarketType, actions);
  Link(model, kWheat, farm, bakery, actions);
  Link(model, kBread, bakery, market, actions);
  Link(model, kWheat, farm2, market, actions);
}

// Roads on the legs from the hero's stop to the next few, so that the hero marches fast
// and goods travel cheaply.
void RoadsAhead(CZVGameModel& model, int legs, std::vector<std::string>* actions) {
  const CZVInvasion& invasion = model.GetInvasion();
  const int from = std::max(1, invasion.GetHeroStop() + 1);
  for (int i = from; i < invasion.GetStopCount() && i < from + legs; ++i) {
    const CZVColony* a = StopColony(model, i - 1);
    const CZVColony* b = StopColony(model, i);
    if (a && b && model.GetCash() > kReserve + 2000) Road(model, *a, *b, actions);
  }
  model.UpdateInvasionDistances();
}

// Timber, a weaponsmith making spears and an armourer making shields at the capital:
// what arms the hero at the forts.
void Smiths(CZVGameModel& model, int* smith, int* armourer, std::vector<std::string>* actions) {
  const CZVColony* capital = StopColony(model, 0);
  if (!capital) return;
  int c = 0, r = 0;
  if (!FindSite(model, capital->column, capital->row, kLumbermillFacilityTypeId, &c, &r)) return;
  const int lumbermill = Build(model, c, r, kLumbermillFacilityTypeId, actions);
  Product(model, kTimber, lumbermill, actions);
  const CZVTilePath path = FindRoadPath(model, c, r, capital->column, capital->row);
  if (path.GetCount() > 0) Note(actions, "road from lumbermill -> %d", model.BuildRoadPath(path));
  *smith = Build(model, capital->column, capital->row, kWeaponsmithType, actions);
  *armourer = Build(model, capital->column, capital->row, kArmourerType, actions);
  Product(model, kSpear, *smith, actions);
  Product(model, kShield, *armourer, actions);
  Link(model, kTimber, lumbermill, *smith, actions);
  Link(model, kTimber, lumbermill, *armourer, actions);
}

}  // namespace

void ScriptedBot::Open(CZVGameModel& model, std::vector<std::string>* actions) {
  const CZVColony* capital = StopColony(model, 0);
  if (!capital) return;
  if (HeroWanted(model)) RoadsAhead(model, 2, actions);
  BreadChain(model, *capital, actions);
}

void ScriptedBot::Expand(CZVGameModel& model, std::vector<std::string>* actions) {
  // Each week, while the cash allows: give the next town without a market its own bread
  // chain (what pays first), then arm the next fort on the hero's way, then (where the
  // scenario asks for it) bring liquor to the towns of freed nations. Everything the bot decides follows from
  // the game state, so a loaded game goes on exactly as the one that was saved.
  const CZVInvasion& invasion = model.GetInvasion();
  const bool heroWanted = HeroWanted(model);
  if (heroWanted) RoadsAhead(model, 2, actions);
  for (int stop = 0; stop < invasion.GetStopCount(); ++stop) {
    const CZVColony* town = StopColony(model, stop);
    if (!town || !(town->flags & kColonyFlagHeroSide) || (town->flags & kColonyFlagFort) || !town->IsHeroHeld())
      continue;
    if (model.GetFacilityList().HasMarketAt(kMarketType, town->column, town->row)) continue;
    if (model.GetCash() < kReserve + 5000) return;
    BreadChain(model, *town, actions);
    return;
  }
  for (int stop = std::max(0, invasion.GetHeroStop()); heroWanted && stop < invasion.GetStopCount(); ++stop) {
    const CZVColony* fort = StopColony(model, stop);
    if (!fort || !(fort->flags & kColonyFlagFort) || !fort->IsHeroHeld()) continue;
    if (FindFacilityAt(model, kArmouryFacilityTypeId, fort->column, fort->row) >= 0) break;
    if (model.GetCash() < kReserve + 3500 + (FindFacility(model, kWeaponsmithType) < 0 ? 7000 : 0)) return;
    int smith = FindFacility(model, kWeaponsmithType), armourer = FindFacility(model, kArmourerType);
    if (smith < 0) Smiths(model, &smith, &armourer, actions);
    const int armoury = Build(model, fort->column, fort->row, kArmouryFacilityTypeId, actions);
    Link(model, kSpear, smith, armoury, actions);
    Link(model, kShield, armourer, armoury, actions);
    break;
  }
  if (!ScenarioAsks(model, 240)) return;
  for (int stop = 0; stop < invasion.GetStopCount(); ++stop) {
    const CZVColony* town = StopColony(model, stop);
    if (!town || !(town->flags & kColonyFlagHeroSide) || !town->IsHeroHeld()) continue;
    if (model.GetColonyList().GetNationState(town->nationId) != 1) continue;
    const int market = FindFacilityAt(model, kMarketType, town->column, town->row);
    if (market < 0 || FindFacilityAt(model, kBreweryType, town->column, town->row) >= 0) continue;
    if (model.GetCash() < kReserve + 2500) return;
    const int farm = BuildNear(model, *town, kFarmFacilityTypeId, kWheat, actions);
    const int brewery = Build(model, town->column, town->row, kBreweryType, actions);
    Product(model, kLiquor, brewery, actions);
    Link(model, kWheat, farm, brewery, actions);
    Link(model, kLiquor, brewery, market, actions);
    return;
  }
}

void RandomBot::Act(CZVGameModel& model, std::vector<std::string>* actions) {
  const CZVTileMap& map = model.GetTileMap();
  const int w = map.GetWidth(), h = map.GetHeight();
  if (w == 0 || h == 0) return;
  const int tries = m_random.Below(3);
  for (int k = 0; k < tries; ++k) {
    const int what = m_random.Below(100);
    const int c = m_random.Below(w), r = m_random.Below(h);
    const CZVTypeRegistry<CZVFacilityType>& types = CZVFacilityType::GetRegistry();
    const CZVGoodsRegistry& goods = CZVGoodsType::GetRegistry();
    const int slots = model.GetFacilityList().GetSlotCount();
    if (what < 30) {
      const CZVFacilityType* type = types.GetAt(m_random.Below(types.GetCount()));
      if (!type) continue;
      // Markets and processors mostly go to colonies, where they have customers.
      const CZVColony* colony = StopColony(model, m_random.Below(model.GetInvasion().GetStopCount()));
      if (colony && (type->flags & (kFacilityFlagSecondary | kFacilityFlagMarketA | kFacilityFlagMarketB)))
        Build(model, colony->column, colony->row, type->id, actions);
      else
        Build(model, c, r, type->id, actions);
    } else if (what < 50) {
      const CZVGoodsType* g = goods.GetAt(m_random.Below(goods.GetCount()));
      if (g) Product(model, g->id, m_random.Below(slots), actions);
    } else if (what < 75) {
      const int supplier = m_random.Below(slots), buyer = m_random.Below(slots);
      const CZVFacility* f = model.GetFacilityList().GetAt(supplier);
      const int out = f ? f->GetOutputGoods() : -1;
      if (out != -1) Link(model, out, supplier, buyer, actions);
    } else if (what < 85) {
      const CZVColony* a = StopColony(model, m_random.Below(model.GetInvasion().GetStopCount()));
      const CZVColony* b = StopColony(model, m_random.Below(model.GetInvasion().GetStopCount()));
      if (a && b) Road(model, *a, *b, actions);
      model.UpdateInvasionDistances();
    } else if (what < 92) {
      const int id = m_random.Below(slots);
      Note(actions, "remove facility %d -> %d", id, model.RemoveFacilityById(id));
    } else if (what < 97) {
      Note(actions, "remove transport %d,%d -> %d", c, r, model.RemoveTransportAt(c, r));
    } else {
      const bool pay = m_random.Below(2) == 0;
      Note(actions, "break seal %d -> %d", pay ? 1 : 0, model.BreakSeal(pay));
    }
  }
}
