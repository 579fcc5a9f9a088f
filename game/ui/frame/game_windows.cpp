// The windows of the game screen that are not built yet. Each operation below is where
// its window's class is reached once it exists: the menus, info box and log box, the
// save/load dialog, the tutorial and the new-map, briefing, result and game-over
// dialogs; the balance sheet, the profit-and-loss statement, the invasion, facility
// and colony windows.
#include "game/ui/frame/game_windows.h"

int CZVGameWindows::CreateWindows(CMainFrame&) { return 0; }

int CZVGameWindows::OpenGameMenu() { return -1; }
int CZVGameWindows::OpenStartMenu() { return -1; }
int CZVGameWindows::OpenSaveLoad(bool) { return -1; }
int CZVGameWindows::OpenNewMap(CZVSettings&, CZVResultFile&) { return -1; }
int CZVGameWindows::OpenBriefing(CZVGameModel&) { return -1; }
int CZVGameWindows::OpenBalanceSheet(CZVGameModel&) { return -1; }
int CZVGameWindows::OpenProfitAndLoss(CZVGameModel&) { return -1; }
int CZVGameWindows::OpenInvasion(CZVGameModel&) { return -1; }
int CZVGameWindows::OpenFacility(int, CZVGameModel&) { return -1; }
int CZVGameWindows::OpenColony(int) { return -1; }
int CZVGameWindows::OpenScenarioResult(CZVGameModel&, int) { return -1; }
int CZVGameWindows::OpenGameOver(CZVGameModel&, bool, bool) { return -1; }

int CZVGameWindows::AddLogEvent(int, int, int, int) { return -1; }
int CZVGameWindows::ClearLog() { return 0; }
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
int CZVGameWindows::StartTutorial() { return -1; }
int CZVGameWindows::GetTutorialMapNumber() const { return -1; }
