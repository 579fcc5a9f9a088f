#include "tools/zvsim/sim_checks.h"

#include <cinttypes>
#include <cstdio>

#include "game/model/economy/primary_sector_facility.h"
#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/economy/warehouse.h"
#include "game/model/game_model.h"

namespace {

std::string Problem(const char* what, long long a, long long b) {
  char line[200];
  std::snprintf(line, sizeof line, "%s (%lld, %lld)", what, a, b);
  return line;
}

}  // namespace

std::string CheckBooks(const CZVGameModel& model) {
  const CZVLedger& ledger = model.GetFirm().GetLedger();
  int64_t total = 0;
  for (const auto& entry : ledger.GetBalances()) {
    const CZVAccountBalance& account = entry.second;
    const auto& steps = account.GetSteps();
    int64_t running = steps.empty() ? 0 : steps.front().balance;
    for (size_t i = 1; i < steps.size(); ++i) {
      running += (steps[i].credit - steps[i].debit) * account.GetSign();
      if (running != steps[i].balance)
        return Problem("account balance does not follow its steps", entry.first, int64_t(i));
    }
    total += account.GetBalance() * account.GetSign();
  }
  if (total != 0) return Problem("trial balance is not zero", total, 0);
  const CZVAccountBalance* cash = ledger.FindAccount(0);
  if (!cash) return "no cash account";
  if (cash->GetBalance() != model.GetCash())
    return Problem("cash differs from the cash account", model.GetCash(), cash->GetBalance());
  return std::string();
}

std::string CheckStocks(const CZVGameModel& model) {
  const CZVFacilityList& list = model.GetFacilityList();
  for (int id = 0; id < list.GetSlotCount(); ++id) {
    const CZVFacility* f = list.GetAt(id);
    if (!f || !f->GetType()) continue;
    const int capacity = f->GetType()->capacity;
    switch (f->GetSector()) {
      case CZVFacility::kPrimary: {
        const int stock = static_cast<const CZVPrimarySectorFacility*>(f)->GetStock();
        if (stock < 0 || stock > capacity) return Problem("primary stock outside its capacity", id, stock);
        break;
      }
      case CZVFacility::kSecondary: {
        const int stock = static_cast<const CZVSecondarySectorFacility*>(f)->GetStock();
        if (stock < 0 || stock > capacity) return Problem("secondary stock outside its capacity", id, stock);
        break;
      }
      case CZVFacility::kTertiary:
        for (int stock : static_cast<const CZVTertiarySectorFacility*>(f)->GetStocks())
          if (stock < 0 || stock > capacity) return Problem("market stock outside its capacity", id, stock);
        break;
      case CZVFacility::kWarehouse: {
        const auto* w = static_cast<const CZVWarehouse*>(f);
        if (w->GetStock() < 0 || w->GetStock() > w->GetCapacity())
          return Problem("warehouse stock outside its capacity", id, w->GetStock());
        break;
      }
      default:
        break;
    }
  }
  return std::string();
}
