#include "game/model/colonies/colony_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/goods_type.h"
#include "tests/model/test_registries.h"

namespace {

struct FakeInvasion : CZVEvilArmyPosition {
  int evilNation = -1;
  bool IsEvilInNation(int nationId) const override { return nationId == evilNation; }
};

CZVMapColony MapColony(const char* name, int column, int row, int flags, int population, int level) {
  CZVMapColony c;
  c.SetName(name);
  c.SetColumn(column);
  c.SetRow(row);
  c.SetFlags(flags);
  c.SetPopulation(population);
  c.SetLevelValue(level);
  return c;
}

// Two nations of two and three colonies.
CZVMapFile TwoNations() {
  CZVMapFile map;
  map.SetSize(10, 10);
  CZVMapNation a, b;
  a.SetName("東の国");
  b.SetName("West");
  a.colonies.push_back(MapColony("capital", 1, 1, 1 | 4, 250, 100));
  a.colonies.push_back(MapColony("town", 2, 1, 1, 80, 200));
  b.colonies.push_back(MapColony("tower", 5, 5, 2, 0, 300));
  b.colonies.push_back(MapColony("town b", 6, 5, 1, 120, 400));
  b.colonies.push_back(MapColony("castle", 8, 8, 2 | 16, 0, 500));
  map.Nations() = {a, b};
  return map;
}

class ColonyListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_registries::Load(); }
};

}  // namespace

TEST_F(ColonyListTest, NewGameNumbersNationsAndColoniesInFileOrder) {
  FakeInvasion invasion;
  CZVColonyList list;
  ASSERT_EQ(list.NewGame(&invasion, TwoNations()), 0);
  ASSERT_EQ(list.GetNationCount(), 2);
  EXPECT_STREQ(list.GetNationAt(0)->GetName(), "東の国");
  EXPECT_EQ(list.GetNationAt(1)->GetId(), 1);
  EXPECT_EQ(list.GetNationAt(2), nullptr);
  EXPECT_EQ(list.GetInvasion(), &invasion);

  const char* names[5] = {"capital", "town", "tower", "town b", "castle"};
  for (int id = 0; id < 5; ++id) {
    const CZVColony* c = list.FindById(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(c->name, names[id]);
    EXPECT_EQ(c->nationId, id < 2 ? 0 : 1);
    EXPECT_EQ(c->levelValue, 100 * (id + 1));
    EXPECT_EQ(c->demand.size(), size_t(CZVGoodsType::GetRegistry().GetCount()));
    for (const auto& d : c->demand) EXPECT_EQ(d, nullptr);
  }
  EXPECT_DOUBLE_EQ(list.FindById(0)->demandFactor, 2.5);
  EXPECT_EQ(list.FindById(0)->flags, 1 | 4);
  EXPECT_EQ(list.FindById(3)->population, 120);
  EXPECT_EQ(list.FindById(5), nullptr);
  EXPECT_EQ(list.FindAt(6, 5)->id, 3);
  EXPECT_EQ(list.FindAt(6, 6), nullptr);

  // A new game replaces everything.
  CZVMapFile empty;
  list.NewGame(&invasion, empty);
  EXPECT_EQ(list.GetNationCount(), 0);
  EXPECT_EQ(list.FindById(0), nullptr);
}

TEST_F(ColonyListTest, AddingTakesFreeIdsAndSlots) {
  CZVColonyList list;
  list.NewGame(nullptr, TwoNations());
  EXPECT_EQ(list.AddColony(7, MapColony("x", 0, 0, 1, 0, 0), 0, 0, 1, 0, 0), -1);
  EXPECT_EQ(list.AddNation(CZVMapNation()), -1);  // no empty nation slot

  // Free colony 1's id and slot: the next colony takes both.
  list.GetNationAt(0)->Colonies()[1].reset();
  EXPECT_EQ(list.AddColony(1, MapColony("new", 3, 3, 1, 10, 0), 3, 4, 1, 10, 0), 1);
  EXPECT_EQ(list.FindById(1)->nationId, 1);
  EXPECT_EQ(list.FindById(1)->row, 4);
  EXPECT_EQ(list.GetNationAt(1)->GetColonies().size(), 4u);
  EXPECT_EQ(list.AddColony(0, MapColony("again", 3, 3, 1, 10, 0), 3, 3, 1, 10, 0), 5);
  EXPECT_EQ(list.GetNationAt(0)->GetColonies()[1]->id, 5);
}

TEST_F(ColonyListTest, SealColony) {
  struct Case {
    const char* what;
    std::vector<int> levels;  // nation 0 gets the first two, nation 1 the rest
    int expected;
  };
  const std::vector<Case> cases = {
      {"largest wins", {100, 500, 300, 200}, 1},
      {"tie goes to the first in nation order", {100, 400, 400, 200}, 1},
      {"tie across nations", {100, 200, 300, 300}, 2},
      {"all zero", {0, 0, 0, 0}, -1},
      {"negative levels", {-5, -1, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    CZVMapFile map;
    map.SetSize(4, 1);
    CZVMapNation a, b;
    for (size_t k = 0; k < c.levels.size(); ++k)
      (k < 2 ? a : b).colonies.push_back(MapColony("c", int(k), 0, 1, 0, c.levels[k]));
    map.Nations() = {a, b};
    CZVColonyList list;
    list.NewGame(nullptr, map);
    EXPECT_EQ(list.FindSealColony(), c.expected) << c.what;
  }
}

TEST_F(ColonyListTest, HeldByHeroAndNationState) {
  struct Case {
    const char* what;
    std::vector<int> flags;
    bool held;
  };
  const std::vector<Case> cases = {
      {"free towns, captured towers", {1, 1 | 4, 2 | 32, 2 | 16 | 32}, true},
      {"one tower still evil", {1, 2 | 32, 2}, false},
      {"a town in evil hands", {1 | 32, 2 | 32}, false},
      {"colonies of neither side do not count", {0, 32, 1}, true},
      {"no colonies", {}, true},
  };
  for (const Case& c : cases) {
    CZVMapFile map;
    map.SetSize(8, 1);
    CZVMapNation n;
    for (size_t k = 0; k < c.flags.size(); ++k) n.colonies.push_back(MapColony("c", int(k), 0, c.flags[k], 10, 100));
    map.Nations() = {n};
    FakeInvasion invasion;
    CZVColonyList list;
    list.NewGame(&invasion, map);
    EXPECT_EQ(list.GetNationAt(0)->IsHeldByHero(), c.held) << c.what;
    EXPECT_EQ(list.GetNationState(0), c.held ? 1 : 0) << c.what;
    // The released evil army in the nation decides, held or not.
    invasion.evilNation = 0;
    EXPECT_EQ(list.GetNationState(0), -1) << c.what;
  }
}

TEST_F(ColonyListTest, ColonyHolder) {
  const struct {
    int flags;
    bool hero, evil;
  } cases[] = {{1, true, false}, {1 | 32, false, true}, {2, false, true}, {2 | 32, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    CZVColony colony(nullptr);
    colony.flags = c.flags;
    EXPECT_EQ(colony.IsHeroHeld(), c.hero) << c.flags;
    EXPECT_EQ(colony.IsEvilHeld(), c.evil) << c.flags;
  }
}

TEST_F(ColonyListTest, SaveAndRestore) {
  CZVColonyList list;
  list.NewGame(nullptr, TwoNations());
  CZVColony* c = list.FindById(3);
  c->flags |= 32;
  c->population = 60;
  c->demandFactor = 0.75;
  auto bread = std::make_unique<CZVColonyDemand>();
  bread->goods = CZVGoodsType::Find(402);
  bread->demandFactor = 1.25;
  for (int k = 0; k < 6; ++k) bread->values[k] = 10 * k - 7;
  c->demand[2] = std::move(bread);
  list.GetNationAt(1)->Colonies()[0].reset();  // an empty colony slot

  auto node = list.SaveToNode();
  // Colony node layout: version 10001 first, the name after eight ints.
  const CZVChunkNode* colonyNode = node->GetChild(1)->GetChild(0);
  int cursor = 0;
  int32_t v = 0;
  colonyNode->ReadInt(&cursor, &v);
  EXPECT_EQ(v, 10001);
  EXPECT_EQ(colonyNode->GetDataLength(), 32 + 4 + 6);
  ASSERT_EQ(colonyNode->GetChildCount(), 1u);
  ASSERT_EQ(colonyNode->GetChild(0)->GetChildCount(), 1u);
  EXPECT_EQ(colonyNode->GetChild(0)->GetChild(0)->GetDataLength(), 40);

  FakeInvasion invasion;
  CZVColonyList back;
  back.NewGame(nullptr, CZVMapFile());
  ASSERT_EQ(back.LoadFromNode(node.get(), &invasion), 0);
  EXPECT_EQ(back.GetInvasion(), &invasion);
  ASSERT_EQ(back.GetNationCount(), 2);
  EXPECT_STREQ(back.GetNationAt(0)->GetName(), "東の国");
  EXPECT_EQ(back.GetNationAt(1)->GetColonies().size(), 3u);
  EXPECT_EQ(back.GetNationAt(1)->GetColonies()[0], nullptr);
  EXPECT_EQ(back.FindById(2), nullptr);
  const CZVColony* r = back.FindById(3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, "town b");
  EXPECT_EQ(r->flags, 1 | 32);
  EXPECT_EQ(r->population, 60);
  EXPECT_EQ(r->column, 6);
  EXPECT_EQ(r->levelValue, 400);
  EXPECT_EQ(r->nationId, 1);
  EXPECT_DOUBLE_EQ(r->demandFactor, 0.75);
  ASSERT_NE(r->demand[2], nullptr);
  EXPECT_EQ(r->demand[2]->goods->id, 402);
  EXPECT_DOUBLE_EQ(r->demand[2]->demandFactor, 1.25);
  EXPECT_EQ(r->demand[2]->values[5], 43);
  EXPECT_EQ(r->demand[0], nullptr);
  EXPECT_DOUBLE_EQ(back.FindById(0)->demandFactor, 2.5);
}

TEST_F(ColonyListTest, OldColonyNodeTakesLevelFromId) {
  auto node = std::make_unique<CZVChunkNode>(7 * 4 + 4 + 3);
  int cursor = 0;
  for (int v : {10000, 3, 0, 4, 5, 77, 1}) node->WriteInt(&cursor, v);
  CZVChunkNode::WriteString(&cursor, node.get(), "old");
  CZVColony c(&CZVGoodsType::GetRegistry());
  ASSERT_EQ(c.LoadFromNode(node.get()), 0);
  EXPECT_EQ(c.id, 3);
  EXPECT_EQ(c.levelValue, 300);
  EXPECT_EQ(c.population, 77);
  EXPECT_EQ(c.name, "old");
  EXPECT_DOUBLE_EQ(c.demandFactor, 1.0);  // no demand node
}

TEST_F(ColonyListTest, RefusedTreesLeaveTheListUnchanged) {
  CZVColonyList source;
  source.NewGame(nullptr, TwoNations());
  source.FindById(0)->demand[0] = std::make_unique<CZVColonyDemand>();
  source.FindById(0)->demand[0]->goods = CZVGoodsType::Find(101);

  auto setVersion = [](CZVChunkNode* n, int v) {
    int c = 0;
    n->WriteInt(&c, v);
  };
  struct Case {
    const char* what;
    std::function<void(CZVChunkNode*)> edit;
  };
  const std::vector<Case> cases = {
      {"list version", [&](CZVChunkNode* n) { setVersion(n, 10001); }},
      {"nation version", [&](CZVChunkNode* n) { setVersion(n->GetChild(0), 10001); }},
      {"colony version", [&](CZVChunkNode* n) { setVersion(n->GetChild(1)->GetChild(0), 10002); }},
      {"demand version", [&](CZVChunkNode* n) { setVersion(n->GetChild(0)->GetChild(0)->GetChild(0), 10001); }},
      {"demand record version",
       [&](CZVChunkNode* n) { setVersion(n->GetChild(0)->GetChild(0)->GetChild(0)->GetChild(0), 10001); }},
      {"nation id not its slot",
       [&](CZVChunkNode* n) {
         int c = 4 + 64;
         n->GetChild(1)->WriteInt(&c, 0);
       }},
      {"unterminated nation name", [&](CZVChunkNode* n) { std::memset(n->GetChild(0)->GetData() + 4, 'x', 64); }},
      {"nation slot list past the data",
       [&](CZVChunkNode* n) {
         int c = 4;
         n->WriteInt(&c, 1000);
       }},
  };
  // A slot list naming two nations over a node without children.
  auto orphanSlots = std::make_unique<CZVChunkNode>(4 + 4 + 2);
  int cursor = 0;
  orphanSlots->WriteInt(&cursor, 10000);
  WriteBytesToNode(orphanSlots.get(), {1, 1}, &cursor);

  for (size_t k = 0; k <= cases.size(); ++k) {
    std::unique_ptr<CZVChunkNode> node;
    const char* what = "more occupied slots than children";
    if (k < cases.size()) {
      node = source.SaveToNode();
      cases[k].edit(node.get());
      what = cases[k].what;
    }
    const CZVChunkNode* tree = node ? node.get() : orphanSlots.get();
    CZVColonyList list;
    list.NewGame(nullptr, TwoNations());
    list.FindById(4)->population = 999;
    EXPECT_EQ(list.LoadFromNode(tree, nullptr), -1) << what;
    EXPECT_EQ(list.GetNationCount(), 2) << what;
    EXPECT_EQ(list.FindById(4)->population, 999) << what;
  }
}
