// The war on a hand-built four-stop route: two hero-side towns of nation 0, then a tower
// and the castle of nation 1, with level tables of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/model/base/event_code.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/csv_table.h"
#include "game/model/invasion/invasion.h"

namespace {

// Columns: hero (strength, attack, defence), evil, hero-side garrison, evil-side garrison.
// The heading row has an empty first cell and must not become a level.
const char kTables[] =
    ",hs,ha,hd,es,ea,ed,gs,ga,gd,ts,ta,td\n"
    "100,20,5,0,0,0,50,5,5,30,10,4\n"
    "120,24,6,0,0,0,55,6,6,40,12,5\n"
    "140,28,7,0,0,0,60,7,7,60,15,6\n"
    "160,32,8,0,0,0,65,8,8,80,18,8\n"
    "180,36,9,0,0,0,70,9,9,100,21,10\n";

enum { kA = 10, kB = 11, kC = 12, kD = 13 };

struct Event {
  int code, first, second;
};

struct DayResult {
  int result;
  std::vector<Event> events;
};

class InvasionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CZVCsvTable table;
    ASSERT_EQ(table.LoadFromMemory(kTables, std::strlen(kTables), "invasiondata"), 0);
    inv.LoadTables(table);
    inv.AddStop(true, 0, kA, 100);
    inv.AddStop(true, 0, kB, 200);
    inv.AddStop(false, 1, kC, 300);
    inv.AddStop(false, 1, kD, 400);
    for (int i = 1; i < 4; ++i) inv.SetLegLength(i, 20);
    CZVForce& hero = inv.Hero();
    hero = CZVForce();
    hero.id = 10000;
    hero.strength = hero.maximum = 100;
    hero.attack = 20;
    hero.defence = 5;
    hero.speed = 10;
    hero.level = 1;
    CZVForce& evil = inv.EvilArmy();
    evil = inv.GetStop(3)->garrison;
    evil.id = 10000;
    evil.kind = CZVForce::kEvilArmy;
    evil.speed = 10;
    inv.SetHeroStop(0, 0.0);
    inv.SetEvilStop(3, 0.0);
  }

  DayResult Day() {
    DayResult d;
    d.result = inv.AdvanceDay();
    for (int i = 0; i < inv.GetEventCount(); ++i) {
      Event e{};
      inv.GetEvent(i, &e.code, &e.first, &e.second);
      d.events.push_back(e);
    }
    return d;
  }

  static std::vector<int> Codes(const DayResult& d) {
    std::vector<int> codes;
    for (const auto& e : d.events) {
      codes.push_back(e.code);
      codes.push_back(e.first);
    }
    return codes;
  }

  CZVInvasion inv;
};

TEST_F(InvasionTest, TablesSkipTheHeadingAndAddStopPicksTheGarrisonLevel) {
  EXPECT_EQ(inv.GetTable(0).size(), 5u);
  const CZVInvasionStop* b = inv.GetStop(1);
  EXPECT_EQ(b->garrison.strength, 55);  // level value 200: entry 1
  EXPECT_EQ(b->garrison.level, 1);      // hero-side garrisons stay at level 1
  EXPECT_EQ(b->garrison.kind, CZVForce::kHeroSideGarrison);
  const CZVInvasionStop* c = inv.GetStop(2);
  EXPECT_EQ(c->garrison.strength, 60);  // level value 300: entry 2, level 3
  EXPECT_EQ(c->garrison.level, 3);
  EXPECT_EQ(c->garrison.kind, CZVForce::kEvilSideGarrison);

  // 250 gives entry 1 and level 2; 50 gives entry 0; a level past the table takes its
  // last row instead of reading beyond it.
  inv.AddStop(false, 1, 20, 250);
  inv.AddStop(false, 1, 21, 50);
  inv.AddStop(false, 1, 22, 1200);
  EXPECT_EQ(inv.GetStop(4)->garrison.strength, 40);
  EXPECT_EQ(inv.GetStop(4)->garrison.level, 2);
  EXPECT_EQ(inv.GetStop(5)->garrison.strength, 30);
  EXPECT_EQ(inv.GetStop(6)->garrison.strength, 100);
}

TEST_F(InvasionTest, StrikeAndBonuses) {
  CZVForce attacker, defender;
  attacker.attack = 12;
  attacker.attackBonus = 3;
  defender.defence = 10;
  defender.strength = 50;
  EXPECT_EQ(inv.Strike(defender, attacker), 45);
  attacker.attack = 5;
  attacker.attackBonus = 0;
  defender.defence = 9;
  EXPECT_EQ(inv.Strike(defender, attacker), 45);
  attacker.attack = 500;
  EXPECT_EQ(inv.Strike(defender, attacker), 0);  // never below 0

  inv.EvilArmy().attack = 7;
  inv.EvilArmy().defence = 20;
  inv.ApplyBonuses(true, false);
  EXPECT_EQ(inv.GetEvilArmy().attackBonus, 2);  // 7 x 30 / 100 truncated
  EXPECT_EQ(inv.GetEvilArmy().defenceBonus, 0);
  EXPECT_EQ(inv.GetStop(2)->garrison.attackBonus, 4);  // tower attack 15
  EXPECT_EQ(inv.GetStop(1)->garrison.attackBonus, 0);  // hero-side untouched
  inv.ApplyBonuses(false, true);
  EXPECT_EQ(inv.GetEvilArmy().attackBonus, 0);
  EXPECT_EQ(inv.GetEvilArmy().defenceBonus, 6);
}

// The sealed war from start to end, day by day: a three-day stay with a level-up on its
// first day and the stop's gear on leaving, a three-day siege of the tower, the castle,
// and the end of the route.
TEST_F(InvasionTest, GoldenTraceOfTheSealedWar) {
  inv.SetStopGear(kB, 4, 3);
  struct Expected {
    int result;
    std::vector<int> events;  // code, first value pairs
    int heroStop;
    double progress;
    int heroStrength;
  };
  const std::vector<Expected> days = {
      {0, {}, 0, 0.5, 100},
      {0, {}, 0, 1.0, 100},
      {0, {}, 0, 1.0, 120},  // arrives at B: stay day 1, level 2
      {0, {}, 0, 1.0, 120},
      {0, {kEventHeroReachedColony, kB}, 1, 0.0, 120},
      {0, {}, 1, 0.5, 120},
      {0, {}, 1, 1.0, 120},
      {0, {}, 1, 1.0, 114},  // at the tower: 28 - 6 = 22 dealt, 15 - 9 = 6 taken
      {0, {}, 1, 1.0, 108},
      {0, {kEventColonyHeldByHero, kC}, 2, 0.0, 140},  // the tower falls on the third blow; level 3
      {0, {}, 2, 0.5, 140},
      {0, {}, 2, 1.0, 140},
      {0, {}, 2, 1.0, 129},  // at the castle: 28 - 8 = 20 dealt, 18 - 7 = 11 taken
      {0, {}, 2, 1.0, 118},
      {0, {}, 2, 1.0, 107},
      {1, {kEventColonyHeldByHero, kD, kEventNationHeldByHero, 1, kEventWarWon, 0}, 3, 0.0, 160},
  };
  for (size_t i = 0; i < days.size(); ++i) {
    const DayResult d = Day();
    SCOPED_TRACE(testing::Message() << "day " << i);
    EXPECT_EQ(d.result, days[i].result);
    EXPECT_EQ(Codes(d), days[i].events);
    EXPECT_EQ(inv.GetHeroStop(), days[i].heroStop);
    EXPECT_DOUBLE_EQ(inv.GetHeroProgress(), days[i].progress);
    EXPECT_EQ(inv.GetHero().strength, days[i].heroStrength);
    if (i == 5) {
      EXPECT_EQ(inv.GetHero().attackBonus, 4);  // the gear of B
      EXPECT_EQ(inv.GetHero().defenceBonus, 3);
    }
  }
  EXPECT_EQ(inv.GetHero().attackBonus, 0);
  EXPECT_TRUE(inv.IsFinished());
  EXPECT_EQ(Day().result, -1);
  EXPECT_EQ(inv.GetEventCount(), 0);
  // The sealed evil army never moved.
  EXPECT_EQ(inv.GetEvilStop(), 3);
  EXPECT_EQ(inv.GetEvilProgress(), 0.0);
}

// The released evil army alone: its own tower is passed at once, a hero-side town falls
// on the third arrival, and the first stop of a nation brings the nation down.
TEST_F(InvasionTest, GoldenTraceOfTheEvilMarch) {
  inv.SetSealed(false);
  inv.SetHeroStop(-1, 0.0);
  const std::vector<std::vector<int>> days = {
      {},
      {},
      {kEventEvilReachedColony, kC},  // days 1-3: to the tower
      {},
      {},
      {},
      {},
      {kEventColonyHeldByEvil, kB},  // days 4-8: two days of march, a three-day siege
      {},
      {},
      {},
      {},
      {kEventColonyHeldByEvil, kA, kEventNationHeldByEvil, 0},
      {},
      {},  // the first stop is the end of its way
  };
  std::vector<int> stops;
  for (size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "day " << i);
    EXPECT_EQ(Codes(Day()), days[i]);
    stops.push_back(inv.GetEvilStop());
  }
  EXPECT_EQ(stops, (std::vector<int>{3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(inv.GetEvilWait(), 3);
}

TEST_F(InvasionTest, HeroBeatenByTheEvilArmyAtTheFirstStopLosesTheWar) {
  inv.SetSealed(false);
  inv.SetEvilStop(1, 0.5);
  CZVForce& evil = inv.EvilArmy();
  evil.strength = evil.maximum = 300;
  evil.attack = 40;
  evil.defence = 10;
  // Day 1 and 2: the armies meet on the first leg; 10 dealt, 35 taken each day.
  EXPECT_EQ(Day().result, 0);
  EXPECT_DOUBLE_EQ(inv.GetHeroProgress(), 0.5);  // moved to where the evil army stands
  EXPECT_EQ(inv.GetHero().state, CZVForce::kFighting);
  EXPECT_EQ(inv.GetEvilArmy().state, CZVForce::kFighting);
  EXPECT_EQ(inv.GetEvilArmy().strength, 290);
  EXPECT_EQ(inv.GetHero().strength, 65);
  EXPECT_EQ(Day().result, 0);
  EXPECT_EQ(inv.GetHero().strength, 30);
  const DayResult third = Day();
  EXPECT_EQ(third.result, 2);
  EXPECT_EQ(Codes(third), (std::vector<int>{kEventWarLost, 0}));
  EXPECT_TRUE(inv.IsFinished());
  EXPECT_EQ(inv.GetEvilArmy().strength, 300);  // both armies refreshed
  EXPECT_EQ(inv.GetHero().strength, 120);      // and the hero levelled up
  EXPECT_EQ(Day().result, -1);
}

// Beaten away from the first stop, the hero falls back one stop with the gear it took
// there; an evil army standing at the hero's stop also takes that colony.
TEST_F(InvasionTest, HeroBeatenByTheEvilArmyElsewhereFallsBackOneStop) {
  struct Case {
    const char* what;
    int evilStop;
    double heroProgress, evilProgress;
    std::vector<int> events;
  };
  const Case cases[] = {
      {"on the leg ahead", 2, 0.5, 0.5, {kEventEvilBeatsHero, 0}},
      {"at the hero's stop", 1, 0.0, 0.0, {kEventColonyHeldByEvil, kB, kEventEvilBeatsHero, 0}},
  };
  for (const Case& c : cases) {
    inv.Reset();
    SetUp();
    SCOPED_TRACE(c.what);
    inv.SetSealed(false);
    inv.SetStopGear(kA, 2, 1);
    inv.SetStopGear(kB, 4, 3);
    inv.SetHeroStop(1, c.heroProgress);
    inv.SetEvilStop(c.evilStop, c.evilProgress);
    CZVForce& hero = inv.Hero();
    hero.attackBonus = 4;  // what B gave it
    hero.defenceBonus = 3;
    CZVForce& evil = inv.EvilArmy();
    evil.maximum = 300;
    evil.strength = 250;
    evil.attack = 200;   // one blow fells the hero
    evil.defence = 100;  // and the hero's do nothing

    const DayResult d = Day();
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(Codes(d), c.events);
    EXPECT_FALSE(inv.IsFinished());
    EXPECT_EQ(inv.GetHeroStop(), 0);
    EXPECT_EQ(inv.GetHeroProgress(), 0.0);
    EXPECT_EQ(inv.GetHero().state, CZVForce::kBeaten);
    EXPECT_EQ(inv.GetHero().attackBonus, 2);  // the gear of A
    EXPECT_EQ(inv.GetHero().defenceBonus, 1);
    EXPECT_EQ(inv.GetHero().level, 2);
    EXPECT_EQ(inv.GetHero().strength, 120);  // fresh at the new level
    EXPECT_EQ(inv.GetEvilArmy().strength, 300);
    // The evil army fought and did not march.
    EXPECT_EQ(inv.GetEvilStop(), c.evilStop);
    EXPECT_EQ(inv.GetEvilProgress(), c.evilProgress);
    EXPECT_EQ(inv.GetEvilArmy().state, CZVForce::kFighting);
  }
}

// A garrison that fells the hero is fresh again; the hero stays at its stop with that
// stop's gear and marches the leg again.
TEST_F(InvasionTest, HeroBeatenByAGarrisonMarchesTheLegAgain) {
  inv.SetStopGear(kB, 4, 3);
  inv.SetHeroStop(1, 1.0);
  CZVForce& hero = inv.Hero();
  hero.strength = 5;
  hero.attackBonus = 9;  // not B's gear
  CZVInvasionStop& tower = *inv.GetStop(2);
  tower.garrison.strength = 45;  // of 60; the hero's blow takes 20 + 9 - 6 more

  const DayResult d = Day();
  EXPECT_EQ(d.result, 0);
  EXPECT_TRUE(d.events.empty());
  EXPECT_EQ(tower.garrison.strength, 60);
  EXPECT_EQ(inv.GetHeroStop(), 1);
  EXPECT_EQ(inv.GetHeroProgress(), 0.0);
  EXPECT_EQ(inv.GetHero().state, CZVForce::kBeaten);
  EXPECT_EQ(inv.GetHero().attackBonus, 4);
  EXPECT_EQ(inv.GetHero().defenceBonus, 3);
  EXPECT_EQ(inv.GetHero().level, 2);
  EXPECT_EQ(inv.GetHero().strength, 120);
  EXPECT_EQ(inv.GetLastColony(), -1);

  Day();
  EXPECT_EQ(inv.GetHeroStop(), 1);
  EXPECT_DOUBLE_EQ(inv.GetHeroProgress(), 0.5);
  EXPECT_EQ(inv.GetHero().state, CZVForce::kMarching);
}

TEST_F(InvasionTest, EvilArmyBeatenAtHomeAsTheHeroPassesTheLastStopEndsTheWar) {
  inv.SetSealed(false);
  inv.SetHeroStop(2, 0.75);  // 15 of 20 covered: today's march passes the castle
  inv.EvilArmy().strength = 10;
  inv.EvilArmy().defence = 0;
  const DayResult d = Day();
  EXPECT_EQ(d.result, 1);
  EXPECT_EQ(Codes(d), (std::vector<int>{kEventWarWon, 0, kEventColonyHeldByHero, kD, kEventNationHeldByHero, 1}));
  EXPECT_EQ(inv.GetEvilStop(), -1);
  EXPECT_EQ(inv.GetLastColony(), kD);
  EXPECT_FALSE(inv.IsEvilInNation(1));
  EXPECT_EQ(inv.GetEvilNationId(), 1);  // the last stop's, once destroyed
}

TEST_F(InvasionTest, EvilArmyBeatenElsewhereFallsBackOneStop) {
  inv.SetSealed(false);
  inv.SetHeroStop(0, 0.5);
  inv.SetEvilStop(1, 0.5);
  inv.EvilArmy().strength = 10;
  inv.EvilArmy().defence = 0;
  const DayResult d = Day();
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(Codes(d), (std::vector<int>{kEventHeroBeatsEvil, 0}));
  EXPECT_EQ(inv.GetEvilStop(), 2);
  EXPECT_EQ(inv.GetEvilProgress(), 0.0);
  EXPECT_EQ(inv.GetEvilArmy().strength, inv.GetEvilArmy().maximum);
  EXPECT_EQ(inv.GetHeroStop(), 0);
  EXPECT_DOUBLE_EQ(inv.GetHeroProgress(), 0.5);  // goes on from where it met the army
  EXPECT_EQ(inv.GetHero().state, CZVForce::kMarching);
}

TEST_F(InvasionTest, ASealedArmyNeitherMovesNorMeets) {
  inv.SetHeroStop(2, 0.9);
  EXPECT_FALSE(inv.ArmiesMeet(100));
  EXPECT_FALSE(inv.IsEvilInNation(1));
  inv.SetSealed(false);
  EXPECT_TRUE(inv.ArmiesMeet(100));
  EXPECT_FALSE(inv.ArmiesMeet(0));  // 18 of 20 covered
  EXPECT_TRUE(inv.IsEvilInNation(1));
  EXPECT_EQ(inv.GetEngagedForce(), nullptr);
  inv.SetHeroStop(2, 1.0);
  EXPECT_EQ(inv.GetEngagedForce(), &inv.GetEvilArmy());
}

TEST_F(InvasionTest, ZeroAndNegativeLegsCompleteAtOnceWithoutNaN) {
  inv.SetLegLength(1, 0);
  inv.SetSealed(false);
  inv.SetEvilStop(1, 0.0);
  // The armies meet on a leg of length 0: the hero's place on it is the whole leg, not
  // 0 / 0.
  inv.AdvanceDay();
  EXPECT_FALSE(std::isnan(inv.GetHeroProgress()));
  EXPECT_EQ(inv.GetHeroProgress(), 1.0);

  CZVInvasion other;
  CZVCsvTable table;
  ASSERT_EQ(table.LoadFromMemory(kTables, std::strlen(kTables), "invasiondata"), 0);
  other.LoadTables(table);
  other.AddStop(true, 0, 1, 100);
  other.AddStop(true, 0, 2, 200);
  other.SetLegLength(1, -1);  // a stop the army graph cannot reach
  other.Hero().speed = 10;
  EXPECT_EQ(other.AdvanceDay(), 0);
  EXPECT_EQ(other.GetHeroProgress(), 1.0);
  EXPECT_EQ(other.GetHeroLegProgress(), -1);
}

TEST_F(InvasionTest, NationQueries) {
  EXPECT_EQ(inv.FindNationStart(1), 2);
  EXPECT_EQ(inv.FindNationStart(7), -1);
  EXPECT_TRUE(inv.IsLastOfNation(kB));
  EXPECT_FALSE(inv.IsLastOfNation(kA));
  EXPECT_TRUE(inv.IsFirstOfNation(kC));
  EXPECT_FALSE(inv.IsFirstOfNation(kD));
  EXPECT_EQ(inv.GetNextNationId(0), 1);
  EXPECT_EQ(inv.GetNextNationId(1), -1);
  EXPECT_EQ(inv.GetPrevNationId(0), -1);
  EXPECT_EQ(inv.GetPrevNationId(1), 0);
  EXPECT_TRUE(inv.IsLastStopColony(kD));
  EXPECT_FALSE(inv.IsLastStopColony(kC));
  EXPECT_EQ(inv.GetStopLevel(kC), 3);
  EXPECT_EQ(inv.GetStopLevel(99), 0);
  EXPECT_EQ(inv.SetStopGear(99, 1, 1), -1);
  EXPECT_EQ(inv.GetStopColonyId(4), -1);

  // Final phase: two stops into the last nation (this route's nations have only two),
  // the released army before the second stop of the first nation, or the end.
  EXPECT_FALSE(inv.IsFinalPhase());
  inv.SetHeroStop(3, 0.0);
  EXPECT_EQ(inv.GetHeroStepInNation(), 1);
  EXPECT_FALSE(inv.IsFinalPhase());
  inv.SetHeroStop(0, 0.0);
  inv.SetSealed(false);
  inv.SetEvilStop(1, 0.0);
  EXPECT_TRUE(inv.IsFinalPhase());
  inv.SetEvilStop(2, 0.0);
  EXPECT_FALSE(inv.IsFinalPhase());
  inv.SetEvilStop(-1, 0.0);
  EXPECT_EQ(inv.GetEvilStepInNation(), 3);
  inv.SetHeroStop(2, 0.0);
  inv.SetLegLength(3, 5);
  inv.Hero().attack = 1000;
  EXPECT_EQ(inv.AdvanceDay(), 1);  // the castle falls and the route ends
  EXPECT_TRUE(inv.IsFinalPhase());
}

TEST_F(InvasionTest, AnEmptyRouteHasNothingToDo) {
  CZVInvasion empty;
  CZVColonyList colonies;
  EXPECT_EQ(empty.NewGame(colonies), 0);
  EXPECT_EQ(empty.GetStopCount(), 0);
  EXPECT_EQ(empty.GetEvilStop(), -1);
  EXPECT_EQ(empty.AdvanceDay(), -1);
  EXPECT_FALSE(empty.ArmiesMeet(0));
  EXPECT_FALSE(empty.IsFinalPhase());
  EXPECT_EQ(empty.GetEngagedForce(), nullptr);
  EXPECT_EQ(empty.GetEvilNationId(), -1);
}

TEST_F(InvasionTest, SaveAndLoadContinueTheSameWar) {
  inv.SetStopGear(kB, 4, 3);
  for (int i = 0; i < 8; ++i) Day();
  std::unique_ptr<CZVChunkNode> node = inv.SaveToNode();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetDataLength(), 48 + 4 * 28);
  EXPECT_EQ(node->GetChildCount(), 6u);

  CZVInvasion copy;
  ASSERT_EQ(copy.LoadFromNode(node.get()), 0);
  CZVCsvTable table;
  ASSERT_EQ(table.LoadFromMemory(kTables, std::strlen(kTables), "invasiondata"), 0);
  copy.LoadTables(table);  // the tables come from the data, not from the save
  for (int i = 0; i < 10; ++i) {
    const DayResult a = Day();
    const int b = copy.AdvanceDay();
    EXPECT_EQ(a.result, b);
    EXPECT_EQ(copy.GetHeroStop(), inv.GetHeroStop());
    EXPECT_EQ(copy.GetHeroProgress(), inv.GetHeroProgress());
    EXPECT_EQ(copy.GetHero().strength, inv.GetHero().strength);
    EXPECT_EQ(copy.GetStop(2)->garrison.strength, inv.GetStop(2)->garrison.strength);
  }
}

// Gear the hero has taken is remembered after the first tower he takes strips it, and
// through a save, as bit 4 of the flags word (offset 40) beside finished (1) and sealed
// (2); a flags word without it, as saves written before it was kept have, loads as gear
// never carried. Empty gear taken at a stop is none.
TEST_F(InvasionTest, GearTheHeroTookIsRememberedInTheFlagsWord) {
  struct Case {
    int attack, defence;
    bool carried;
  };
  for (const Case c : {Case{4, 3, true}, Case{0, 2, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.attack * 10 + c.defence);
    inv = CZVInvasion();
    SetUp();
    inv.SetStopGear(kB, c.attack, c.defence);
    EXPECT_FALSE(inv.HasHeroCarriedGear());
    bool tookGear = false;
    for (int day = 0; day < 60 && inv.GetHeroStop() < 2; ++day) {
      Day();
      const CZVForce& hero = inv.GetHero();
      tookGear = tookGear || (hero.attackBonus == c.attack && hero.defenceBonus == c.defence && inv.GetHeroStop() == 1);
      EXPECT_EQ(inv.HasHeroCarriedGear(), c.carried && tookGear) << "day " << day;
    }
    ASSERT_EQ(inv.GetHeroStop(), 2) << "the tower taken";
    EXPECT_EQ(inv.GetHero().attackBonus, 0);
    EXPECT_EQ(inv.GetHero().defenceBonus, 0);
    EXPECT_EQ(inv.HasHeroCarriedGear(), c.carried);

    std::unique_ptr<CZVChunkNode> node = inv.SaveToNode();
    const uint8_t* flags = node->GetData() + 40;
    const uint32_t word =
        uint32_t(flags[0]) | uint32_t(flags[1]) << 8 | uint32_t(flags[2]) << 16 | uint32_t(flags[3]) << 24;
    EXPECT_EQ(word, (c.carried ? 4u : 0u) + 2u) << "carried, sealed, not finished";
    CZVInvasion copy;
    ASSERT_EQ(copy.LoadFromNode(node.get()), 0);
    EXPECT_EQ(copy.HasHeroCarriedGear(), c.carried);
    std::unique_ptr<CZVChunkNode> again = copy.SaveToNode();
    EXPECT_EQ(std::memcmp(again->GetData(), node->GetData(), size_t(node->GetDataLength())), 0);
    int at = 40;
    node->WriteInt(&at, 2);
    ASSERT_EQ(copy.LoadFromNode(node.get()), 0);
    EXPECT_FALSE(copy.HasHeroCarriedGear());
    EXPECT_TRUE(copy.IsSealed());
  }
}

TEST_F(InvasionTest, LoadRefusesNewerOrDamagedNodes) {
  std::unique_ptr<CZVChunkNode> node = inv.SaveToNode();
  CZVInvasion target;
  target.AddStop(true, 0, 77, 100);

  int cursor = 0;
  node->WriteInt(&cursor, 10001);
  EXPECT_EQ(target.LoadFromNode(node.get()), -1);

  struct Case {
    int offset;
    int32_t value;
  };
  // hero stop, evil stop, hero and evil rests outside 0..3, stop count past the data
  for (const Case c :
       {Case{8, 9}, Case{12, 4}, Case{32, INT32_MIN}, Case{32, 4}, Case{36, -1}, Case{44, 1000}, Case{44, -1}}) {
    std::unique_ptr<CZVChunkNode> bad = inv.SaveToNode();
    int at = c.offset;
    bad->WriteInt(&at, c.value);
    EXPECT_EQ(target.LoadFromNode(bad.get()), -1) << c.offset;
  }
  std::unique_ptr<CZVChunkNode> nan = inv.SaveToNode();
  int at = 16;
  nan->WriteDouble(&at, std::nan(""));
  EXPECT_EQ(target.LoadFromNode(nan.get()), -1);
  // Nothing changed.
  EXPECT_EQ(target.GetStopCount(), 1);
  EXPECT_EQ(target.GetStopColonyId(0), 77);
}

}  // namespace
