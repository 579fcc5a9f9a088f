// What the game's window set asks of the main frame: the control manager its windows
// join and the layouts they take, the session's model (a new game or a load replaces
// it, so it is asked each time) and the map view the facility window marks its facility
// on; and what the windows themselves ask of the frame (the sound effects, the tools
// disabled while a result shows), which the set hands them the host for. The main frame
// implements it.
#pragma once

#include "game/ui/dialogs/scenario_dialog_host.h"
#include "game/ui/dialogs/window_host.h"

class CUI_ControlManager;
class CUI_DialogLayoutTable;
class CZVGameModel;
class CZVMapView;

// The frame style of the game's windows and menu dialogs (message dialogs have their own).
inline constexpr char kGameWindowStyle[] = "frame_asdialog";

class CZVGameWindowsHost : public CZVWindowHost, public CZVScenarioDialogHost {
 public:
  virtual CUI_ControlManager& GetControls() = 0;
  virtual CUI_DialogLayoutTable& GetLayouts() = 0;
  virtual CZVGameModel& GetModel() = 0;
  virtual CZVMapView& GetMapView() = 0;
};
