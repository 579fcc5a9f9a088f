#include "game/model/tables/account_tables_check.h"

#include <map>
#include <set>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"
#include "game/model/tables/transaction_code.h"

namespace {

constexpr int kCashAccountId = 0;
constexpr int kFirstAccountKind = 1;
constexpr int kLastAccountKind = 5;
constexpr int kStrengthColumns = 12;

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

}  // namespace

void CheckAccountTables(const CZVCsvTable& accounts, const CZVCsvTable& transactions,
                        std::vector<std::string>& problems) {
  const char* accountsName = TableDisplayName(accounts, "accdata");
  const char* transactionsName = TableDisplayName(transactions, "transactiondata");
  std::map<int, int> firstRow;
  for (int row = 0; row < RowCount(accounts); ++row) {
    const char* id = accounts.GetCell(0, row);
    if (!IsSignedNumber(id)) {
      // The heading row names its columns; any later row without an id is damaged.
      if (row > 0 && !accounts.IsCellEmpty(0, row))
        AddProblem(problems, "%s(%d): 勘定ID \"%s\" は数ではありません", accountsName, row + 1, id);
      else if (row > 0)
        AddProblem(problems, "%s(%d): 勘定IDがありません", accountsName, row + 1);
      continue;
    }
    if (accounts.GetColumnCount(row) < 4) {
      AddProblem(problems, "%s(%d): 勘定の列が足りません (%d 列、4 列必要)", accountsName, row + 1,
                 accounts.GetColumnCount(row));
      continue;
    }
    const int value = TextToInt(id);
    if (id[0] == '-') AddProblem(problems, "%s(%d): 勘定ID %d が負です", accountsName, row + 1, value);
    const int kind = TextToInt(accounts.GetCell(1, row));
    if (!IsSignedNumber(accounts.GetCell(1, row)) || kind < kFirstAccountKind || kind > kLastAccountKind)
      AddProblem(problems, "%s(%d): 勘定 %d の種別 \"%s\" は %d から %d の数ではありません", accountsName, row + 1,
                 value, accounts.GetCell(1, row), kFirstAccountKind, kLastAccountKind);
    if (!IsSignedNumber(accounts.GetCell(2, row)))
      AddProblem(problems, "%s(%d): 勘定 %d のグループ \"%s\" は数ではありません", accountsName, row + 1, value,
                 accounts.GetCell(2, row));
    if (!firstRow.emplace(value, row).second)
      AddProblem(problems, "%s(%d): 勘定ID %d が %d 行目と重複しています", accountsName, row + 1, value,
                 firstRow[value] + 1);
  }
  if (!firstRow.count(kCashAccountId))
    AddProblem(problems, "%s: 現金の勘定 (ID %d) がありません", accountsName, kCashAccountId);

  std::set<int> usable;  // transaction codes with a debit and a credit
  for (int row = 1; row < RowCount(transactions); ++row) {
    const int code = row - 1;
    int debits = 0, credits = 0;
    for (int column = 1; column < transactions.GetColumnCount(row); ++column) {
      const char* cell = transactions.GetCell(column, row);
      if (!IsSignedNumber(cell)) {
        AddProblem(problems, "%s(%d): 取引 %d の %d 列目 \"%s\" は数ではありません", transactionsName, row + 1, code,
                   column + 1, cell);
        continue;
      }
      const int value = TextToInt(cell);
      if (value == 0) continue;
      const int account = column - 1;
      if (value > 0) ++debits;
      if (value < 0) ++credits;
      if (!firstRow.count(account))
        AddProblem(problems, "%s(%d): 取引 %d の勘定 %d が勘定テーブルにありません", transactionsName, row + 1, code,
                   account);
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
    for (int column = 0; column < kStrengthColumns; ++column) {
      const char* cell = strengths.GetCell(column, row);
      if (!IsSignedNumber(cell)) {
        AddProblem(problems, "%s(%d): %d 列目 \"%s\" は数ではありません", strengthsName, row + 1, column + 1,
                   cell ? cell : "");
        break;
      }
    }
  }
  if (levels == 0) AddProblem(problems, "%s: 強さの行がありません", strengthsName);

  const char* picturesName = TableDisplayName(pictures, "invasion");
  const char* frames = pictures.GetCell(0, 0);
  if (!IsSignedNumber(frames) || TextToInt(frames) < 1) {
    AddProblem(problems, "%s(1): コマ数 \"%s\" は正の数ではありません", picturesName, frames ? frames : "");
    return;
  }
  const int columns = 3 + 2 * TextToInt(frames);
  for (int row = 1; row < RowCount(pictures); ++row) {
    if (pictures.IsCellEmpty(0, row)) continue;
    for (int column = 0; column < columns; ++column) {
      if (!IsSignedNumber(pictures.GetCell(column, row))) {
        AddProblem(problems, "%s(%d): %d 列目が数ではないか、ありません (%d 列必要)", picturesName, row + 1, column + 1,
                   columns);
        break;
      }
    }
  }
}

void CheckMusicTable(const CZVCsvTable& music, std::vector<std::string>& problems) {
  const char* name = TableDisplayName(music, "bgm");
  for (int row = 0; row < RowCount(music); ++row) {
    if (music.IsCellEmpty(0, row) && music.IsCellEmpty(1, row)) continue;
    if (!IsSignedNumber(music.GetCell(0, row))) {
      AddProblem(problems, "%s(%d): 曲の番号 \"%s\" は数ではありません", name, row + 1, music.GetCell(0, row));
      continue;
    }
    if (music.IsCellEmpty(1, row)) {
      AddProblem(problems, "%s(%d): 曲のファイル名がありません", name, row + 1);
      continue;
    }
    std::string path = music.GetCell(1, row);
    MakeExePath(path);
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
      std::fclose(f);
    else
      AddProblem(problems, "%s(%d): 曲のファイル %s がありません", name, row + 1, music.GetCell(1, row));
  }
}
