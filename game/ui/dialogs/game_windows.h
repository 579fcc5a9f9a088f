// What the main frame, the command dispatcher and the tools ask of the game's windows:
// the menus, the info and log boxes, the save/load, new-map, briefing, result and
// game-over dialogs, the tutorial, the statements and the invasion, facility and colony
// windows. Each operation is the one place where the frame reaches that window's class.
//
// The statements and the invasion, facility and colony windows are the game's own. For
// the windows still to come (the menus, the info and log boxes, the save/load, new-map,
// briefing, result and game-over dialogs, the tutorial) the base answers as a game
// without them would: every open refuses (-1), the dialogs have nothing chosen and the
// tutorial never runs. The tests override the operations with a recording stand-in.
#pragma once

#include <memory>
#include <string>

class CUI_DialogBox;
class CZVGameModel;
class CZVGameWindowsHost;
class CZVMapView;
class CZVResultFile;
class CZVSettings;

class CZVGameWindows {
 public:
  virtual ~CZVGameWindows() = default;

  // Makes the windows that are not plain toolkit dialogs and adds them to the host's
  // control manager, in the frame's order of creation, after the minimap, build-tool and
  // info-tool dialogs; each takes its layout. A window the manager refuses is left out
  // (its opens refuse). 0.
  virtual int CreateWindows(CZVGameWindowsHost& host);

  // Opening a window: 0 when it opened, -1 when it refused (nothing opened).
  virtual int OpenGameMenu();
  virtual int OpenStartMenu();
  virtual int OpenSaveLoad(bool saveMode);
  // The save or load of the file was refused: the save/load dialog shows again and says
  // why. 0, -1 without the dialog.
  virtual int ShowSaveLoadRefusal(const std::string& path);
  // A map or a save was refused for what it names: the open new-game (30000) or
  // save/load (31000) dialog says so in the reason's words. 0, -1 without the dialog.
  virtual int ShowRefusalReason(int dialogId, const std::string& reason);
  virtual int OpenNewMap(CZVSettings& settings, CZVResultFile& results);
  // The scenario's briefing and victory texts.
  virtual int OpenBriefing(CZVGameModel& model);
  virtual int OpenBalanceSheet(CZVGameModel& model);
  virtual int OpenProfitAndLoss(CZVGameModel& model);
  virtual int OpenInvasion(CZVGameModel& model);
  // The facility of the facility list's index.
  virtual int OpenFacility(int facilityIndex, CZVGameModel& model);
  virtual int OpenColony(int colonyId);
  // A decided scenario (result -1 defeat, 1 victory, 2 perfect victory).
  virtual int OpenScenarioResult(CZVGameModel& model, int result);
  virtual int OpenGameOver(CZVGameModel& model, bool heroWon, bool bankrupt);

  // The log box: one event of the day, and no lines.
  virtual int AddLogEvent(int day, int code, int first, int second);
  virtual int ClearLog();
  // The log box's line for the scenario decided on the day (result as for the result
  // dialog), its outcome kept in view while play goes on. 0; -1 without the log box.
  virtual int LogScenarioResult(int day, int result);
  // The log box's line for a game loaded from the save file of the name, dated with the
  // loaded game's day (the log's lines are not saved). 0; -1 without the log box.
  virtual int LogGameLoaded(int day, const std::string& fileName);
  // The info box's speed icon: its top-left corner in the pictogram sheet.
  virtual int SetSpeedIcon(int sourceX, int sourceY);

  // The new-map dialog's choice: the map file ("" for none), its map number and the two
  // names typed.
  virtual std::string GetNewMapPath() const;
  virtual int GetNewMapNumber() const;
  virtual std::string GetFirmName() const;
  virtual std::string GetPlayerName() const;
  // The save/load dialog: its mode and the chosen file's path ("" for none).
  virtual bool IsSaveMode() const;
  virtual std::string GetSelectedFile() const;

  // The tutorial: whether it runs, whether an action (button 0 left or 1 right, control
  // id, the tile or the point, double click) is the one its step waits for, the next
  // step, the step's tile, its start and the map it runs on (-1 none).
  virtual bool IsTutorialRunning() const;
  virtual bool MatchesTutorialStep(int button, int id, int a, int b, bool isDouble) const;
  virtual int AdvanceTutorialStep();
  virtual int GetTutorialStepColumn() const;
  virtual int GetTutorialStepRow() const;
  virtual int StartTutorial();
  // Reads the tutorial's steps from its table, once the windows are made. Only the
  // tutorial needs them: what the reading refuses is told, and the other maps play. 0, or
  // -1 when a row or the whole table was refused.
  virtual int SetupTutorial();
  virtual int GetTutorialMapNumber() const;
  // Once a frame, after the view moved: the tutorial's markers that point at a tile
  // follow it. 0.
  virtual int FollowTutorialMarkers(const CZVMapView& view);

 protected:
  // The groups of CreateWindows, in the frame's order: the menus with the save/load
  // dialog and the info and log boxes (7000, 7100, 31000, 15000, 6000); the statements
  // and the invasion, facility and colony windows (5000, 5100, 5400, 25300, 25200); the
  // game-over, result, briefing and new-map dialogs and the tutorial (25500, 25600,
  // 26000, 30000, 91000). The first and last groups have no windows yet.
  virtual int CreateMenuWindows(CZVGameWindowsHost& host);
  int CreateInfoWindows(CZVGameWindowsHost& host);
  virtual int CreateResultWindows(CZVGameWindowsHost& host);
  // Adds a window to the host's control manager under the id, with the template style
  // and the layout of the name. The window as added, or null when refused.
  static CUI_DialogBox* AddWindow(CZVGameWindowsHost& host, std::unique_ptr<CUI_DialogBox> window, const char* style,
                                  int id, const char* layout);
  // The host's window of the id, or null.
  CUI_DialogBox* FindWindow(int id) const;

  CZVGameWindowsHost* m_host = nullptr;
};
