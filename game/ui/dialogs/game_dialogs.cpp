#include "game/ui/dialogs/game_dialogs.h"

#include "game/model/base/day_counter.h"
#include "game/model/game_model.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/ui/dialogs/briefing_dlg.h"
#include "game/ui/dialogs/game_menu_dlg.h"
#include "game/ui/dialogs/game_over_dlg.h"
#include "game/ui/dialogs/game_windows_host.h"
#include "game/ui/dialogs/info_box_dlg.h"
#include "game/ui/dialogs/log_box_dlg.h"
#include "game/ui/dialogs/new_map_dlg.h"
#include "game/ui/dialogs/save_load_dlg.h"
#include "game/ui/dialogs/scenario_result_dlg.h"
#include "game/ui/dialogs/start_menu_dlg.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/toolkit/dialog_layout.h"

namespace {

const char kMessageStyle[] = "dialogbox";

}  // namespace

template <class Dialog>
Dialog* CZVGameDialogs::Add(CZVGameWindowsHost& host, const char* style, int id, const char* layout) {
  return static_cast<Dialog*>(AddWindow(host, std::make_unique<Dialog>(), style, id, layout));
}

int CZVGameDialogs::CreateMenuWindows(CZVGameWindowsHost& host) {
  m_gameMenu = Add<CZVGameMenuBoxDlg>(host, kGameWindowStyle, CZVGameMenuBoxDlg::kDialogId, "gamemenubox");
  m_startMenu =
      Add<CZVGameStartMenuBoxDlg>(host, kGameWindowStyle, CZVGameStartMenuBoxDlg::kDialogId, "gamestartmenubox");
  m_saveLoad = Add<CZVSaveLoadDlg>(host, kGameWindowStyle, CZVSaveLoadDlg::kDialogId, "saveloaddlg");
  m_infoBox = Add<CZVInfoBoxDlg>(host, kGameWindowStyle, CZVInfoBoxDlg::kDialogId, "infobox");
  if (m_infoBox) m_infoBox->SetSpeedIcon(kSpeedIconX, kSpeedIconY);
  m_logBox = Add<CZVLogBoxDlg>(host, kGameWindowStyle, CZVLogBoxDlg::kDialogId, "logbox");
  if (m_logBox) m_logBox->Setup(&host.GetModel());
  return 0;
}

int CZVGameDialogs::CreateResultWindows(CZVGameWindowsHost& host) {
  m_gameOver = Add<CZVGameOverDlg>(host, kMessageStyle, CZVGameOverDlg::kDialogId, "gameoverwnd");
  if (m_gameOver) m_gameOver->Bind(&host);
  m_result = Add<CZVScenarioResultDlg>(host, kMessageStyle, CZVScenarioResultDlg::kDialogId, "scenarioresultdlg");
  if (m_result) m_result->Bind(&host);
  m_briefing = Add<CZVBriefingDlg>(host, kMessageStyle, CZVBriefingDlg::kDialogId, "briefingdlg");
  m_newMap = Add<CZVNewMapDlg>(host, kGameWindowStyle, CZVNewMapDlg::kDialogId, "newmapdlg");
  m_tutorial = Add<CZVTutorialDlg>(host, kGameWindowStyle, CZVTutorialDlg::kDialogId, "tutorialdlg");
  if (m_tutorial) m_tutorial->Bind(&host);
  return 0;
}

int CZVGameDialogs::SetupTutorial() { return m_tutorial ? m_tutorial->Setup() : -1; }

int CZVGameDialogs::OpenGameMenu() { return m_gameMenu ? m_gameMenu->Open() : -1; }
int CZVGameDialogs::OpenStartMenu() { return m_startMenu ? m_startMenu->Open() : -1; }
int CZVGameDialogs::OpenSaveLoad(bool saveMode) { return m_saveLoad ? m_saveLoad->Open(saveMode) : -1; }
int CZVGameDialogs::ShowSaveLoadRefusal(const std::string& path) {
  return m_saveLoad ? m_saveLoad->ShowRefusal(path) : -1;
}

int CZVGameDialogs::ShowRefusalReason(int dialogId, const std::string& reason) {
  if (dialogId == CZVNewMapDlg::kDialogId) return m_newMap ? m_newMap->ShowRefusal(reason) : -1;
  if (dialogId == CZVSaveLoadDlg::kDialogId) return m_saveLoad ? m_saveLoad->ShowReason(reason) : -1;
  return -1;
}

int CZVGameDialogs::OpenNewMap(CZVSettings& settings, CZVResultFile& results) {
  return m_newMap ? m_newMap->Open(settings, &results) : -1;
}

int CZVGameDialogs::OpenBriefing(CZVGameModel& model) {
  if (!m_briefing) return -1;
  const CZVVictoryConditions& conditions = model.GetVictoryConditions();
  const char* title = conditions.GetText(CZVVictoryConditions::kTitle);
  const char* text = conditions.GetText(CZVVictoryConditions::kBriefing);
  return m_briefing->Open(title ? title : "", text ? text : "");
}

int CZVGameDialogs::OpenScenarioResult(CZVGameModel& model, int result) {
  return m_result ? m_result->Open(model, result) : -1;
}

int CZVGameDialogs::OpenGameOver(CZVGameModel& model, bool heroWon, bool bankrupt) {
  return m_gameOver ? m_gameOver->Open(heroWon, bankrupt, model.HasSuppliedTheHero(), model.GetTotalAssets()) : -1;
}

int CZVGameDialogs::AddLogEvent(int day, int code, int first, int second) {
  if (!m_logBox) return -1;
  m_logBox->BindModel(&m_host->GetModel());
  return m_logBox->AddEvent(day, code, first, second);
}

int CZVGameDialogs::ClearLog() {
  if (!m_logBox) return 0;
  // A new game or a load has replaced the model the box last named things from.
  if (m_host) m_logBox->BindModel(&m_host->GetModel());
  return m_logBox->Clear();
}

int CZVGameDialogs::LogScenarioResult(int day, int result) {
  if (!m_logBox) return -1;
  if (m_host) m_logBox->BindModel(&m_host->GetModel());
  return m_logBox->AddScenarioResult(day, result);
}

int CZVGameDialogs::LogGameLoaded(int day, const std::string& fileName) {
  return m_logBox ? m_logBox->AddLoadedLine(day, fileName) : -1;
}

int CZVGameDialogs::SetSpeedIcon(int sourceX, int sourceY) {
  return m_infoBox ? m_infoBox->SetSpeedIcon(sourceX, sourceY) : 0;
}

std::string CZVGameDialogs::GetNewMapPath() const { return m_newMap ? m_newMap->GetChosenPath() : ""; }
int CZVGameDialogs::GetNewMapNumber() const { return m_newMap ? m_newMap->GetChosenMapNumber() : -1; }
std::string CZVGameDialogs::GetFirmName() const { return m_newMap ? m_newMap->GetFirmName() : ""; }
std::string CZVGameDialogs::GetPlayerName() const { return m_newMap ? m_newMap->GetPlayerName() : ""; }
bool CZVGameDialogs::IsSaveMode() const { return m_saveLoad && m_saveLoad->IsSaveMode(); }
std::string CZVGameDialogs::GetSelectedFile() const { return m_saveLoad ? m_saveLoad->GetSelectedFile() : ""; }

bool CZVGameDialogs::IsTutorialRunning() const { return m_tutorial && m_tutorial->IsTutorialRunning(); }

bool CZVGameDialogs::MatchesTutorialStep(int button, int id, int a, int b, bool isDouble) const {
  return !m_tutorial || m_tutorial->Matches(button, id, a, b, isDouble);
}

int CZVGameDialogs::AdvanceTutorialStep() { return m_tutorial ? m_tutorial->AdvanceStep() : -1; }
int CZVGameDialogs::GetTutorialStepColumn() const { return m_tutorial ? m_tutorial->GetStepCol() : -1; }
int CZVGameDialogs::GetTutorialStepRow() const { return m_tutorial ? m_tutorial->GetStepRow() : -1; }
int CZVGameDialogs::StartTutorial() { return m_tutorial ? m_tutorial->Start() : -1; }
int CZVGameDialogs::GetTutorialMapNumber() const { return m_tutorial ? m_tutorial->GetMapNumber() : -1; }
int CZVGameDialogs::FollowTutorialMarkers(const CZVMapView& view) {
  return m_tutorial ? m_tutorial->FollowMapView(view) : 0;
}
