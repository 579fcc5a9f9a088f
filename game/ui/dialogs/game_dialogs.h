// The game's windows as the main frame and the command dispatcher reach them: to the
// statements and the invasion, facility and colony windows of the frame's window set this
// adds the menus, the info and log boxes, the save/load, new-game, briefing, result and
// game-over dialogs and the tutorial, in the frame's order of creation, and carries out
// each of their operations by its dialog.
#pragma once

#include <memory>
#include <string>

#include "game/ui/dialogs/game_windows.h"

class CZVBriefingDlg;
class CZVGameMenuBoxDlg;
class CZVGameOverDlg;
class CZVGameStartMenuBoxDlg;
class CZVInfoBoxDlg;
class CZVLogBoxDlg;
class CZVNewMapDlg;
class CZVSaveLoadDlg;
class CZVScenarioResultDlg;
class CZVTutorialDlg;

class CZVGameDialogs : public CZVGameWindows {
 public:
  // The info box's speed icon at creation: the play icon.
  static constexpr int kSpeedIconX = 360;
  static constexpr int kSpeedIconY = 160;

  int OpenGameMenu() override;
  int OpenStartMenu() override;
  int OpenSaveLoad(bool saveMode) override;
  int ShowSaveLoadRefusal(const std::string& path) override;
  int ShowRefusalReason(int dialogId, const std::string& reason) override;
  int OpenNewMap(CZVSettings& settings, CZVResultFile& results) override;
  int OpenBriefing(CZVGameModel& model) override;
  int OpenScenarioResult(CZVGameModel& model, int result) override;
  int OpenGameOver(CZVGameModel& model, bool heroWon, bool bankrupt) override;

  int AddLogEvent(int day, int code, int first, int second) override;
  int ClearLog() override;
  int LogScenarioResult(int day, int result) override;
  int LogGameLoaded(int day, const std::string& fileName) override;
  int SetSpeedIcon(int sourceX, int sourceY) override;

  std::string GetNewMapPath() const override;
  int GetNewMapNumber() const override;
  std::string GetFirmName() const override;
  std::string GetPlayerName() const override;
  bool IsSaveMode() const override;
  std::string GetSelectedFile() const override;

  bool IsTutorialRunning() const override;
  bool MatchesTutorialStep(int button, int id, int a, int b, bool isDouble) const override;
  int AdvanceTutorialStep() override;
  int GetTutorialStepColumn() const override;
  int GetTutorialStepRow() const override;
  int StartTutorial() override;
  int SetupTutorial() override;
  int GetTutorialMapNumber() const override;
  int FollowTutorialMarkers(const CZVMapView& view) override;

  CZVInfoBoxDlg* GetInfoBox() const { return m_infoBox; }
  CZVLogBoxDlg* GetLogBox() const { return m_logBox; }
  CZVSaveLoadDlg* GetSaveLoad() const { return m_saveLoad; }
  CZVNewMapDlg* GetNewMap() const { return m_newMap; }
  CZVTutorialDlg* GetTutorial() const { return m_tutorial; }

 protected:
  // The menus, the save/load dialog and the info and log boxes; the game-over, result,
  // briefing and new-game dialogs and the tutorial. 0.
  int CreateMenuWindows(CZVGameWindowsHost& host) override;
  int CreateResultWindows(CZVGameWindowsHost& host) override;

 private:
  // The dialog added to the host's manager under the id with the style, then given the
  // named layout; null when the manager refuses it.
  template <class Dialog>
  Dialog* Add(CZVGameWindowsHost& host, const char* style, int id, const char* layout);

  CZVGameMenuBoxDlg* m_gameMenu = nullptr;
  CZVGameStartMenuBoxDlg* m_startMenu = nullptr;
  CZVSaveLoadDlg* m_saveLoad = nullptr;
  CZVInfoBoxDlg* m_infoBox = nullptr;
  CZVLogBoxDlg* m_logBox = nullptr;
  CZVGameOverDlg* m_gameOver = nullptr;
  CZVScenarioResultDlg* m_result = nullptr;
  CZVBriefingDlg* m_briefing = nullptr;
  CZVNewMapDlg* m_newMap = nullptr;
  CZVTutorialDlg* m_tutorial = nullptr;
};
