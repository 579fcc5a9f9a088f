// The codes of the events a game day produces. The invasion records most of them, the
// daily step rewrites some and adds its own, the session logs 1000-1010 and acts on
// 1005 and 1100. The numbers are what the log texts and tools print: they stay fixed.
#pragma once

enum CZVEventCode : int {
  kEventWarWon = 1000,            // the hero reached the end of the route
  kEventWarLost = 1001,           // first value -1: bankruptcy posted by the daily step, 0: from the invasion
  kEventColonyHeldByHero = 1002,  // first value: colony id
  kEventNationHeldByHero = 1003,  // first value: nation id
  kEventColonyHeldByEvil = 1004,  // first value: colony id; second value: casualties
  kEventNationHeldByEvil = 1005,  // first value: nation id
  kEventHeroBeatsEvil = 1006,
  kEventEvilBeatsHero = 1007,
  kEventHeroReachedColony = 1008,  // a colony already in hero hands; first value: colony id
  kEventEvilReachedColony = 1009,  // a colony already in evil hands; first value: colony id
  kEventLackingFunds = 1010,
  kEventScenarioDecided = 1100,  // first value: -1 failed, 1 victory, 2 perfect victory
};
