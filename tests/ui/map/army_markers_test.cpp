#include "game/ui/map/army_markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/model/tables/settings.h"
#include "game/ui/map/map_view.h"
#include "tests/ui/map_fixture.h"
#include "tests/ui/ui_fake_library.h"

using namespace ui_test;

void PrintTo(const CZVRouteStep& s, std::ostream* os) {
  *os << "(" << s.column << "," << s.row << " dir " << s.direction << " back " << s.backDirection << " dur "
      << s.duration << " key " << s.key << ")";
}

namespace {

// Plain ground (army cost 3 a tile) with the colonies as the invasion's stops.
class ArmyMarkersTest : public testing::Test {
 protected:
  void SetUp() override {
    BindFake();
    LoadDefaultData(session_);
  }
  CZVGameModel& Model() { return session_.GetModel(); }
  CZVInvasion& War() { return Model().GetInvasion(); }
  // A new game on the map, and the markers bound to a view at its start (zoom index 2,
  // half the shipped sheet tile, scrolled to (0, 0)) and rebuilt.
  void Start(const CZVMapFile& map) {
    ASSERT_EQ(Model().NewGame(map), 0);
    markers_.Bind(&view_);
    ASSERT_EQ(markers_.Rebuild(Model()), 0);
  }
  // The visible sprite among a side's four: its direction and position; direction -1 when
  // none shows.
  struct Shown {
    int direction, x, y;
    bool operator==(const Shown& o) const { return direction == o.direction && x == o.x && y == o.y; }
  };
  Shown VisibleOf(int firstSlot) {
    Shown shown{-1, 0, 0};
    for (int d = 0; d < 4; ++d) {
      const CZVArmySpriteInstance* sprite = markers_.GetPlayer().GetAt(firstSlot + d);
      if (sprite && sprite->visible) {
        EXPECT_EQ(shown.direction, -1) << "two sprites of one army show";
        shown = {d, sprite->x, sprite->y};
      }
    }
    return shown;
  }
  Shown Hero() { return VisibleOf(0); }
  Shown Evil() { return VisibleOf(4); }
  // Where a route step puts an army facing the direction.
  Shown AtStep(int step, int direction) {
    const CZVRouteStep& s = markers_.GetRoute()[size_t(step)];
    return {direction, s.column * kTile, s.row * kTile};
  }
  // The tile's side at the view's start: 50 % of the 64-point sheet tile.
  static constexpr int kTile = 32;

  CZVGameSession session_;
  CZVMapView view_;
  CZVArmyMarkers markers_;
};

struct Step {
  int column, row, direction, back, duration, key;
};

void ExpectRoute(const std::vector<CZVRouteStep>& route, const std::vector<Step>& expected) {
  ASSERT_EQ(route.size(), expected.size());
  for (size_t i = 0; i < route.size(); ++i) {
    const Step& e = expected[i];
    const CZVRouteStep& s = route[i];
    EXPECT_TRUE(s.column == e.column && s.row == e.row && s.direction == e.direction && s.backDirection == e.back &&
                s.duration == e.duration && s.key == e.key)
        << "step " << i << ": " << testing::PrintToString(s);
  }
}

}  // namespace

TEST_F(ArmyMarkersTest, TheRouteRunsRightThenDownWithDirectionsKeysAndDurations) {
  Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {8, 6, 18, 300, "c"}}));
  ExpectRoute(markers_.GetRoute(), {
                                       {2, 3, 1, 3, 3, 0},  // the first step faces down
                                       {3, 3, 2, 3, 3, -1},
                                       {4, 3, 2, 3, 3, -1},
                                       {5, 3, 2, 3, 3, -1},
                                       {6, 3, 2, 3, 3, -1},
                                       {7, 3, 2, 3, 3, -1},
                                       {8, 3, 2, 0, 3, 1},  // the second stop starts the next leg
                                       {8, 4, 1, 0, 3, -1},
                                       {8, 5, 1, 0, 3, -1},
                                       {8, 6, 1, 1, 3, 2},  // the final step
                                   });
  EXPECT_EQ(markers_.FindStep(1), 6);
  EXPECT_EQ(markers_.FindStep(-1), 1);
  EXPECT_EQ(markers_.FindStep(7), -1);
}

TEST_F(ArmyMarkersTest, UpwardAndLeftwardLegs) {
  Start(MakeMap(12, 9, 101, {{8, 6, 1, 100, "a"}, {8, 2, 1, 200, "b"}, {2, 2, 18, 300, "c"}}));
  ExpectRoute(markers_.GetRoute(), {
                                       {8, 6, 1, 1, 3, 0},
                                       {8, 5, 0, 1, 3, -1},
                                       {8, 4, 0, 1, 3, -1},
                                       {8, 3, 0, 1, 3, -1},
                                       {8, 2, 0, 2, 3, 1},
                                       {7, 2, 3, 2, 3, -1},
                                       {6, 2, 3, 2, 3, -1},
                                       {5, 2, 3, 2, 3, -1},
                                       {4, 2, 3, 2, 3, -1},
                                       {3, 2, 3, 2, 3, -1},
                                       {2, 2, 1, 1, 3, 2},
                                   });
}

TEST_F(ArmyMarkersTest, NeighbouringStopsGiveALegOfTheEarlierStopAlone) {
  Start(MakeMap(6, 4, 101, {{1, 1, 1, 100, "a"}, {2, 1, 1, 200, "b"}, {4, 1, 18, 300, "c"}}));
  ExpectRoute(markers_.GetRoute(), {{1, 1, 1, 3, 3, 0}, {2, 1, 2, 3, 3, 1}, {3, 1, 2, 3, 3, -1}, {4, 1, 1, 1, 3, 2}});
}

TEST_F(ArmyMarkersTest, TheHeroStandsWhereItsCoveredDistanceEnds) {
  Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {8, 6, 18, 300, "c"}}));
  ASSERT_EQ(War().GetStop(1)->legLength, 18);
  ASSERT_EQ(War().GetStop(2)->legLength, 9);
  struct Case {
    int stop;
    double progress;
    int step;  // 3 per step: the walk ends at the first step whose running sum exceeds the distance
  } cases[] = {
      {0, 0.0, 0}, {0, 0.1, 0}, {0, 0.17, 1}, {0, 0.99, 5}, {0, 1.0, 6},
      {1, 0.0, 6}, {1, 0.5, 7}, {1, 0.99, 8}, {2, 0.0, 9},  // at the last stop there is no leg: covered -1, the stop's
                                                            // own step
  };
  for (const Case& k : cases) {
    War().SetHeroStop(k.stop, k.progress);
    ASSERT_EQ(markers_.Update(), 0);
    const int direction = markers_.GetRoute()[size_t(k.step)].direction;
    EXPECT_TRUE(Hero() == AtStep(k.step, direction)) << "stop " << k.stop << " progress " << k.progress;
  }
  // Farther than the route runs: the final step.
  War().SetLegLength(1, 1000);
  War().SetHeroStop(0, 1.0);
  markers_.Update();
  EXPECT_TRUE(Hero() == AtStep(9, 1));
}

TEST_F(ArmyMarkersTest, TheReleasedEvilArmyWalksBackFacingItsBackDirection) {
  Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {8, 6, 18, 300, "c"}}));
  War().SetSealed(false);
  struct Case {
    int stop;
    double progress;
    int step;
  } cases[] = {
      {2, 0.0, 9},                                         // just leaving the last stop: the whole leg (9) from stop 1
      {2, 0.5, 7},                                         // 4 covered, 5 to go from stop 1
      {2, 1.0, 6}, {1, 0.0, 6}, {1, 0.5, 3}, {0, 0.0, 1},  // at stop 0 the walk starts at the first step keyed -1
  };
  for (const Case& k : cases) {
    War().SetEvilStop(k.stop, k.progress);
    ASSERT_EQ(markers_.Update(), 0);
    const int back = markers_.GetRoute()[size_t(k.step)].backDirection;
    EXPECT_TRUE(Evil() == AtStep(k.step, back)) << "stop " << k.stop << " progress " << k.progress;
  }
}

TEST_F(ArmyMarkersTest, ASealedOrAbsentEvilArmyIsHiddenWhileTheHeroShows) {
  Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {8, 6, 18, 300, "c"}}));
  War().SetEvilStop(2, 0.5);
  ASSERT_TRUE(War().IsSealed());
  markers_.Update();
  EXPECT_EQ(Evil().direction, -1);
  EXPECT_NE(Hero().direction, -1);
  War().SetSealed(false);
  markers_.Update();
  EXPECT_NE(Evil().direction, -1);
  War().SetEvilStop(-1, 0.0);
  markers_.Update();
  EXPECT_EQ(Evil().direction, -1);
  EXPECT_NE(Hero().direction, -1);
}

TEST_F(ArmyMarkersTest, ForcedDirectionsAndOffsetsPlaceTheSprite) {
  Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {8, 6, 18, 300, "c"}}));
  War().SetHeroStop(0, 0.5);  // 9 covered: step 3, facing right
  markers_.SetHeroPlacement(3, -4, CZVArmyMarkers::kLeft);
  markers_.Update();
  EXPECT_TRUE(Hero() == (Shown{CZVArmyMarkers::kLeft, 5 * kTile + 3, 3 * kTile - 4}));
  markers_.SetHeroPlacement(0, 0, -1);
  markers_.Update();
  EXPECT_TRUE(Hero() == (Shown{CZVArmyMarkers::kRight, 5 * kTile, 3 * kTile}));
}

TEST_F(ArmyMarkersTest, AStopThatCannotBeReachedKeepsItsStepAndTheWalkStaysOnTheRoute) {
  // The second colony is walled in by ground no army can enter.
  CZVMapFile map = MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {10, 7, 18, 300, "c"}});
  for (auto wall : {std::pair<int, int>{7, 3}, {9, 3}, {8, 2}, {8, 4}})
    map.TerrainGrid()[size_t(wall.first + wall.second * 12)] = 999;
  Start(map);
  ExpectRoute(markers_.GetRoute(), {{2, 3, 1, 3, 3, 0}, {8, 3, 2, 0, 3, 1}, {10, 7, 1, 1, 3, 2}});
  War().SetHeroStop(0, 0.5);
  markers_.Update();
  EXPECT_TRUE(Hero() == AtStep(0, 1));
  War().SetHeroStop(1, 0.5);
  markers_.Update();
  EXPECT_TRUE(Hero() == AtStep(1, 2));
}

TEST_F(ArmyMarkersTest, FewerThanTwoStopsGiveNoRouteAndNoArmies) {
  Start(MakeMap(6, 4, 101, {{1, 1, 18, 100, "a"}}));
  EXPECT_TRUE(markers_.GetRoute().empty());
  EXPECT_EQ(Hero().direction, -1);
  EXPECT_EQ(Evil().direction, -1);
}

TEST_F(ArmyMarkersTest, WithoutAnInvasionUpdateRefusesAndChangesNothing) {
  markers_.Bind(&view_);
  EXPECT_EQ(markers_.Update(), -1);
  Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 3, 1, 200, "b"}, {8, 6, 18, 300, "c"}}));
  const Shown before = Hero();
  ASSERT_NE(before.direction, -1);
  markers_.Unbind();
  EXPECT_EQ(markers_.Update(), -1);
  EXPECT_TRUE(markers_.GetRoute().empty());
  EXPECT_EQ(Hero().direction, -1) << "hidden while it belongs to no game";
}

TEST_F(ArmyMarkersTest, BindMakesTheEightSpritesHidden) {
  markers_.Bind(&view_);
  ASSERT_EQ(markers_.GetPlayer().GetSlotCount(), 8);
  const int ids[] = {53, 50, 51, 52, 73, 70, 71, 72};
  for (int slot = 0; slot < 8; ++slot) {
    const CZVArmySpriteInstance* sprite = markers_.GetPlayer().GetAt(slot);
    ASSERT_NE(sprite->definition, nullptr);
    EXPECT_EQ(sprite->definition->id, ids[slot]);
    EXPECT_FALSE(sprite->visible);
  }
}
