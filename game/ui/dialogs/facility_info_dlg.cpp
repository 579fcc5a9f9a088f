#include "game/ui/dialogs/facility_info_dlg.h"

#include <initializer_list>
#include <string>

#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/on_off_button.h"

namespace {

// The supplier lists' columns beside the name: the link mark and the delivered price.
const int kMarkColumnWidth = 24;
const int kPriceColumnWidth = 64;

const CZVGoodsType* FindGoods(int goodsId) { return goodsId < 0 ? nullptr : CZVGoodsType::Find(goodsId); }

std::string GoodsName(int goodsId) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  return goods ? NameText(goods->name) : std::string();
}

std::string TextLines(std::initializer_list<const char*> keys) {
  std::string text;
  for (const char* key : keys) text += GetText(key) + "\n";
  return text;
}

}  // namespace

std::string FacilityTypeName(const CZVGameModel& model, const CZVFacility& facility) {
  const CZVFacilityType* type = facility.GetType();
  if (!type) return std::string();
  // Ids follow the order of building: a facility's number is how many of its kind on its
  // tile have a smaller id, plus one.
  const CZVFacilityList& facilities = model.GetFacilityList();
  int alike = 0, before = 0;
  for (int id = 0; id < facilities.GetSlotCount(); ++id) {
    const CZVFacility* other = facilities.GetAt(id);
    if (!other || !other->GetType() || other->GetType()->id != type->id) continue;
    if (other->GetColumn() != facility.GetColumn() || other->GetRow() != facility.GetRow()) continue;
    ++alike;
    if (id < facility.GetId()) ++before;
  }
  const std::string name = NameText(type->name);
  return alike > 1 ? name + " " + std::to_string(before + 1) : name;
}

std::string FacilityName(const CZVGameModel& model, const CZVFacility& facility, bool withTile) {
  std::string name = FacilityTypeName(model, facility);
  if (const CZVColony* colony = model.GetColonyList().FindAt(facility.GetColumn(), facility.GetRow()))
    return name + "（" + colony->name + "）";
  return withTile ? name + " " + FormatTilePosition(facility.GetColumn(), facility.GetRow()) : name;
}

void CZVFacilityInfoDlg::Bind(CZVWindowHost* host, const CZVMapView* mapView) {
  m_host = host;
  m_mapView = mapView;
}

CZVFacility* CZVFacilityInfoDlg::GetFacility() const {
  return m_model && m_facilityId >= 0 ? m_model->GetFacilityList().GetAt(m_facilityId) : nullptr;
}

int CZVFacilityInfoDlg::SelectedKey(int listId) const {
  const CUI_ListView* list = FindChildList(*this, listId);
  return list ? list->GetSelectedKey() : -1;
}

int CZVFacilityInfoDlg::Open(int facilityId, CZVGameModel* model) {
  CZVFacility* facility = model && facilityId >= 0 ? model->GetFacilityList().GetAt(facilityId) : nullptr;
  if (!facility) return -1;
  // Filled again for the same facility (after a product or a supplier was chosen, or for
  // a new day), each list goes back where its player had it. A warehouse shows again the
  // supplier its player had chosen.
  const bool again = facilityId == m_facilityId && m_listsSetUp;
  CZVListPlace goodsPlace, supplierPlaces[2];
  if (again) {
    goodsPlace = ListPlaceOf(FindChildList(*this, kGoodsList));
    supplierPlaces[0] = ListPlaceOf(FindChildList(*this, kFirstSupplierList));
    supplierPlaces[1] = ListPlaceOf(FindChildList(*this, kSecondSupplierList));
  }
  const int previousSelection = supplierPlaces[0].chosenKey;
  m_listedGoods = -1;
  m_model = model;
  m_facilityId = facilityId;

  ShowChild(*this, kProductCover, false);
  ShowChild(*this, kPanels[0].cover, true);
  ShowChild(*this, kPanels[1].cover, true);
  for (int panel = 0; panel < 2; ++panel) {
    const CUI_Control* anchor = GetChildByID(kPanels[panel].anchor);
    m_anchorX[panel] = anchor ? anchor->GetX() : 0;
    m_anchorY[panel] = anchor ? anchor->GetY() : 0;
    m_excerptColumn[panel] = m_excerptRow[panel] = -1;
  }

  if (!m_listsSetUp) {
    SetupGoodsTable();
  } else {
    for (int id : {kGoodsList, kFirstSupplierList, kSecondSupplierList})
      if (CUI_ListView* list = FindChildList(*this, id)) list->Clear();
  }

  for (int id : {kPanels[0].heading, kPanels[1].heading, kPanels[0].text, kPanels[1].text}) SetChildText(*this, id, "");
  ShowChild(*this, kPanels[1].backdrop, false);
  ShowChild(*this, kPanels[0].backdrop, false);
  // The facility by name: of several farms the window shows which.
  SetChildText(*this, kHeading, FacilityName(*model, *facility, false));
  CUI_ListView* goodsList = FindChildList(*this, kGoodsList);
  if (goodsList) goodsList->SetColumnTitle(0, ::GetText("goods_you_can_sale").c_str());

  FillGoodsList(*facility);
  FillProductBlock(*facility);
  SetChildText(*this, kTilePosition, FormatTilePosition(facility->GetColumn(), facility->GetRow()));
  SetChildText(*this, kNotEnough, facility->CanMeetOrders() ? std::string() : ::GetText("not_enough"));
  for (const Panel& panel : kPanels)
    for (int id : {panel.text, panel.spare, panel.values}) SetChildText(*this, id, "");

  const CZVGoodsType* product = FindGoods(facility->GetOutputGoods());
  switch (facility->GetSector()) {
    case CZVFacility::kSecondary:
      SetChildText(*this, kPanels[0].values, MoneyText(facility->GetInputABought()) + "\n\n\n\n");
      if (product && product->inputB != -1)
        SetChildText(*this, kPanels[1].values, MoneyText(facility->GetInputBBought()) + "\n\n\n\n");
      if (product) {
        FillSupplierPanel(0, product->inputA);
        // Without a second input the second panel stays covered and unnamed.
        if (product->inputB != -1) FillSupplierPanel(1, product->inputB);
      }
      break;
    case CZVFacility::kTertiary:
      ShowChild(*this, kPanels[0].cover, false);
      // The goods the player had chosen stays chosen, its suppliers listed.
      if (goodsList && goodsPlace.chosenKey >= 0 && goodsList->FindRow(goodsPlace.chosenKey) >= 0) {
        goodsList->SelectRow(goodsList->FindRow(goodsPlace.chosenKey));
        FillGoodsPanel();
      }
      break;
    case CZVFacility::kWarehouse:
      SetChildText(*this, kPanels[0].values, "0\n\n\n\n");
      if (product) FillWarehousePanel(*facility, previousSelection);
      break;
    default:
      break;
  }

  if (goodsList) goodsList->ScrollToRow(goodsPlace.firstShown);
  for (int panel = 0; panel < 2; ++panel)
    if (CUI_ListView* list = FindChildList(*this, kPanels[panel].list))
      list->ScrollToRow(supplierPlaces[panel].firstShown);

  FillFinance();
  m_listsSetUp = true;
  SetVisible(true);
  return 0;
}

void CZVFacilityInfoDlg::SetupGoodsTable() {
  if (CUI_ListView* goods = FindChildList(*this, kGoodsList)) {
    goods->AddColumn(::GetText("goods_you_can_sale").c_str(), 190);
    goods->AddColumn("", 80);
  }
  for (const Panel& panel : kPanels) {
    if (CUI_ListView* list = FindChildList(*this, panel.list)) {
      // The name takes the room the mark and the price leave: a facility is known by its
      // type and its colony, the longest text of a row.
      list->AddColumn("", kMarkColumnWidth);
      list->AddColumn(::GetText("name").c_str(), list->GetRowWidth() - kMarkColumnWidth - kPriceColumnWidth);
      list->AddColumn(::GetText("buying_price").c_str(), kPriceColumnWidth);
    }
    SetChildText(*this, panel.labels, TextLines({"stock_quantity", "selling_price", "transport_cost", "buying_price"}));
  }
  SetChildText(*this, kProductLabels, TextLines({"stock_quantity", "selling_quantity", "selling_price"}));
  SetChildText(*this, kYesterday, ::GetText("yesterday"));
  SetChildText(*this, kLastWeek, ::GetText("lastweek"));
  m_lastWeek = false;
}

void CZVFacilityInfoDlg::FillGoodsList(const CZVFacility& facility) {
  CUI_ListView* list = FindChildList(*this, kGoodsList);
  if (!list) return;
  const int sector = facility.GetSector();
  const auto* market = dynamic_cast<const CZVTertiarySectorFacility*>(&facility);
  for (int i = 0; i < facility.GetGoodsCount(); ++i) {
    const int goods = facility.GetGoodsAt(i);
    list->AddRow(goods, GoodsName(goods).c_str());
    std::string figure;
    if (sector == CZVFacility::kTertiary) {
      const int index = market ? market->FindGoodsIndex(goods) : -1;
      figure = MoneyText(index < 0 ? -1 : market->GetDemands()[size_t(index)]);
    } else if (sector != CZVFacility::kWarehouse) {
      figure = MoneyText(m_model->GetGoodsBaseOutput(goods, facility.GetColumn(), facility.GetRow()));
    } else if (goods == facility.GetOutputGoods()) {
      // A warehouse holds its one goods: the stock stands beside it.
      figure = MoneyText(facility.GetSurplus());
    }
    list->SetCellText(goods, 1, figure.c_str());
  }
}

void CZVFacilityInfoDlg::FillProductBlock(const CZVFacility& facility) {
  CUI_ListView* list = FindChildList(*this, kGoodsList);
  const int sector = facility.GetSector();
  if (sector == CZVFacility::kTertiary) {
    if (list) list->SetColumnTitle(1, ::GetText("demand").c_str());
    for (int id : {kProductName, kProductSpare, kTilePosition, kProductValues}) SetChildText(*this, id, "");
    return;
  }
  if (list)
    list->SetColumnTitle(1, ::GetText(sector == CZVFacility::kWarehouse ? "stock_quantity" : "productivity").c_str());
  SetChildText(*this, kProductSpare, "");
  const CZVGoodsType* product = FindGoods(facility.GetOutputGoods());
  // The product's row is marked: the label above is not the only place that names it.
  if (list) list->SelectRow(product ? list->FindRow(product->id) : -1);
  if (!product) {
    SetChildText(*this, kProductName, ::GetText("select_goods"));
    for (int id : {kProductSpare, kTilePosition, kProductValues}) SetChildText(*this, id, "");
    return;
  }
  SetChildText(*this, kProductName, GoodsName(product->id));
  std::string values = MoneyText(facility.GetSurplus()) + "\n" +
                       MoneyText(facility.GetSeries(CZVFacility::kSeriesQuantity).GetLastValue()) + "\n" +
                       MoneyText(facility.GetUnitPrice());
  if (sector != CZVFacility::kWarehouse) values += "\n";
  SetChildText(*this, kProductValues, values);
}

void CZVFacilityInfoDlg::FillFinance() {
  const CZVFacility* facility = GetFacility();
  if (CUI_OnOffButton* yesterday = FindChildOnOff(*this, kYesterday)) yesterday->SetOn(!m_lastWeek);
  if (CUI_OnOffButton* lastWeek = FindChildOnOff(*this, kLastWeek)) lastWeek->SetOn(m_lastWeek);
  if (!facility) return;
  struct Line {
    int id, series;
    const char* key;
  };
  static const Line kLines[] = {{kSales, CZVFacility::kSeriesSales, "sales"},
                                {kCostOfSales, CZVFacility::kSeriesCostOfSales, "cost_of_sales"},
                                {kUpkeep, CZVFacility::kSeriesUpkeep, "repair_expenses"},
                                {kProfit, CZVFacility::kSeriesProfit, "profit"}};
  for (const Line& line : kLines) {
    const CZVDailySeries& series = facility->GetSeries(line.series);
    const int amount = m_lastWeek ? series.GetLastWeek() : series.GetLastValue();
    SetChildText(*this, line.id, ::GetText(line.key) + "\n" + MoneyText(amount));
  }
}
