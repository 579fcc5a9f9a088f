// The facility window (dialog 25300, layout "facilitywnd"): one facility of the firm, what
// it makes, sells or stores, its figures, its finances for yesterday or last week, and its
// suppliers. The goods list chooses the product (a double click; a market instead shows
// the chosen goods' supplier panel); the supplier lists show every facility that makes
// the goods with its delivered price (unit price plus transport to this facility), a
// single click previews one beside a map excerpt around it and a double click links it.
//
// Each supplier panel has a cover (25329, 25339) drawn over its list and preview while
// the panel is not filled, and a backdrop (25304, 25303) shown under it once it is. The
// excerpts are drawn at the anchors' positions of the last opening, so the window is
// not meant to be dragged.
//
// The supplier panels, the commands and the excerpts are in facility_info_panels.cpp, the
// rest in facility_info_dlg.cpp.
#pragma once

#include <string>

#include "game/ui/toolkit/dialog_box.h"

class CZVFacility;
class CZVGameModel;
class CZVMapView;
class CZVWindowHost;

// A facility as the player knows it: its type's name, with the colony it stands in
// ("パン工房（港町）"). A facility outside the colonies adds its tile when the place is
// wanted to tell it from others of its type ("農場 (13,8)").
// Several facilities of one type on one tile (two bakeries of a town) carry their number
// among those, in the order they were built ("パン工房 2（港町）"), wherever one is named.
std::string FacilityName(const CZVGameModel& model, const CZVFacility& facility, bool withTile);
// The type's name with that number, without the place: what a list of one colony's
// facilities shows.
std::string FacilityTypeName(const CZVGameModel& model, const CZVFacility& facility);

class CZVFacilityInfoDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 25300;
  static constexpr int kClose = 25301;
  static constexpr int kHeading = 25302;
  static constexpr int kSecondBackdrop = 25303;
  static constexpr int kFirstBackdrop = 25304;
  static constexpr int kProductName = 25310;
  static constexpr int kGoodsList = 25311;
  static constexpr int kProductSpare = 25312;
  static constexpr int kTilePosition = 25313;
  static constexpr int kProductLabels = 25314;
  static constexpr int kProductValues = 25315;
  static constexpr int kNotEnough = 25316;
  static constexpr int kProductCover = 25319;
  static constexpr int kFirstSupplierList = 25321;
  static constexpr int kSecondSupplierList = 25331;
  static constexpr int kSales = 25340;
  static constexpr int kCostOfSales = 25342;
  static constexpr int kUpkeep = 25344;
  static constexpr int kProfit = 25346;
  static constexpr int kYesterday = 25347;
  static constexpr int kLastWeek = 25348;

  // The controls of a supplier panel.
  struct Panel {
    int heading, list, text, spare, labels, values, anchor, cover, backdrop;
  };
  static constexpr Panel kPanels[2] = {
      {25320, 25321, 25322, 25323, 25324, 25325, 25360, 25329, 25304},
      {25330, 25331, 25332, 25333, 25334, 25335, 25361, 25339, 25303},
  };

  CZVFacilityInfoDlg() = default;

  // The frame's sound effects and the map view that draws the excerpts (either may be
  // null).
  void Bind(CZVWindowHost* host, const CZVMapView* mapView);
  // Fills the window for the facility and shows it. 0; -1 (nothing changed, nothing
  // shown) when the id names no facility of the model.
  int Open(int facilityId, CZVGameModel* model);

  // The facility shown, or null (none opened yet, or it is gone).
  CZVFacility* GetFacility() const;
  int GetFacilityId() const { return m_facilityId; }
  // The tile a panel's excerpt shows (-1, -1 for none) and where it is drawn.
  int GetExcerptColumn(int panel) const { return m_excerptColumn[panel]; }
  int GetExcerptRow(int panel) const { return m_excerptRow[panel]; }
  int GetAnchorX(int panel) const { return m_anchorX[panel]; }
  int GetAnchorY(int panel) const { return m_anchorY[panel]; }
  bool IsShowingLastWeek() const { return m_lastWeek; }

 protected:
  // While the tutorial runs, a release it does not expect does nothing (0). Otherwise
  // the close button, the finance view, the goods list and the two supplier lists; -1,
  // so the release goes on to the frame.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // The excerpt of each panel that shows a supplier.
  void OnDraw() override;

 private:
  // The columns and fixed texts, once.
  void SetupGoodsTable();
  void FillGoodsList(const CZVFacility& facility);
  void FillProductBlock(const CZVFacility& facility);
  void FillFinance();
  // The panels of each sector.
  void FillSupplierPanel(int panel, int goodsId);
  void FillWarehousePanel(const CZVFacility& facility, int previousSelection);
  void FillGoodsPanel();
  // Every other facility whose product is the goods, marked ">" where it supplies this
  // one (for a warehouse, any of its links), with its delivered price.
  void FillLinkList(int panel, int goodsId, bool markEveryLink);
  // The preview of a supplier (null: none) in a panel.
  void ShowFacilityChoice(const CZVFacility* supplier, int panel);
  // The panel's row of the supplier marked (none for -1).
  void SelectSupplierRow(int panel, int supplierId);
  // The supplier of this facility's first link that carries the goods, -1.
  int FindLinkedSupplier(int goodsId) const;
  bool SuppliesThis(int supplierId) const;
  int SelectedKey(int listId) const;
  void LinkSupplier(int supplierId, int goodsId);

  CZVWindowHost* m_host = nullptr;
  const CZVMapView* m_mapView = nullptr;
  CZVGameModel* m_model = nullptr;
  int m_facilityId = -1;
  int m_anchorX[2] = {}, m_anchorY[2] = {};
  int m_excerptColumn[2] = {-1, -1}, m_excerptRow[2] = {-1, -1};
  // The goods whose suppliers the market's panel lists (-1 for none).
  int m_listedGoods = -1;
  bool m_listsSetUp = false;
  bool m_lastWeek = false;
};
