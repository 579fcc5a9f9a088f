// The daily step and the colony changes that follow from the invasion's events.
#include "game/model/game_model.h"

#include "game/model/base/day_counter.h"
#include "game/model/base/event_code.h"
#include "game/model/base/nan_safe.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/type_ids.h"

int CZVGameModel::AdvanceDay() {
  m_events.Clear();
  if (m_gameOver || *m_day >= kMaxDay) return kGameOver;

  m_facilities.RunDay();
  m_firm.AdvanceDay();
  m_facilities.EndDay();
  EquipHero();
  int outcome = m_invasion.AdvanceDay();
  if (outcome != CZVInvasion::kNothingToDo)
    DecideScenario(&outcome);
  else
    DecideAfterTheWar();

  int bankrupt = kNothing;
  TestCash(&bankrupt);

  if (m_facilities.GetSealCounter() >= 2 && m_invasion.IsSealed()) m_invasion.SetSealed(false);
  const int flags = m_facilities.GetMarketFlags();
  m_invasion.ApplyBonuses((flags & CZVFacilityList::kFlagAttackGoodsCovered) != 0,
                          (flags & CZVFacilityList::kFlagDefenceGoodsCovered) != 0);
  ApplyInvasionEvents();
  ++*m_day;
  return outcome > 0 ? outcome : bankrupt;
}

void CZVGameModel::DecideScenario(int* outcome) {
  const int week = WeekOfDay(*m_day);
  if (m_victory.IsNoConditions()) {
    // A scenario is decided once: the war ending after the decision is the war's own
    // result (the day returns it), not a second verdict on the scenario.
    if (!m_victory.IsUndecided()) return;
    const int r = m_victory.Check(week, false);
    if (*outcome == kHeroWon || r == CZVVictoryConditions::kPerfect)
      SettleScenario(CZVVictoryConditions::kPerfect);
    else if (*outcome == kEvilWon)
      SettleScenario(r == CZVVictoryConditions::kVictory ? r : CZVVictoryConditions::kUndecided);
    return;
  }
  m_evaluator.SetOutcome(*outcome);
  // A decided scenario's check answers "undecided" for ever; read as the war's verdict
  // that would turn a won scenario into a lost one on the day the war ends.
  if (!m_victory.IsUndecided()) return;
  const bool warEnded = *outcome == kHeroWon || *outcome == kEvilWon;
  const int r = m_victory.Check(week, warEnded);
  int result = 0;
  // After the war's last day the check never runs again, so a scenario still open then
  // (the hero's win between the target and the limit week with a required goal unmet)
  // is lost now, as it would be before the target week; otherwise it would stay open
  // for ever and no result would ever be shown or recorded.
  if (r == CZVVictoryConditions::kFailed || (r == CZVVictoryConditions::kUndecided && warEnded))
    result = CZVVictoryConditions::kFailed;
  else if (r == CZVVictoryConditions::kVictory || r == CZVVictoryConditions::kPerfect)
    result = r;
  else
    return;
  SettleScenario(result);
  *outcome = kNothing;
}

void CZVGameModel::DecideAfterTheWar() {
  // A game saved between the war's end and the decision (or a map whose route has no
  // legs) would otherwise never be decided: the war's result as the evaluator keeps it
  // settles the goals, and what is still open is lost.
  if (!m_victory.IsUndecided() || m_victory.IsNoConditions()) return;
  const int r = m_victory.Check(WeekOfDay(*m_day), true);
  SettleScenario(r == CZVVictoryConditions::kUndecided ? CZVVictoryConditions::kFailed : r);
}

void CZVGameModel::SettleScenario(int result) {
  // The day's event tells the decision today; the victory conditions keep its result for
  // whatever shows it later, after a load too.
  if (result != CZVVictoryConditions::kUndecided) PostEvent(kEventScenarioDecided, result, -1);
  m_victory.Decide(result);
}

void CZVGameModel::TestCash(int* bankrupt) {
  const int64_t cash = GetCash();
  if (cash < kBankruptcyLimit) {
    if (m_victory.IsUndecided()) {
      SettleScenario(CZVVictoryConditions::kFailed);
    } else {
      PostEvent(kEventWarLost, -1, -1);
      *bankrupt = kBankrupt;
    }
    m_gameOver = true;
  } else if (cash >= 0) {
    m_cashNegativeReported = false;
  } else if (!m_cashNegativeReported) {
    PostEvent(kEventLackingFunds, 0, 0);
    m_cashNegativeReported = true;
  }
}

int CZVGameModel::PassToHero(CZVColony& colony) {
  if (colony.flags & kColonyFlagHeroSide)
    colony.flags &= ~kColonyFlagHeldByOtherSide;
  else
    colony.flags |= kColonyFlagHeldByOtherSide;
  return 0;
}

int CZVGameModel::PassToEvil(CZVColony& colony) {
  int casualties = 0;
  if (!(colony.flags & kColonyFlagHeroSide)) {
    colony.flags &= ~kColonyFlagHeldByOtherSide;
  } else {
    const bool occupied = (colony.flags & kColonyFlagHeldByOtherSide) != 0;
    const bool uncounted = (colony.flags & kColonyFlagEvilSide) && occupied;
    const int before = uncounted ? 0 : colony.population;
    if (!occupied) colony.population = TruncToInt(colony.population * 0.5);
    colony.flags |= kColonyFlagHeldByOtherSide;
    const int after = uncounted ? 0 : colony.population;
    casualties = before - after;
  }
  m_firm.LoseFacilitiesAt(colony.column, colony.row);
  m_casualties += casualties;
  return casualties;
}

void CZVGameModel::RemoveNationFacilities(int nationId) {
  for (int id = 0; id < m_facilities.GetSlotCount(); ++id) {
    const CZVFacility* f = m_facilities.GetAt(id);
    if (!f || !f->GetType() || f->GetType()->id == kEvilMarketFacilityTypeId) continue;
    if (f->GetOwnerId() != m_firm.GetFirmId()) continue;
    if (m_tileMap.GetNationAt(f->GetColumn(), f->GetRow()) != nationId) continue;
    RemoveFacilityById(f->GetId());
  }
}

int CZVGameModel::ApplyInvasionEvents() {
  for (int i = 0; i < m_invasion.GetEventCount(); ++i) {
    int code = 0, first = 0, second = 0;
    m_invasion.GetEvent(i, &code, &first, &second);
    if ((code == kEventWarWon || code == kEventWarLost) && m_victory.IsUndecided()) continue;
    CZVColony* colony = nullptr;
    switch (code) {
      case kEventHeroReachedColony:
        colony = m_colonies.FindById(first);
        if (colony && colony->IsEvilHeld()) {
          code = kEventColonyHeldByHero;
          PassToHero(*colony);
        }
        break;
      case kEventColonyHeldByHero:
        colony = m_colonies.FindById(first);
        if (colony && colony->IsHeroHeld())
          code = kEventHeroReachedColony;
        else if (colony)
          PassToHero(*colony);
        break;
      case kEventEvilReachedColony:
        colony = m_colonies.FindById(first);
        if (colony && colony->IsHeroHeld()) {
          code = kEventColonyHeldByEvil;
          second = PassToEvil(*colony);
        }
        break;
      case kEventColonyHeldByEvil:
        colony = m_colonies.FindById(first);
        if (colony && colony->IsEvilHeld())
          code = kEventEvilReachedColony;
        else if (colony)
          second = PassToEvil(*colony);
        break;
      case kEventNationHeldByEvil:
        RemoveNationFacilities(first);
        break;
      default:
        break;
    }
    PostEvent(code, first, second);
  }
  return 0;
}
