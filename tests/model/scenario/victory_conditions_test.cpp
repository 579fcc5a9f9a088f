// The scenario decision of the victory conditions, with an evaluator whose answers each
// case sets, and the evaluator's goals on a real firm.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "game/model/base/le_bytes.h"

#include "game/model/economy/facility.h"
#include "game/model/economy/facility_list.h"
#include "game/model/files/chunk_node.h"
#include "game/model/scenario/vc_val.h"
#include "game/model/scenario/victory_conditions.h"
#include "tests/model/game_fixture.h"

namespace {

// Answers whether each goal id is met from a map the test fills.
class FakeEvaluator : public CZVVictoryConditionVal {
 public:
  bool Evaluate(int, int id, int, int) override { return met[id]; }
  std::map<int, bool> met;
};

constexpr int kRequired = 100;
constexpr int kPerfectOnly = 300;

struct CheckCase {
  int target, limit, week;
  bool required, perfectOnly, ended;
  int expected;
};

TEST(VictoryConditionsTest, CheckTable) {
  const CheckCase cases[] = {
      // target 10, limit 12
      {10, 12, 5, true, true, false, 2},
      {10, 12, 5, true, false, false, 0},
      {10, 12, 5, true, false, true, 1},
      {10, 12, 5, false, true, true, -1},
      {10, 12, 10, true, true, false, 2},
      {10, 12, 10, true, false, false, 1},
      {10, 12, 10, false, true, false, 0},
      {10, 12, 11, true, false, false, 1},
      {10, 12, 11, false, true, false, 0},
      {10, 12, 12, true, true, false, 1},
      {10, 12, 12, false, true, false, -1},
      {10, 12, 13, true, true, false, 0},
      // target = limit
      {12, 12, 12, true, true, false, 2},
      {12, 12, 12, true, false, false, 1},
      {12, 12, 12, false, true, false, -1},
  };
  for (const CheckCase& c : cases) {
    FakeEvaluator evaluator;
    evaluator.met[kRequired] = c.required;
    evaluator.met[kPerfectOnly] = c.perfectOnly;
    CZVVictoryConditions vc;
    vc.Setup(&evaluator, c.target, "t", "b", "v", "p", "f", c.limit);
    vc.Add(kRequired, 0, 0, false);
    vc.Add(kPerfectOnly, 0, 0, true);
    EXPECT_EQ(vc.Check(c.week, c.ended), c.expected)
        << "target " << c.target << " limit " << c.limit << " week " << c.week << " required " << c.required
        << " perfect " << c.perfectOnly << " ended " << c.ended;
  }
}

TEST(VictoryConditionsTest, NoConditionsModeIsDecidedByTheWeeks) {
  CZVVictoryConditions vc;
  vc.Setup(nullptr, 10, "t", "b", "v", "p", "f", 5);
  EXPECT_EQ(vc.GetTargetWeek(), 5);  // capped to the limit by Setup
  vc.SetNoConditions(5, 10);
  EXPECT_EQ(vc.GetTargetWeek(), 10);  // not in this mode
  const int expected[] = {-1, -1, -1, -1, 1, 1, 1, 1, 1, 2, 0};
  for (int week = 1; week <= 11; ++week) EXPECT_EQ(vc.Check(week, false), expected[week - 1]) << week;
  EXPECT_EQ(vc.Add(100, 1, 0, false), -1);
}

TEST(VictoryConditionsTest, SetupCapsTheTargetAndADecidedListAnswersNothing) {
  FakeEvaluator evaluator;
  evaluator.met[kRequired] = true;
  CZVVictoryConditions vc;
  vc.Setup(&evaluator, 20, "title", "briefing", "victory", "perfect", "failure", 15);
  EXPECT_EQ(vc.GetTargetWeek(), 15);
  EXPECT_STREQ(vc.GetText(CZVVictoryConditions::kBriefing2), "briefing");
  EXPECT_STREQ(vc.GetText(CZVVictoryConditions::kPerfectText), "perfect");
  EXPECT_EQ(vc.Add(0, 1, 1, false), -1);
  vc.Add(kRequired, 0, 0, false);
  EXPECT_EQ(vc.Check(15, false), 2);
  vc.SetUndecided(false);
  EXPECT_EQ(vc.Check(15, false), 0);
}

TEST(VictoryConditionsTest, SaveAndLoadKeepTheConditionsAndTexts) {
  FakeEvaluator evaluator;
  CZVVictoryConditions vc;
  vc.Setup(&evaluator, 8, "title", "briefing", "victory", "perfect", "failure", 9);
  vc.Add(100, 30000, 0, false);
  vc.Add(299, 50, 301, true);
  std::unique_ptr<CZVChunkNode> node = vc.SaveToNode();
  EXPECT_EQ(node->GetDataLength(), 6162 + 2);
  EXPECT_EQ(node->GetChildCount(), 2u);
  EXPECT_EQ(node->GetChild(1)->GetDataLength(), 17);

  CZVVictoryConditions copy;
  ASSERT_EQ(copy.LoadFromNode(node.get(), &evaluator), 0);
  EXPECT_EQ(copy.GetLimitWeek(), 9);
  EXPECT_EQ(copy.GetTargetWeek(), 8);
  EXPECT_TRUE(copy.IsUndecided());
  ASSERT_EQ(copy.GetConditionCount(), 2);
  EXPECT_EQ(copy.GetCondition(1)->id, 299);
  EXPECT_EQ(copy.GetCondition(1)->extra, 301);
  EXPECT_TRUE(copy.GetCondition(1)->onlyForPerfect);
  EXPECT_STREQ(copy.GetText(CZVVictoryConditions::kFailureText), "failure");

  // A slot list that names more conditions than there are children is refused.
  std::unique_ptr<CZVChunkNode> bad = vc.SaveToNode();
  bad->DestroyChildren();
  CZVVictoryConditions untouched;
  EXPECT_EQ(untouched.LoadFromNode(bad.get(), &evaluator), -1);
  EXPECT_EQ(untouched.GetConditionCount(), 0);
}

// The result a scenario was decided with is kept after the slot bytes, and only for a
// decision that has one: an undecided list, and a decided one without a result (as a
// save from before the result was kept, or a goal-less scenario the evil army ended
// outside its weeks), write their nodes as they always were, and such a node loads as
// decided without a result. Read back from the raw bytes, not by the reader.
TEST(VictoryConditionsTest, TheResultIsSavedOnlyForADecisionThatHasOne) {
  using VC = CZVVictoryConditions;
  constexpr int kBase = VC::kFixedSize + 2;  // two conditions, a slot byte each
  struct Case {
    const char* what;
    bool decided;
    int result;
    int length;
  };
  const Case cases[] = {
      {"undecided", false, VC::kUndecided, kBase},      {"decided without a result", true, VC::kUndecided, kBase},
      {"lost", true, VC::kFailed, kBase + 4},           {"won", true, VC::kVictory, kBase + 4},
      {"won perfectly", true, VC::kPerfect, kBase + 4},
  };
  FakeEvaluator evaluator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VC vc;
    vc.Setup(&evaluator, 8, "title", "briefing", "victory", "perfect", "failure", 9);
    vc.Add(100, 30000, 0, false);
    vc.Add(299, 50, 301, true);
    EXPECT_EQ(vc.GetResult(), VC::kUndecided);
    if (c.decided && c.result == VC::kUndecided) vc.SetUndecided(false);
    if (c.decided && c.result != VC::kUndecided) vc.Decide(c.result);
    EXPECT_EQ(vc.IsUndecided(), !c.decided);
    EXPECT_EQ(vc.GetResult(), c.result);
    std::unique_ptr<CZVChunkNode> node = vc.SaveToNode();
    ASSERT_EQ(node->GetDataLength(), c.length);
    EXPECT_EQ(node->GetData()[12], c.decided ? 0 : 1);  // the undecided byte, as ever
    if (c.length > kBase) {
      EXPECT_EQ(LoadLEInt32(node->GetData() + kBase), c.result);
    }

    VC copy;
    ASSERT_EQ(copy.LoadFromNode(node.get(), &evaluator), 0);
    EXPECT_EQ(copy.IsUndecided(), !c.decided);
    EXPECT_EQ(copy.GetResult(), c.result);
    ASSERT_EQ(copy.GetConditionCount(), 2);
    std::unique_ptr<CZVChunkNode> again = copy.SaveToNode();
    ASSERT_EQ(again->GetDataLength(), c.length);
    EXPECT_EQ(std::memcmp(again->GetData(), node->GetData(), size_t(c.length)), 0);
    // Set up afresh, the list is open again.
    copy.Setup(&evaluator, 8, "title", "briefing", "victory", "perfect", "failure", 9);
    EXPECT_EQ(copy.GetResult(), VC::kUndecided);
  }
}

// Bytes after the slots that no game writes are refused, and the list keeps what it had:
// a result for an undecided scenario, a value that is no result, a field cut short.
TEST(VictoryConditionsTest, BytesAfterTheSlotsThatAreNoResultAreRefused) {
  using VC = CZVVictoryConditions;
  FakeEvaluator evaluator;
  struct Case {
    const char* what;
    bool decided;
    std::vector<uint8_t> tail;
  };
  const Case cases[] = {
      {"a result of an undecided scenario", false, {1, 0, 0, 0}},
      {"result 0 written out", true, {0, 0, 0, 0}},
      {"result 3", true, {3, 0, 0, 0}},
      {"result -2", true, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"one byte", true, {1}},
      {"three bytes", true, {1, 0, 0}},
      {"eight bytes", true, {1, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VC vc;
    vc.Setup(&evaluator, 8, "title", "briefing", "victory", "perfect", "failure", 9);
    if (c.decided) vc.SetUndecided(false);
    const std::unique_ptr<CZVChunkNode> plain = vc.SaveToNode();  // no conditions, no children
    ASSERT_EQ(plain->GetDataLength(), VC::kFixedSize);
    CZVChunkNode bad(VC::kFixedSize + int(c.tail.size()));
    std::memcpy(bad.GetData(), plain->GetData(), size_t(VC::kFixedSize));
    std::memcpy(bad.GetData() + VC::kFixedSize, c.tail.data(), c.tail.size());
    VC target;
    target.Setup(&evaluator, 3, "kept", "", "", "", "", 4);
    target.Decide(VC::kVictory);
    EXPECT_EQ(target.LoadFromNode(&bad, &evaluator), -1);
    EXPECT_EQ(target.GetResult(), VC::kVictory);
    EXPECT_STREQ(target.GetText(VC::kTitle), "kept");
    // The same node without the tail loads.
    EXPECT_EQ(target.LoadFromNode(plain.get(), &evaluator), 0);
  }
}

using game_fixture::GameTest;

TEST_F(GameTest, EvaluatorGoalsReadTheFirm) {
  CZVVCVal& val = model.GetEvaluator();
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kCash, 20000, 0));
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kCash, 20001, 0));
  // Capital (6) plus retained earnings (7): the opening capital alone.
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kCapitalAndEarnings, 20000, 0));
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kCapitalAndEarnings, 20001, 0));
  AddCash(500);  // a sale: account 8
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kTotalSales, 500, 0));
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kTotalSales, 501, 0));
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kHeroWins, 0, 0));
  val.SetOutcome(1);
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kHeroWins, 0, 0));
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kGoodsFigure, 0, 999));  // untracked: figure 0
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kGoodsFigure, 1, 301));
  EXPECT_FALSE(val.Evaluate(1, 555, 0, 0));

  std::unique_ptr<CZVChunkNode> node = val.SaveToNode();
  CZVVCVal copy;
  ASSERT_EQ(copy.LoadFromNode(node.get(), &model.GetFirm()), 0);
  EXPECT_EQ(copy.GetOutcome(), 1);
  EXPECT_EQ(copy.GetTargetWeek(), 20);
  EXPECT_EQ(copy.GetLimitWeek(), 40);
  int cursor = 0;
  node->WriteInt(&cursor, 10001);
  EXPECT_EQ(copy.LoadFromNode(node.get(), nullptr), -1);
}

// Writes a market's sales counters (weapons and armour, goods class 0x10, class 0x20) by
// passing it through its own save node: reaching chosen figures by trading would take
// the whole economy.
void SetMarketSales(CZVGameModel& model, int column, int row, int weaponArmour, int class10, int class20) {
  CZVFacilityList& list = model.GetFacilityList();
  CZVFacility* market = list.GetAt(list.FindAt(column, row));
  ASSERT_NE(market, nullptr);
  ASSERT_EQ(market->GetSector(), CZVFacility::kTertiary);
  std::unique_ptr<CZVChunkNode> node = market->SaveToNode();
  int cursor = 24;  // after version, type, id, column, row and acquisition cost
  node->WriteInt(&cursor, weaponArmour);
  node->WriteInt(&cursor, class10);
  node->WriteInt(&cursor, class20);
  ASSERT_EQ(
      market->LoadFromNode(node.get(), list.GetGoodsRegistry(), list.GetFacilityTypeRegistry(), list.GetTradeLinks()),
      0);
}

TEST_F(GameTest, EvaluatorEarningsAndSalesGoalsReadTheFirm) {
  AddCash(500);   // a sale
  AddCash(-200);  // a construction cost: retained earnings 300
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 202), 0);
  ASSERT_EQ(model.BuildFacilityAt(5, 1, 202), 0);
  SetMarketSales(model, 1, 1, 30, 7, 100);
  SetMarketSales(model, 5, 1, 12, 5, 1);

  struct Case {
    int id;
    int reached;  // the largest value the goal meets
  };
  const Case cases[] = {
      {CZVVCVal::kRetainedEarnings, 300},  // account 7 alone, not capital with it
      {CZVVCVal::kWeaponArmourSales, 42},  // summed over both markets
      {CZVVCVal::kClass10Sales, 12},
      {CZVVCVal::kClass20Sales, 101},
  };
  CZVVCVal& val = model.GetEvaluator();
  for (const Case& c : cases) {
    EXPECT_TRUE(val.Evaluate(1, c.id, c.reached, 0)) << c.id;
    EXPECT_FALSE(val.Evaluate(1, c.id, c.reached + 1, 0)) << c.id;
  }

  // A later change shows at the next evaluation.
  SetMarketSales(model, 5, 1, 0, 0, 0);
  AddCash(-100);
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kRetainedEarnings, 201, 0));
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kRetainedEarnings, 200, 0));
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kWeaponArmourSales, 31, 0));
  EXPECT_TRUE(val.Evaluate(1, CZVVCVal::kClass20Sales, 100, 0));
  EXPECT_FALSE(val.Evaluate(1, CZVVCVal::kClass10Sales, 8, 0));
}

}  // namespace
