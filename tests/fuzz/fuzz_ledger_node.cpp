// The books' save-tree reader: any tree is offered to the ledger; a tree it accepts must
// save back to the bytes it was read from once more, and the books must keep working.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/books/account_chart.h"
#include "game/model/books/ledger.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/csv_table.h"
#include "tests/fuzz/chunk_bytes.h"

namespace {

void Quiet(const char*) {}

const char kAccounts[] =
    "ID,kind,group,name\n0,1,0,cash\n1,1,0,stock\n2,1,0,facilities\n6,3,0,capital\n7,3,999,retained\n"
    "8,4,0,sales\n13,5,0,cost\n25,5,999,net\n";
const char kTransactions[] =
    "code\n0,1,0,0,0,0,0,-1\n1\n2\n3\n4\n5\n6\n7\n8,-1,0,1\n9\n10\n11\n12,0,0,-1\n13,-1\n"
    "14\n15\n16\n17\n18\n19,1,0,0,0,0,0,0,0,-1\n20,0,-1,0,0,0,0,0,0,0,0,0,0,0,1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);
  CZVCsvTable accounts, transactions;
  accounts.LoadFromMemory(kAccounts, sizeof kAccounts - 1, "accdata");
  transactions.LoadFromMemory(kTransactions, sizeof kTransactions - 1, "transactiondata");
  CZVAccountDefs defs;
  LoadAccountDefs(defs, accounts);

  CZVChunkNode tree;
  if (tree.Read(data, size) != 0) return 0;
  int day = 3;
  CZVLedger ledger(&day);
  if (ledger.LoadFromNode(&tree, defs, transactions) != 0) return 0;

  std::unique_ptr<CZVChunkNode> saved = ledger.SaveToNode();
  if (!saved) return 0;
  const std::vector<uint8_t> first = ChunkBytes(*saved);
  CZVChunkNode reread;
  if (reread.Read(first.data(), first.size()) != 0) std::abort();
  CZVLedger again(&day);
  if (again.LoadFromNode(&reread, defs, transactions) != 0) std::abort();
  std::unique_ptr<CZVChunkNode> savedAgain = again.SaveToNode();
  if (!savedAgain || ChunkBytes(*savedAgain) != first) std::abort();

  // Whatever was restored, the books answer and take new entries without failing.
  for (int week = -2; week <= 3; ++week) ledger.GetWeekStatements(week);
  ledger.CanAfford(100);
  ledger.PostEntry(ledger.CreateEntry(19, 50));
  ledger.PostDemolition(10, 20);
  ledger.SumAccount8AllWeeks();
  ledger.GetAccount7Balance();
  ledger.CloseWeek(day);
  ledger.PostOpeningCapital(5);
  ledger.GetPeriod(-1);
  return 0;
}
