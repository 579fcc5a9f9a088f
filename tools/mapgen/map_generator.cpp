#include "tools/mapgen/map_generator.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/colonies/colony.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_ids.h"

namespace {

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

// How often each terrain opens a region; kinds the table does not list get a small share.
int RegionWeight(int terrainId) {
  switch (terrainId) {
    case 101:
      return 40;  // plain
    case 102:
      return 14;  // forest
    case 103:
      return 10;  // hills
    case 104:
      return 6;  // mountain
    case 105:
      return 4;  // wasteland
    case kWaterTerrainId:
      return 8;
    case 107:
      return 4;  // marsh
    case 111:
      return 3;  // desert
    default:
      return 2;  // veins and anything else
  }
}

struct Site {
  int column, row, nation, flags, order;
};

}  // namespace

int GenerateMap(const MapGenOptions& o, CZVMapFile* map, std::string* error) {
  const CZVTransportType* road = CZVTransportType::Find(kRoadTransportId);
  const auto& lands = CZVLandType::GetRegistry();
  if (!road || lands.GetCount() == 0) {
    *error = "the land and transport tables must be loaded (road 201 and at least one land kind)";
    return -1;
  }
  if (o.width < 8 || o.height < 8 || int64_t(o.width) * o.height > CZVMapFile::kMaxTiles) {
    *error = "the size must be at least 8 x 8 and at most 57600 tiles";
    return -1;
  }
  if (o.nations < 1 || o.width / o.nations < 8) {
    *error = "every nation needs a band at least 8 tiles wide";
    return -1;
  }

  // Ground a road can take and an army can cross; the base ground is the first of them
  // in the table (plain in the default data).
  std::vector<int> kinds, weights;
  int base = -1;
  auto roadable = [&](int id) {
    const CZVLandType* land = CZVLandType::Find(id);
    return land && (land->classMask & road->classMask) != 0 && land->armyCost >= 0;
  };
  for (int i = 0; i < lands.GetCount(); ++i) {
    const CZVLandType* land = lands.GetAt(i);
    kinds.push_back(land->id);
    weights.push_back(RegionWeight(land->id));
    if (base == -1 && roadable(land->id)) base = land->id;
  }
  if (base == -1) {
    *error = "no land kind takes a road";
    return -1;
  }
  int weightSum = 0;
  for (int w : weights) weightSum += w;

  Random rng(o.seed);
  const int w = o.width, h = o.height;
  map->Reset();
  map->SetTitle(o.title.c_str());
  map->SetListPosition(o.listPosition);
  map->SetSize(w, h);
  map->SetWeeks(o.limitWeek, o.targetWeek);
  if (int(o.goals.size()) > CZVMapFile::kConditionSlots) {
    *error = "at most 16 goals";
    return -1;
  }
  for (int s = 0; s < CZVMapFile::kConditionSlots; ++s) map->SetCondition(s, -1, 0, 0, 0);
  if (o.goals.empty()) map->SetCondition(0, 310, 0, 0, 0);
  for (size_t s = 0; s < o.goals.size(); ++s) {
    const MapGenGoal& g = o.goals[s];
    map->SetCondition(int(s), g.id, g.perfectOnly ? 1 : 0, g.value, g.extra);
  }
  map->SetEvilReleased(o.evilReleased);

  // Terrain regions: every tile takes the kind of its nearest region seed.
  struct Seed {
    int column, row, kind;
  };
  std::vector<Seed> seeds(size_t(std::max(4, w * h / 40)));
  for (Seed& s : seeds) {
    s.column = rng.Below(w);
    s.row = rng.Below(h);
    int pick = rng.Below(weightSum), k = 0;
    while (pick >= weights[size_t(k)]) pick -= weights[size_t(k++)];
    s.kind = kinds[size_t(k)];
  }
  std::vector<int32_t>& terrain = map->TerrainGrid();
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      int best = 0;
      long bestDistance = -1;
      for (size_t k = 0; k < seeds.size(); ++k) {
        const long dc = seeds[k].column - c, dr = seeds[k].row - r;
        const long d = dc * dc + dr * dr;
        if (bestDistance < 0 || d < bestDistance) {
          bestDistance = d;
          best = int(k);
        }
      }
      terrain[size_t(c + r * w)] = seeds[size_t(best)].kind;
    }
  }

  // Nations side by side, west to east; every tile belongs to the band it lies in.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) map->NationGrid()[size_t(c + r * w)] = c * o.nations / w;

  // Colonies of each nation: a capital and towns, then a tower; the last nation ends
  // with the castle. Sites keep three tiles from each other and two from the border.
  std::vector<Site> sites;
  auto place = [&](int nation, int flags) {
    const int left = nation * w / o.nations + 2, right = (nation + 1) * w / o.nations - 3;
    for (int attempt = 0; attempt < 400; ++attempt) {
      const int c = rng.Between(left, right), r = rng.Between(2, h - 3);
      bool clear = true;
      for (const Site& s : sites) clear = clear && (std::abs(s.column - c) + std::abs(s.row - r) >= 4);
      if (!clear) continue;
      sites.push_back({c, r, nation, flags, 0});
      return;
    }
  };
  for (int n = 0; n < o.nations; ++n) {
    place(n, kColonyFlagHeroSide | kColonyFlagCapital);
    const int towns = rng.Between(o.towns.low, o.towns.high);
    for (int t = 0; t < towns; ++t) place(n, kColonyFlagHeroSide);
    if (o.forts) place(n, kColonyFlagHeroSide | kColonyFlagFort);
    for (int t = 0; t < o.towers; ++t) place(n, kColonyFlagEvilSide);
    if (n == o.nations - 1) place(n, kColonyFlagEvilSide | kColonyFlagCastle);
  }

  // A band too small for its colonies gives no playable map.
  for (int n = 0; n < o.nations; ++n) {
    bool capital = false, tower = false;
    for (const Site& s : sites) {
      if (s.nation != n) continue;
      capital = capital || (s.flags & kColonyFlagCapital);
      tower = tower || ((s.flags & kColonyFlagEvilSide) && !(s.flags & kColonyFlagCastle));
    }
    if (!capital || !tower) {
      *error = "nation " + std::to_string(n) + " has no room for its capital and tower";
      return -1;
    }
  }
  if (sites.empty() || !(sites.back().flags & kColonyFlagCastle)) {
    *error = "no room for the castle";
    return -1;
  }

  // The invasion route follows the level values: nation by nation from the west, the
  // hero's towns by column, then the fort and the tower, so that the hero leaves the fort
  // armed for the tower; in the last nation the fort comes after the tower and arms the
  // hero for the castle at the end.
  auto rank = [&](const Site& s) {
    if (s.flags & kColonyFlagCastle) return 5;
    if (s.flags & kColonyFlagFort) return s.nation == o.nations - 1 ? 4 : 2;
    if (s.flags & kColonyFlagEvilSide) return 3;
    if (s.flags & kColonyFlagCapital) return 0;
    return 1;
  };
  std::stable_sort(sites.begin(), sites.end(), [&](const Site& a, const Site& b) {
    if (a.nation != b.nation) return a.nation < b.nation;
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.column < b.column;
  });
  for (size_t k = 0; k < sites.size(); ++k) sites[k].order = int(k);

  // Ground that takes a road under every colony and its four neighbours, and along an
  // L-shaped way from each colony of the route to the next.
  auto makeRoadable = [&](int c, int r) {
    if (c < 0 || r < 0 || c >= w || r >= h) return;
    int32_t& t = terrain[size_t(c + r * w)];
    if (!roadable(t)) t = base;
  };
  for (const Site& s : sites) {
    // Open fields around the hero's colonies: farms stand beside the markets they feed.
    if (s.flags & kColonyFlagHeroSide) {
      for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
          const int c = s.column + dc, r = s.row + dr;
          if (std::abs(dc) + std::abs(dr) <= 2 && c >= 0 && r >= 0 && c < w && r < h) terrain[size_t(c + r * w)] = base;
        }
    }
    makeRoadable(s.column, s.row);
    terrain[size_t(s.column + s.row * w)] = base;
    makeRoadable(s.column - 1, s.row);
    makeRoadable(s.column + 1, s.row);
    makeRoadable(s.column, s.row - 1);
    makeRoadable(s.column, s.row + 1);
  }
  for (size_t k = 1; k < sites.size(); ++k) {
    int c = sites[k - 1].column, r = sites[k - 1].row;
    const int tc = sites[k].column, tr = sites[k].row;
    const bool rowsFirst = rng.Below(2) == 0;
    while (c != tc || r != tr) {
      if ((rowsFirst && r != tr) || c == tc)
        r += tr > r ? 1 : -1;
      else
        c += tc > c ? 1 : -1;
      makeRoadable(c, r);
    }
  }

  static const char* const kTownNames[] = {"ハルベ",   "ロウエン", "ミスティア", "カルナ", "セレス",   "ドーラン",
                                           "フィオル", "グラン",   "イーデン",   "ノルド", "ヴェイル", "トラス"};
  static const char* const kNationNames[] = {"アルセリア王国", "ベルガ公国", "クロード連邦",
                                             "ディーネ共和国", "エルム王国", "ファルツ公国"};
  map->Nations().resize(size_t(o.nations));
  for (int n = 0; n < o.nations; ++n) map->Nations()[size_t(n)].SetName(kNationNames[n % 6]);
  int townName = rng.Below(12);
  for (const Site& s : sites) {
    CZVMapColony colony;
    const char* name = kTownNames[townName++ % 12];
    if (s.flags & kColonyFlagCastle)
      name = "魔王城";
    else if (s.flags & kColonyFlagEvilSide)
      name = "魔物の塔";
    else if (s.flags & kColonyFlagFort)
      name = "見張りの砦";
    colony.SetName(name);
    colony.SetColumn(s.column);
    colony.SetRow(s.row);
    colony.SetFlags(s.flags);
    colony.SetLevelValue(100 * (s.order + 1));
    int population = 0;
    if (s.flags & kColonyFlagCapital)
      population = rng.Between(o.capitalPopulation.low, o.capitalPopulation.high);
    else if (s.flags & kColonyFlagFort)
      population = rng.Between(o.fortPopulation.low, o.fortPopulation.high);
    else if (s.flags & kColonyFlagHeroSide)
      population = rng.Between(o.townPopulation.low, o.townPopulation.high);
    else if (s.flags & kColonyFlagCastle)
      population = o.castlePopulation;
    else
      population = o.towerPopulation;
    colony.SetPopulation(population);
    map->Nations()[size_t(s.nation)].colonies.push_back(colony);
  }

  auto text = [](const std::string& given, const char* fallback) { return given.empty() ? fallback : given.c_str(); };
  map->SetText(0, text(o.description, o.title.c_str()));
  map->SetText(
      1, text(o.briefing, "魔王の軍勢が東の城に封じられている。\n商会を興して町々に品物を届け、勇者の旅を支えよ。"));
  map->SetText(2, text(o.perfectText, "勇者は魔王を討ち、商会の名は大陸に轟いた。完全勝利である。"));
  map->SetText(3, text(o.victoryText, "商会は目標を果たした。勝利である。"));
  map->SetText(4, text(o.failureText, "商会は目標を果たせなかった。"));
  return 0;
}
