// Scenario descriptions: every value lands in the options, and a description that does
// not say what a map needs is refused with the key that is wrong.
#include "tools/mapgen/scenario_description.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/mapgen/map_generator.h"

TEST(ScenarioDescription, ReadsEveryValue) {
  const std::string text =
      "# a comment\n[map]\nposition=4\nseed=99\nsize=50x30\nnations=3\ntowns=1-3\ntowers=2\nforts=1\n"
      "capital_population=70-110\ntown_population=30\nfort_population=3-5\ncastle_population=6\n"
      "tower_population=2\nreleased=1\nlevel_step=150\nlimit_week=30\ntarget_week=18\nstart_view=32x24\n"
      "[land]\ncoasts=south, west\nrivers=3\nforests=40\nhighlands=20\ndryness=15\nveins_near_towns=2\n"
      "canal_length=9\n"
      "[goals]\ngoal1=100,80000\ngoal2=299,40,301\ngoal3=300,0,0,perfect\n"
      "[text]\ntitle=AB\nbriefing=one\\ntwo\n";
  MapGenOptions o;
  std::string error;
  ASSERT_EQ(ParseScenarioDescription(text, &o, &error), 0) << error;
  EXPECT_EQ(o.listPosition, 4);
  EXPECT_EQ(o.seed, 99u);
  EXPECT_EQ(o.width, 50);
  EXPECT_EQ(o.height, 30);
  EXPECT_EQ(o.nations, 3);
  EXPECT_EQ(o.towns.low, 1);
  EXPECT_EQ(o.towns.high, 3);
  EXPECT_EQ(o.towers, 2);
  EXPECT_TRUE(o.forts);
  EXPECT_EQ(o.capitalPopulation.low, 70);
  EXPECT_EQ(o.capitalPopulation.high, 110);
  EXPECT_EQ(o.townPopulation.low, 30);
  EXPECT_EQ(o.townPopulation.high, 30);
  EXPECT_EQ(o.castlePopulation, 6);
  EXPECT_EQ(o.towerPopulation, 2);
  EXPECT_TRUE(o.evilReleased);
  EXPECT_EQ(o.levelStep, 150);
  EXPECT_EQ(o.limitWeek, 30);
  EXPECT_EQ(o.targetWeek, 18);
  EXPECT_EQ(o.startViewColumns, 32);
  EXPECT_EQ(o.startViewRows, 24);
  EXPECT_EQ(o.coasts, kEdgeSouth | kEdgeWest);
  EXPECT_EQ(o.rivers, 3);
  EXPECT_EQ(o.forests, 40);
  EXPECT_EQ(o.highlands, 20);
  EXPECT_EQ(o.dryness, 15);
  EXPECT_EQ(o.veinsNearTowns, 2);
  EXPECT_EQ(o.canalLength, 9);
  ASSERT_EQ(o.goals.size(), 3u);
  EXPECT_EQ(o.goals[0].id, 100);
  EXPECT_EQ(o.goals[0].value, 80000);
  EXPECT_FALSE(o.goals[0].perfectOnly);
  EXPECT_EQ(o.goals[1].extra, 301);
  EXPECT_TRUE(o.goals[2].perfectOnly);
  EXPECT_EQ(o.title, "AB");
  EXPECT_EQ(o.briefing, "one\ntwo");
}

// Descriptions are written in UTF-8, Japanese text among the rest; the map holds it in the
// game's code page.
TEST(ScenarioDescription, JapaneseTextInUtf8IsTakenIntoTheGamesCodePage) {
  MapGenOptions o;
  std::string error;
  ASSERT_EQ(ParseScenarioDescription("[map]\nseed=1\n[text]\ntitle=\xE5\x8C\x97\xE3\x81\xAE\xE6\xB8\xAF\n", &o, &error),
            0)
      << error;
  EXPECT_EQ(o.title, "\x96\x6B\x82\xCC\x8D\x60");
}

TEST(ScenarioDescription, AnEmptyGoalsSectionMeansNoGoals) {
  MapGenOptions o;
  std::string error;
  ASSERT_EQ(ParseScenarioDescription("[map]\nseed=1\n[goals]\n", &o, &error), 0) << error;
  EXPECT_TRUE(o.goals.empty());
  MapGenOptions kept;
  ASSERT_EQ(ParseScenarioDescription("[map]\nseed=1\n", &kept, &error), 0) << error;
  EXPECT_EQ(kept.goals.size(), MapGenOptions().goals.size());
  MapGenOptions inland;
  ASSERT_EQ(ParseScenarioDescription("[land]\ncoasts=none\n", &inland, &error), 0) << error;
  EXPECT_EQ(inland.coasts, 0);
}

TEST(ScenarioDescription, RefusesWhatIsWrongNamingTheKey) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {"[map]\nseed=12ab\n", "seed"},
      {"[map]\nsize=40\n", "size"},
      {"[map]\nsize=40x\n", "size"},
      {"[map]\nnations=0\n", "nations"},
      {"[map]\ntowns=3-1\n", "towns"},
      {"[map]\ntown_population=-5\n", "town_population"},
      {"[map]\nreleased=2\n", "released"},
      {"[map]\nstart_view=32\n", "start_view"},
      {"[map]\nlevel_step=50\n", "level_step"},
      {"[land]\ncoasts=south,up\n", "coasts"},
      {"[land]\nforests=101\n", "forests"},
      {"[map]\nlimit_week=99999999999\n", "limit_week"},
      {"[goals]\ngoal1=100\n", "goal1"},
      {"[goals]\ngoal2=0,5\n", "goal2"},
      {"[goals]\ngoal1=100,5,perfect,7\n", "goal1"},
      {"[goals]\ngoal1=100,5,1,2,3\n", "goal1"},
      {"[text]\ntitle=\xff\xfe\n", "title"},
      {"no sections at all\n", ""},
  };
  for (const Case& c : cases) {
    MapGenOptions o;
    std::string error;
    EXPECT_EQ(ParseScenarioDescription(c.text, &o, &error), -1) << c.text;
    EXPECT_NE(error.find(c.key), std::string::npos) << c.text << " -> " << error;
    EXPECT_FALSE(error.empty()) << c.text;
  }
  std::string error;
  MapGenOptions o;
  EXPECT_EQ(ReadScenarioDescription("/nonexistent/scenario.ini", &o, &error), -1);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}
