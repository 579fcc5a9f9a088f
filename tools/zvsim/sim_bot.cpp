#include "tools/zvsim/sim_bot.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "game/model/base/day_counter.h"
#include "game/model/game_model.h"
#include "game/model/map/tile_path.h"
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

void ScriptedBot::Open(CZVGameModel& model, std::vector<std::string>* actions) {
  const CZVInvasion& invasion = model.GetInvasion();
  const CZVColony* capital = StopColony(model, 0);
  if (!capital) return;

  // Roads along the first legs of the route, so that the hero moves quickly and goods
  // travel cheaply between the first towns.
  for (int i = 1; i < invasion.GetStopCount() && i <= 3; ++i) {
    const CZVColony* a = StopColony(model, i - 1);
    const CZVColony* b = StopColony(model, i);
    if (a && b && model.GetCash() > 14000) Road(model, *a, *b, actions);
  }
  model.UpdateInvasionDistances();

  int c = 0, r = 0;
  int farm = -1, farm2 = -1, lumbermill = -1;
  if (FindSite(model, capital->column, capital->row, kFarmFacilityTypeId, &c, &r))
    farm = Build(model, c, r, kFarmFacilityTypeId, actions);
  if (FindSite(model, capital->column, capital->row, kFarmFacilityTypeId, &c, &r))
    farm2 = Build(model, c, r, kFarmFacilityTypeId, actions);
  if (FindSite(model, capital->column, capital->row, kLumbermillFacilityTypeId, &c, &r))
    lumbermill = Build(model, c, r, kLumbermillFacilityTypeId, actions);
  const int market = Build(model, capital->column, capital->row, kMarketType, actions);
  const int bakery = Build(model, capital->column, capital->row, kBakeryType, actions);
  const int smith = Build(model, capital->column, capital->row, kWeaponsmithType, actions);
  const int armourer = Build(model, capital->column, capital->row, kArmourerType, actions);
  const int armoury = Build(model, capital->column, capital->row, kArmouryFacilityTypeId, actions);

  Product(model, kWheat, farm, actions);
  Product(model, kWheat, farm2, actions);
  Product(model, kTimber, lumbermill, actions);
  Product(model, kBread, bakery, actions);
  Product(model, kSpear, smith, actions);
  Product(model, kShield, armourer, actions);

  Link(model, kWheat, farm, bakery, actions);
  Link(model, kWheat, farm2, market, actions);
  Link(model, kBread, bakery, market, actions);
  Link(model, kTimber, lumbermill, smith, actions);
  Link(model, kTimber, lumbermill, armourer, actions);
  Link(model, kSpear, smith, armoury, actions);
  Link(model, kShield, armourer, armoury, actions);
}

void ScriptedBot::Expand(CZVGameModel& model, std::vector<std::string>* actions) {
  // Each week, while the cash allows, the next friendly town of the route without a
  // market gets one fed with bread from the capital's bakery, and an armoury fed by the
  // smiths. Everything the bot decides follows from the game state, so a loaded game
  // goes on exactly as the one that was saved.
  if (model.GetCash() < 16000) return;
  const CZVInvasion& invasion = model.GetInvasion();
  const CZVFacilityList& list = model.GetFacilityList();
  int bakery = -1, smith = -1, armourer = -1;
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (!f || !f->GetType()) continue;
    if (f->GetType()->id == kBakeryType && bakery < 0) bakery = i;
    if (f->GetType()->id == kWeaponsmithType && smith < 0) smith = i;
    if (f->GetType()->id == kArmourerType && armourer < 0) armourer = i;
  }
  for (int stop = 1; stop < invasion.GetStopCount(); ++stop) {
    const CZVColony* town = StopColony(model, stop);
    if (!town || !(town->flags & kColonyFlagHeroSide) || !town->IsHeroHeld()) continue;
    if (list.HasMarketAt(kMarketType, town->column, town->row)) continue;
    const CZVColony* previous = StopColony(model, stop - 1);
    if (previous) Road(model, *previous, *town, actions);
    model.UpdateInvasionDistances();
    const int market = Build(model, town->column, town->row, kMarketType, actions);
    Link(model, kBread, bakery, market, actions);
    const int armoury = Build(model, town->column, town->row, kArmouryFacilityTypeId, actions);
    Link(model, kSpear, smith, armoury, actions);
    Link(model, kShield, armourer, armoury, actions);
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
