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
constexpr int kBreweryType = 501;
constexpr int kBakeryType = 502;
constexpr int kFoundryType = 505;
constexpr int kWeaponsmithType = 506;
constexpr int kArmourerType = 507;
constexpr int kWarehouseType = 601;
constexpr int kWarehouseBakeries = 4;
constexpr int kWheat = 101;
constexpr int kLiquor = 111;
constexpr int kBread = 402;
constexpr int kTimber = 121;
constexpr int kIronOre = 214;
constexpr int kCoal = 213;
constexpr int kSteel = 405;
constexpr int kSpear = 301;
constexpr int kIronSword = 302;
constexpr int kShield = 351;
constexpr int kIronVein = 112;
constexpr int kCoalSeam = 110;
constexpr int kReserve = 4000;
constexpr int kHeroWinCondition = 300;
constexpr int kGoodsSoldCondition = 299;
constexpr int kClass20SalesCondition = 240;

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

// The first capital on the hero's way: where a firm starts. Null on a map without one.
const CZVColony* FirstCapital(const CZVGameModel& model) {
  for (int stop = 0; stop < model.GetInvasion().GetStopCount(); ++stop) {
    const CZVColony* c = StopColony(model, stop);
    if (c && (c->flags & kColonyFlagCapital)) return c;
  }
  return nullptr;
}

// A friendly town with customers: hero side, held by the hero, not a fort or the camp.
bool IsMarketTown(const CZVColony* c) {
  return c && (c->flags & kColonyFlagHeroSide) && !(c->flags & kColonyFlagFort) && c->IsHeroHeld();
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

// Where a primary facility of the type can stand near a tile: of the tiles within eight
// steps that take it, the one whose goods reach the tile most cheaply (a farm by a canal
// or a road beats a nearer one across rough ground), the nearer on a tie. `terrain`
// narrows the choice to one land kind (-1: any).
bool FindSite(CZVGameModel& model, int column, int row, int type, int terrain, int* outColumn, int* outRow) {
  CZVTileMap& map = model.GetTileMap();
  if (!map.IsInside(column, row)) return false;
  const CZVPathTree* tree = map.GetTransportPathTree(column, row);
  double best = -1;
  for (int d = 1; d <= 8; ++d) {
    for (int dr = -d; dr <= d; ++dr) {
      for (int dc = -d; dc <= d; ++dc) {
        if (std::abs(dc) + std::abs(dr) != d) continue;
        const int c = column + dc, r = row + dr;
        if (!map.IsInside(c, r) || (terrain != -1 && map.GetTerrainAt(c, r) != terrain)) continue;
        if (!model.CanBuildFacilityAt(c, r, type)) continue;
        // The way from the site to the tile costs what the tiles after the site cost; the
        // tree from the tile counts the site and not the tile itself.
        const float way = tree->GetDistance(c + r * map.GetWidth());
        if (way < 0) continue;
        const double cost = way - map.GetTransportCostAt(c, r) + map.GetTransportCostAt(column, row);
        if (best < 0 || cost < best) {
          best = cost;
          *outColumn = c;
          *outRow = r;
        }
      }
    }
  }
  return best >= 0;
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

void RoadBetween(CZVGameModel& model, int fromColumn, int fromRow, int toColumn, int toRow,
                 std::vector<std::string>* actions) {
  const CZVTilePath path = FindRoadPath(model, fromColumn, fromRow, toColumn, toRow);
  if (path.GetCount() == 0) return;
  bool missing = false;
  for (int k = 0; k < path.GetCount(); ++k)
    missing = missing || model.GetTileMap().GetTransportAt(path.columns[size_t(k)], path.rows[size_t(k)]) == -1;
  if (!missing) return;
  const int r = model.BuildRoadPath(path);
  Note(actions, "road %d,%d to %d,%d (%d tiles) -> %d", fromColumn, fromRow, toColumn, toRow, path.GetCount(), r);
}

// The first facility of a type, -1.
int FindFacility(const CZVGameModel& model, int type) {
  const CZVFacilityList& list = model.GetFacilityList();
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (f && f->GetType() && f->GetType()->id == type) return i;
  }
  return -1;
}

int CountFacilities(const CZVGameModel& model, int type) {
  const CZVFacilityList& list = model.GetFacilityList();
  int n = 0;
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (f && f->GetType() && f->GetType()->id == type) ++n;
  }
  return n;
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

// A goal of the scenario with that condition id (and extra, unless -1), or null.
const CZVVictoryCondition* ScenarioGoal(const CZVGameModel& model, int conditionId, int extra = -1) {
  const CZVVictoryConditions& vc = model.GetVictoryConditions();
  for (int i = 0; vc.GetCondition(i); ++i) {
    const CZVVictoryCondition* c = vc.GetCondition(i);
    if (c->id == conditionId && (extra == -1 || c->extra == extra)) return c;
  }
  return nullptr;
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

// A primary facility near a colony making `goods`, -1.
int BuildNear(CZVGameModel& model, const CZVColony& colony, int type, int goods, std::vector<std::string>* actions) {
  int c = 0, r = 0;
  if (!FindSite(model, colony.column, colony.row, type, -1, &c, &r)) return -1;
  const int id = Build(model, c, r, type, actions);
  Product(model, goods, id, actions);
  return id;
}

// Farm, bakery and market at a colony: the chain that pays everywhere; a second farm
// sells wheat at the market too.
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

// Four farms and four bakeries at a colony, their bread gathered in one warehouse that
// sells it at the colony's one market: the warehouse and the market first, then a farm
// and a bakery at a time as the cash allows.
void WarehouseChain(CZVGameModel& model, const CZVColony& town, std::vector<std::string>* actions) {
  int warehouse = FindFacilityAt(model, kWarehouseType, town.column, town.row);
  if (warehouse < 0) {
    if (model.GetCash() < kReserve + 2800) return;
    warehouse = Build(model, town.column, town.row, kWarehouseType, actions);
    Product(model, kBread, warehouse, actions);
    const int market = Build(model, town.column, town.row, kMarketType, actions);
    Link(model, kBread, warehouse, market, actions);
  }
  if (warehouse < 0) return;
  while (CountFacilities(model, kBakeryType) < kWarehouseBakeries && model.GetCash() >= kReserve + 1500) {
    const int farm = BuildNear(model, town, kFarmFacilityTypeId, kWheat, actions);
    const int bakery = Build(model, town.column, town.row, kBakeryType, actions);
    if (farm < 0 || bakery < 0) return;
    Product(model, kBread, bakery, actions);
    Link(model, kWheat, farm, bakery, actions);
    Link(model, kBread, bakery, warehouse, actions);
  }
}

// Roads on the legs from the hero's stop to the next few, so that the hero marches fast
// and goods travel cheaply.
void RoadsAhead(CZVGameModel& model, int legs, std::vector<std::string>* actions) {
  const CZVInvasion& invasion = model.GetInvasion();
  const int from = std::max(1, invasion.GetHeroStop() + 1);
  for (int i = from; i < invasion.GetStopCount() && i < from + legs; ++i) {
    const CZVColony* a = StopColony(model, i - 1);
    const CZVColony* b = StopColony(model, i);
    if (a && b && model.GetCash() > kReserve + 2000) RoadBetween(model, a->column, a->row, b->column, b->row, actions);
  }
  model.UpdateInvasionDistances();
}

// Timber, a weaponsmith making spears and an armourer making shields at the capital:
// what arms the hero at the forts.
void Smiths(CZVGameModel& model, const CZVColony& capital, int* smith, int* armourer,
            std::vector<std::string>* actions) {
  int c = 0, r = 0;
  if (!FindSite(model, capital.column, capital.row, kLumbermillFacilityTypeId, -1, &c, &r)) return;
  const int lumbermill = Build(model, c, r, kLumbermillFacilityTypeId, actions);
  Product(model, kTimber, lumbermill, actions);
  RoadBetween(model, c, r, capital.column, capital.row, actions);
  *smith = Build(model, capital.column, capital.row, kWeaponsmithType, actions);
  *armourer = Build(model, capital.column, capital.row, kArmourerType, actions);
  Product(model, kSpear, *smith, actions);
  Product(model, kShield, *armourer, actions);
  Link(model, kTimber, lumbermill, *smith, actions);
  Link(model, kTimber, lumbermill, *armourer, actions);
}

// Iron ore and coal from the veins by the capital, steel from both, iron swords from the
// steel, sold at the capital's armoury: one piece a week as the cash allows, in the order
// the goods flow.
void SwordChain(CZVGameModel& model, const CZVColony& capital, std::vector<std::string>* actions) {
  auto mineOn = [&](int vein) {
    const CZVFacilityList& list = model.GetFacilityList();
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (f && f->GetType() && f->GetType()->id == kMineFacilityTypeId &&
          model.GetTileMap().GetTerrainAt(f->GetColumn(), f->GetRow()) == vein)
        return i;
    }
    return -1;
  };
  int iron = mineOn(kIronVein), coal = mineOn(kCoalSeam);
  int foundry = FindFacilityAt(model, kFoundryType, capital.column, capital.row);
  int smith = -1;
  const CZVFacilityList& list = model.GetFacilityList();
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (f && f->GetType() && f->GetType()->id == kWeaponsmithType && f->GetOutputGoods() == kIronSword) smith = i;
  }
  int armoury = FindFacilityAt(model, kArmouryFacilityTypeId, capital.column, capital.row);
  auto mine = [&](int vein, int* id) {
    int c = 0, r = 0;
    if (*id >= 0 || !FindSite(model, capital.column, capital.row, kMineFacilityTypeId, vein, &c, &r)) return;
    *id = Build(model, c, r, kMineFacilityTypeId, actions);
    if (*id >= 0) RoadBetween(model, c, r, capital.column, capital.row, actions);
  };
  if (model.GetCash() < kReserve + 4000) return;
  mine(kIronVein, &iron);
  mine(kCoalSeam, &coal);
  if (iron < 0 || coal < 0 || model.GetCash() < kReserve + 2500) return;
  if (foundry < 0) {
    foundry = Build(model, capital.column, capital.row, kFoundryType, actions);
    Product(model, kSteel, foundry, actions);
    Link(model, kIronOre, iron, foundry, actions);
    Link(model, kCoal, coal, foundry, actions);
  }
  if (foundry < 0 || model.GetCash() < kReserve + 6000) return;
  if (smith < 0) {
    smith = Build(model, capital.column, capital.row, kWeaponsmithType, actions);
    Product(model, kIronSword, smith, actions);
    Link(model, kSteel, foundry, smith, actions);
  }
  if (smith >= 0 && armoury < 0) armoury = Build(model, capital.column, capital.row, kArmouryFacilityTypeId, actions);
  if (smith >= 0 && armoury >= 0) {
    bool linked = false;
    const CZVFacility* a = list.GetAt(armoury);
    for (int k = 0; a && k < a->GetLinkCount(); ++k) {
      const CZVTradeLink* link = a->GetLinkAt(k);
      linked = linked || (link && link->supplier == smith && link->goods == kIronSword);
    }
    if (!linked) Link(model, kIronSword, smith, armoury, actions);
  }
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

const std::vector<SimPlayerKind>& PlayerKinds() {
  static const std::vector<SimPlayerKind> kinds = [] {
    std::vector<SimPlayerKind> k;
    SimPlayerKind scripted;
    scripted.name = "scripted";
    k.push_back(scripted);
    SimPlayerKind oneChain;
    oneChain.name = "one-chain";
    oneChain.chains = 1;
    oneChain.otherTowns = oneChain.heroRoads = oneChain.armsHero = oneChain.mines = oneChain.liquor = false;
    k.push_back(oneChain);
    SimPlayerKind noHero = scripted;
    noHero.name = "no-hero";
    noHero.armsHero = false;
    k.push_back(noHero);
    SimPlayerKind capitalOnly = scripted;
    capitalOnly.name = "capital-only";
    capitalOnly.otherTowns = false;
    k.push_back(capitalOnly);
    SimPlayerKind capitalWarehouse = capitalOnly;
    capitalWarehouse.name = "capital-warehouse";
    capitalWarehouse.warehouseChain = true;
    k.push_back(capitalWarehouse);
    SimPlayerKind noMines = scripted;
    noMines.name = "no-mines";
    noMines.mines = false;
    k.push_back(noMines);
    return k;
  }();
  return kinds;
}

const SimPlayerKind* FindPlayerKind(const std::string& name) {
  for (const SimPlayerKind& k : PlayerKinds())
    if (k.name == name) return &k;
  return nullptr;
}

std::unique_ptr<SimBot> MakeSimBot(const std::string& name, uint64_t seed) {
  if (name == "random") return std::make_unique<RandomBot>(seed);
  if (const SimPlayerKind* kind = FindPlayerKind(name)) return std::make_unique<PlannedBot>(*kind);
  return nullptr;
}

void PlannedBot::Act(CZVGameModel& model, std::vector<std::string>* actions) {
  const int day = model.GetDay();
  if (day == 0)
    Open(model, actions);
  else if (DayOfWeek(day) == 0)
    Expand(model, actions);
}

bool PlannedBot::ChainAllowed(const CZVGameModel& model) const {
  return m_kind.chains < 0 || CountFacilities(model, kBakeryType) < m_kind.chains;
}

void PlannedBot::Open(CZVGameModel& model, std::vector<std::string>* actions) {
  const CZVColony* capital = FirstCapital(model);
  if (!capital) return;
  if (m_kind.heroRoads && HeroWanted(model)) RoadsAhead(model, 2, actions);
  if (m_kind.warehouseChain)
    WarehouseChain(model, *capital, actions);
  else if (ChainAllowed(model))
    BreadChain(model, *capital, actions);
}

void PlannedBot::Expand(CZVGameModel& model, std::vector<std::string>* actions) {
  // Each week, while the cash allows: the sword chain where the scenario counts swords,
  // then the next town without a market gets its own bread chain (what pays first), then
  // the next fort on the hero's way its armoury, then (where the scenario asks for it)
  // liquor for the towns of freed nations. Everything the player decides follows from the
  // game state, so a loaded game goes on exactly as the one that was saved.
  const CZVInvasion& invasion = model.GetInvasion();
  const CZVColony* capital = FirstCapital(model);
  if (!capital) return;
  const bool heroWanted = HeroWanted(model);
  if (m_kind.heroRoads && heroWanted) RoadsAhead(model, 2, actions);
  if (m_kind.mines && ScenarioGoal(model, kGoodsSoldCondition, kIronSword)) SwordChain(model, *capital, actions);
  if (m_kind.warehouseChain) WarehouseChain(model, *capital, actions);
  for (int stop = 0; stop < invasion.GetStopCount() && ChainAllowed(model); ++stop) {
    const CZVColony* town = StopColony(model, stop);
    if (!IsMarketTown(town) || (!m_kind.otherTowns && town != capital)) continue;
    if (model.GetFacilityList().HasMarketAt(kMarketType, town->column, town->row)) continue;
    if (model.GetCash() < kReserve + 5000) return;
    BreadChain(model, *town, actions);
    return;
  }
  for (int stop = std::max(0, invasion.GetHeroStop()); m_kind.armsHero && heroWanted && stop < invasion.GetStopCount();
       ++stop) {
    const CZVColony* fort = StopColony(model, stop);
    if (!fort || !(fort->flags & kColonyFlagFort) || !fort->IsHeroHeld()) continue;
    if (FindFacilityAt(model, kArmouryFacilityTypeId, fort->column, fort->row) >= 0) break;
    int smith = -1, armourer = FindFacility(model, kArmourerType);
    const CZVFacilityList& list = model.GetFacilityList();
    for (int i = 0; i < list.GetSlotCount(); ++i) {
      const CZVFacility* f = list.GetAt(i);
      if (f && f->GetType() && f->GetType()->id == kWeaponsmithType && f->GetOutputGoods() == kSpear) smith = i;
    }
    if (model.GetCash() < kReserve + 3500 + (smith < 0 ? 7000 : 0)) return;
    if (smith < 0) Smiths(model, *capital, &smith, &armourer, actions);
    const int armoury = Build(model, fort->column, fort->row, kArmouryFacilityTypeId, actions);
    Link(model, kSpear, smith, armoury, actions);
    Link(model, kShield, armourer, armoury, actions);
    break;
  }
  if (!m_kind.liquor || !ScenarioGoal(model, kClass20SalesCondition)) return;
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
      if (a && b) RoadBetween(model, a->column, a->row, b->column, b->row, actions);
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
