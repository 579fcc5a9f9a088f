// The tutorial (dialog 91000, layout "tutorialdlg"): it leads the player through the
// tutorial map step by step. Each step places the dialog with a text, shows up to four
// markers pointing at something and names the one action that moves it on: a release on
// a control, on a tile of the map (control 1) or on a row of a list. While it runs, the
// dispatcher, the map tools and the game windows ask it about every action; only the
// expected one is carried out, and it moves the tutorial to its next step first.
//
// The steps come from the table "tutorialdata" (game/model/tables/tutorial_table.h): its
// first row that is not empty holds the number of the map the tutorial runs on; every
// later one is a step.
#pragma once

#include <string>
#include <vector>

#include "game/model/tables/tutorial_table.h"
#include "game/ui/dialogs/tutorial_gate.h"
#include "game/ui/toolkit/dialog_box.h"

class CZVCsvTable;
class CZVMapView;
class CZVWindowHost;

// The tutorial's table as the tutorial takes it: the rows as the data check holds them
// (ParseTutorialTable), the expected controls against the layouts' (FindLayoutControlIds).
// 0 with the map number and every step. -1, without steps, when anything is at fault:
// each fault is reported as a model message saying that the tutorial cannot start, and
// kept in reasons when a list is given. The map number is the map row's either way (-1
// without one).
int ReadTutorialTable(const CZVCsvTable& table, int* mapNumber, std::vector<CZVTutorialStep>* steps,
                      std::vector<std::string>* reasons = nullptr);

class CZVTutorialDlg : public CUI_DialogBox, public CZVTutorialGate {
 public:
  static constexpr int kDialogId = 91000;
  static constexpr int kEndButton = 91001;
  static constexpr int kNextButton = 91002;
  static constexpr int kText = 91003;
  static constexpr int kHelpButton = 91004;
  static constexpr int kMarkers[4] = {91010, 91011, 91012, 91013};
  static constexpr int kMapSurface = 1;
  // The lists whose expected value is a row key.
  static constexpr int kRowLists[4] = {25212, 25222, 25311, 25321};
  // Click codes: 1 a double click, 2 the right button.
  static constexpr int kClickDouble = 1;
  static constexpr int kClickRight = 2;
  // How far beyond the middle of its pointing edge the place a marker points at lies.
  static constexpr int kArrowReach = 8;
  // The help topic the help button opens.
  static constexpr const char* kHelpTopic = "zvhelp.chm::/concept_materials.html";

  CZVTutorialDlg();
  ~CZVTutorialDlg() override;

  // The frame that opens the help for the help button (without one it opens nothing).
  void Bind(CZVWindowHost* host) { m_host = host; }

  // The steps and the map number from the table "tutorialdata". 0, -1 when the table was
  // refused (no steps then).
  int Setup();
  // The same from a given table.
  int SetupFrom(const CZVCsvTable& table);
  // Why the tutorial cannot start, for the player: the first fault found in its table,
  // with the program's folder left out of the path and bytes that are no Shift-JIS shown
  // as \xNN. Empty when it has its steps.
  const std::string& GetRefusal() const { return m_refusal; }
  // Runs from step 0 and shows the dialog. 0; -1 (nothing shown) without steps.
  int Start();
  // Shows the step of the current index, or ends the tutorial after the last step. 0.
  int NextStep();
  // The next step. 0; -1 without steps.
  int AdvanceStep() override;
  // Whether the action (button 0 left or 1 right, the control's id, its values, double
  // click) is what the current step expects. Always true while not running.
  bool MatchesStep(int button, int id, int a, int b, bool isDouble) override {
    return Matches(button, id, a, b, isDouble);
  }
  bool Matches(int button, int id, int a, int b, bool isDouble) const;
  bool IsTutorialRunning() const override { return m_running; }
  // The current step's tile; -1 without steps.
  int GetStepCol() const;
  int GetStepRow() const;
  // Ends the tutorial at any step: not running, dialog hidden. 0.
  int Stop();
  // Whether the step's markers point at a tile of the map: a step on the map that names
  // its tile, or a page (no control) whose values A and B name the tile its arrows show.
  static bool PointsAtTile(const CZVTutorialStep& step);
  // The table places a tile step's markers for the view the step centres on its view tile
  // at the default zoom. The player may zoom and scroll while the step waits: each frame
  // the markers are moved so that every arrow points at the same place of its tile as the
  // view now shows it. Nothing for other steps or while not running. 0.
  int FollowMapView(const CZVMapView& view);

  int GetMapNumber() const { return m_mapNumber; }
  int GetStepIndex() const { return m_index; }
  int GetStepCount() const { return int(m_steps.size()); }
  const CZVTutorialStep* GetStep() const;

 protected:
  // Next, end and help. 0; the release goes on to the dispatcher.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  // What shows for a step: the next and help buttons and the markers by the flags.
  void ShowStep(int flags, int markerX, int markerY);

  std::vector<CZVTutorialStep> m_steps;
  int m_index = 0;
  CZVWindowHost* m_host = nullptr;
  int m_mapNumber = -1;
  bool m_running = false;
  std::string m_refusal;
};

// The tutorial dialog of the manager that holds a dialog, or null.
CZVTutorialDlg* FindTutorialDlg(const CUI_DialogBox& dialog);
