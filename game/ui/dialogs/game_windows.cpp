// The game's windows as the frame reaches them. The statements and the invasion,
// facility and colony windows are made and opened here; the other windows are not built
// yet: their groups make nothing and their operations refuse, each where its window's
// class is to be reached (the menus, info box and log box, the save/load dialog, the
// tutorial and the new-map, briefing, result and game-over dialogs).
#include "game/ui/dialogs/game_windows.h"

#include "game/ui/dialogs/balance_sheet_dlg.h"
#include "game/ui/dialogs/colony_info_dlg.h"
#include "game/ui/dialogs/facility_info_dlg.h"
#include "game/ui/dialogs/game_windows_host.h"
#include "game/ui/dialogs/invasion_info_dlg.h"
#include "game/ui/dialogs/profit_loss_dlg.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/dialog_layout.h"

int CZVGameWindows::CreateWindows(CZVGameWindowsHost& host) {
  m_host = &host;
  CreateMenuWindows(host);
  CreateInfoWindows(host);
  CreateResultWindows(host);
  return 0;
}

CUI_DialogBox* CZVGameWindows::AddWindow(CZVGameWindowsHost& host, std::unique_ptr<CUI_DialogBox> window,
                                         const char* style, int id, const char* layout) {
  CUI_DialogBox* made = window.get();
  if (host.GetControls().AddDialog(std::move(window), style, id) < 0) return nullptr;
  ApplyNamedLayout(*made, host.GetLayouts(), layout);
  return made;
}

CUI_DialogBox* CZVGameWindows::FindWindow(int id) const {
  return m_host ? dynamic_cast<CUI_DialogBox*>(m_host->GetControls().GetControlByID(id)) : nullptr;
}

// The game menu (7000, "gamemenubox"), the start menu (7100, "gamestartmenubox"), the
// save/load dialog (31000, "saveloaddlg"), the info box (15000, "infobox", its speed icon
// at 360, 160) and the log box (6000, "logbox", set up with the game model) come here.
int CZVGameWindows::CreateMenuWindows(CZVGameWindowsHost&) { return 0; }

int CZVGameWindows::CreateInfoWindows(CZVGameWindowsHost& host) {
  AddWindow(host, std::make_unique<CZVBSDlg>(), kGameWindowStyle, CZVBSDlg::kDialogId, "bswnd");
  AddWindow(host, std::make_unique<CZVPLDlg>(), kGameWindowStyle, CZVPLDlg::kDialogId, "plwnd");
  AddWindow(host, std::make_unique<CZVInvasionInfoDlg>(), kGameWindowStyle, CZVInvasionInfoDlg::kDialogId, "invwnd");
  auto* facility = static_cast<CZVFacilityInfoDlg*>(AddWindow(
      host, std::make_unique<CZVFacilityInfoDlg>(), kGameWindowStyle, CZVFacilityInfoDlg::kDialogId, "facilitywnd"));
  if (facility) facility->Bind(&host, &host.GetMapView());
  auto* colony = static_cast<CZVColonyInfoDlg*>(AddWindow(host, std::make_unique<CZVColonyInfoDlg>(), kGameWindowStyle,
                                                          CZVColonyInfoDlg::kDialogId, "colonywnd"));
  if (colony) colony->Bind(&host, &host.GetModel(), facility);
  return 0;
}

// The game-over dialog (25500, "dialogbox", "gameoverwnd"), the scenario result (25600,
// "dialogbox", "scenarioresultdlg"), the briefing (26000, "dialogbox", "briefingdlg"),
// the new-map dialog (30000, "newmapdlg") and the tutorial (91000, "tutorialdlg", set
// up) come here.
int CZVGameWindows::CreateResultWindows(CZVGameWindowsHost&) { return 0; }

int CZVGameWindows::OpenGameMenu() { return -1; }
int CZVGameWindows::OpenStartMenu() { return -1; }
int CZVGameWindows::OpenSaveLoad(bool) { return -1; }
int CZVGameWindows::ShowSaveLoadRefusal(const std::string&) { return -1; }
int CZVGameWindows::ShowRefusalReason(int, const std::string&) { return -1; }
int CZVGameWindows::OpenNewMap(CZVSettings&, CZVResultFile&) { return -1; }
int CZVGameWindows::OpenBriefing(CZVGameModel&) { return -1; }

int CZVGameWindows::OpenBalanceSheet(CZVGameModel& model) {
  auto* window = dynamic_cast<CZVBSDlg*>(FindWindow(CZVBSDlg::kDialogId));
  return window ? window->Open(&model) : -1;
}

int CZVGameWindows::OpenProfitAndLoss(CZVGameModel& model) {
  auto* window = dynamic_cast<CZVPLDlg*>(FindWindow(CZVPLDlg::kDialogId));
  if (!window) return -1;
  // The tutorial explains the statement by its figures; the current week may have begun a
  // moment ago with nothing booked, so it shows the week that has just closed.
  return IsTutorialRunning() ? window->OpenLastClosedWeek(&model) : window->Open(&model);
}

int CZVGameWindows::OpenInvasion(CZVGameModel& model) {
  auto* window = dynamic_cast<CZVInvasionInfoDlg*>(FindWindow(CZVInvasionInfoDlg::kDialogId));
  return window ? window->Open(true, &model) : -1;
}

int CZVGameWindows::OpenFacility(int facilityIndex, CZVGameModel& model) {
  auto* window = dynamic_cast<CZVFacilityInfoDlg*>(FindWindow(CZVFacilityInfoDlg::kDialogId));
  return window ? window->Open(facilityIndex, &model) : -1;
}

int CZVGameWindows::OpenColony(int colonyId) {
  auto* window = dynamic_cast<CZVColonyInfoDlg*>(FindWindow(CZVColonyInfoDlg::kDialogId));
  if (!window) return -1;
  // A new game or a load replaces the session's model: the window reads today's.
  window->Bind(m_host, &m_host->GetModel(),
               dynamic_cast<CZVFacilityInfoDlg*>(FindWindow(CZVFacilityInfoDlg::kDialogId)));
  return window->Open(colonyId);
}

int CZVGameWindows::OpenScenarioResult(CZVGameModel&, int) { return -1; }
int CZVGameWindows::OpenGameOver(CZVGameModel&, bool, bool) { return -1; }

int CZVGameWindows::AddLogEvent(int, int, int, int) { return -1; }
int CZVGameWindows::ClearLog() { return 0; }
int CZVGameWindows::LogScenarioResult(int, int) { return -1; }
int CZVGameWindows::LogGameLoaded(int, const std::string&) { return -1; }
int CZVGameWindows::SetSpeedIcon(int, int) { return 0; }

std::string CZVGameWindows::GetNewMapPath() const { return ""; }
int CZVGameWindows::GetNewMapNumber() const { return -1; }
std::string CZVGameWindows::GetFirmName() const { return ""; }
std::string CZVGameWindows::GetPlayerName() const { return ""; }
bool CZVGameWindows::IsSaveMode() const { return false; }
std::string CZVGameWindows::GetSelectedFile() const { return ""; }

bool CZVGameWindows::IsTutorialRunning() const { return false; }
bool CZVGameWindows::MatchesTutorialStep(int, int, int, int, bool) const { return false; }
int CZVGameWindows::AdvanceTutorialStep() { return -1; }
int CZVGameWindows::GetTutorialStepColumn() const { return 0; }
int CZVGameWindows::GetTutorialStepRow() const { return 0; }
int CZVGameWindows::FollowTutorialMarkers(const CZVMapView&) { return 0; }
int CZVGameWindows::StartTutorial() { return -1; }
int CZVGameWindows::SetupTutorial() { return -1; }
int CZVGameWindows::GetTutorialMapNumber() const { return -1; }
