// What the game model and the user interface ask of the route and the armies.
#include "game/model/invasion/invasion.h"

#include "game/model/base/nan_safe.h"

int CZVInvasion::FindStopIndex(int colonyId) const {
  for (size_t i = 0; i < m_stops.size(); ++i)
    if (m_stops[i]->colonyId == colonyId) return int(i);
  return -1;
}

int CZVInvasion::FindNationStart(int nationId) const {
  for (size_t i = 0; i < m_stops.size(); ++i)
    if (m_stops[i]->nationId == nationId) return int(i);
  return -1;
}

bool CZVInvasion::IsLastOfNation(int colonyId) const {
  const int i = FindStopIndex(colonyId);
  if (i < 0) return false;
  return i == int(m_stops.size()) - 1 || m_stops[size_t(i) + 1]->nationId != m_stops[size_t(i)]->nationId;
}

bool CZVInvasion::IsFirstOfNation(int colonyId) const {
  const int i = FindStopIndex(colonyId);
  if (i < 0) return false;
  return i == 0 || m_stops[size_t(i) - 1]->nationId != m_stops[size_t(i)]->nationId;
}

int CZVInvasion::GetNextNationId(int nationId) const {
  const int start = FindNationStart(nationId);
  if (start < 0) return -1;
  for (size_t i = size_t(start) + 1; i < m_stops.size(); ++i)
    if (m_stops[i]->nationId != nationId) return m_stops[i]->nationId;
  return -1;
}

int CZVInvasion::GetPrevNationId(int nationId) const {
  const int start = FindNationStart(nationId);
  if (start <= 0) return -1;
  return m_stops[size_t(start) - 1]->nationId;
}

int CZVInvasion::GetStopColonyId(int index) const { return ColonyOf(index); }

bool CZVInvasion::IsLastStopColony(int colonyId) const {
  return !m_stops.empty() && m_stops.back()->colonyId == colonyId;
}

int CZVInvasion::GetHeroNextStop() const {
  const int next = m_heroStop + 1;
  return m_heroStop >= -1 && next < int(m_stops.size()) ? next : -1;
}

int CZVInvasion::GetHeroLegLength() const {
  if (m_finished || m_heroStop < -1 || m_heroStop + 1 >= int(m_stops.size())) return -1;
  return LegOf(m_heroStop + 1);
}

int CZVInvasion::GetHeroLegProgress() const {
  const int leg = GetHeroLegLength();
  if (leg < 0) return -1;
  return TruncToInt(leg * m_heroProgress);
}

int CZVInvasion::GetEvilLegProgress() const {
  if (m_finished || m_evilStop < 0 || m_evilStop >= int(m_stops.size())) return -1;
  return TruncToInt(LegOf(m_evilStop) * m_evilProgress);
}

int CZVInvasion::GetHeroStepInNation() const {
  const int nation = NationOf(m_heroStop);
  if (nation < 0) return 0;
  return m_heroStop - FindNationStart(nation);
}

int CZVInvasion::GetEvilStepInNation() const {
  if (m_evilStop < 0) return int(m_stops.size()) - 1;
  const int nation = NationOf(m_evilStop);
  if (nation < 0) return 0;
  return m_evilStop - FindNationStart(nation);
}

int CZVInvasion::GetEvilNationId() const {
  if (m_evilStop < 0) return m_stops.empty() ? -1 : m_stops.back()->nationId;
  return NationOf(m_evilStop);
}

bool CZVInvasion::IsEvilInNation(int nationId) const {
  return m_evilStop >= 0 && !m_sealed && NationOf(m_evilStop) == nationId;
}

bool CZVInvasion::IsLastNation(int nationId) const { return !m_stops.empty() && m_stops.back()->nationId == nationId; }

int CZVInvasion::GetStopLevel(int colonyId) const {
  const int i = FindStopIndex(colonyId);
  return i < 0 ? 0 : m_stops[size_t(i)]->garrison.level;
}

bool CZVInvasion::IsFinalPhase() const {
  if (m_finished) return true;
  if (m_stops.empty()) return false;
  if (NationOf(m_heroStop) == m_stops.back()->nationId && GetHeroStepInNation() >= 2) return true;
  if (m_sealed) return false;
  return GetEvilNationId() == m_stops.front()->nationId && GetEvilStepInNation() < 2;
}

bool CZVInvasion::HasHeroCarriedGear() const {
  return m_gearCarried != 0 || m_hero.attackBonus > 0 || m_hero.defenceBonus > 0;
}

const CZVForce* CZVInvasion::GetEngagedForce() const {
  if (ArmiesMeet(0)) return &m_evil;
  if (m_hero.state == CZVForce::kFighting) {
    const CZVInvasionStop* next = GetStop(m_heroStop + 1);
    if (next && m_heroStop >= -1) return &next->garrison;
  }
  return nullptr;
}
