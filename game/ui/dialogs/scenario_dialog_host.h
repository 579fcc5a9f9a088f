// What the scenario-result and game-over dialogs ask of the main frame: the result's
// sound effect and the tool dialogs disabled while they show. The main frame implements
// it and the game's window set hands it to the dialogs; a dialog without a host does
// neither.
#pragma once

class CZVScenarioDialogHost {
 public:
  virtual ~CZVScenarioDialogHost() = default;
  // Effect 5: a scenario result is shown.
  virtual int PlayResultSe() = 0;
  // The build-tool, minimap and info-tool dialogs disabled.
  virtual int DisableTools() = 0;
};
