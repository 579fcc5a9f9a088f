// The game model's new game and daily step on the hand-built map of game_fixture.h.
#include <gtest/gtest.h>

#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/game_fixture.h"

using namespace game_fixture;

namespace {

// The numbers themselves matter outside the model: the log shows 1000-1010 and the
// tools print every code as it is.
TEST(EventCodes, KeepTheirNumbers) {
  const struct {
    CZVEventCode code;
    int number;
  } cases[] = {
      {kEventWarWon, 1000},
      {kEventWarLost, 1001},
      {kEventColonyHeldByHero, 1002},
      {kEventNationHeldByHero, 1003},
      {kEventColonyHeldByEvil, 1004},
      {kEventNationHeldByEvil, 1005},
      {kEventHeroBeatsEvil, 1006},
      {kEventEvilBeatsHero, 1007},
      {kEventHeroReachedColony, 1008},
      {kEventEvilReachedColony, 1009},
      {kEventLackingFunds, 1010},
      {kEventScenarioDecided, 1100},
  };
  for (const auto& c : cases) EXPECT_EQ(int(c.code), c.number);
}

TEST_F(GameTest, NewGameBuildsTheRouteAndTheBooks) {
  EXPECT_EQ(model.GetDay(), 0);
  EXPECT_EQ(model.GetCash(), 20000);
  const CZVInvasion& inv = model.GetInvasion();
  ASSERT_EQ(inv.GetStopCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(inv.GetStopColonyId(i), i);
  // Plain costs an army 3 a tile: 4, 4 and 5 tiles between the colonies.
  EXPECT_EQ(inv.GetStop(1)->legLength, 12);
  EXPECT_EQ(inv.GetStop(2)->legLength, 12);
  EXPECT_EQ(inv.GetStop(3)->legLength, 15);
  EXPECT_TRUE(model.IsEvilSealed());
  const CZVVictoryConditions& vc = model.GetVictoryConditions();
  EXPECT_TRUE(vc.IsUndecided());
  EXPECT_FALSE(vc.IsNoConditions());
  EXPECT_EQ(vc.GetConditionCount(), 2);
  EXPECT_EQ(vc.GetTargetWeek(), 20);
  EXPECT_STREQ(vc.GetText(CZVVictoryConditions::kTitle), "test map");
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(1, 1), 302);  // the capital's building
}

TEST_F(GameTest, AMapWithoutGoalsAndAReleasedArmy) {
  BuildMap(map, false, 5, 10);
  map.SetEvilReleased(true);
  ASSERT_EQ(model.NewGame(map), 0);
  EXPECT_TRUE(model.GetVictoryConditions().IsNoConditions());
  EXPECT_EQ(model.GetVictoryConditions().GetLimitWeek(), 5);
  EXPECT_EQ(model.GetVictoryConditions().GetTargetWeek(), 10);
  EXPECT_FALSE(model.IsEvilSealed());
}

TEST_F(GameTest, AMapOfNoTilesGivesAnEmptyGameThatRuns) {
  CZVMapFile empty;
  ASSERT_EQ(model.NewGame(empty), 0);
  EXPECT_EQ(model.GetTileMap().GetWidth(), 0);
  EXPECT_EQ(model.GetInvasion().GetStopCount(), 0);
  EXPECT_EQ(model.AdvanceDay(), 0);
  EXPECT_EQ(model.GetDay(), 1);
}

TEST_F(GameTest, CashAtTheBankruptcyLimit) {
  struct Case {
    int64_t cash;
    bool over;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {-10000, false, {{kEventLackingFunds, 0, 0}}},
      {-10001, true, {{kEventScenarioDecided, -1, -1}}},
  };
  for (const Case& c : cases) {
    SetUp();
    SetCash(c.cash);
    EXPECT_EQ(model.AdvanceDay(), 0) << c.cash;
    EXPECT_EQ(model.IsGameOver(), c.over) << c.cash;
    EXPECT_EQ(Events(), c.events) << c.cash;
    EXPECT_EQ(model.GetVictoryConditions().GetResult(), c.over ? -1 : 0) << c.cash;
  }
  // Once over, the step does nothing and the day stays.
  const int day = model.GetDay();
  EXPECT_EQ(model.AdvanceDay(), -1);
  EXPECT_EQ(model.GetDay(), day);
  EXPECT_TRUE(Events().empty());
}

TEST_F(GameTest, LackingFundsIsReportedOnceUntilCashRecovers) {
  SetCash(5);
  model.AdvanceDay();
  EXPECT_TRUE(Events().empty());
  SetCash(-3);
  model.AdvanceDay();
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventLackingFunds, 0, 0}}));
  model.AdvanceDay();
  EXPECT_TRUE(Events().empty());
  SetCash(0);
  model.AdvanceDay();
  EXPECT_FALSE(model.IsCashNegativeReported());
  SetCash(-1);
  model.AdvanceDay();
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventLackingFunds, 0, 0}}));
}

TEST_F(GameTest, BankruptcyAfterTheDecisionReturnsThree) {
  model.GetVictoryConditions().SetUndecided(false);
  SetCash(-20000);
  EXPECT_EQ(model.AdvanceDay(), 3);
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventWarLost, -1, -1}}));
  EXPECT_TRUE(model.IsGameOver());
  EXPECT_EQ(model.AdvanceDay(), -1);
}

TEST_F(GameTest, WithoutGoalsTheHerosWinIsAPerfectVictory) {
  BuildMap(map, false, 30, 40);
  ASSERT_EQ(model.NewGame(map), 0);
  CZVInvasion& inv = model.GetInvasion();
  inv.SetHeroStop(2, 0.5);
  inv.Hero().attack = 1000;
  EXPECT_EQ(model.AdvanceDay(), 1);
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventScenarioDecided, 2, -1},
                                          {kEventColonyHeldByHero, kD, 0},
                                          {kEventNationHeldByHero, 1, 0},
                                          {kEventWarWon, 0, 0}}));
  EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
  EXPECT_EQ(model.GetVictoryConditions().GetResult(), 2);
  EXPECT_EQ(model.GetInvasion().AdvanceDay(), -1);
}

// With goals an evil win while the scenario is open is a failure and the day returns 0.
// The decision comes first; the invasion's lost war passes because it is then decided.
TEST_F(GameTest, WithGoalsAnEvilWinQueuesAFailureAndReturnsZero) {
  CZVInvasion& inv = model.GetInvasion();
  inv.SetSealed(false);
  inv.SetEvilStop(1, 0.5);
  inv.EvilArmy().attack = 10000;
  EXPECT_EQ(model.AdvanceDay(), 0);
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventScenarioDecided, -1, -1}, {kEventWarLost, 0, 0}}));
  EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
  EXPECT_EQ(model.GetVictoryConditions().GetResult(), -1);
}

// Without goals an evil win outside the victory weeks decides the scenario without a
// result: nothing is told, and nothing is kept to be shown later.
TEST_F(GameTest, WithoutGoalsAnEvilWinOutsideTheWeeksDecidesWithoutAResult) {
  BuildMap(map, false, 30, 40);
  ASSERT_EQ(model.NewGame(map), 0);
  CZVInvasion& inv = model.GetInvasion();
  inv.SetSealed(false);
  inv.SetEvilStop(1, 0.5);
  inv.EvilArmy().attack = 10000;
  model.AdvanceDay();
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventWarLost, 0, 0}}));
  EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
  EXPECT_EQ(model.GetVictoryConditions().GetResult(), 0);
}

// A scenario is decided once. The war ending on a later day, either way, is the war's
// own result: the day returns it and logs it, and no second verdict is queued, whatever
// the first one was. A won scenario must never turn into a lost one when the war ends.
TEST_F(GameTest, TheWarEndingAfterTheDecisionDecidesNothingMore) {
  enum Ending { kHeroWins, kEvilWins };
  struct Case {
    const char* what;
    bool goals;
    int64_t cash;  // on the deciding day
    int decision;
    Ending ending;
    int result;
    std::vector<Event> warEvents;
  };
  const std::vector<Event> heroWins = {
      {kEventColonyHeldByHero, kD, 0}, {kEventNationHeldByHero, 1, 0}, {kEventWarWon, 0, 0}};
  const std::vector<Event> evilWins = {{kEventWarLost, 0, 0}};
  const Case cases[] = {
      {"won, then the hero ends the war", true, 30000, 1, kHeroWins, 1, heroWins},
      {"won, then the evil army ends the war", true, 30000, 1, kEvilWins, 2, evilWins},
      {"lost, then the hero ends the war", true, 20000, -1, kHeroWins, 1, heroWins},
      {"lost, then the evil army ends the war", true, 20000, -1, kEvilWins, 2, evilWins},
      {"without goals, perfect at the target, then the hero ends the war", false, 20000, 2, kHeroWins, 1, heroWins},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    if (!c.goals) {
      BuildMap(map, false, 30, 40);
      ASSERT_EQ(model.NewGame(map), 0);
    }
    // With goals the limit week (40) decides by the cash goal alone; without goals the
    // target week (40) is a perfect victory.
    *GetDayCounter() = LastDayOfWeek(39) + 1;
    SetCash(c.cash);
    EXPECT_EQ(model.AdvanceDay(), 0);
    ASSERT_EQ(Events(), (std::vector<Event>{{kEventScenarioDecided, c.decision, -1}}));
    ASSERT_FALSE(model.GetVictoryConditions().IsUndecided());
    EXPECT_EQ(model.GetVictoryConditions().GetResult(), c.decision);

    // The goals change after the decision and must not matter any more.
    SetCash(c.cash == 30000 ? 20000 : 30000);
    CZVInvasion& inv = model.GetInvasion();
    if (c.ending == kHeroWins) {
      inv.SetHeroStop(2, 0.5);
      inv.Hero().attack = 1000;
    } else {
      inv.SetSealed(false);
      inv.SetEvilStop(1, 0.5);
      inv.EvilArmy().attack = 10000;
    }
    EXPECT_EQ(model.AdvanceDay(), c.result);
    EXPECT_EQ(Events(), c.warEvents);
    EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
    EXPECT_EQ(model.GetVictoryConditions().GetResult(), c.decision);  // the first verdict stands
    // Nothing is left to decide on the days after.
    EXPECT_EQ(model.AdvanceDay(), 0);
    EXPECT_EQ(Events(), std::vector<Event>{});
  }
}

// The war's last day is the last day the goals are checked, so it decides a scenario
// that is still open then: between the target and the limit week a required goal unmet
// is a failure, as it is before the target week. The decision comes first, so the war's
// end is shown. The days after decide nothing more.
TEST_F(GameTest, TheHerosWinDecidesTheScenario) {
  struct Case {
    const char* what;
    int day;
    int64_t cash;
    int decision;
  };
  const Case cases[] = {
      {"week 26, cash goal unmet", LastDayOfWeek(25) + 1, 20000, -1},
      {"week 26, cash goal met", LastDayOfWeek(25) + 1, 30000, 1},
      {"week 5, cash goal unmet", LastDayOfWeek(4) + 1, 20000, -1},
      {"week 40 (the limit), cash goal unmet", LastDayOfWeek(39) + 1, 20000, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    *GetDayCounter() = c.day;
    SetCash(c.cash);
    CZVInvasion& inv = model.GetInvasion();
    inv.SetHeroStop(2, 0.5);
    inv.Hero().attack = 1000;
    EXPECT_EQ(model.AdvanceDay(), 0);
    EXPECT_EQ(Events(), (std::vector<Event>{{kEventScenarioDecided, c.decision, -1},
                                            {kEventColonyHeldByHero, kD, 0},
                                            {kEventNationHeldByHero, 1, 0},
                                            {kEventWarWon, 0, 0}}));
    EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
    EXPECT_EQ(model.GetVictoryConditions().GetResult(), c.decision);
    SetCash(40000);
    EXPECT_EQ(model.AdvanceDay(), 0);
    EXPECT_EQ(Events(), std::vector<Event>{});
  }
}

// A game whose war ended while the scenario stayed open (saved so by an earlier build)
// is decided on the next day from the war's result the evaluator kept.
TEST_F(GameTest, AFinishedWarWithTheScenarioOpenIsDecidedTheNextDay) {
  struct Case {
    const char* what;
    int64_t cash;
    int decision;
  };
  for (const Case& c : {Case{"cash goal unmet", 20000, -1}, Case{"cash goal met", 30000, 1}}) {
    SetUp();
    SCOPED_TRACE(c.what);
    *GetDayCounter() = LastDayOfWeek(25) + 1;
    CZVInvasion& inv = model.GetInvasion();
    inv.SetHeroStop(2, 0.5);
    inv.Hero().attack = 1000;
    ASSERT_EQ(inv.AdvanceDay(), 1);
    model.GetEvaluator().SetOutcome(1);
    SetCash(c.cash);
    EXPECT_EQ(model.AdvanceDay(), 0);
    EXPECT_EQ(Events(), (std::vector<Event>{{kEventScenarioDecided, c.decision, -1}}));
    EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
  }
}

// The day's result when the firm goes bankrupt: an invasion outcome that the scenario
// decision left standing is returned; one that the decision used up leaves the
// bankruptcy's 3, since the scenario was decided before the cash test.
TEST_F(GameTest, BankruptcyOnADayWithAnInvasionOutcome) {
  enum Outcome { kNone, kHeroWins, kEvilWins };
  struct Case {
    const char* what;
    bool goals;
    Outcome outcome;
    int day;
    int result;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"no outcome", true, kNone, 0, 0, {{kEventScenarioDecided, -1, -1}}},
      // Week 26: past the target with the required cash goal missing, the hero's win
      // fails the scenario before the cash test, which then finds the firm bankrupt.
      {"the hero's win decides first",
       true,
       kHeroWins,
       LastDayOfWeek(25) + 1,
       3,
       {{kEventScenarioDecided, -1, -1},
        {kEventWarLost, -1, -1},
        {kEventColonyHeldByHero, kD, 0},
        {kEventNationHeldByHero, 1, 0},
        {kEventWarWon, 0, 0}}},
      {"the evil army's win decides first",
       true,
       kEvilWins,
       0,
       3,
       {{kEventScenarioDecided, -1, -1}, {kEventWarLost, -1, -1}, {kEventWarLost, 0, 0}}},
      // Without goals the win decides the scenario and is still the day's result.
      {"without goals the hero's win decides first",
       false,
       kHeroWins,
       0,
       1,
       {{kEventScenarioDecided, 2, -1},
        {kEventWarLost, -1, -1},
        {kEventColonyHeldByHero, kD, 0},
        {kEventNationHeldByHero, 1, 0},
        {kEventWarWon, 0, 0}}},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    if (!c.goals) {
      BuildMap(map, false, 30, 40);
      ASSERT_EQ(model.NewGame(map), 0);
    }
    *GetDayCounter() = c.day;
    CZVInvasion& inv = model.GetInvasion();
    if (c.outcome == kHeroWins) {
      inv.SetHeroStop(2, 0.5);
      inv.Hero().attack = 1000;
    } else if (c.outcome == kEvilWins) {
      inv.SetSealed(false);
      inv.SetEvilStop(1, 0.5);
      inv.EvilArmy().attack = 10000;
    }
    SetCash(-20000);
    EXPECT_EQ(model.AdvanceDay(), c.result);
    EXPECT_EQ(Events(), c.events);
    EXPECT_TRUE(model.IsGameOver());
    EXPECT_FALSE(model.GetVictoryConditions().IsUndecided());
    EXPECT_EQ(model.AdvanceDay(), -1);
  }
}

// The invasion reports a taking; a colony that already belongs to the taker's side only
// sees the army arrive: nothing changes hands, nobody dies, no facility is lost.
TEST_F(GameTest, TakingAColonyAlreadyHeldIsOnlyAnArrival) {
  const int heroHeldTown = kColonyFlagHeroSide;
  const int evilHeldTown = kColonyFlagHeroSide | kColonyFlagHeldByOtherSide;
  const int heroHeldTower = kColonyFlagEvilSide | kColonyFlagHeldByOtherSide;
  const int evilHeldTower = kColonyFlagEvilSide;
  struct Case {
    const char* what;
    bool hero;  // the hero takes C on its arrival, else the evil army takes B after a siege
    int flags;
    Event event;
    int flagsAfter;
    int population;  // of the colony afterwards, from 7
    bool marketKept;
  };
  const Case cases[] = {
      {"hero takes an evil-held tower", true, evilHeldTower, {kEventColonyHeldByHero, kC, 0}, heroHeldTower, 7, true},
      {"hero takes a hero-held tower", true, heroHeldTower, {kEventHeroReachedColony, kC, 0}, heroHeldTower, 7, true},
      {"hero takes a hero-held town", true, heroHeldTown, {kEventHeroReachedColony, kC, 0}, heroHeldTown, 7, true},
      {"evil takes a hero-held town", false, heroHeldTown, {kEventColonyHeldByEvil, kB, 4}, evilHeldTown, 3, false},
      {"evil takes an evil-held town", false, evilHeldTown, {kEventEvilReachedColony, kB, 0}, evilHeldTown, 7, true},
      {"evil takes an evil-held tower", false, evilHeldTower, {kEventEvilReachedColony, kB, 0}, evilHeldTower, 7, true},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    const int id = c.hero ? kC : kB;
    CZVColony* colony = model.GetColonyList().FindById(id);
    ASSERT_NE(colony, nullptr);
    colony->flags = c.flags;
    colony->population = 7;
    ASSERT_EQ(model.BuildFacilityAt(colony->column, colony->row, 202), 0);  // a market there
    CZVInvasion& inv = model.GetInvasion();
    int days = 1;
    if (c.hero) {
      inv.SetHeroStop(1, 1.0);  // arrives at C's garrison and fells it
      inv.Hero().attack = 1000;
    } else {
      inv.SetSealed(false);
      inv.SetHeroStop(-1, 0.0);
      inv.SetEvilStop(2, 0.99);  // arrives at B each day; the third arrival takes it
      days = 3;
    }
    for (int d = 0; d < days; ++d) model.AdvanceDay();
    EXPECT_EQ(Events(), (std::vector<Event>{c.event}));
    EXPECT_EQ(colony->flags, c.flagsAfter);
    EXPECT_EQ(colony->population, c.population);
    EXPECT_EQ(model.GetCasualties(), 7 - c.population);
    EXPECT_EQ(model.GetFacilityList().FindAt(colony->column, colony->row) != -1, c.marketKept);
  }
}

TEST_F(GameTest, EvilArmyReachingAHeroHeldColonyTakesItWithCasualties) {
  // Colony C made a hero-side town of population 7 that the route still lists as an
  // evil-side stop: the evil army's arrival there is rewritten into a capture.
  CZVColony* c = model.GetColonyList().FindById(kC);
  c->flags = kColonyFlagHeroSide;
  c->population = 7;
  ASSERT_EQ(model.BuildFacilityAt(9, 1, 202), 0);  // a market on C, lost with it
  model.GetInvasion().SetSealed(false);
  model.AdvanceDay();  // 10 of 15
  model.AdvanceDay();  // arrives at C
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventColonyHeldByEvil, kC, 4}}));
  EXPECT_EQ(c->population, 3);
  EXPECT_EQ(c->flags, kColonyFlagHeroSide | kColonyFlagHeldByOtherSide);
  EXPECT_EQ(model.GetCasualties(), 4);
  EXPECT_EQ(model.GetFacilityList().FindAt(9, 1), -1);
}

TEST_F(GameTest, HeroReachingAnEvilHeldTownRetakesIt) {
  CZVColony* b = model.GetColonyList().FindById(kB);
  b->flags |= kColonyFlagHeldByOtherSide;
  model.GetInvasion().SetHeroStop(0, 1.0);
  model.GetInvasion().Hero().speed = 10;
  for (int i = 0; i < 3; ++i) model.AdvanceDay();  // a three-day stay
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventColonyHeldByHero, kB, 0}}));
  EXPECT_TRUE(b->IsHeroHeld());
}

TEST_F(GameTest, ANationLostToTheEvilArmyTakesTheFirmsFacilitiesButNotTheEvilMarket) {
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 202), 0);                         // market on A
  ASSERT_EQ(model.BuildFacilityAt(2, 2, kFarmFacilityTypeId), 0);         // farm in nation 0
  ASSERT_EQ(model.BuildFacilityAt(12, 2, kFarmFacilityTypeId), 0);        // farm in nation 1
  ASSERT_EQ(model.BuildFacilityAt(14, 1, kEvilMarketFacilityTypeId), 0);  // on D
  CZVInvasion& inv = model.GetInvasion();
  inv.SetSealed(false);
  inv.SetHeroStop(-1, 0.0);
  inv.SetEvilStop(1, 0.99);
  // The next three arrivals at A take it, and with it nation 0.
  for (int i = 0; i < 3; ++i) model.AdvanceDay();
  const std::vector<Event> events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, kEventColonyHeldByEvil);
  EXPECT_EQ(events[0].second, 250);  // half of 500
  EXPECT_EQ(events[1], (Event{kEventNationHeldByEvil, 0, 0}));
  const CZVFacilityList& list = model.GetFacilityList();
  EXPECT_EQ(list.FindAt(1, 1), -1);
  EXPECT_EQ(list.FindAt(2, 2), -1);
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(2, 2), -1);
  EXPECT_NE(list.FindAt(12, 2), -1);
  EXPECT_NE(list.FindAt(14, 1), -1);
}

// The facility of the type on the tile, or -1.
int FindFacility(const CZVGameModel& model, int type, int column, int row) {
  const CZVFacilityList& list = model.GetFacilityList();
  for (int id = 0; id < list.GetSlotCount(); ++id) {
    const CZVFacility* f = list.GetAt(id);
    if (f && f->GetType() && f->GetType()->id == type && f->GetColumn() == column && f->GetRow() == row) return id;
  }
  return -1;
}

// Whether the firm supplied the war is whether the hero carried its arms. An idle firm
// never supplied him, even through a whole war he wins alone. Spears lying at the armoury
// of the capital he set out from never were his; spears at the armoury of the town ahead
// of him are, from the day he takes them there to the war's end, though he leaves them
// behind at the first tower he takes; a save keeps the answer. The two towns have no
// customers here, as forts have none, so that the spears stay in stock.
TEST_F(GameTest, TheFirmSuppliesTheHeroOnlyWithArmsHeCarried) {
  constexpr int kWeaponsmith = 506, kTimber = 121, kSpear = 301;
  struct Case {
    const char* what;
    int armouryColony;  // -1: the firm builds nothing
    bool supplied;
  };
  const Case cases[] = {
      {"an idle firm", -1, false},
      {"spears at the capital's armoury, behind the hero", kA, false},
      {"spears at the armoury of the town ahead of him", kB, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *GetDayCounter() = 0;
    BuildMap(map);
    map.TerrainGrid()[2 + 2 * 16] = 102;  // a forest tile for the lumbermill
    for (CZVMapColony& town : map.Nations()[0].colonies) town.SetPopulation(0);
    ASSERT_EQ(model.NewGame(map), 0);
    int armoury = -1;
    if (c.armouryColony != -1) {
      const CZVColony* town = model.GetColonyList().FindById(c.armouryColony);
      ASSERT_NE(town, nullptr);
      ASSERT_EQ(model.BuildFacilityAt(2, 2, kLumbermillFacilityTypeId), 0);
      ASSERT_EQ(model.BuildFacilityAt(1, 1, kWeaponsmith), 0);
      ASSERT_EQ(model.BuildFacilityAt(town->column, town->row, kArmouryFacilityTypeId), 0);
      const int mill = FindFacility(model, kLumbermillFacilityTypeId, 2, 2);
      const int smith = FindFacility(model, kWeaponsmith, 1, 1);
      armoury = FindFacility(model, kArmouryFacilityTypeId, town->column, town->row);
      ASSERT_GE(mill, 0);
      ASSERT_GE(smith, 0);
      ASSERT_GE(armoury, 0);
      ASSERT_EQ(model.SetFacilityProduct(kTimber, mill), 0);
      ASSERT_EQ(model.SetFacilityProduct(kSpear, smith), 0);
      model.SetLinkTransportCost(kTimber, mill, smith);
      model.SetLinkTransportCost(kSpear, smith, armoury);
    }
    EXPECT_FALSE(model.HasSuppliedTheHero());
    // Whether spears have lain at the armoury at the end of a day, and whether the hero
    // has ended a day with the spears' attack.
    bool stocked = false, carried = false;
    const CZVForce& hero = model.GetInvasion().GetHero();
    for (int day = 0; day < 1000 && !model.GetInvasion().IsFinished(); ++day) {
      model.AdvanceDay();
      if (armoury >= 0) {
        const auto* market = static_cast<const CZVTertiarySectorFacility*>(model.GetFacilityList().GetAt(armoury));
        ASSERT_NE(market, nullptr);
        const int i = market->FindGoodsIndex(kSpear);
        ASSERT_GE(i, 0);
        stocked = stocked || market->GetStocks()[size_t(i)] > 0;
      }
      ASSERT_TRUE(hero.attackBonus == 0 || hero.attackBonus == 6) << "a spear's attack, or none";
      carried = carried || hero.attackBonus > 0;
      ASSERT_EQ(model.HasSuppliedTheHero(), carried) << "day " << day;
    }
    ASSERT_TRUE(model.GetInvasion().IsFinished());
    EXPECT_EQ(model.GetInvasion().GetHeroStop(), model.GetInvasion().GetStopCount() - 1) << "the hero won";
    EXPECT_EQ(stocked, c.armouryColony != -1);
    EXPECT_EQ(carried, c.supplied);
    EXPECT_EQ(hero.attackBonus, 0);  // left at the towers he took: the answer is the record
    EXPECT_EQ(model.HasSuppliedTheHero(), c.supplied);

    std::unique_ptr<CZVChunkNode> root = model.SaveToNode();
    ASSERT_TRUE(root);
    const int day = *GetDayCounter();
    CZVGameModel copy;
    copy.Initialize();
    ASSERT_EQ(copy.LoadFromNode(root.get()), 0);
    *GetDayCounter() = day;
    EXPECT_EQ(copy.HasSuppliedTheHero(), c.supplied);
  }
  *GetDayCounter() = 0;
}

TEST_F(GameTest, TheSealCounterReleasesTheArmyAtTheEndOfTheDay) {
  std::unique_ptr<CZVChunkNode> node = model.GetFacilityList().SaveToNode();
  int cursor = 4;
  node->WriteInt(&cursor, 2);  // the seal counter
  ASSERT_EQ(model.GetFacilityList().LoadFromNode(node.get()), 0);
  model.AdvanceDay();
  EXPECT_FALSE(model.IsEvilSealed());
  EXPECT_EQ(model.GetInvasion().GetEvilProgress(), 0.0);  // it did not move that day
  model.AdvanceDay();
  EXPECT_GT(model.GetInvasion().GetEvilProgress(), 0.0);
}

TEST_F(GameTest, AdvanceDayBooksTheDayAndClosesTheWeek) {
  for (int i = 0; i < 7; ++i) EXPECT_EQ(model.AdvanceDay(), 0);
  EXPECT_EQ(model.GetDay(), 7);
  EXPECT_EQ(model.GetFirm().GetLedger().GetPeriodCount(), 1u);
  EXPECT_EQ(model.GetFirm().GetLedger().GetJournal().size(), 0u);
}

TEST_F(GameTest, SaveAndLoadRestoreTheGame) {
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 202), 0);
  for (int i = 0; i < 10; ++i) model.AdvanceDay();
  SetCash(-5);
  model.AdvanceDay();
  const int day = model.GetDay();
  const int64_t cash = model.GetCash();
  ASSERT_LT(cash, 0);
  std::unique_ptr<CZVChunkNode> root = model.SaveToNode();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetDataLength(), 15);
  ASSERT_EQ(root->GetChildCount(), 7u);
  int total = 8 + 15;
  for (size_t i = 0; i < 7; ++i) total += root->GetChild(i)->GetTotalSize();
  EXPECT_EQ(root->GetTotalSize(), total);

  *GetDayCounter() = 0;
  CZVGameModel copy;
  copy.Initialize();
  ASSERT_EQ(copy.LoadFromNode(root.get()), 0);
  EXPECT_EQ(copy.GetDay(), day);
  EXPECT_EQ(copy.GetCash(), cash);
  EXPECT_TRUE(copy.IsCashNegativeReported());
  EXPECT_EQ(copy.GetEventCount(), 0);
  EXPECT_NE(copy.GetFacilityList().FindAt(1, 1), -1);
  std::unique_ptr<CZVChunkNode> again = copy.SaveToNode();
  std::vector<uint8_t> a(size_t(root->GetTotalSize())), b(size_t(again->GetTotalSize()));
  ASSERT_EQ(root->Write(a.data(), a.size()), 0);
  ASSERT_EQ(again->Write(b.data(), b.size()), 0);
  EXPECT_EQ(a, b);
}

TEST_F(GameTest, LoadRefusesANewerRootOrMissingParts) {
  std::unique_ptr<CZVChunkNode> root = model.SaveToNode();
  int cursor = 0;
  root->WriteInt(&cursor, 10002);
  CZVGameModel copy;
  copy.Initialize();
  EXPECT_EQ(copy.LoadFromNode(root.get()), -1);

  CZVChunkNode shortRoot(15);
  EXPECT_EQ(copy.LoadFromNode(&shortRoot), -1);
}

}  // namespace
