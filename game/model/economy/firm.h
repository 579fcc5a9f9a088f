// The player's company: its double-entry books, the purchase and removal of facilities,
// the daily booking of the economy's totals and the weekly close, the colony demand of
// its markets, and the units of fourteen tracked goods its markets have sold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/model/books/account_chart.h"
#include "game/model/books/ledger.h"
#include "game/model/economy/daily_series.h"

class CZVAccountSet;
class CZVChunkNode;
class CZVColony;
class CZVColonyList;
class CZVCsvTable;
class CZVFacilityList;
class CZVTileMap;

class CZVFirm {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kBodyVersion = 10001;

  CZVFirm();
  ~CZVFirm();
  CZVFirm(const CZVFirm&) = delete;
  CZVFirm& operator=(const CZVFirm&) = delete;

  // Binds the lists, starts the books from the transaction table and the account
  // definitions, posts the opening capital and starts the tracked goods. 0.
  int Init(CZVTileMap* tileMap, CZVColonyList* colonies, CZVFacilityList* facilities, const CZVCsvTable& transactions,
           const CZVAccountDefs& defs, int64_t openingCapital, int firmId);
  void Reset();
  void AddTrackedGoods(int goodsId);
  int FindTrackedGoods(int goodsId) const;
  // Units of a tracked goods: week -1 the current figure, else that week's; 0 for a
  // goods that is not tracked.
  int GetGoodsFigure(int goodsId, int week) const;
  void AddRemovedMarketSales(int facilityId);
  int SumWeaponArmourSales() const;
  int SumClass10Sales() const;
  int SumClass20Sales() const;
  void UpdateGoodsSeries();
  int UpdateMarketDemand();

  // The type exists and its price plus the land price is covered by the cash.
  bool CanAffordFacility(int typeId, int64_t landPrice) const;
  // The new facility's id, or -1 (nothing changes) for an unknown type, a cost the
  // cash does not cover or a facility the list refuses.
  int BuildFacility(int typeId, int column, int row, int64_t landPrice);
  int RemoveFacility(int id);
  int LoseFacilitiesAt(int column, int row);
  int AdvanceDay();

  int64_t GetCash() const;
  // Rebuilds the running week's balance-sheet and income sets, keeps them in place of
  // the previous pair and returns the balance sheet.
  const CZVAccountSet* RefreshBalanceSheet();
  const CZVAccountSet* GetBalanceSheet() const { return m_balanceSheet.get(); }
  const CZVAccountSet* GetIncomeSet() const { return m_incomeSet.get(); }

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 (firm unchanged) for a newer version, a body or ledger that does not read, a
  // removed-sales record of the wrong length, a missing or unreadable series, or children
  // beyond those it writes.
  int LoadFromNode(const CZVChunkNode* node, CZVColonyList* colonies, CZVFacilityList* facilities,
                   const CZVAccountDefs& defs);

  CZVLedger& GetLedger() { return m_ledger; }
  const CZVLedger& GetLedger() const { return m_ledger; }
  const std::string& GetPlayerName() const { return m_playerName; }
  const std::string& GetFirmName() const { return m_firmName; }
  void SetPlayerName(const std::string& name) { m_playerName = name; }
  void SetFirmName(const std::string& name) { m_firmName = name; }
  int GetFirmId() const { return m_firmId; }
  const std::vector<int>& GetTrackedGoods() const { return m_trackedGoods; }
  const std::vector<int>& GetRemovedSales() const { return m_removedSales; }
  const CZVDailySeries& GetSoldSeries(int index) const { return *m_soldSeries[size_t(index)]; }
  const CZVDailySeries& GetRemovedSeries(int index) const { return *m_removedSeries[size_t(index)]; }
  CZVFacilityList* GetFacilityList() const { return m_facilities; }
  CZVColonyList* GetColonyList() const { return m_colonies; }

 private:
  // Population a market of the colony sells to: none for an evil-side colony in the
  // hero's hands.
  static int MarketPopulation(const CZVColony& colony);
  void SetDemandFor(int column, int row, const CZVColony& colony);
  // The demand of the one market with the id, from the colony on its tile.
  void SetDemandOf(int id, const CZVColony& colony);
  int PostAmount(int code, int64_t amount);

  CZVTileMap* m_tileMap = nullptr;
  CZVColonyList* m_colonies = nullptr;
  CZVFacilityList* m_facilities = nullptr;
  CZVLedger m_ledger;
  std::string m_playerName;
  std::string m_firmName;
  int m_firmId = 0;
  std::vector<int> m_trackedGoods;
  std::vector<std::unique_ptr<CZVDailySeries>> m_soldSeries;
  std::vector<std::unique_ptr<CZVDailySeries>> m_removedSeries;
  std::vector<int> m_removedSales;
  std::unique_ptr<CZVAccountSet> m_balanceSheet;
  std::unique_ptr<CZVAccountSet> m_incomeSet;
};
