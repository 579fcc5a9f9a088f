#include "tools/mapgen/map_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "game/model/colonies/colony.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_ids.h"

namespace {

// Land kinds of the default data set that the generator paints by name; a data set
// without one of them gets the base ground in its place.
constexpr int kPlain = 101;
constexpr int kForest = 102;
constexpr int kHills = 103;
constexpr int kMountain = 104;
constexpr int kWasteland = 105;
constexpr int kMarsh = 107;
constexpr int kDesert = 111;
constexpr int kVeins[] = {112, 110, 109, 108};  // iron, coal, silver, mithril: commonest first
// Stops of one nation that the invasion window draws.
constexpr int kStopsShown = 5;

// splitmix64: fully specified, so a seed gives the same map with every compiler.
class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  uint64_t m_state;
};

// Smooth value noise: random values on a lattice, blended with a smoothstep; several
// octaves give shapes at the scale of a region and ragged detail at the scale of a tile.
class Noise {
 public:
  explicit Noise(uint64_t seed) : m_seed(seed) {}
  double At(double x, double y) const {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = Smooth(x - ix), fy = Smooth(y - iy);
    const double a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
  }
  // 0-1, octaves of halving size from `scale` tiles.
  double Fractal(double x, double y, double scale, int octaves) const {
    double sum = 0, weight = 1, total = 0, s = scale;
    for (int o = 0; o < octaves; ++o) {
      sum += weight * Noise(m_seed + uint64_t(o) * 7919).At(x / s, y / s);
      total += weight;
      weight *= 0.5;
      s /= 2;
    }
    return sum / total;
  }

 private:
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  double Lattice(int x, int y) const {
    uint64_t h =
        m_seed ^ (uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 32)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return double(h >> 11) / double(1ull << 53);
  }
  uint64_t m_seed;
};

struct Site {
  int column, row, nation, flags, order;
};

// Route rank inside a nation: the camp first, the capital, the hero's towns, the fort and
// the tower, so that the hero leaves the fort armed for the tower; in the last nation the
// fort comes after the tower and arms the hero for the castle at the end.
int Rank(const Site& s, int nations) {
  if (s.flags == kColonyFlagFort) return -1;  // the camp: a fort of neither side
  if (s.flags & kColonyFlagCastle) return 5;
  if (s.flags & kColonyFlagFort) return s.nation == nations - 1 ? 4 : 2;
  if (s.flags & kColonyFlagEvilSide) return 3;
  if (s.flags & kColonyFlagCapital) return 0;
  return 1;
}

class Generator {
 public:
  Generator(const MapGenOptions& o, CZVMapFile* map, std::string* error, MapGenReport* report)
      : m_o(o), m_map(map), m_error(error), m_report(report), m_rng(o.seed), m_w(o.width), m_h(o.height) {}
  int Run();

 private:
  bool Fail(const std::string& why) {
    *m_error = why;
    return false;
  }
  bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < m_w && r < m_h; }
  int32_t& Tile(int c, int r) { return (*m_terrain)[size_t(c + r * m_w)]; }
  bool Known(int id) const { return CZVLandType::Find(id) != nullptr; }
  int Or(int id) const { return Known(id) ? id : m_base; }
  bool Roadable(int id) const {
    const CZVLandType* land = CZVLandType::Find(id);
    return land && (land->classMask & m_road->classMask) != 0 && land->armyCost >= 0;
  }
  bool IsWater(int c, int r) { return Tile(c, r) == kWaterTerrainId; }

  bool CheckOptions();
  void WriteHeader();
  void ShapeLand();
  void RunRivers();
  void Smooth();
  bool PlaceColonies();
  void SortRoute();
  void ClearFields();
  void ConnectRoute();
  void LayVeins();
  void DigCanals();
  void WriteColonies();

  const MapGenOptions& m_o;
  CZVMapFile* m_map;
  std::string* m_error;
  MapGenReport* m_report;
  Random m_rng;
  const int m_w, m_h;
  const CZVTransportType* m_road = nullptr;
  int m_base = -1;
  std::vector<int32_t>* m_terrain = nullptr;
  std::vector<double> m_height;
  std::vector<Site> m_sites;
};

bool Generator::CheckOptions() {
  m_road = CZVTransportType::Find(kRoadTransportId);
  const auto& lands = CZVLandType::GetRegistry();
  if (!m_road || lands.GetCount() == 0)
    return Fail("the land and transport tables must be loaded (road 201 and at least one land kind)");
  if (m_w < 8 || m_h < 8 || int64_t(m_w) * m_h > CZVMapFile::kMaxTiles)
    return Fail("the size must be at least 8 x 8 and at most 57600 tiles");
  if (m_o.nations < 1 || m_w / m_o.nations < 8) return Fail("every nation needs a band at least 8 tiles wide");
  if (int(m_o.goals.size()) > CZVMapFile::kConditionSlots) return Fail("at most 16 goals");
  if (m_o.levelStep < 100) return Fail("the level step must be at least 100");
  // The base ground: plain where the table has it, else the first kind that takes a road.
  if (Roadable(kPlain)) m_base = kPlain;
  for (int i = 0; i < lands.GetCount() && m_base == -1; ++i)
    if (Roadable(lands.GetAt(i)->id)) m_base = lands.GetAt(i)->id;
  if (m_base == -1) return Fail("no land kind takes a road");
  if (m_o.startViewColumns > m_w || m_o.startViewRows > m_h)
    return Fail("the map is smaller than its first screen (" + std::to_string(m_o.startViewColumns) + " x " +
                std::to_string(m_o.startViewRows) + " tiles)");
  return true;
}

void Generator::WriteHeader() {
  m_map->Reset();
  m_map->SetTitle(m_o.title.c_str());
  m_map->SetListPosition(m_o.listPosition);
  m_map->SetSize(m_w, m_h);
  m_map->SetWeeks(m_o.limitWeek, m_o.targetWeek);
  for (int s = 0; s < CZVMapFile::kConditionSlots; ++s) m_map->SetCondition(s, -1, 0, 0, 0);
  if (m_o.goals.empty()) m_map->SetCondition(0, 310, 0, 0, 0);
  for (size_t s = 0; s < m_o.goals.size(); ++s) {
    const MapGenGoal& g = m_o.goals[s];
    m_map->SetCondition(int(s), g.id, g.perfectOnly ? 1 : 0, g.value, g.extra);
  }
  m_map->SetEvilReleased(m_o.evilReleased);
  m_terrain = &m_map->TerrainGrid();
}

// Height from noise, pulled down towards the coasts so that the sea fills their margin
// with a ragged shore; moisture from a second noise. Low ground is sea, high ground hills
// and mountains; wet ground forest (marsh by the sea); dry ground desert and wasteland.
void Generator::ShapeLand() {
  const Noise heightNoise(m_rng.Next()), wetNoise(m_rng.Next()), dryNoise(m_rng.Next());
  const double span = std::max(12.0, std::min(m_w, m_h) * 0.6);
  const double seaLevel = 0.30;
  const double hills = 0.85 - 0.004 * m_o.highlands, mountains = hills + 0.12;
  const double forest = 0.64 - 0.0035 * m_o.forests;
  const double dry = 0.30 + 0.004 * m_o.dryness;
  m_height.assign(size_t(m_w * m_h), 0);
  for (int r = 0; r < m_h; ++r) {
    for (int c = 0; c < m_w; ++c) {
      double e = 0.25 + 0.75 * heightNoise.Fractal(c, r, span, 4);
      // The shore: a band of a few tiles along each coast, wider where the noise is low.
      const int toEdge[4] = {r, m_w - 1 - c, m_h - 1 - r, c};
      for (int k = 0; k < 4; ++k) {
        if (!(m_o.coasts & (1 << k))) continue;
        const double d = toEdge[k] / std::max(4.0, std::min(m_w, m_h) * 0.14);
        if (d < 1.6) e -= (1.6 - d) * 0.36;
      }
      m_height[size_t(c + r * m_w)] = e;
      const double wet = wetNoise.Fractal(c + 100, r, 9, 3);
      const double parched = dryNoise.Fractal(c, r + 100, 14, 3);
      int kind = kPlain;
      if (e < seaLevel)
        kind = kWaterTerrainId;
      else if (e < seaLevel + 0.035 && wet > 0.55)
        kind = kMarsh;
      else if (e > mountains)
        kind = kMountain;
      else if (e > hills)
        kind = wet > forest + 0.08 ? kForest : kHills;
      else if (wet > forest)
        kind = kForest;
      else if (parched < 1.0 - dry)
        kind = kPlain;
      else
        kind = parched > 1.0 - dry * 0.45 ? kDesert : kWasteland;
      Tile(c, r) = Or(kind);
    }
  }
}

// Rivers start high and run down to the sea along the cheapest way over a field of
// rolling cost (high ground and the hills of a smooth noise cost more), so that they wind
// between the heights in long bends instead of running straight down. Side steps only, so
// that the water tiles join up. Without a sea a river runs to the nearest edge.
void Generator::RunRivers() {
  if (!Known(kWaterTerrainId) || m_o.rivers <= 0) return;
  static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const int n = m_w * m_h;
  const Noise wander(m_rng.Next());
  std::vector<double> cost(static_cast<size_t>(n));
  for (int t = 0; t < n; ++t) {
    const double bend = wander.Fractal(t % m_w, t / m_w, 7, 2);
    // Never below 1: the height falls below 0 where two coasts meet.
    cost[size_t(t)] = 1.0 + 14.0 * bend * bend + 3.0 * std::max(0.0, m_height[size_t(t)]);
  }
  // The cheapest way from every tile to the water (or off the map): distance and the next
  // tile towards it.
  std::vector<double> dist(size_t(n), -1);
  std::vector<int> toward(size_t(n), -1);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  bool sea = false;
  for (int t = 0; t < n; ++t)
    if ((*m_terrain)[size_t(t)] == kWaterTerrainId) {
      dist[size_t(t)] = 0;
      open.push({0.0, t});
      sea = true;
    }
  if (!sea) {
    for (int t = 0; t < n; ++t) {
      const int c = t % m_w, r = t / m_w;
      if (c == 0 || r == 0 || c == m_w - 1 || r == m_h - 1) {
        dist[size_t(t)] = 0;
        open.push({0.0, t});
      }
    }
  }
  while (!open.empty()) {
    const auto [d, t] = open.top();
    open.pop();
    if (d != dist[size_t(t)]) continue;
    for (const auto& st : kSteps) {
      const int c = t % m_w + st[0], r = t / m_w + st[1];
      if (!Inside(c, r)) continue;
      const int v = c + r * m_w;
      const double nd = d + cost[size_t(v)];
      if (dist[size_t(v)] < 0 || nd < dist[size_t(v)]) {
        dist[size_t(v)] = nd;
        toward[size_t(v)] = t;
        open.push({nd, v});
      }
    }
  }
  std::vector<int> sources;
  for (int k = 0; k < m_o.rivers; ++k) {
    // The source: the highest of some dry tiles well away from the water and from the
    // other rivers' sources.
    int best = -1;
    for (int tries = 0; tries < 80; ++tries) {
      const int c = m_rng.Between(2, m_w - 3), r = m_rng.Between(2, m_h - 3);
      if (IsWater(c, r) || dist[size_t(c + r * m_w)] < 12) continue;
      bool apart = true;
      for (int o : sources) apart = apart && std::abs(o % m_w - c) + std::abs(o / m_w - r) >= 12;
      if (!apart) continue;
      if (best < 0 || m_height[size_t(c + r * m_w)] > m_height[size_t(best)]) best = c + r * m_w;
    }
    if (best < 0) continue;
    sources.push_back(best);
    for (int t = best; t != -1 && !IsWater(t % m_w, t / m_w); t = toward[size_t(t)]) {
      Tile(t % m_w, t / m_w) = kWaterTerrainId;
      if (m_report) ++m_report->riverTiles;
    }
  }
}

// Single stray tiles of a kind inside another read as noise, not land: such a tile takes
// the kind that surrounds it. Rivers (water) stay as they are.
void Generator::Smooth() {
  std::vector<int32_t> copy = *m_terrain;
  for (int r = 0; r < m_h; ++r) {
    for (int c = 0; c < m_w; ++c) {
      const int own = copy[size_t(c + r * m_w)];
      if (own == kWaterTerrainId) continue;
      int same = 0, counts = 0, other = -1, otherCount = 0;
      std::vector<std::pair<int, int>> tally;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if ((dc == 0 && dr == 0) || !Inside(c + dc, r + dr)) continue;
          const int k = copy[size_t(c + dc + (r + dr) * m_w)];
          ++counts;
          if (k == own) {
            ++same;
            continue;
          }
          auto it =
              std::find_if(tally.begin(), tally.end(), [&](const std::pair<int, int>& p) { return p.first == k; });
          if (it == tally.end())
            tally.push_back({k, 1});
          else
            ++it->second;
        }
      }
      for (const auto& p : tally)
        if (p.second > otherCount) {
          other = p.first;
          otherCount = p.second;
        }
      if (same <= 1 && other != -1 && other != kWaterTerrainId && otherCount * 2 >= counts) Tile(c, r) = other;
    }
  }
}

// Colonies of each nation: a capital and towns, then a tower; the last nation ends with
// the castle. Sites stand on dry land, keep three tiles from each other and two from the
// border. The camp comes first, where the first screen is land to its edges, with the
// first capital on its east side.
bool Generator::PlaceColonies() {
  auto clearOf = [&](int c, int r, int exceptIndex) {
    for (size_t k = 0; k < m_sites.size(); ++k)
      if (int(k) != exceptIndex && std::abs(m_sites[k].column - c) + std::abs(m_sites[k].row - r) < 4) return false;
    return true;
  };
  auto dry = [&](int c, int r) {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (Inside(c + dc, r + dr) && IsWater(c + dc, r + dr)) return false;
    return true;
  };
  auto place = [&](int nation, int flags) {
    const int left = nation * m_w / m_o.nations + 2, right = (nation + 1) * m_w / m_o.nations - 3;
    for (int attempt = 0; attempt < 600; ++attempt) {
      const int c = m_rng.Between(left, right), r = m_rng.Between(2, m_h - 3);
      // Dry land first; late tries take the shore too (the fields clear it).
      if (!clearOf(c, r, -1) || (attempt < 400 && !dry(c, r))) continue;
      m_sites.push_back({c, r, nation, flags, 0});
      return;
    }
  };
  // The camp and the first capital beside it.
  const int marginC = m_o.startViewColumns / 2, marginR = m_o.startViewRows / 2;
  const int bandRight = m_w / m_o.nations - 4;
  const int campLeft = std::max(2, marginC), campRight = std::min(bandRight, m_w - marginC);
  const int campTop = std::max(2, marginR), campBottom = std::min(m_h - 3, m_h - marginR);
  if (campLeft > campRight || campTop > campBottom)
    return Fail("the first nation has no room for a camp that keeps the first screen on the map");
  int campC = -1, campR = -1;
  for (int attempt = 0; attempt < 400 && campC < 0; ++attempt) {
    const int c = m_rng.Between(campLeft, campRight), r = m_rng.Between(campTop, campBottom);
    if (attempt < 300 && (!dry(c, r) || !dry(c + 1, r))) continue;
    campC = c;
    campR = r;
  }
  m_sites.push_back({campC, campR, 0, kColonyFlagFort, 0});
  m_sites.push_back({campC + 1, campR, 0, kColonyFlagHeroSide | kColonyFlagCapital, 0});
  for (int n = 0; n < m_o.nations; ++n) {
    if (n > 0) place(n, kColonyFlagHeroSide | kColonyFlagCapital);
    int towns = m_rng.Between(m_o.towns.low, m_o.towns.high);
    // The invasion window shows a nation as a route of five stops: towns give way (the
    // camp takes one of the first nation's) so that a nation keeps to five where it can.
    const int others = 1 + (m_o.forts ? 1 : 0) + m_o.towers + (n == m_o.nations - 1 ? 1 : 0) + (n == 0 ? 1 : 0);
    while (towns > 0 && others + towns > kStopsShown) --towns;
    for (int t = 0; t < towns; ++t) place(n, kColonyFlagHeroSide);
    if (m_o.forts) place(n, kColonyFlagHeroSide | kColonyFlagFort);
    for (int t = 0; t < m_o.towers; ++t) place(n, kColonyFlagEvilSide);
    if (n == m_o.nations - 1) place(n, kColonyFlagEvilSide | kColonyFlagCastle);
  }
  // A band too small for its colonies gives no playable map.
  for (int n = 0; n < m_o.nations; ++n) {
    bool capital = false, tower = false;
    for (const Site& s : m_sites) {
      if (s.nation != n) continue;
      capital = capital || (s.flags & kColonyFlagCapital);
      tower = tower || ((s.flags & kColonyFlagEvilSide) && !(s.flags & kColonyFlagCastle));
    }
    if (!capital || !tower) return Fail("nation " + std::to_string(n) + " has no room for its capital and tower");
  }
  if (!(m_sites.back().flags & kColonyFlagCastle)) return Fail("no room for the castle");
  return true;
}

// The invasion route follows the level values: nation by nation from the west, each in
// rank order, the hero's towns by column.
void Generator::SortRoute() {
  const int nations = m_o.nations;
  std::stable_sort(m_sites.begin(), m_sites.end(), [&](const Site& a, const Site& b) {
    if (a.nation != b.nation) return a.nation < b.nation;
    if (Rank(a, nations) != Rank(b, nations)) return Rank(a, nations) < Rank(b, nations);
    return a.column < b.column;
  });
  for (size_t k = 0; k < m_sites.size(); ++k) m_sites[k].order = int(k);
  if (m_report) {
    m_report->routeColumns.clear();
    m_report->routeRows.clear();
    for (const Site& s : m_sites) {
      m_report->routeColumns.push_back(s.column);
      m_report->routeRows.push_back(s.row);
    }
  }
}

// Open fields around the hero's colonies, ragged at their rim: farms stand beside the
// markets they feed. Every colony stands on ground that takes a road, and so do its four
// neighbours.
void Generator::ClearFields() {
  for (const Site& s : m_sites) {
    if (s.flags & kColonyFlagHeroSide) {
      for (int dr = -3; dr <= 3; ++dr) {
        for (int dc = -3; dc <= 3; ++dc) {
          const int c = s.column + dc, r = s.row + dr, d = std::abs(dc) + std::abs(dr);
          if (!Inside(c, r) || d > 3 || (d == 3 && m_rng.Below(2) == 0)) continue;
          if (IsWater(c, r) && d > 1) continue;
          Tile(c, r) = m_base;
        }
      }
    }
    Tile(s.column, s.row) = m_base;
    static const int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : kSides) {
      const int c = s.column + d[0], r = s.row + d[1];
      if (Inside(c, r) && !Roadable(Tile(c, r))) Tile(c, r) = m_base;
    }
  }
}

// Each colony of the route reaches the next over ground that takes a road: the cheapest
// way across the land, where water and marsh cost most; what it crosses of them becomes
// a ford of dry ground.
void Generator::ConnectRoute() {
  auto cost = [&](int id) {
    if (id == kWaterTerrainId) return 14;
    if (!Roadable(id)) return 6;
    if (id == kMountain) return 5;
    if (id == m_base) return 1;
    return 2;
  };
  const int n = m_w * m_h;
  for (size_t k = 1; k < m_sites.size(); ++k) {
    const int from = m_sites[k - 1].column + m_sites[k - 1].row * m_w;
    const int to = m_sites[k].column + m_sites[k].row * m_w;
    std::vector<int> dist(size_t(n), -1), prev(size_t(n), -1);
    using Entry = std::pair<int, int>;  // distance, tile
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    dist[size_t(from)] = 0;
    open.push({0, from});
    while (!open.empty()) {
      const auto [d, t] = open.top();
      open.pop();
      if (d != dist[size_t(t)]) continue;
      if (t == to) break;
      static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& s : kSteps) {
        const int c = t % m_w + s[0], r = t / m_w + s[1];
        if (!Inside(c, r)) continue;
        const int v = c + r * m_w, nd = d + cost(Tile(c, r));
        if (dist[size_t(v)] == -1 || nd < dist[size_t(v)]) {
          dist[size_t(v)] = nd;
          prev[size_t(v)] = t;
          open.push({nd, v});
        }
      }
    }
    for (int t = to; t != -1; t = prev[size_t(t)]) {
      int32_t& tile = Tile(t % m_w, t / m_w);
      if (!Roadable(tile)) {
        tile = m_base;
        if (m_report) ++m_report->crossings;
      }
    }
  }
}

// Ore veins: small clusters in the hills and mountains, and where the scenario asks for
// them near every hero-side colony, outside its fields.
void Generator::LayVeins() {
  std::vector<int> kinds;
  for (int id : kVeins)
    if (Known(id)) kinds.push_back(id);
  if (kinds.empty()) return;
  auto cluster = [&](int c, int r, int kind) {
    for (int k = 0; k < 3; ++k) {
      if (!Inside(c, r) || IsWater(c, r)) return;
      bool colony = false;
      for (const Site& s : m_sites) colony = colony || (s.column == c && s.row == r);
      if (!colony) Tile(c, r) = kind;
      static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      const auto& s = kSteps[m_rng.Below(4)];
      c += s[0];
      r += s[1];
    }
  };
  // In the highlands: about one cluster to every 150 tiles of hills and mountains.
  std::vector<int> high;
  for (int t = 0; t < m_w * m_h; ++t)
    if ((*m_terrain)[size_t(t)] == kHills || (*m_terrain)[size_t(t)] == kMountain) high.push_back(t);
  for (size_t k = 0; k < high.size() / 150; ++k) {
    const int t = high[size_t(m_rng.Below(int(high.size())))];
    cluster(t % m_w, t / m_w, kinds[size_t(m_rng.Below(int(kinds.size())))]);
  }
  for (const Site& s : m_sites) {
    if (!(s.flags & kColonyFlagHeroSide)) continue;
    for (int v = 0; v < m_o.veinsNearTowns; ++v) {
      // Just outside the fields: iron first, then coal (the two that make steel), then the
      // rarer ores.
      const int kind = kinds[size_t(v) % kinds.size()];
      for (int attempt = 0; attempt < 40; ++attempt) {
        const int c = s.column + m_rng.Between(-6, 6), r = s.row + m_rng.Between(-6, 6);
        const int d = std::abs(c - s.column) + std::abs(r - s.row);
        if (d < 4 || d > 7 || !Inside(c, r) || IsWater(c, r)) continue;
        cluster(c, r, kind);
        break;
      }
    }
  }
}

// Canals the land already has: from the hero's towns of the first nation out through the
// fields, so that goods from farms along them travel cheaply. A canal stops at water, at
// ground a canal cannot take and at its length.
void Generator::DigCanals() {
  const CZVTransportType* canal = CZVTransportType::Find(kCanalTransportId);
  if (m_o.canalLength <= 0 || !canal) return;
  std::vector<int32_t>& transport = m_map->TransportGrid();
  auto canTake = [&](int c, int r) {
    const CZVLandType* land = CZVLandType::Find(Tile(c, r));
    return land && (land->classMask & canal->classMask) != 0;
  };
  for (const Site& s : m_sites) {
    if (s.nation != 0 || !(s.flags & kColonyFlagHeroSide) || (s.flags & kColonyFlagFort)) continue;
    // Away from the route's neighbours: north or south, whichever has more room.
    const int dir = s.row < m_h / 2 ? 1 : -1;
    int c = s.column, r = s.row + dir, laid = 0;
    while (Inside(c, r) && laid < m_o.canalLength && canTake(c, r)) {
      bool colony = false;
      for (const Site& o : m_sites) colony = colony || (o.column == c && o.row == r);
      if (colony) break;
      transport[size_t(c + r * m_w)] = kCanalTransportId;
      ++laid;
      // Bends now and then, but never back on itself.
      if (laid % 4 == 3) {
        const int side = m_rng.Below(2) == 0 ? -1 : 1;
        if (Inside(c + side, r) && canTake(c + side, r)) {
          c += side;
          transport[size_t(c + r * m_w)] = kCanalTransportId;
          ++laid;
        }
      }
      r += dir;
    }
  }
}

void Generator::WriteColonies() {
  static const char* const kTownNames[] = {"ハルベ",   "ロウエン", "ミスティア", "カルナ", "セレス",   "ドーラン",
                                           "フィオル", "グラン",   "イーデン",   "ノルド", "ヴェイル", "トラス"};
  static const char* const kNationNames[] = {"アルセリア王国", "ベルガ公国", "クロード連邦",
                                             "ディーネ共和国", "エルム王国", "ファルツ公国"};
  m_map->Nations().resize(size_t(m_o.nations));
  for (int n = 0; n < m_o.nations; ++n) m_map->Nations()[size_t(n)].SetName(kNationNames[n % 6]);
  int townName = m_rng.Below(12);
  for (const Site& s : m_sites) {
    CZVMapColony colony;
    const char* name = nullptr;
    int population = 0;
    if (s.flags == kColonyFlagFort) {
      name = "勇者の野営地";
      population = 2;
    } else if (s.flags & kColonyFlagCastle) {
      name = "魔王城";
      population = m_o.castlePopulation;
    } else if (s.flags & kColonyFlagEvilSide) {
      name = "魔物の塔";
      population = m_o.towerPopulation;
    } else if (s.flags & kColonyFlagFort) {
      name = "見張りの砦";
      population = m_rng.Between(m_o.fortPopulation.low, m_o.fortPopulation.high);
    } else {
      name = kTownNames[townName++ % 12];
      population = (s.flags & kColonyFlagCapital) ? m_rng.Between(m_o.capitalPopulation.low, m_o.capitalPopulation.high)
                                                  : m_rng.Between(m_o.townPopulation.low, m_o.townPopulation.high);
    }
    colony.SetName(name);
    colony.SetColumn(s.column);
    colony.SetRow(s.row);
    colony.SetFlags(s.flags);
    colony.SetLevelValue(m_o.levelStep * (s.order + 1));
    colony.SetPopulation(population);
    m_map->Nations()[size_t(s.nation)].colonies.push_back(colony);
  }

  auto text = [](const std::string& given, const char* fallback) { return given.empty() ? fallback : given.c_str(); };
  m_map->SetText(0, text(m_o.description, m_o.title.c_str()));
  m_map->SetText(
      1, text(m_o.briefing, "魔王の軍勢が東の城に封じられている。\n商会を興して町々に品物を届け、勇者の旅を支えよ。"));
  m_map->SetText(2, text(m_o.perfectText, "勇者は魔王を討ち、商会の名は大陸に轟いた。完全勝利である。"));
  m_map->SetText(3, text(m_o.victoryText, "商会は目標を果たした。勝利である。"));
  m_map->SetText(4, text(m_o.failureText, "商会は目標を果たせなかった。"));
}

int Generator::Run() {
  if (!CheckOptions()) return -1;
  WriteHeader();
  ShapeLand();
  RunRivers();
  Smooth();
  // Nations side by side, west to east; every tile belongs to the band it lies in.
  for (int r = 0; r < m_h; ++r)
    for (int c = 0; c < m_w; ++c) m_map->NationGrid()[size_t(c + r * m_w)] = c * m_o.nations / m_w;
  if (!PlaceColonies()) return -1;
  SortRoute();
  LayVeins();
  ClearFields();
  ConnectRoute();
  DigCanals();
  WriteColonies();
  return 0;
}

}  // namespace

int GenerateMap(const MapGenOptions& options, CZVMapFile* map, std::string* error, MapGenReport* report) {
  if (report) *report = MapGenReport();
  Generator generator(options, map, error, report);
  return generator.Run();
}

int GenerateMap(const MapGenOptions& options, CZVMapFile* map, std::string* error) {
  return GenerateMap(options, map, error, nullptr);
}
