#include "game/model/tables/account_tables_check.h"

#include <map>
#include <set>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/army_sprite_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/music_table.h"
#include "game/model/tables/table_rows.h"
#include "game/model/tables/transaction_code.h"

namespace {

constexpr int kCashAccountId = 0;
constexpr int kStrengthColumns = 12;

// An account's id, kind (1 asset to 5 expense) and group.
constexpr ZVColumnRange kAccountIdRange[] = {{0, 0, 0, kMaxTypeId, ZVCellForm::kId}};
constexpr ZVColumnRange kAccountRanges[] = {{1, 1, 1, 5}, {2, 2, 0, kMaxTypeId}};
// The strength, attack and defence of the hero, the evil army and both kinds of garrison.
constexpr ZVColumnRange kStrengthRanges[] = {{0, kStrengthColumns - 1, 0, kMaxStrength}};

const CZVTransactionCode kPostedCodes[] = {
    kTransactionOpeningCapital,
    kTransactionFacilityPurchase,
    kTransactionFacilityBookValue,
    kTransactionConstructionCost,
    kTransactionSales,
    kTransactionCostOfSales,
    kTransactionPurchases,
    kTransactionOtherCost,
    kTransactionUpkeep,
    kTransactionBreakSeal,
};

// The cells of a row up to its last one that holds text.
int FilledWidth(const CZVCsvTable& table, int row) {
  int width = table.GetColumnCount(row);
  while (width > 0 && table.IsCellEmpty(width - 1, row)) --width;
  return width;
}

}  // namespace

void CheckAccountTables(const CZVCsvTable& accounts, const CZVCsvTable& transactions,
                        std::vector<std::string>& problems) {
  const char* accountsName = TableDisplayName(accounts, "accdata");
  const char* transactionsName = TableDisplayName(transactions, "transactiondata");
  std::map<int, int> firstRow;
  // A row with more cells than the heading names is most likely cut short and joined to
  // the next one, whose account is then missing. Empty cells past the heading's (a
  // trailing comma) say nothing and are no sign of that.
  const int headingRow = accounts.NextFilledRow(0);
  const int headingCells =
      headingRow >= 0 && !IsIdLikeCell(accounts.GetCell(0, headingRow)) ? FilledWidth(accounts, headingRow) : -1;
  for (int row = 0; row < RowCount(accounts); ++row) {
    if (accounts.IsRowEmpty(row)) continue;
    const char* id = accounts.GetCell(0, row);
    if (!IsIdLikeCell(id)) {
      // The heading row names its columns; any later row without an id is damaged.
      if (row > headingRow && !accounts.IsCellEmpty(0, row))
        AddProblem(problems, "%s(%d): 勘定ID \"%s\" は数ではありません", accountsName, row + 1, id);
      else if (row > headingRow)
        AddProblem(problems, "%s(%d): 勘定IDがありません", accountsName, row + 1);
      continue;
    }
    // The chart takes the rows whose id is digits alone, as every table writes ids: a sign
    // or a blank leaves the row out of it, on "-0" as on "-5", and the account would be
    // missing from the books.
    if (!CZVTableRow(accounts, "accdata", row, &problems).InRanges(kAccountIdRange, "勘定")) continue;
    if (accounts.GetColumnCount(row) < 4) {
      AddProblem(problems, "%s(%d): 勘定の列が足りません (%d 列、4 列必要)", accountsName, row + 1,
                 accounts.GetColumnCount(row));
      continue;
    }
    const int value = TextToInt(id);
    CZVTableRow(accounts, "accdata", row, &problems).InRanges(kAccountRanges, "勘定");
    const int width = FilledWidth(accounts, row);
    if (headingCells > 0 && width > headingCells)
      AddProblem(problems, "%s(%d): 勘定 %d の行に見出しより多い %d 列があります (見出しは %d 列)", accountsName,
                 row + 1, value, width, headingCells);
    if (!firstRow.emplace(value, row).second)
      AddProblem(problems, "%s(%d): 勘定ID %d が %d 行目と重複しています", accountsName, row + 1, value,
                 firstRow[value] + 1);
  }
  if (!firstRow.count(kCashAccountId))
    AddProblem(problems, "%s: 現金の勘定 (ID %d) がありません", accountsName, kCashAccountId);

  std::set<int> usable;  // transaction codes with a debit and a credit
  // The first row that is not empty is the heading; every later one is the next code, as
  // the books number them.
  const int transactionHeading = transactions.NextFilledRow(0);
  int code = -1;
  for (int row = transactionHeading + 1; transactionHeading >= 0 && row < RowCount(transactions); ++row) {
    if (transactions.IsRowEmpty(row)) continue;
    ++code;
    int debits = 0, credits = 0;
    // +1 for the account debited, -1 for the one credited, 0 for the others; empty cells
    // after the last posting (a trailing comma) post nothing.
    const ZVColumnRange postings[] = {{1, FilledWidth(transactions, row) - 1, -1, 1}};
    CZVTableRow(transactions, "transactiondata", row, &problems).InRanges(postings, "取引");
    for (int column = 1; column < transactions.GetColumnCount(row); ++column) {
      int value = 0;
      if (!ParseIntCell(transactions.GetCell(column, row), &value) || value < -1 || value > 1 || value == 0) continue;
      const int account = column - 1;
      if (value > 0) ++debits;
      if (value < 0) ++credits;
      if (!firstRow.count(account))
        AddProblem(problems, "%s(%d): 取引 %d の勘定 %d が勘定テーブル %s にありません", transactionsName, row + 1,
                   code, account, accountsName);
    }
    if (debits + credits > 0 && (debits == 0 || credits == 0))
      AddProblem(problems, "%s(%d): 取引 %d に借方と貸方の両方がありません", transactionsName, row + 1, code);
    if (debits > 0 && credits > 0) usable.insert(code);
  }
  for (int code : kPostedCodes)
    if (!usable.count(code))
      AddProblem(problems, "%s: ゲームが使う取引 %d に借方と貸方がありません", transactionsName, int(code));
}

void CheckAccountTables(std::vector<std::string>& problems) {
  const CZVCsvTable* accounts = FindDataTable("accdata");
  const CZVCsvTable* transactions = FindDataTable("transactiondata");
  CheckAccountTables(accounts ? *accounts : CZVCsvTable(), transactions ? *transactions : CZVCsvTable(), problems);
}

void CheckInvasionTables(const CZVCsvTable& strengths, const CZVCsvTable& pictures,
                         std::vector<std::string>& problems) {
  const char* strengthsName = TableDisplayName(strengths, "invasiondata");
  int levels = 0;
  for (int row = 0; row < RowCount(strengths); ++row) {
    // The reader takes every row whose first cell is not empty; the heading has none.
    if (strengths.IsCellEmpty(0, row)) continue;
    ++levels;
    CZVTableRow(strengths, "invasiondata", row, &problems).InRanges(kStrengthRanges, "強さ");
  }
  if (levels == 0) AddProblem(problems, "%s: 強さの行がありません", strengthsName);

  // The sprites' reader itself tells what it refuses: the check passes what the map draws.
  CZVArmySpriteDefinitions sprites;
  ReadArmySpriteTable(pictures, &sprites, &problems);
}

void CheckMusicTable(const CZVCsvTable& music, std::vector<std::string>& problems) {
  const char* name = TableDisplayName(music, "bgm");
  // The rows the music list plays, read as it reads them; the rows it leaves out it tells
  // of itself (ReadMusicTable).
  std::vector<CZVMusicTrack> tracks;
  std::vector<std::string> leftOut;
  ReadMusicTable(music, &tracks, &leftOut);
  for (const CZVMusicTrack& track : tracks) {
    std::string path = track.file;
    MakeExePath(path);
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
      std::fclose(f);
    else
      AddProblem(problems, "%s(%d): 曲のファイル %s がありません", name, track.row + 1, track.file.c_str());
  }
}
