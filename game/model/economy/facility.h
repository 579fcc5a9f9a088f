// The facility interface: every facility the firm owns is a primary-sector producer, a
// secondary-sector processor, a market or a warehouse behind these 36 operations, which
// the facility list, the firm, the game model and the facility window call. The defaults
// here are what a class keeps for an operation it does not override.
#pragma once

#include <memory>

#include "game/model/economy/daily_series.h"
#include "game/model/economy/trade_link_list.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"

class CZVChunkNode;

using CZVFacilityTypeRegistry = CZVTypeRegistry<CZVFacilityType>;

class CZVFacility {
 public:
  enum Sector { kPrimary = 0, kSecondary = 1, kTertiary = 2, kWarehouse = 3 };
  // The seven daily figures, all in sum mode.
  enum Series {
    kSeriesQuantity = 0,  // units sold
    kSeriesSales = 1,
    kSeriesCostOfSales = 2,
    kSeriesPurchases = 3,
    kSeriesOtherCost = 4,
    kSeriesUpkeep = 5,
    kSeriesProfit = 6,
    kSeriesCount = 7
  };

  CZVFacility() = default;
  virtual ~CZVFacility() = default;
  CZVFacility(const CZVFacility&) = delete;
  CZVFacility& operator=(const CZVFacility&) = delete;

  // Binds the registry, id and type, starts the seven series, stores the price paid,
  // places the facility at (0, 0) with its orders met, then resets the class's state.
  int Init(const CZVGoodsRegistry* goods, int id, const CZVFacilityType* type, int acquisitionCost);

  virtual void ResetState() {}
  // Id of the buyer's current incoming link that the given link would replace, -1.
  virtual int FindInputLink(const CZVTradeLink* link) const;
  virtual int AttachLink(CZVTradeLink* link);
  virtual int DetachLink(int linkId);
  // Link positions 0..count-1 for GetLinkIdAt and GetLinkAt, empty ones included.
  virtual int GetLinkCount() const;
  virtual int GetLinkIdAt(int position) const;
  virtual CZVTradeLink* GetLinkAt(int position) const;
  virtual CZVTradeLink* FindLink(int linkId) const;
  // Money tied up in stock (written off when the facility is removed).
  virtual int GetStockValue() const;
  virtual int GetAcquisitionCost() const;
  virtual int BeginDay();
  virtual int SellToLinks();
  virtual int BuyFromLinks();
  virtual int Produce();
  virtual int EndDay();
  virtual int GetSector() const = 0;
  virtual int GetSurplus() const;
  virtual int GetFreeCapacity() const;
  virtual int GetInputABought() const;
  virtual int GetInputAShortfall() const;
  virtual int GetInputANeeded() const;
  virtual int GetInputBBought() const;
  virtual int GetInputBShortfall() const;
  virtual int GetInputBNeeded() const;
  // Whether the last shipment covered every first-class order (a market: whether the
  // last sale covered the colony's demand).
  virtual bool CanMeetOrders() const;
  virtual int GetOutputFor(const CZVGoodsType* goods) const;
  virtual int GetDailyOutput() const;
  virtual int GetGoodsCount() const;
  virtual int GetGoodsAt(int n) const;
  virtual int GetSellingPrice(int goodsId) const;
  virtual int GetUnitPrice() const;
  virtual int GetOutputGoods() const;
  virtual int GetOwnerId() const;
  virtual int GetId() const;
  virtual std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // Restores a facility constructed empty. -1 for a newer version or a node that is
  // damaged or names a type, goods or link that does not fit.
  virtual int LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                           const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links);

  const CZVFacilityType* GetType() const { return m_type; }
  const CZVGoodsRegistry* GetGoodsRegistry() const { return m_goods; }
  int GetColumn() const { return m_column; }
  int GetRow() const { return m_row; }
  void SetTile(int column, int row);
  const CZVDailySeries& GetSeries(int series) const { return m_series[series]; }
  // Today's slot of a series (day % 7 of the day counter).
  int GetTodayValue(int series) const;

 protected:
  int TypeCapacity() const { return m_type ? m_type->capacity : 0; }
  int TypeUpkeep() const { return m_type ? m_type->upkeep : 0; }
  const CZVGoodsType* FindGoods(int goodsId) const { return CZVGoodsType::Find(goodsId, m_goods); }
  int& Today(int series) { return m_series[series].TodaySlot(); }

  // The head every class's save record starts with: the version, the type id, the
  // goods id for the classes that hold one good (goodsId null for a market), the id,
  // the tile and the acquisition cost.
  void WriteRecordHead(CZVChunkNode* node, int* cursor, int version, const int* goodsId) const;
  // Reads it back into the common fields; -1 (with a message naming the class, `kind`)
  // for a version newer than maxVersion.
  int ReadRecordHead(const CZVChunkNode* node, int* cursor, int maxVersion, const char* kind, int32_t* typeId,
                     int32_t* goodsId);
  // Save and load of the series every class stores alike, as the last seven children
  // of its node (after its link-id lists).
  void SaveSeries(CZVChunkNode* node) const;
  int LoadSeries(const CZVChunkNode* node, size_t firstChild);
  // Binds the registry and resolves the type id of a node; -1 (with a message) when the
  // registry has no such type.
  int LoadType(int typeId, const CZVGoodsRegistry* goods, const CZVFacilityTypeRegistry* types);
  // A goods id of a node: -1 stays none; -1 (refused) when the registry lacks it.
  int LoadGoods(int goodsId, const CZVGoodsType** goods) const;

  const CZVGoodsRegistry* m_goods = nullptr;
  const CZVFacilityType* m_type = nullptr;
  CZVDailySeries m_series[kSeriesCount];
  int m_id = -1;
  int m_column = 0;
  int m_row = 0;
  int m_acquisitionCost = 0;
  bool m_ordersMet = true;
};
