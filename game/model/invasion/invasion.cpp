#include "game/model/invasion/invasion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/model/base/event_code.h"
#include "game/model/base/nan_safe.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"

CZVInvasion::CZVInvasion() {
  // A day posts a handful of events; as for the model's own queue, the reserve keeps
  // the daily step free of allocations.
  m_events.Reserve(64);
}

void CZVInvasion::LoadTables() {
  const CZVCsvTable* table = FindDataTable("invasiondata");
  if (table) LoadTables(*table);
}

void CZVInvasion::LoadTables(const CZVCsvTable& table) {
  const int rows = table.GetRowCount();
  for (int r = 0; r < rows; ++r) {
    if (table.IsCellEmpty(0, r)) continue;
    auto cell = [&](int c) { return TextToInt(table.GetCell(c, r)); };
    for (int t = 0; t < 4; ++t) m_tables[t].push_back({cell(3 * t), cell(3 * t + 1), cell(3 * t + 2)});
  }
}

void CZVInvasion::Reset() {
  m_stops.clear();
  for (auto& t : m_tables) t.clear();
  m_events.Clear();
}

CZVInvasion::Entry CZVInvasion::EntryAt(const std::vector<Entry>& table, int index) {
  // A level beyond the table takes its last row: a map may hold colonies of a higher
  // level than the data set describes.
  if (table.empty()) return {0, 0, 0};
  index = std::max(0, std::min(index, int(table.size()) - 1));
  const Entry e = table[size_t(index)];
  return {std::max(0, e.strength), e.attack, e.defence};
}

int CZVInvasion::NewGame(const CZVColonyList& colonies) {
  Reset();
  m_lastColony = -1;
  LoadTables();

  const Entry first = EntryAt(m_tables[0], 0);
  m_hero = CZVForce();
  m_hero.id = kArmyId;
  m_hero.strength = m_hero.maximum = first.strength;
  m_hero.attack = first.attack;
  m_hero.defence = first.defence;
  m_hero.speed = kArmySpeed;
  m_hero.state = CZVForce::kStaying;
  m_hero.kind = CZVForce::kHero;
  m_hero.level = 1;
  m_heroProgress = 0.0;
  m_heroStop = 0;
  m_heroWait = kRestWait;
  m_finished = 0;
  m_sealed = 1;
  m_gearCarried = 0;

  for (int n = 0; n < colonies.GetNationCount(); ++n) {
    const CZVNation* nation = colonies.GetNationAt(n);
    if (!nation) continue;
    for (const auto& colony : nation->GetColonies()) {
      if (!colony) continue;
      AddStop((colony->flags & kColonyFlagHeroSide) != 0, nation->GetId(), colony->id, colony->levelValue);
    }
  }
  std::stable_sort(m_stops.begin(), m_stops.end(),
                   [](const std::unique_ptr<CZVInvasionStop>& a, const std::unique_ptr<CZVInvasionStop>& b) {
                     return a->levelValue < b->levelValue;
                   });

  m_evil = CZVForce();
  m_evilProgress = 0.0;
  m_evilWait = kRestWait;
  if (m_stops.empty()) {
    m_evilStop = -1;
    return 0;
  }
  const CZVForce& home = m_stops.back()->garrison;
  m_evil.id = kArmyId;
  m_evil.strength = m_evil.maximum = home.maximum;
  m_evil.attack = home.attack;
  m_evil.defence = home.defence;
  m_evil.speed = kArmySpeed;
  m_evil.state = CZVForce::kStaying;
  m_evil.kind = CZVForce::kEvilArmy;
  m_evil.level = home.level;
  m_evilStop = int32_t(m_stops.size()) - 1;
  return 0;
}

int CZVInvasion::AddStop(bool heroSide, int nationId, int colonyId, int levelValue) {
  auto stop = std::make_unique<CZVInvasionStop>();
  const int levelIndex = std::max(0, levelValue / 100 - 1);
  const Entry e = EntryAt(m_tables[heroSide ? 2 : 3], levelIndex);
  CZVForce& g = stop->garrison;
  g.id = colonyId;
  g.strength = g.maximum = e.strength;
  g.attack = e.attack;
  g.defence = e.defence;
  g.state = CZVForce::kFighting;
  g.kind = heroSide ? CZVForce::kHeroSideGarrison : CZVForce::kEvilSideGarrison;
  g.level = heroSide ? 1 : levelIndex + 1;
  stop->colonyId = colonyId;
  stop->nationId = nationId;
  stop->heroSide = heroSide ? 1 : 0;
  stop->levelValue = levelValue;
  m_stops.push_back(std::move(stop));
  return 0;
}

int CZVInvasion::Strike(CZVForce& defender, const CZVForce& attacker) const {
  const int64_t damage = int64_t(attacker.attack) + attacker.attackBonus - defender.defence - defender.defenceBonus;
  if (damage > 0) defender.strength = int32_t(std::max<int64_t>(0, int64_t(defender.strength) - damage));
  return defender.strength;
}

void CZVInvasion::LevelUp(CZVForce& force) const {
  const std::vector<Entry>& table = m_tables[0];
  if (force.level < 0 || force.level >= int(table.size())) return;
  if (force.kind == CZVForce::kHero) {
    const Entry e = EntryAt(table, force.level);
    force.strength = force.maximum = e.strength;
    force.attack = e.attack;
    force.defence = e.defence;
  }
  ++force.level;
}

int CZVInvasion::LegOf(int index) const {
  return index >= 0 && index < int(m_stops.size()) ? m_stops[size_t(index)]->legLength : 0;
}

int CZVInvasion::NationOf(int index) const {
  return index >= 0 && index < int(m_stops.size()) ? m_stops[size_t(index)]->nationId : -1;
}

int CZVInvasion::ColonyOf(int index) const {
  return index >= 0 && index < int(m_stops.size()) ? m_stops[size_t(index)]->colonyId : -1;
}

void CZVInvasion::Record(int code, int first) { m_events.Post(code, first, 0); }

void CZVInvasion::TakeGear(int stop) {
  const CZVInvasionStop* s = GetStop(stop);
  m_hero.attackBonus = s ? s->gearAttack : 0;
  m_hero.defenceBonus = s ? s->gearDefence : 0;
  if (m_hero.attackBonus > 0 || m_hero.defenceBonus > 0) m_gearCarried = 1;
}

bool CZVInvasion::ArmiesMeet(int extraDistance) const {
  const int n = int(m_stops.size());
  const int h = m_heroStop;
  const int e = m_evilStop;
  if (h < 0 || e < 0 || m_sealed || h >= n - 1) return false;
  if (e <= h) return true;
  if (e > h + 1) return false;
  const int heroCovered = GetHeroLegProgress();
  const int evilCovered = GetEvilLegProgress();
  if (heroCovered < 0 || evilCovered < 0) return false;
  return int64_t(heroCovered) + evilCovered + extraDistance >= LegOf(e);
}

int CZVInvasion::AdvanceDay() {
  m_events.Clear();
  m_lastColony = -1;
  if (m_finished) return kNothingToDo;

  bool met = false;
  if (m_heroStop != -1) {
    const int result = HeroPart(&met);
    if (result != kRunning) return result;
  }
  EvilPart(met);
  return m_finished ? kHeroWon : kRunning;
}

int CZVInvasion::HeroPart(bool* met) {
  const int n = int(m_stops.size());
  int h = m_heroStop;
  if (h == -2 || h + 1 >= n) return kNothingToDo;

  m_hero.state = CZVForce::kMarching;
  const int leg = LegOf(h + 1);
  const int64_t p = int64_t(std::max(0, GetHeroLegProgress())) + m_hero.speed;
  *met = ArmiesMeet(m_hero.speed);

  if (*met) {
    int e = m_evilStop;
    if (e == h + 1) m_heroProgress = LegFraction(double(leg) - std::max(0, GetEvilLegProgress()), leg);
    m_hero.state = CZVForce::kFighting;
    if (Strike(m_evil, m_hero) == 0) {
      m_evil.strength = m_evil.maximum;
      m_hero.strength = m_hero.maximum;
      LevelUp(m_hero);
      m_lastColony = ColonyOf(h + 1);
      if (e == n - 1) {
        m_evilStop = -1;
        if (p > leg) {
          Record(kEventWarWon, 0);
          Record(kEventColonyHeldByHero, ColonyOf(h + 1));
          Record(kEventNationHeldByHero, NationOf(h + 1));
          m_finished = 1;
          return kHeroWon;
        }
      } else {
        if (e == h) Record(kEventColonyHeldByHero, ColonyOf(h));
        m_evilStop = e + 1;
        m_evilProgress = 0.0;
        m_hero.state = CZVForce::kMarching;
        Record(kEventHeroBeatsEvil, 0);
      }
    } else if (Strike(m_hero, m_evil) == 0) {
      m_evil.strength = m_evil.maximum;
      m_hero.strength = m_hero.maximum;
      LevelUp(m_hero);
      if (h == 0) {
        m_finished = 1;
        Record(kEventWarLost, 0);
        return kEvilWon;
      }
      if (e == h) Record(kEventColonyHeldByEvil, ColonyOf(h));
      m_heroStop = --h;
      m_heroProgress = 0.0;
      TakeGear(h);
      m_hero.state = CZVForce::kBeaten;
      Record(kEventEvilBeatsHero, 0);
    }
    return kRunning;
  }

  if (p <= leg) {
    m_heroProgress = LegFraction(double(p), leg);
    return kRunning;
  }

  // The hero arrives at the next stop.
  const int d = h + 1;
  CZVInvasionStop& stop = *m_stops[size_t(d)];
  m_heroProgress = 1.0;
  if (stop.heroSide) {
    --m_heroWait;
    m_hero.state = CZVForce::kStaying;
    if (m_heroWait > 0) {
      if (m_heroWait == 2) LevelUp(m_hero);
    } else {
      Record(kEventHeroReachedColony, stop.colonyId);
      m_heroProgress = 0.0;
      m_heroStop = h = d;
      m_heroWait = kRestWait;
      TakeGear(d);
    }
  } else {
    m_hero.state = CZVForce::kFighting;
    if (Strike(stop.garrison, m_hero) == 0) {
      LevelUp(m_hero);
      m_heroProgress = 0.0;
      m_hero.state = CZVForce::kMarching;
      m_hero.attackBonus = 0;
      m_hero.defenceBonus = 0;
      m_lastColony = stop.colonyId;
      m_heroStop = h = d;
      Record(kEventColonyHeldByHero, stop.colonyId);
      if (IsLastOfNation(stop.colonyId)) Record(kEventNationHeldByHero, stop.nationId);
    } else if (Strike(m_hero, stop.garrison) == 0) {
      stop.garrison.strength = stop.garrison.maximum;
      LevelUp(m_hero);
      m_heroProgress = 0.0;
      TakeGear(h);
      m_hero.state = CZVForce::kBeaten;
    }
  }
  if (h == n - 1) {
    Record(kEventWarWon, 0);
    m_finished = 1;
  }
  return kRunning;
}

void CZVInvasion::EvilPart(bool met) {
  const int e = m_evilStop;
  if (e < 0 || e >= int(m_stops.size()) || m_sealed) return;
  m_evil.state = CZVForce::kMarching;
  if (met) {
    m_evil.state = CZVForce::kFighting;
    return;
  }
  // The first stop is the end of the evil army's way back.
  if (e == 0) return;
  const int leg = LegOf(e);
  const int64_t t = int64_t(std::max(0, GetEvilLegProgress())) + m_evil.speed;
  if (t <= leg) {
    m_evilProgress = LegFraction(double(t), leg);
    return;
  }
  CZVInvasionStop& stop = *m_stops[size_t(e - 1)];
  if (stop.heroSide) {
    if (--m_evilWait > 0) return;
    m_evilStop = e - 1;
    m_evilProgress = 0.0;
    m_evilWait = kRestWait;
    Record(kEventColonyHeldByEvil, stop.colonyId);
    if (IsFirstOfNation(stop.colonyId)) Record(kEventNationHeldByEvil, stop.nationId);
  } else {
    m_evilStop = e - 1;
    m_evilProgress = 0.0;
    m_evilWait = kRestWait;
    stop.garrison.strength = stop.garrison.maximum;
    Record(kEventEvilReachedColony, stop.colonyId);
  }
}

int CZVInvasion::ApplyBonuses(bool attackFlag, bool defenceFlag) {
  auto apply = [&](CZVForce& f) {
    f.attackBonus = attackFlag ? int32_t(int64_t(f.attack) * 30 / 100) : 0;
    f.defenceBonus = defenceFlag ? int32_t(int64_t(f.defence) * 30 / 100) : 0;
  };
  for (auto& stop : m_stops)
    if (!stop->heroSide) apply(stop->garrison);
  apply(m_evil);
  return 0;
}

int CZVInvasion::SetStopGear(int colonyId, int attack, int defence) {
  const int i = FindStopIndex(colonyId);
  if (i < 0) return -1;
  m_stops[size_t(i)]->gearAttack = attack;
  m_stops[size_t(i)]->gearDefence = defence;
  return 0;
}

int CZVInvasion::GetEvent(int index, int* code, int* first, int* second) const {
  return m_events.Get(index, code, first, second);
}

CZVInvasionStop* CZVInvasion::GetStop(int index) {
  return index >= 0 && index < int(m_stops.size()) ? m_stops[size_t(index)].get() : nullptr;
}

const CZVInvasionStop* CZVInvasion::GetStop(int index) const {
  return index >= 0 && index < int(m_stops.size()) ? m_stops[size_t(index)].get() : nullptr;
}

void CZVInvasion::SetHeroStop(int stop, double progress) {
  m_heroStop = stop;
  m_heroProgress = progress;
}

void CZVInvasion::SetEvilStop(int stop, double progress) {
  m_evilStop = stop;
  m_evilProgress = progress;
}

void CZVInvasion::SetLegLength(int index, int length) {
  if (CZVInvasionStop* s = GetStop(index)) s->legLength = length;
}

// The invasion's save node: the route and the armies' positions in the data part, the
// hero, the evil army and every garrison as child nodes. The level tables and the day's
// events are not saved. The flags word holds finished (1), sealed (2) and whether the
// hero has carried gear (4); a reader that knows only the first two reads the word all
// the same, and a save written before the third was kept has it clear.
std::unique_ptr<CZVChunkNode> CZVInvasion::SaveToNode() const {
  const int n = int(m_stops.size());
  auto node = std::make_unique<CZVChunkNode>(kFixedDataSize + CZVInvasionStop::kRecordSize * n);
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, m_lastColony);
  node->WriteInt(&cursor, m_heroStop);
  node->WriteInt(&cursor, m_evilStop);
  node->WriteDouble(&cursor, m_heroProgress);
  node->WriteDouble(&cursor, m_evilProgress);
  node->WriteInt(&cursor, m_heroWait);
  node->WriteInt(&cursor, m_evilWait);
  node->WriteInt(&cursor, m_gearCarried * 4 + m_sealed * 2 + m_finished);
  node->WriteInt(&cursor, n);
  for (const auto& s : m_stops) {
    node->WriteInt(&cursor, s->nationId);
    node->WriteInt(&cursor, s->colonyId);
    node->WriteInt(&cursor, s->levelValue);
    node->WriteInt(&cursor, s->legLength);
    node->WriteInt(&cursor, s->gearAttack);
    node->WriteInt(&cursor, s->gearDefence);
    node->WriteInt(&cursor, s->heroSide);
  }
  node->AddChild(m_hero.SaveToNode());
  node->AddChild(m_evil.SaveToNode());
  for (const auto& s : m_stops) node->AddChild(s->garrison.SaveToNode());
  return node;
}

int CZVInvasion::LoadFromNode(const CZVChunkNode* node) {
  if (!node || node->GetDataLength() < kFixedDataSize) return -1;
  int cursor = 0;
  int32_t version = 0, lastColony = -1, heroStop = 0, evilStop = -1, heroWait = 0, evilWait = 0, flags = 0, n = 0;
  double heroProgress = 0.0, evilProgress = 0.0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;
  node->ReadInt(&cursor, &lastColony);
  node->ReadInt(&cursor, &heroStop);
  node->ReadInt(&cursor, &evilStop);
  node->ReadDouble(&cursor, &heroProgress);
  node->ReadDouble(&cursor, &evilProgress);
  node->ReadInt(&cursor, &heroWait);
  node->ReadInt(&cursor, &evilWait);
  node->ReadInt(&cursor, &flags);
  node->ReadInt(&cursor, &n);
  if (n < 0 || int64_t(n) * CZVInvasionStop::kRecordSize > node->GetDataLength() - cursor) return -1;
  if (node->GetChildCount() != size_t(n) + 2) return -1;
  if (heroStop < -2 || heroStop >= (n > 0 ? n : 1) || evilStop < -1 || evilStop >= n) return -1;
  // The rests count down from kRestWait; anything else would count on for ever.
  if (heroWait < 0 || heroWait > kRestWait || evilWait < 0 || evilWait > kRestWait) return -1;
  auto unit = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; };
  if (!unit(heroProgress) || !unit(evilProgress)) return -1;

  std::vector<std::unique_ptr<CZVInvasionStop>> stops;
  for (int i = 0; i < n; ++i) {
    auto s = std::make_unique<CZVInvasionStop>();
    int32_t heroSide = 0;
    node->ReadInt(&cursor, &s->nationId);
    node->ReadInt(&cursor, &s->colonyId);
    node->ReadInt(&cursor, &s->levelValue);
    node->ReadInt(&cursor, &s->legLength);
    node->ReadInt(&cursor, &s->gearAttack);
    node->ReadInt(&cursor, &s->gearDefence);
    node->ReadInt(&cursor, &heroSide);
    s->heroSide = heroSide ? 1 : 0;
    if (s->garrison.LoadFromNode(node->GetChild(size_t(i) + 2)) != 0) return -1;
    stops.push_back(std::move(s));
  }
  CZVForce hero, evil;
  if (hero.LoadFromNode(node->GetChild(0)) != 0 || evil.LoadFromNode(node->GetChild(1)) != 0) return -1;

  Reset();
  LoadTables();
  m_stops = std::move(stops);
  m_hero = hero;
  m_evil = evil;
  m_lastColony = lastColony;
  m_heroStop = heroStop;
  m_evilStop = evilStop;
  m_heroProgress = heroProgress;
  m_evilProgress = evilProgress;
  m_heroWait = heroWait;
  m_evilWait = evilWait;
  m_sealed = (flags & 2) ? 1 : 0;
  m_finished = (flags & 1) ? 1 : 0;
  m_gearCarried = (flags & 4) ? 1 : 0;
  return 0;
}
