#include "game/ui/dialogs/colony_info_dlg.h"

#include "game/model/colonies/goods_demand.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/ui/dialogs/facility_info_dlg.h"
#include "game/ui/dialogs/tutorial_gate.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/dialogs/window_host.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/list_view.h"

namespace {

// Facility type flags.
const int kSecondaryType = 0x20;
const int kMarketTypes = 0x40 | 0x80;
const int kWarehouseType = 0x100;
const int kEvilSideType = 0x200;

// Goods a colony never asks the firm for.
const int kNeverAskedGoods[] = {111, 303, 353};

bool IsNeverAsked(int goodsId) {
  for (int id : kNeverAskedGoods)
    if (id == goodsId) return true;
  return false;
}

bool IsHeroSide(const CZVColony& colony) { return colony.flags & kColonyFlagHeroSide; }
bool IsEvilSide(const CZVColony& colony) { return colony.flags & kColonyFlagEvilSide; }
bool IsOccupied(const CZVColony& colony) { return colony.flags & kColonyFlagHeldByOtherSide; }

}  // namespace

int ChooseColonyPicture(int flags) {
  struct Choice {
    int flag, peace, held;
  };
  static const Choice kChoices[] = {
      {kColonyFlagCapital, kPicCapitalPeace, kPicCapitalHeld},
      {kColonyFlagHeroSide, kPicTownPeace, kPicTownHeld},
      {kColonyFlagCastle, kPicCastlePeace, kPicCastleHeld},
      {kColonyFlagEvilSide, kPicTowerPeace, kPicTowerHeld},
  };
  for (const Choice& choice : kChoices)
    if (flags & choice.flag) return MapPictures[(flags & kColonyFlagHeldByOtherSide) ? choice.held : choice.peace];
  return -1;
}

void CZVColonyInfoDlg::Bind(CZVWindowHost* host, CZVGameModel* model, CZVFacilityInfoDlg* facilityWindow) {
  m_host = host;
  m_model = model;
  m_facilityWindow = facilityWindow;
}

CZVColony* CZVColonyInfoDlg::GetColony() const {
  return m_model ? m_model->GetColonyList().FindById(m_colonyId) : nullptr;
}

int CZVColonyInfoDlg::SelectedKey(int listId) const {
  const CUI_ListView* list = FindChildList(*this, listId);
  return list ? list->GetSelectedKey() : -1;
}

int CZVColonyInfoDlg::Open(int colonyId) {
  m_picture = -1;
  m_colonyId = colonyId;
  CZVColony* colony = GetColony();
  if (!colony) return -1;
  m_picture = ChooseColonyPicture(colony->flags);

  if (m_model->GetColonyList().FindSealColony() == colony->id) {
    SetChildText(*this, kBreakSeal, m_model->IsEvilSealed() ? ::GetText("break_the_seal") : std::string("-"));
    ShowChild(*this, kBreakSeal, true);
  } else {
    ShowChild(*this, kBreakSeal, false);
  }
  SetChildText(*this, kRemove, ::GetText("remove"));
  SetChildText(*this, kBuild, ::GetText("build"));
  if (IsHeroSide(*colony))
    SetChildText(*this, kColonyLabel,
                 colony->name + "(" + ::GetText("population") + ":" + std::to_string(colony->population) + ")");
  else
    SetChildText(*this, kColonyLabel,
                 colony->name + "(Lv:" + std::to_string(m_model->GetInvasion().GetStopLevel(colony->id)) + ")");

  FillOwnedFacilities(*colony);
  FillBuildableFacilities(*colony);
  ShowCash();
  FillDemand(*colony);
  m_columnsAdded = true;
  SetVisible(true);
  return 0;
}

void CZVColonyInfoDlg::FillOwnedFacilities(const CZVColony& colony) {
  SetChildText(*this, kOwnedHeading, ::GetText("facility_you_own"));
  CUI_ListView* list = FindChildList(*this, kOwnedList);
  if (!list) return;
  if (!m_columnsAdded) {
    list->AddColumn(::GetText("name").c_str(), 160);
    list->AddColumn(::GetText("profit").c_str(), 140);
  }
  list->Clear();
  const CZVFacilityList& facilities = m_model->GetFacilityList();
  for (int id = 0; id < facilities.GetSlotCount(); ++id) {
    const CZVFacility* facility = facilities.GetAt(id);
    if (!facility || facility->GetColumn() != colony.column || facility->GetRow() != colony.row) continue;
    list->AddRow(id, FacilityTypeName(*m_model, *facility).c_str());
    list->SetCellText(id, 1, MoneyText(facility->GetSeries(CZVFacility::kSeriesProfit).GetLastValue()).c_str());
  }
}

bool CZVColonyInfoDlg::CanBuildHere(const CZVFacilityType& type) const {
  const CZVColony* colony = GetColony();
  if (!colony) return false;
  if (!(type.flags & (kSecondaryType | kMarketTypes | kWarehouseType))) return false;
  if (m_model->GetFacilityList().HasMarketAt(type.id, colony->column, colony->row)) return false;
  if (IsOccupied(*colony)) return false;
  if (!(type.flags & kEvilSideType)) return IsHeroSide(*colony);
  return IsEvilSide(*colony) && m_model->GetInvasion().IsLastStopColony(colony->id);
}

void CZVColonyInfoDlg::FillBuildableFacilities(const CZVColony& colony) {
  SetChildText(*this, kBuildableHeading, ::GetText("facility_you_can_build"));
  CUI_ListView* list = FindChildList(*this, kBuildableList);
  if (!list) return;
  if (!m_columnsAdded) {
    list->AddColumn(::GetText("name").c_str(), 160);
    list->AddColumn(::GetText("price").c_str(), 140);
  }
  list->Clear();
  const CZVLandType* land = m_model->GetTileMap().GetLandTypeAt(colony.column, colony.row);
  const int64_t landPrice = land ? land->landPrice : 0;
  const CZVTypeRegistry<CZVFacilityType>& types = CZVFacilityType::GetRegistry();
  for (int i = 0; i < types.GetCount(); ++i) {
    const CZVFacilityType* type = types.GetAt(i);
    if (!type || !CanBuildHere(*type)) continue;
    list->AddRow(type->id, NameText(type->name).c_str());
    list->SetCellText(type->id, 1, MoneyText(type->price + landPrice).c_str());
  }
}

void CZVColonyInfoDlg::ShowCash() { SetChildText(*this, kCash, MoneyText(m_model->GetCash()) + " G"); }

void CZVColonyInfoDlg::FillDemand(const CZVColony& colony) {
  std::string text = ::GetText("goods_in_demand") + ":\n";
  std::string names;
  const bool asksNothing = (IsHeroSide(colony) && IsOccupied(colony)) || (IsEvilSide(colony) && !IsOccupied(colony));
  if (!asksNothing) {
    const int nationState = m_model->GetNationState(colony.nationId);
    const int population = IsEvilSide(colony) && IsOccupied(colony) ? 0 : colony.population;
    const CZVGoodsRegistry& goods = CZVGoodsType::GetRegistry();
    for (int i = 0; i < goods.GetCount(); ++i) {
      const CZVGoodsType* record = goods.GetAt(i);
      if (!record || IsNeverAsked(record->id)) continue;
      if (AdjustDemand(record, nationState, population, colony.levelValue) <= 0) continue;
      if (!names.empty()) names += ",";
      names += NameText(record->name);
    }
  }
  SetChildText(*this, kDemand, text + (names.empty() ? ::GetText("nothing") : names));
}

void CZVColonyInfoDlg::RemoveSelected() {
  const int id = SelectedKey(kOwnedList);
  if (id < 0) return;
  if (m_model->RemoveFacilityById(id) == 0 && m_host) m_host->PlayRemoveSe();
}

void CZVColonyInfoDlg::BuildSelected() {
  const int type = SelectedKey(kBuildableList);
  const CZVColony* colony = GetColony();
  if (type < 0 || !colony) return;
  if (m_model->BuildFacilityAt(colony->column, colony->row, type) == 0 && m_host) m_host->PlayBuildSe();
}

void CZVColonyInfoDlg::Refill() {
  const CZVListPlace owned = ListPlaceOf(FindChildList(*this, kOwnedList));
  const CZVListPlace buildable = ListPlaceOf(FindChildList(*this, kBuildableList));
  if (Open(m_colonyId) != 0) return;
  ReturnListTo(FindChildList(*this, kOwnedList), owned);
  ReturnListTo(FindChildList(*this, kBuildableList), buildable);
}

int CZVColonyInfoDlg::OnCommandHook(CUI_Control* sender, int x, int y, int, bool isDouble) {
  if (!sender || sender == this || !m_model) return 0;
  if (!PassTutorialGate(*this, sender, x, y, isDouble)) return 0;
  switch (sender->GetID()) {
    case kClose:
      SetVisible(false);
      break;
    case kOwnedList:
      if (isDouble && m_facilityWindow && SelectedKey(kOwnedList) >= 0)
        m_facilityWindow->Open(SelectedKey(kOwnedList), m_model);
      break;
    case kRemove:
      RemoveSelected();
      Refill();
      break;
    case kBuildableList:
      if (!isDouble) break;
      [[fallthrough]];
    case kBuild:
      BuildSelected();
      Refill();
      break;
    case kBreakSeal:
      if (m_model->BreakSeal(true) == 0 && m_host) m_host->PlayClickSe();
      Refill();
      break;
    default:
      break;
  }
  return 0;
}

void CZVColonyInfoDlg::OnDraw() {
  if (m_picture != -1) g_UILibrary.DrawImage(kPictureX, kPictureY, m_picture, 0);
}
