// The facility window's supplier panels, its commands and its excerpts.
#include "game/ui/dialogs/facility_info_dlg.h"

#include <cstdint>

#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/goods_type.h"
#include "game/ui/dialogs/tutorial_gate.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/dialogs/window_host.h"
#include "game/ui/map/map_view.h"
#include "game/ui/toolkit/list_view.h"

int CZVFacilityInfoDlg::FindLinkedSupplier(int goodsId) const {
  const CZVFacility* facility = GetFacility();
  if (!facility) return -1;
  for (int i = 0; i < facility->GetLinkCount(); ++i) {
    const CZVTradeLink* link = facility->GetLinkAt(i);
    if (link && link->goods == goodsId) return link->supplier;
  }
  return -1;
}

bool CZVFacilityInfoDlg::SuppliesThis(int supplierId) const {
  const CZVFacility* facility = GetFacility();
  if (!facility) return false;
  for (int i = 0; i < facility->GetLinkCount(); ++i) {
    const CZVTradeLink* link = facility->GetLinkAt(i);
    if (link && link->supplier == supplierId) return true;
  }
  return false;
}

void CZVFacilityInfoDlg::FillLinkList(int panel, int goodsId, bool markEveryLink) {
  CUI_ListView* list = FindChildList(*this, kPanels[panel].list);
  if (!list) return;
  list->Clear();
  const int linked = markEveryLink ? -1 : FindLinkedSupplier(goodsId);
  const CZVFacilityList& facilities = m_model->GetFacilityList();
  for (int id = 0; id < facilities.GetSlotCount(); ++id) {
    const CZVFacility* supplier = facilities.GetAt(id);
    if (!supplier || id == m_facilityId || supplier->GetOutputGoods() != goodsId) continue;
    const bool mark = markEveryLink ? SuppliesThis(id) : id == linked;
    const int64_t delivered = int64_t(supplier->GetUnitPrice()) + m_model->GetTransportCost(id, m_facilityId, goodsId);
    list->AddRow(id, mark ? ">" : "");
    // Its place tells one supplier from another of its type.
    list->SetCellText(id, 1, FacilityName(*m_model, *supplier, true).c_str());
    list->SetCellText(id, 2, MoneyText(delivered).c_str());
  }
}

void CZVFacilityInfoDlg::SelectSupplierRow(int panel, int supplierId) {
  if (CUI_ListView* list = FindChildList(*this, kPanels[panel].list))
    list->SelectRow(supplierId < 0 ? -1 : list->FindRow(supplierId));
}

void CZVFacilityInfoDlg::ShowFacilityChoice(const CZVFacility* supplier, int panel) {
  const Panel& controls = kPanels[panel];
  if (!supplier) {
    SelectSupplierRow(panel, -1);
    SetChildText(*this, controls.text, ::GetText("select_facility"));
    SetChildText(*this, controls.spare, "");
    SetChildText(*this, controls.values, "");
    m_excerptColumn[panel] = m_excerptRow[panel] = -1;
    return;
  }
  const int id = supplier->GetId();
  SelectSupplierRow(panel, id);
  SetChildText(
      *this, controls.text,
      FacilityName(*m_model, *supplier, false) + "\n" + FormatTilePosition(supplier->GetColumn(), supplier->GetRow()));
  m_excerptColumn[panel] = supplier->GetColumn();
  m_excerptRow[panel] = supplier->GetRow();
  int goods = supplier->GetOutputGoods();
  if (goods == -1) goods = SelectedKey(kGoodsList);
  const int64_t unit = supplier->GetUnitPrice();
  const int64_t transport = m_model->GetTransportCost(id, m_facilityId, goods);
  SetChildText(*this, controls.values,
               MoneyText(supplier->GetSurplus()) + "\n" + MoneyText(unit) + "\n" + MoneyText(transport) + "\n" +
                   MoneyText(transport + unit) + "\n");
}

void CZVFacilityInfoDlg::FillSupplierPanel(int panel, int goodsId) {
  const Panel& controls = kPanels[panel];
  ShowChild(*this, controls.backdrop, true);
  ShowChild(*this, controls.cover, false);
  const CZVGoodsType* goods = goodsId < 0 ? nullptr : CZVGoodsType::Find(goodsId);
  SetChildText(*this, controls.heading, goods ? NameText(goods->name) : std::string());
  FillLinkList(panel, goodsId, false);
  ShowFacilityChoice(m_model->GetFacilityList().GetAt(FindLinkedSupplier(goodsId)), panel);
}

void CZVFacilityInfoDlg::FillWarehousePanel(const CZVFacility& facility, int previousSelection) {
  const Panel& controls = kPanels[0];
  const int product = facility.GetOutputGoods();
  const CZVGoodsType* goods = CZVGoodsType::Find(product);
  ShowChild(*this, controls.backdrop, true);
  ShowChild(*this, controls.cover, false);
  SetChildText(*this, controls.heading, goods ? NameText(goods->name) : std::string());
  FillLinkList(0, product, true);
  const CUI_ListView* list = FindChildList(*this, controls.list);
  const bool listed = previousSelection >= 0 && list && list->FindRow(previousSelection) >= 0;
  ShowFacilityChoice(listed ? m_model->GetFacilityList().GetAt(previousSelection) : nullptr, 0);
}

void CZVFacilityInfoDlg::FillGoodsPanel() {
  const auto* market = dynamic_cast<const CZVTertiarySectorFacility*>(GetFacility());
  const int goods = SelectedKey(kGoodsList);
  if (!market || goods < 0) return;
  const Panel& controls = kPanels[0];
  // Filled again for the same goods (after a link), the list keeps its place.
  CUI_ListView* list = FindChildList(*this, controls.list);
  const int firstShown = list && goods == m_listedGoods ? list->GetFirstShownRow() : 0;
  m_listedGoods = goods;
  if (list) list->Clear();
  SetChildText(*this, kProductValues, "");
  ShowChild(*this, controls.backdrop, true);
  const CZVGoodsType* record = CZVGoodsType::Find(goods);
  SetChildText(*this, controls.heading, record ? NameText(record->name) : std::string());
  SetChildText(*this, controls.text, ::GetText("select_facility"));
  FillLinkList(0, goods, false);
  ShowFacilityChoice(m_model->GetFacilityList().GetAt(FindLinkedSupplier(goods)), 0);
  if (list) list->ScrollToRow(firstShown);
  const int index = market->FindGoodsIndex(goods);
  const int stock = index < 0 ? 0 : market->GetStocks()[size_t(index)];
  const int demand = index < 0 ? -1 : market->GetDemands()[size_t(index)];
  SetChildText(*this, kProductValues,
               MoneyText(stock) + "\n" + MoneyText(demand) + "\n" + MoneyText(market->GetSellingPrice(goods)) + "\n\n");
}

void CZVFacilityInfoDlg::LinkSupplier(int supplierId, int goodsId) {
  m_model->SetLinkTransportCost(goodsId, supplierId, m_facilityId);
}

int CZVFacilityInfoDlg::OnCommandHook(CUI_Control* sender, int x, int y, int, bool isDouble) {
  if (!sender || sender == this) return -1;
  if (!PassTutorialGate(*this, sender, x, y, isDouble)) return 0;
  const int id = sender->GetID();
  if (id == kClose) {
    SetVisible(false);
    return -1;
  }
  if (id == kYesterday || id == kLastWeek) {
    m_lastWeek = id == kLastWeek;
    FillFinance();
    return -1;
  }
  CZVFacility* facility = GetFacility();
  if (!facility) return -1;
  const int sector = facility->GetSector();
  const CZVGoodsType* product = CZVGoodsType::Find(facility->GetOutputGoods());
  if (id == kGoodsList) {
    if (sector == CZVFacility::kTertiary) {
      FillGoodsPanel();
    } else if (isDouble && SelectedKey(kGoodsList) >= 0) {
      const int changed = m_model->SetFacilityProduct(SelectedKey(kGoodsList), m_facilityId);
      Open(m_facilityId, m_model);
      if (changed == 0 && m_host) m_host->PlayClickSe();
    }
  } else if (id == kFirstSupplierList && sector != CZVFacility::kPrimary) {
    const int selected = SelectedKey(kFirstSupplierList);
    const CZVFacility* supplier = selected >= 0 ? m_model->GetFacilityList().GetAt(selected) : nullptr;
    if (!isDouble) {
      ShowFacilityChoice(supplier, 0);
    } else if (supplier) {
      const int goods =
          sector == CZVFacility::kSecondary ? (product ? product->inputA : -1) : supplier->GetOutputGoods();
      if (goods == -1) return -1;
      LinkSupplier(selected, goods);
      if (sector == CZVFacility::kTertiary)
        FillGoodsPanel();
      else
        Open(m_facilityId, m_model);
      if (m_host) m_host->PlayClickSe();
    }
  } else if (id == kSecondSupplierList) {
    const int selected = SelectedKey(kSecondSupplierList);
    const CZVFacility* supplier = selected >= 0 ? m_model->GetFacilityList().GetAt(selected) : nullptr;
    if (!isDouble) {
      ShowFacilityChoice(supplier, 1);
    } else if (supplier && product && product->inputB != -1) {
      LinkSupplier(selected, product->inputB);
      Open(m_facilityId, m_model);
      if (m_host) m_host->PlayClickSe();
    }
  }
  return -1;
}

void CZVFacilityInfoDlg::OnDraw() {
  if (!m_mapView) return;
  for (int panel = 0; panel < 2; ++panel)
    if (m_excerptColumn[panel] != -1 && m_excerptRow[panel] != -1)
      m_mapView->DrawExcerpt(m_anchorX[panel], m_anchorY[panel], m_excerptColumn[panel], m_excerptRow[panel]);
}
