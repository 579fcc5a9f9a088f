// One game day (CZVGameModel::AdvanceDay) on a typical map (64 x 48, 12 colonies, about
// 60 facilities) and on a stress map (240 x 240, 100 colonies, about 2000 facilities and
// 4000 trade links), with the default data set. Reported per day: the mean and worst
// time, the same for the week-closing days alone, and the heap allocations, those of the
// other (steady) days also beyond what the journal entries they book take. Beside them
// a plain reference: copying as many bytes as the game's save holds. Then the army's
// routes after one build on the stress map, beside a plain Dijkstra.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <new>
#include <queue>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/colonies/colony.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/map/tile_map.h"
#include "game/model/save_file.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/transaction_code.h"

namespace {
std::atomic<long long> g_allocations{0};
}

namespace {
// Out of line, so that the compiler does not pair the replaced operators with the C
// allocator's functions at their call sites.
[[gnu::noinline]] void* Allocate(std::size_t size) { return std::malloc(size ? size : 1); }
[[gnu::noinline]] void Release(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

void Quiet(const char*) {}

void LoadData() {
  static bool loaded = false;
  if (loaded) return;
  SetModelMessageHandler(Quiet);
  SetProgramFolderOverride(std::string(ZV_TEST_SOURCE_DIR) + "/../data/");
  CZVSettings settings;
  settings.Load();
  CZVGameModel model;
  model.Initialize();
  loaded = true;
}

struct WorldShape {
  int width, height, gridColumns, gridRows, nations;
  int farms;        // per colony
  bool warehouses;  // two warehouses and a tailor per colony, fed by the farms
};

// A map of plain with colonies on a grid, nations as vertical bands; every nation's last
// colony is an evil tower, the very last one the castle.
void BuildMap(const WorldShape& s, CZVMapFile& map) {
  map.Reset();
  map.SetTitle("bench");
  map.SetSize(s.width, s.height);
  map.SetWeeks(10000, 10000);
  for (int k = 0; k < CZVMapFile::kConditionSlots; ++k) map.SetCondition(k, -1, 0, 0, 0);
  map.SetCondition(0, 310, 0, 0, 0);
  for (int i = 0; i < s.width * s.height; ++i) {
    map.TerrainGrid()[size_t(i)] = 101;
    map.TransportGrid()[size_t(i)] = -1;
    map.NationGrid()[size_t(i)] = (i % s.width) * s.nations / s.width;
  }
  map.Nations().resize(size_t(s.nations));
  const int count = s.gridColumns * s.gridRows;
  const int perNation = count / s.nations;
  int level = 100;
  for (int gc = 0; gc < s.gridColumns; ++gc) {
    for (int gr = 0; gr < s.gridRows; ++gr) {
      const int k = gc * s.gridRows + gr;
      const int nation = std::min(s.nations - 1, k / perNation);
      CZVMapColony c;
      c.SetName("c");
      c.SetColumn(gc * s.width / s.gridColumns + s.width / s.gridColumns / 2);
      c.SetRow(gr * s.height / s.gridRows + s.height / s.gridRows / 2);
      // Keep the colony inside its nation's band.
      const int left = nation * s.width / s.nations, right = (nation + 1) * s.width / s.nations - 1;
      c.SetColumn(std::max(left + 1, std::min(right - 1, c.GetColumn())));
      const bool last = (k + 1) % perNation == 0;
      c.SetFlags(last ? (k == count - 1 ? kColonyFlagEvilSide | kColonyFlagCastle : kColonyFlagEvilSide)
                      : kColonyFlagHeroSide);
      c.SetPopulation(last ? 0 : 300);
      c.SetLevelValue(level);
      level += 100;
      map.Nations()[size_t(nation)].colonies.push_back(c);
    }
  }
}

int FindNewFacility(const CZVGameModel& model, int column, int row, int type) {
  const CZVFacilityList& list = model.GetFacilityList();
  int id = -1;
  for (int i = 0; i < list.GetSlotCount(); ++i) {
    const CZVFacility* f = list.GetAt(i);
    if (f && f->GetColumn() == column && f->GetRow() == row && f->GetType()->id == type) id = i;
  }
  return id;
}

int Build(CZVGameModel& model, int column, int row, int type, int product) {
  if (model.BuildFacilityAt(column, row, type) != 0) return -1;
  const int id = FindNewFacility(model, column, row, type);
  if (product != -1) model.SetFacilityProduct(product, id);
  return id;
}

struct Colony {
  int market, bakery, tailor, wheatStore, cottonStore;
  std::vector<int> wheatFarms, cottonFarms;
};

struct World {
  std::unique_ptr<CZVGameModel> model;
  int facilities = 0;
  int links = 0;
  size_t saveBytes = 0;
  std::vector<uint8_t> start;  // the save of the running game, to play it again from
};

World& GetWorld(const WorldShape& shape, int key) {
  static World worlds[3];
  World& w = worlds[key];
  if (w.model) return w;
  LoadData();
  CZVMapFile map;
  BuildMap(shape, map);
  w.model = std::make_unique<CZVGameModel>();
  CZVGameModel& m = *w.model;
  m.Initialize();
  m.NewGame(map);
  CZVLedger& ledger = m.GetFirm().GetLedger();
  ledger.PostEntry(ledger.CreateEntry(kTransactionSales, 1000000000));

  std::vector<Colony> colonies;
  for (int n = 0; n < m.GetColonyList().GetNationCount(); ++n) {
    for (const auto& c : m.GetColonyList().GetNationAt(n)->GetColonies()) {
      Colony col{};
      col.market = Build(m, c->column, c->row, 202, -1);
      col.bakery = Build(m, c->column, c->row, 502, 402);
      if (shape.warehouses) {
        col.tailor = Build(m, c->column, c->row, 503, 403);
        col.wheatStore = Build(m, c->column, c->row, 601, 101);
        col.cottonStore = Build(m, c->column, c->row, 601, 102);
      }
      int placed = 0;
      for (int d = 1; d < 8 && placed < shape.farms; ++d) {
        for (int dc = -d; dc <= d && placed < shape.farms; ++dc) {
          for (int dr : {-d, d}) {
            if (placed >= shape.farms || !m.CanBuildFacilityAt(c->column + dc, c->row + dr, 401)) continue;
            const bool cotton = shape.warehouses && placed % 2 == 1;
            const int id = Build(m, c->column + dc, c->row + dr, 401, cotton ? 102 : 101);
            (cotton ? col.cottonFarms : col.wheatFarms).push_back(id);
            ++placed;
          }
        }
      }
      colonies.push_back(col);
    }
  }
  for (size_t k = 0; k < colonies.size(); ++k) {
    const Colony& c = colonies[k];
    const Colony& next = colonies[(k + 1) % colonies.size()];
    const Colony& third = colonies[(k + 2) % colonies.size()];
    if (!shape.warehouses) {
      for (size_t f = 0; f < c.wheatFarms.size(); ++f) {
        m.SetLinkTransportCost(101, c.wheatFarms[f], f == 0 ? c.bakery : c.market);
        m.SetLinkTransportCost(101, c.wheatFarms[f], f == 0 ? next.market : next.bakery);
      }
      m.SetLinkTransportCost(402, c.bakery, c.market);
      continue;
    }
    for (size_t f = 0; f < c.wheatFarms.size(); ++f) {
      m.SetLinkTransportCost(101, c.wheatFarms[f], c.wheatStore);
      m.SetLinkTransportCost(101, c.wheatFarms[f], next.wheatStore);
      if (f % 2 == 0) m.SetLinkTransportCost(101, c.wheatFarms[f], third.wheatStore);
    }
    for (size_t f = 0; f < c.cottonFarms.size(); ++f) {
      m.SetLinkTransportCost(102, c.cottonFarms[f], c.cottonStore);
      m.SetLinkTransportCost(102, c.cottonFarms[f], next.cottonStore);
      if (f % 2 == 0) m.SetLinkTransportCost(102, c.cottonFarms[f], third.cottonStore);
    }
    m.SetLinkTransportCost(101, c.wheatStore, c.bakery);
    m.SetLinkTransportCost(101, c.wheatStore, c.market);
    m.SetLinkTransportCost(102, c.cottonStore, c.tailor);
    m.SetLinkTransportCost(402, c.bakery, c.market);
    m.SetLinkTransportCost(403, c.tailor, c.market);
  }
  for (int i = 0; i < m.GetFacilityList().GetSlotCount(); ++i) w.facilities += m.GetFacilityList().GetAt(i) ? 1 : 0;
  const CZVTradeLinkList& links = m.GetFacilityList().GetTradeLinks();
  for (int i = 0; i < links.GetSlotCount(); ++i) w.links += links.GetAt(i) ? 1 : 0;
  // A week of play before measuring, so that stocks and orders are running.
  for (int d = 0; d < 14; ++d) m.AdvanceDay();
  std::vector<uint8_t> image;
  BuildSaveImage(m, 20260101, &image);
  w.saveBytes = image.size();
  w.start = std::move(image);
  return w;
}

double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void RunDays(benchmark::State& state, const WorldShape& shape, int key) {
  World& world = GetWorld(shape, key);
  CZVGameModel& model = *world.model;
  double total = 0, worst = 0, weekTotal = 0, weekWorst = 0;
  long long days = 0, weekDays = 0, allocations = 0, restarts = 0;
  long long worstDay = 0, worstDayAllocations = 0, mostAllocations = 0, mostAllocationsDay = 0;
  double worstCpu = 0;
  // What one journal entry takes from the heap, measured on an entry the books make.
  CZVLedger& ledger = model.GetFirm().GetLedger();
  const long long beforeEntry = g_allocations.load(std::memory_order_relaxed);
  ledger.CreateEntry(kTransactionSales, 1).reset();
  const long long entryAllocations = g_allocations.load(std::memory_order_relaxed) - beforeEntry;
  long long steadyDays = 0, steadyAllocations = 0, steadyBeyond = 0, mostSteadyBeyond = 0, mostSteadyBeyondDay = 0;
  for (auto _ : state) {
    // A game that has ended steps no more days: play it again from its start, so that
    // every measured day is a day of a running game.
    if (model.IsGameOver()) {
      if (ReadSaveImageInto(world.start.data(), world.start.size(), model) != 0) {
        state.SkipWithError("the game cannot be loaded again");
        break;
      }
      ++restarts;
    }
    const int dayBefore = model.GetDay();
    const bool weekClose = IsLastDayOfWeek(model.GetDay());
    const size_t entriesBefore = ledger.GetJournal().size();
    const long long before = g_allocations.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMicroseconds();
    benchmark::DoNotOptimize(model.AdvanceDay());
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    worstCpu = std::max(worstCpu, ThreadCpuMicroseconds() - cpuStart);
    const long long dayAllocations = g_allocations.load(std::memory_order_relaxed) - before;
    allocations += dayAllocations;
    if (dayAllocations > mostAllocations) {
      mostAllocations = dayAllocations;
      mostAllocationsDay = dayBefore;
    }
    state.SetIterationTime(us / 1e6);
    if (model.GetDay() == dayBefore && !model.IsGameOver()) {
      state.SkipWithError("a day of a running game did not advance");
      break;
    }
    total += us;
    if (us > worst) {
      worst = us;
      worstDay = dayBefore;
      worstDayAllocations = dayAllocations;
    }
    ++days;
    if (weekClose) {
      weekTotal += us;
      weekWorst = std::max(weekWorst, us);
      ++weekDays;
    } else {
      const long long entries = (long long)(ledger.GetJournal().size() - entriesBefore);
      const long long beyond = dayAllocations - entries * entryAllocations;
      ++steadyDays;
      steadyAllocations += dayAllocations;
      steadyBeyond += beyond;
      if (beyond > mostSteadyBeyond) {
        mostSteadyBeyond = beyond;
        mostSteadyBeyondDay = dayBefore;
      }
    }
  }
  state.counters["facilities"] = world.facilities;
  state.counters["links"] = world.links;
  state.counters["mean_us"] = days ? total / double(days) : 0;
  state.counters["worst_us"] = worst;
  // The worst day's processor time alone: on a loaded machine the wall time of a day
  // also counts the time other programs held the processor.
  state.counters["worst_cpu_us"] = worstCpu;
  state.counters["week_mean_us"] = weekDays ? weekTotal / double(weekDays) : 0;
  state.counters["week_worst_us"] = weekWorst;
  state.counters["allocs_per_day"] = days ? double(allocations) / double(days) : 0;
  // Which day was the slowest (its number and allocations), and which allocated most.
  state.counters["worst_day"] = double(worstDay);
  state.counters["worst_day_allocs"] = double(worstDayAllocations);
  state.counters["most_allocs"] = double(mostAllocations);
  state.counters["most_allocs_day"] = double(mostAllocationsDay);
  state.counters["restarts"] = double(restarts);
  // The days that close no week: their allocations, and those beyond the journal
  // entries they book (allocs_per_entry each): on average, and the most on one day.
  state.counters["steady_allocs_per_day"] = steadyDays ? double(steadyAllocations) / double(steadyDays) : 0;
  state.counters["allocs_per_entry"] = double(entryAllocations);
  state.counters["steady_beyond_entries"] = steadyDays ? double(steadyBeyond) / double(steadyDays) : 0;
  state.counters["steady_beyond_most"] = double(mostSteadyBeyond);
  state.counters["steady_beyond_most_day"] = double(mostSteadyBeyondDay);
  state.SetItemsProcessed(days);
}

const WorldShape kTypical = {64, 48, 4, 3, 3, 3, false};
const WorldShape kStress = {240, 240, 10, 10, 10, 14, true};

void BM_DailyStepTypical(benchmark::State& state) { RunDays(state, kTypical, 0); }
BENCHMARK(BM_DailyStepTypical)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DailyStepStress(benchmark::State& state) { RunDays(state, kStress, 1); }
BENCHMARK(BM_DailyStepStress)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The army's routes after one build on the stress map: a road laid on (or taken off) one
// tile, then what the program does next, the invasion's leg lengths and, for the army
// markers, every leg's route walked back from its end through the leg's tree. Three forms
// of that work, each after the same builds: the cached trees the model hands out; the
// complete trees the cache built before (a search over the whole map per leg, twice when
// the legs outnumber the cache); and the plain reference, a textbook Dijkstra per leg
// over a flat cost array that stops at the leg's end.
struct Leg {
  int from, to;  // tiles
};

std::vector<Leg> Legs(CZVGameModel& m) {
  std::vector<Leg> legs;
  const CZVInvasion& inv = m.GetInvasion();
  const int width = m.GetTileMap().GetWidth();
  for (int i = 1; i < inv.GetStopCount(); ++i) {
    const CZVColony* a = m.GetColonyList().FindById(inv.GetStopColonyId(i - 1));
    const CZVColony* b = m.GetColonyList().FindById(inv.GetStopColonyId(i));
    if (a && b) legs.push_back({a->column + a->row * width, b->column + b->row * width});
  }
  return legs;
}

// Lays a road on the next tile of a fixed round, or takes it off again.
void ToggleRoad(CZVGameModel& m, int* turn) {
  const int k = (*turn)++ % 64;
  const int column = 3 + (k * 37) % 230, row = 5 + (k * 53) % 230;
  if (m.CanBuildRoadAt(column, row, false)) {
    m.BuildRoadAt(column, row);
  } else {
    m.RemoveTransportAt(column, row);
  }
}

int WalkRoute(const CZVPathTree* tree, const Leg& leg) {
  int steps = 0;
  for (int t = leg.to; t != leg.from && t >= 0 && steps <= tree->GetSlotCount(); ++steps) t = tree->GetPredecessor(t);
  return steps;
}

enum class RouteForm { kCachedTrees, kCompleteTrees, kReference };

void RunRoutesAfterBuild(benchmark::State& state, RouteForm form) {
  World& world = GetWorld(kStress, 2);
  CZVGameModel& m = *world.model;
  CZVTileMap& map = m.GetTileMap();
  const std::vector<Leg> legs = Legs(m);
  const int width = map.GetWidth(), tiles = width * map.GetHeight();
  std::vector<float> cost(size_t(tiles), -1.0f);
  std::vector<float> dist(size_t(tiles), -1.0f);
  int turn = 0;
  long long steps = 0;
  for (auto _ : state) {
    ToggleRoad(m, &turn);
    if (form == RouteForm::kCachedTrees) {
      m.UpdateInvasionDistances();
      for (const Leg& leg : legs) steps += WalkRoute(map.GetInvasionPathTree(leg.from % width, leg.from / width), leg);
    } else if (form == RouteForm::kCompleteTrees) {
      const int passes = int(legs.size()) > CZVTileMap::kMaxCachedTrees ? 2 : 1;
      for (int pass = 0; pass < passes; ++pass) {
        for (const Leg& leg : legs) {
          const auto tree = map.GetArmyGraph().BuildPathTree(leg.from);
          steps += pass == 0 ? int(tree->GetDistance(leg.to)) : WalkRoute(tree.get(), leg);
        }
      }
    } else {
      state.PauseTiming();
      for (int i = 0; i < tiles; ++i) cost[size_t(i)] = float(int(map.GetInvasionCostAt(i % width, i / width)));
      state.ResumeTiming();
      using Item = std::pair<float, int>;
      for (const Leg& leg : legs) {
        std::fill(dist.begin(), dist.end(), -1.0f);
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
        dist[size_t(leg.from)] = 0;
        pq.push({0.0f, leg.from});
        while (!pq.empty()) {
          auto [d, u] = pq.top();
          pq.pop();
          if (d != dist[size_t(u)]) continue;
          if (u == leg.to) break;
          const int c = u % width, r = u / width;
          const int nb[4] = {r > 0 ? u - width : -1, c > 0 ? u - 1 : -1, c + 1 < width ? u + 1 : -1,
                             u + width < tiles ? u + width : -1};
          for (int v : nb) {
            if (v < 0 || cost[size_t(v)] < 0) continue;
            const float nd = d + cost[size_t(v)];
            if (dist[size_t(v)] < 0 || nd < dist[size_t(v)]) {
              dist[size_t(v)] = nd;
              pq.push({nd, v});
            }
          }
        }
        steps += int(dist[size_t(leg.to)]);
      }
    }
  }
  benchmark::DoNotOptimize(steps);
  state.counters["legs"] = double(legs.size());
}

void BM_RoutesAfterBuildCachedTrees(benchmark::State& state) { RunRoutesAfterBuild(state, RouteForm::kCachedTrees); }
BENCHMARK(BM_RoutesAfterBuildCachedTrees)->Unit(benchmark::kMillisecond);
void BM_RoutesAfterBuildCompleteTrees(benchmark::State& state) {
  RunRoutesAfterBuild(state, RouteForm::kCompleteTrees);
}
BENCHMARK(BM_RoutesAfterBuildCompleteTrees)->Unit(benchmark::kMillisecond);
void BM_ReferenceDijkstraLegsAfterBuild(benchmark::State& state) { RunRoutesAfterBuild(state, RouteForm::kReference); }
BENCHMARK(BM_ReferenceDijkstraLegsAfterBuild)->Unit(benchmark::kMillisecond);

// The plain reference: copying as many bytes as the stress game's save holds.
void BM_ReferenceCopySaveSizedBlock(benchmark::State& state) {
  const size_t bytes = GetWorld(kStress, 1).saveBytes;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ReferenceCopySaveSizedBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
