#include "game/ui/tools/state.h"

#include <vector>

#include "game/model/game_model.h"
#include "game/model/tables/settings.h"
#include "game/ui/dialogs/game_windows.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_dialog.h"
#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/input_state.h"
#include "game/ui/toolkit/on_off_button.h"
#include "game/ui/tools/tool_host.h"

const int CZVState::kToolButtons[12] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 2003, 2005, 2004, 2006};

namespace {

const int kCanalButton = 3003;
const int kDefaultButton = 3001;
const int kBuildButtons[] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008};
const int kViewButtonIds[] = {2003, 2005, 2006, 2004};
const int kFirstViewButton = 2003;
const int kLastViewButton = 2006;

// The guide texts of the controls under the pointer.
struct HoverKey {
  int id;
  const char* key;
};
const HoverKey kHoverKeys[] = {
    {3001, "cursor"},
    {3002, "build_road"},
    {3003, "build_canal"},
    {3004, "build_farm"},
    {3005, "build_mine"},
    {3006, "build_lumbermill"},
    {3007, "remove_transport"},
    {3008, "remove_facility"},
    {1103, "cash"},
    {1102, "pos"},
    {1101, "explanation_guide"},
    {1104, "explanation_subguide"},
    {2003, "show_border"},
    {2004, "show_traderoute"},
    {2005, "show_invasionroute"},
    {2006, "show_vein"},
    {2011, "gamespeed_pause"},
    {2012, "gamespeed_play"},
    {2013, "gamespeed_ff"},
    {4001, "show_balancesheet"},
    {4002, "show_profitandloss"},
    {4003, "show_invasion"},
    {4004, "show_gamemenu"},
    {2001, "zoomin"},
    {2002, "zoomout"},
};

// The minimap's own buttons: over them the minimap's hover text gives way to theirs.
const int kMiniMapButtons[] = {2001, 2002, 2003, 2004, 2005, 2006, 2011, 2012, 2013};

// The canal tool is not offered: its button is hidden, and the build buttons below it move
// up into its place with the window shorter by as much, so that no gap shows. Once: a
// hidden button has been closed up already.
void HideCanalButton(CUI_DialogBox* tools) {
  CUI_Control* canal = tools ? tools->GetChildByID(kCanalButton) : nullptr;
  if (!canal || !canal->IsVisible()) return;
  canal->SetVisible(false);
  // The layout's pitch: the distance to the next button down (the button's height when it
  // is the last).
  std::vector<CUI_Control*> below;
  int gap = -1;
  for (int id : kBuildButtons) {
    CUI_Control* button = tools->GetChildByID(id);
    if (!button || button->GetY() <= canal->GetY()) continue;
    below.push_back(button);
    const int distance = button->GetY() - canal->GetY();
    if (gap == -1 || distance < gap) gap = distance;
  }
  if (gap == -1) gap = canal->GetHeight();
  for (CUI_Control* button : below)
    button->SetRect(button->GetX(), button->GetY() - gap, button->GetWidth(), button->GetHeight());
  tools->SetRect(tools->GetX(), tools->GetY(), tools->GetWidth(), tools->GetHeight() - gap);
}

void SetButtonOn(CUI_DialogBox* dialog, int id, bool on) {
  if (!dialog) return;
  if (auto* button = dynamic_cast<CUI_OnOffButton*>(dialog->GetChildByID(id))) button->SetOn(on);
}

}  // namespace

int CZVState::Bind(CZVToolHost* host, int index) {
  m_host = host;
  m_index = index;
  HighlightToolButton(-1);
  return 0;
}

CZVMapView& CZVState::View() const { return m_host->GetMapView(); }
CZVGameSession& CZVState::Session() const { return m_host->GetSession(); }
CZVGameModel& CZVState::Model() const { return m_host->GetModel(); }
CZVGameWindows& CZVState::Windows() const { return m_host->GetWindows(); }
CUI_DialogBox* CZVState::Dialog(int id) const { return m_host->FindDialog(id); }

void CZVState::HideDialog(int id) const {
  if (CUI_DialogBox* dialog = Dialog(id)) dialog->SetVisible(false);
}

int CZVState::OnLButtonDown(CUI_Control*, int, int, int, bool) { return -1; }
int CZVState::OnRButtonDown(CUI_Control*, int, int, int, bool) { return -1; }
int CZVState::OnMouseWheel(CUI_Control*, int, int, int, int) { return -1; }
int CZVState::OnScroll(CUI_Control*, int, int) { return -1; }
int CZVState::OnEditNotify(CUI_Control*, int) { return -1; }
int CZVState::OnToggle(CUI_Control*, bool) { return -1; }
int CZVState::OnClick(CUI_Control*, int) { return -1; }
int CZVState::OnColumnResize(CUI_Control*, int, int) { return -1; }
int CZVState::OnListSelect(CUI_Control*, int, bool) { return -1; }
int CZVState::OnListColumnClick(CUI_Control*, int) { return -1; }
int CZVState::OnDialogClosed(CUI_DialogBox*, int) { return 0; }
int CZVState::OnLButtonUpOutside() { return -1; }
int CZVState::OnEnter() { return 0; }
int CZVState::OnLeave() { return 0; }

int CZVState::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  return NormalHover(sender, x, y, buttons, moved);
}

int CZVState::HighlightToolButton(int id) {
  CUI_DialogBox* tools = Dialog(kBuildToolDialog);
  CUI_DialogBox* minimap = Dialog(kMiniMapDialog);
  HideCanalButton(tools);
  for (int button : kBuildButtons) SetButtonOn(tools, button, false);
  for (int button : kViewButtonIds) SetButtonOn(minimap, button, false);
  if (id == -1) id = kDefaultButton;
  SetButtonOn(id >= kFirstViewButton && id <= kLastViewButton ? minimap : tools, id, true);
  return 0;
}

int CZVState::HideInfoWindows() {
  for (int id : {kBalanceSheet, kProfitAndLoss, kInvasionWindow, kGameMenu, kStartMenu, kSaveLoad}) HideDialog(id);
  return 0;
}

void CZVState::SelectTool(int index) {
  m_host->SelectState(index);
  HighlightToolButton(kToolButtons[index]);
}

void CZVState::TileUnder(int x, int y, int* column, int* row) const {
  const int zoom = View().GetZoom();
  const int tw = ZoomTileWidth[zoom] > 0 ? ZoomTileWidth[zoom] : 1;
  const int th = ZoomTileHeight[zoom] > 0 ? ZoomTileHeight[zoom] : 1;
  *column = x / tw + View().GetScrollColumn();
  *row = y / th + View().GetScrollRow();
}

bool CZVState::IsMapSurface(const CUI_Control* sender) const { return sender && sender->GetID() == kMapSurface; }

bool CZVState::IsOnMap(int column, int row) const { return !Model().IsOffMap(column, row); }

bool CZVState::TileOnMapUnder(int x, int y, int* column, int* row) const {
  TileUnder(x, y, column, row);
  return IsOnMap(*column, *row);
}

void CZVState::ClearPreview() {
  CZVMapView& view = View();
  view.SetHover(0, 0, -1);
  view.SetGuideText("");
  view.SetSubGuideText("");
}

int CZVState::NormalHover(CUI_Control* sender, int x, int y, int buttons, bool) {
  CZVMapView& view = View();
  if (!m_host->IsHoverHandled()) {
    view.SetGuideText("");
    m_host->SetHoverHandled();
  }
  if (!sender) return -1;
  const int id = sender->GetID();
  if (id == kMapSurface) {
    view.SetSubGuideText("");
    view.SetGuideText("");
    int column = 0, row = 0;
    TileUnder(x, y, &column, &row);
    view.ShowTileContents(column, row);
    view.ShowTileGuide(column, row);
    return -1;
  }
  // The sub-guide tells what lies on the map under the pointer: over a window (an open
  // dialog, a tool window) nothing does, and the last cell's text would stay there.
  view.SetSubGuideText("");
  for (const HoverKey& hover : kHoverKeys) {
    if (hover.id != id) continue;
    view.SetGuideKey(hover.key);
    return -1;
  }
  if (id != kMiniMapDialog) return -1;
  auto* minimap = dynamic_cast<CZVDlg_MiniMap*>(sender);
  if (!minimap) return -1;
  bool overButton = false;
  if (minimap->HitTest(x, y)) {
    for (int button : kMiniMapButtons) {
      CUI_Control* child = minimap->GetChildByID(button);
      if (child && child->IsActive() && child->HitTest(x, y)) overButton = true;
    }
    if (!overButton) view.SetGuideKey("minimap");
  }
  // A press on one of the minimap's buttons is the button's: neither it nor a drag from it
  // over the picture moves the view.
  bool pressOnButton = false;
  for (int button : kMiniMapButtons) pressOnButton = pressOnButton || m_host->GetLeftPressId() == button;
  if ((buttons & 1) && !overButton && !pressOnButton) {
    int column = 0, row = 0;
    if (minimap->ScreenToCell(x, y, &column, &row) == 0 && IsOnMap(column, row)) view.Scroll(column, row, false);
  }
  return -1;
}

bool CZVState::HasOwnGuide(const CUI_Control* sender, int x, int y) const {
  if (!sender) return false;
  const int id = sender->GetID();
  for (const HoverKey& hover : kHoverKeys)
    if (hover.id == id) return true;
  if (id == kMiniMapDialog && sender->HitTest(x, y)) return true;
  // A window hears the move after the button under the pointer did: the button's help
  // is in the line already.
  const auto* window = dynamic_cast<const CUI_DialogBox*>(sender);
  if (!window) return false;
  for (const HoverKey& hover : kHoverKeys) {
    const CUI_Control* child = window->GetChildByID(hover.id);
    if (child && child->IsActive() && child->HitTest(x, y)) return true;
  }
  return false;
}

int CZVState::LeaveNormal() {
  HideDialog(kGameMenu);
  View().SetHover(0, 0, -1);
  View().ClearOverlay();
  return 0;
}

int CZVState::OnKeyInput(const CZVInputState& keys) {
  const int step = View().GetZoom() + 1;
  if (keys.IsKeyHit(kKeyLeft)) View().Scroll(-step, 0, true);
  if (keys.IsKeyHit(kKeyRight)) View().Scroll(step, 0, true);
  if (keys.IsKeyHit(kKeyUp)) View().Scroll(0, -step, true);
  if (keys.IsKeyHit(kKeyDown)) View().Scroll(0, step, true);
  return 0;
}

bool CZVState::PassTutorialGate(int button, CUI_Control* sender, int x, int y, bool isDouble) {
  CZVGameWindows& windows = Windows();
  if (!windows.IsTutorialRunning()) return true;
  int a = x, b = y;
  if (IsMapSurface(sender)) TileUnder(x, y, &a, &b);
  const int id = sender ? sender->GetID() : 0;
  const bool matches = windows.MatchesTutorialStep(button, id, a, b, isDouble);
  if (matches) windows.AdvanceTutorialStep();
  if (matches || id == kTutorialCentre) {
    View().Scroll(windows.GetTutorialStepColumn(), windows.GetTutorialStepRow(), false);
    m_host->SetGameSpeed(CZVToolHost::kSpeedPause);
  }
  return matches;
}

int CZVState::OnRButtonUp(CUI_Control* sender, int x, int y, int, bool isDouble) {
  if (m_host->IsTitleTickerRunning()) {
    m_host->StopTitleTicker();
    return 0;
  }
  if (!PassTutorialGate(1, sender, x, y, isDouble)) return 0;
  if (IsMapSurface(sender)) SelectTool(kNormal);
  return -1;
}
