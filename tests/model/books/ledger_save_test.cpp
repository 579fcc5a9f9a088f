#include "game/model/books/ledger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/model/base/le_bytes.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/transaction_code.h"
#include "tests/model/books/books_fixture.h"

using namespace books;

namespace {

std::vector<uint8_t> Bytes(const CZVChunkNode& node) {
  std::vector<uint8_t> out(size_t(node.GetTotalSize()));
  EXPECT_EQ(node.Write(out.data(), out.size()), 0);
  return out;
}

std::vector<uint8_t> SaveBytes(const CZVLedger& ledger) {
  std::unique_ptr<CZVChunkNode> node = ledger.SaveToNode();
  EXPECT_NE(node, nullptr);
  return node ? Bytes(*node) : std::vector<uint8_t>();
}

std::unique_ptr<CZVChunkNode> Parse(const std::vector<uint8_t>& bytes) {
  auto node = std::make_unique<CZVChunkNode>();
  EXPECT_EQ(node->Read(bytes.data(), bytes.size()), 0);
  return node;
}

}  // namespace

class BooksSave : public DefaultBooks {
 protected:
  // Three weeks of trading and a few days of a fourth, with a compound entry.
  void Play() {
    ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
    ASSERT_EQ(ledger->PayConstruction(1200), 0);
    for (int d = 0; d < 24; ++d) {
      ASSERT_EQ(Post(kTransactionSales, 100 + d), 0);
      ASSERT_EQ(Post(kTransactionCostOfSales, 40 + d), 0);
      ASSERT_EQ(Post(kTransactionUpkeep, 12), 0);
      ASSERT_EQ(Post(kTransactionPurchases, 60), 0);
      ASSERT_EQ(Post(kTransactionOtherCost, d % 5 == 0 ? 7 : 0), 0);
      if (d == 10) {
        auto entry = std::make_unique<CZVJournalEntry>(day);
        entry->AddDebit(kCash, 30);
        entry->AddDebit(kStock, -5);
        entry->AddCredit(kSales, 25);
        ASSERT_EQ(ledger->PostEntry(std::move(entry)), 0);
      }
      EndDay();
    }
    ASSERT_EQ(ledger->PostDemolition(1200, 240), 0);
  }
};

TEST_F(BooksSave, SaveLoadSaveIsByteIdentical) {
  Play();
  const std::vector<uint8_t> first = SaveBytes(*ledger);

  auto loaded = MakeLedger();
  ASSERT_EQ(loaded->LoadFromNode(Parse(first).get(), defs, transactions), 0);
  EXPECT_EQ(SaveBytes(*loaded), first);

  // The restored books carry on exactly like the original.
  EXPECT_EQ(loaded->GetPeriodCount(), 3u);
  EXPECT_EQ(loaded->GetPastJournals().size(), 3u);
  EXPECT_EQ(loaded->GetJournal().size(), ledger->GetJournal().size());
  for (CZVLedger* l : {ledger.get(), loaded.get()}) {
    ASSERT_EQ(l->PostEntry(l->CreateEntry(kTransactionSales, 999)), 0);
    l->CloseWeek(27);
  }
  EXPECT_EQ(SaveBytes(*loaded), SaveBytes(*ledger));
  EXPECT_EQ(loaded->SumAccount8AllWeeks(), ledger->SumAccount8AllWeeks());
  EXPECT_EQ(loaded->GetWeekStatements(2)->GetIncome()->balances, ledger->GetWeekStatements(2)->GetIncome()->balances);
}

TEST_F(BooksSave, NodesHaveTheDocumentedLayout) {
  ASSERT_EQ(ledger->PostOpeningCapital(500), 0);
  std::unique_ptr<CZVChunkNode> root = ledger->SaveToNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetDataLength(), 4);
  EXPECT_EQ(LoadLEInt32(root->GetData()), 10000);
  ASSERT_EQ(root->GetChildCount(), 1u);

  const CZVChunkNode* books = root->GetChild(0);
  const size_t accounts = ledger->GetBalances().size();
  ASSERT_EQ(books->GetDataLength(), int(12 + 4 * accounts));
  EXPECT_EQ(LoadLEInt32(books->GetData()), 0);      // past journals
  EXPECT_EQ(LoadLEInt32(books->GetData() + 4), 0);  // periods
  EXPECT_EQ(LoadLEInt32(books->GetData() + 8), int32_t(accounts));
  EXPECT_EQ(LoadLEInt32(books->GetData() + 12), kCash);  // ids ascending
  ASSERT_EQ(books->GetChildCount(), 1 + accounts);

  const CZVChunkNode* journal = books->GetChild(0);
  EXPECT_EQ(LoadLEInt32(journal->GetData()), 1);
  ASSERT_EQ(journal->GetChildCount(), 1u);
  // Entry: day, one debit, one credit, each posting id, reserved 0, 64-bit amount.
  const uint8_t expectedEntry[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0xF4, 1,
                                   0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0xF4, 1, 0, 0, 0, 0, 0,    0};
  const CZVChunkNode* entry = journal->GetChild(0);
  ASSERT_EQ(entry->GetDataLength(), int(sizeof expectedEntry));
  EXPECT_EQ(std::vector<uint8_t>(entry->GetData(), entry->GetData() + sizeof expectedEntry),
            std::vector<uint8_t>(expectedEntry, expectedEntry + sizeof expectedEntry));

  // Cash's balance record: id, sign, two steps of 40 bytes.
  const CZVChunkNode* cash = books->GetChild(1);
  ASSERT_EQ(cash->GetDataLength(), 12 + 2 * 40);
  const uint8_t* d = cash->GetData();
  EXPECT_EQ(LoadLEInt32(d), kCash);
  EXPECT_EQ(LoadLEInt32(d + 4), 1);
  EXPECT_EQ(LoadLEInt32(d + 8), 2);
  const uint8_t* step = d + 12 + 40;
  EXPECT_EQ(LoadLEInt32(step), 0);               // journal index
  EXPECT_EQ(LoadLEInt32(step + 8), kCapital);    // counter account
  EXPECT_EQ(int64_t(LoadLE64(step + 16)), 0);    // debit of the counter account
  EXPECT_EQ(int64_t(LoadLE64(step + 24)), 500);  // its credit
  EXPECT_EQ(int64_t(LoadLE64(step + 32)), 500);  // balance

  // A closed week adds a period: day, then the two sets of (id, 64-bit balance) lines.
  day = 6;
  ledger->CloseWeek(day);
  root = ledger->SaveToNode();
  const CZVChunkNode* period = root->GetChild(0)->GetChild(1 + 1 + accounts);
  EXPECT_EQ(LoadLEInt32(period->GetData()), 6);
  ASSERT_EQ(period->GetChildCount(), 2u);
  const CZVChunkNode* sheet = period->GetChild(0);
  const int lines = LoadLEInt32(sheet->GetData());
  EXPECT_EQ(sheet->GetDataLength(), 4 + 12 * lines);
  EXPECT_EQ(LoadLEInt32(sheet->GetData() + 4), kCash);
  EXPECT_EQ(int64_t(LoadLE64(sheet->GetData() + 8)), 500);
}

TEST_F(BooksSave, RestoredSetsAreNotBalancedAgain) {
  Play();
  auto loaded = MakeLedger();
  ASSERT_EQ(loaded->LoadFromNode(Parse(SaveBytes(*ledger)).get(), defs, transactions), 0);
  const CZVPeriod* week1 = loaded->GetWeekStatements(1);
  ASSERT_NE(week1, nullptr);
  EXPECT_EQ(week1->GetIncome()->GetBalancingAccount(), 0);
  EXPECT_EQ(week1->GetIncome()->balances, ledger->GetWeekStatements(1)->GetIncome()->balances);
  EXPECT_STREQ(week1->GetBalanceSheet()->GetAccountName(kCash), "account_cash");
}

TEST_F(BooksSave, ANewerVersionOrADamagedTreeIsRefusedAndChangesNothing) {
  Play();
  const std::vector<uint8_t> good = SaveBytes(*ledger);

  auto other = MakeLedger();
  ASSERT_EQ(other->PostOpeningCapital(777), 0);
  const std::vector<uint8_t> before = SaveBytes(*other);

  // Each case damages a parsed copy of the good tree.
  const struct {
    const char* what;
    void (*damage)(CZVChunkNode* root);
  } cases[] = {
      {"newer version",
       [](CZVChunkNode* root) {
         int c = 0;
         root->WriteInt(&c, 10001);
       }},
      {"no books node", [](CZVChunkNode* root) { root->DestroyChildren(); }},
      {"negative past-journal count",
       [](CZVChunkNode* root) {
         int c = 0;
         root->GetChild(0)->WriteInt(&c, -1);
       }},
      {"more periods than children",
       [](CZVChunkNode* root) {
         int c = 4;
         root->GetChild(0)->WriteInt(&c, 50);
       }},
      {"more ids than the data holds",
       [](CZVChunkNode* root) {
         int c = 8;
         root->GetChild(0)->WriteInt(&c, 100000);
       }},
      {"record filed under another id",
       [](CZVChunkNode* root) {
         int c = 12;
         root->GetChild(0)->WriteInt(&c, 3);
       }},
      {"journal count beyond its entries",
       [](CZVChunkNode* root) {
         int c = 0;
         root->GetChild(0)->GetChild(0)->WriteInt(&c, 1000);
       }},
      {"entry posting count beyond its data",
       [](CZVChunkNode* root) {
         int c = 4;
         root->GetChild(0)->GetChild(0)->GetChild(0)->WriteInt(&c, 0x7fffffff);
       }},
      {"negative step count",
       [](CZVChunkNode* root) {
         int c = 8;
         root->GetChild(0)->GetChild(4)->WriteInt(&c, -2);
       }},
      {"sign out of range",
       [](CZVChunkNode* root) {
         int c = 4;
         root->GetChild(0)->GetChild(4)->WriteInt(&c, 7);
       }},
      {"sign against the chart",
       [](CZVChunkNode* root) {
         CZVChunkNode* record = root->GetChild(0)->GetChild(4);
         int c = 4;
         int32_t sign = 0;
         record->ReadInt(&c, &sign);
         c = 4;
         record->WriteInt(&c, -sign);
       }},
      {"record of an account the chart lacks",
       [](CZVChunkNode* root) {
         int c = 12;
         root->GetChild(0)->WriteInt(&c, 999);
         c = 0;
         root->GetChild(0)->GetChild(4)->WriteInt(&c, 999);
       }},
      {"set line count beyond its data",
       [](CZVChunkNode* root) {
         CZVChunkNode* books = root->GetChild(0);
         int c = 0;
         books->GetChild(books->GetChildCount() - 1)->GetChild(1)->WriteInt(&c, 5000);
       }},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CZVChunkNode> tree = Parse(good);
    c.damage(tree.get());
    EXPECT_EQ(other->LoadFromNode(tree.get(), defs, transactions), -1) << c.what;
    EXPECT_EQ(SaveBytes(*other), before) << c.what;
  }
  EXPECT_EQ(other->LoadFromNode(nullptr, defs, transactions), -1);

  // The undamaged tree still loads into the same books.
  EXPECT_EQ(other->LoadFromNode(Parse(good).get(), defs, transactions), 0);
  EXPECT_EQ(SaveBytes(*other), good);
}

TEST_F(BooksSave, ShortNodesReadMissingTrailingValuesAsZero) {
  // A ledger node without data is version 0; a books node with no data holds empty books.
  CZVChunkNode root(0);
  root.AddChild(std::make_unique<CZVChunkNode>(0));
  root.GetChild(0)->AddChild(std::make_unique<CZVChunkNode>(0));  // journal without a count
  ASSERT_EQ(ledger->LoadFromNode(&root, defs, transactions), 0);
  EXPECT_TRUE(ledger->GetBalances().empty());
  EXPECT_TRUE(ledger->GetJournal().empty());
  EXPECT_EQ(ledger->GetPeriodCount(), 0u);
  // The chart comes from the definitions, so a first close starts the books.
  ledger->CloseWeek(day);
  EXPECT_EQ(ledger->PostOpeningCapital(100), 0);
}
