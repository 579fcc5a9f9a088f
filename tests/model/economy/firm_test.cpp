// The firm's books around facilities and the day: purchases, removals, the daily entries
// and the save of its body.
#include <gtest/gtest.h>

#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/game_fixture.h"

using namespace game_fixture;

namespace {

struct Posting {
  int debit, credit;
  int64_t amount;
};

std::vector<Posting> LastEntries(const CZVGameModel& model, size_t count) {
  const CZVJournal& journal = model.GetFirm().GetLedger().GetJournal();
  std::vector<Posting> out;
  for (size_t i = journal.size() - count; i < journal.size(); ++i) {
    const CZVJournalEntry& e = *journal[i];
    out.push_back({e.GetDebits().at(0).accountId, e.GetCredits().at(0).accountId, e.GetDebits().at(0).amount});
  }
  return out;
}

TEST_F(GameTest, TheDayPostsFiveEntriesInOrder) {
  ASSERT_EQ(model.BuildFacilityAt(3, 2, kFarmFacilityTypeId), 0);
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 202), 0);
  const int farm = model.GetFacilityList().FindAt(3, 2);
  const int market = model.GetFacilityList().FindAt(1, 1);
  ASSERT_EQ(model.SetFacilityProduct(101, farm), 0);
  ASSERT_EQ(model.SetLinkTransportCost(101, farm, market), 0);
  CZVFacilityList& list = model.GetFacilityList();
  for (int day = 0; day < 3; ++day) {
    list.RunDay();
    const int sales = list.SumTodaySales(), cost = list.SumTodayCostOfSales(), upkeep = list.SumTodayUpkeep(),
              purchases = list.SumTodayPurchases(), other = list.SumTodayOtherCost();
    const size_t before = model.GetFirm().GetLedger().GetJournal().size();
    model.GetFirm().AdvanceDay();
    ASSERT_EQ(model.GetFirm().GetLedger().GetJournal().size(), before + 5);
    // Sales (cash to sales), cost of sales (stock to cost), upkeep (cash to upkeep),
    // purchases (cash to stock), other cost (stock to write-off).
    const std::vector<Posting> expected = {
        {0, 8, sales}, {13, 1, cost}, {14, 0, upkeep}, {1, 0, purchases}, {19, 1, other}};
    const std::vector<Posting> got = LastEntries(model, 5);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(got[i].debit, expected[i].debit) << day << " " << i;
      EXPECT_EQ(got[i].credit, expected[i].credit) << day << " " << i;
      EXPECT_EQ(got[i].amount, expected[i].amount) << day << " " << i;
    }
    list.EndDay();
    ++*GetDayCounter();
  }
  EXPECT_GT(model.GetFirm().GetLedger().GetJournal().size(), 0u);
}

TEST_F(GameTest, BuildingWhatTheCashDoesNotCoverChangesNothing) {
  SetCash(100);
  EXPECT_EQ(model.GetFirm().BuildFacility(kFarmFacilityTypeId, 3, 2, 50), -1);
  EXPECT_EQ(model.GetFirm().BuildFacility(9999, 3, 2, 0), -1);
  EXPECT_EQ(model.GetFacilityList().FindAt(3, 2), -1);
  EXPECT_EQ(model.GetCash(), 100);
}

TEST_F(GameTest, RemovalWritesOffTheBookValueAndPaysAFifthOfThePrice) {
  ASSERT_GE(model.GetFirm().BuildFacility(kFarmFacilityTypeId, 3, 2, 50), 0);
  const CZVLedger& ledger = model.GetFirm().GetLedger();
  EXPECT_EQ(ledger.FindAccount(2)->GetBalance(), 550);  // facilities at their cost
  const int id = model.GetFacilityList().FindAt(3, 2);
  EXPECT_EQ(model.GetFirm().RemoveFacility(id), 0);
  EXPECT_EQ(ledger.FindAccount(2)->GetBalance(), 0);
  EXPECT_EQ(model.GetCash(), 20000 - 550 - 100);
  EXPECT_EQ(model.GetFirm().RemoveFacility(id), -1);
}

TEST_F(GameTest, LosingAColonysFacilitiesBooksNoDemolitionCost) {
  ASSERT_GE(model.GetFirm().BuildFacility(202, 5, 1, 0), 0);
  ASSERT_GE(model.GetFirm().BuildFacility(502, 5, 1, 0), 0);
  const int64_t cash = model.GetCash();
  EXPECT_EQ(model.GetFirm().LoseFacilitiesAt(5, 1), 0);
  EXPECT_EQ(model.GetFacilityList().FindAt(5, 1), -1);
  EXPECT_EQ(model.GetCash(), cash);
  EXPECT_EQ(model.GetFirm().GetLedger().FindAccount(2)->GetBalance(), 0);
}

TEST_F(GameTest, TrackedGoodsInTheirOrder) {
  const CZVFirm& firm = model.GetFirm();
  ASSERT_EQ(firm.GetTrackedGoods().size(), 14u);
  EXPECT_EQ(firm.FindTrackedGoods(101), 0);
  EXPECT_EQ(firm.FindTrackedGoods(353), 13);
  EXPECT_EQ(firm.FindTrackedGoods(121), -1);
  EXPECT_EQ(firm.GetGoodsFigure(121, -1), 0);
}

TEST_F(GameTest, FirmSaveRoundTripAndTheOlderBody) {
  CZVFirm& firm = model.GetFirm();
  firm.SetFirmName("商会");
  firm.SetPlayerName("player");
  for (int i = 0; i < 3; ++i) model.AdvanceDay();
  std::unique_ptr<CZVChunkNode> node = firm.SaveToNode();
  ASSERT_TRUE(node);
  const CZVChunkNode* body = node->GetChild(0);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetDataLength(), 20 + int(std::string("商会").size()) + 6 + 4 * 14);
  EXPECT_EQ(body->GetChildCount(), 1u + 28u);

  CZVAccountDefs defs;
  LoadAccountDefs(defs);
  CZVFirm copy;
  ASSERT_EQ(copy.LoadFromNode(node.get(), &model.GetColonyList(), &model.GetFacilityList(), defs), 0);
  EXPECT_EQ(copy.GetFirmName(), "商会");
  EXPECT_EQ(copy.GetCash(), firm.GetCash());

  // A body of version 10000 has no removed sales and no series: they start fresh.
  int cursor = 0;
  node->GetChild(0)->WriteInt(&cursor, 10000);
  CZVFirm old;
  ASSERT_EQ(old.LoadFromNode(node.get(), &model.GetColonyList(), &model.GetFacilityList(), defs), 0);
  EXPECT_EQ(old.GetPlayerName(), "player");
  EXPECT_EQ(old.GetCash(), firm.GetCash());
  EXPECT_EQ(old.GetRemovedSales(), std::vector<int>(14, 0));
  EXPECT_TRUE(old.GetSoldSeries(0).GetHistory().empty());

  cursor = 0;
  node->WriteInt(&cursor, 10001);
  EXPECT_EQ(old.LoadFromNode(node.get(), nullptr, nullptr, defs), -1);
  EXPECT_EQ(old.GetPlayerName(), "player");
}

}  // namespace
