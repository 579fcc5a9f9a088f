// The map tools of the game screen: twelve tool states, of which exactly one is current.
// The main frame hands the current state the mouse of every control (the map surface,
// id 1, and every button of every window) and, once per frame, the key state. A left
// release ends in the state's left-release operation, whose base is the command
// dispatcher: it maps the released control's id to a command (select a tool, open a
// window, start, load or save a game, zoom) and handles double clicks on the map. The
// build, remove and view tools override the mouse for the map surface and pass the rest
// on to the dispatcher.
//
// The dispatcher (OnLButtonUp and its parts) is in state_dispatch.cpp, the rest of the
// base in state.cpp.
#pragma once

#include "game/ui/toolkit/message_notify.h"

class CUI_Control;
class CUI_DialogBox;
class CZVGameModel;
class CZVGameSession;
class CZVGameWindows;
class CZVInputState;
class CZVMapView;
class CZVToolHost;

class CZVState : public CUI_MessageNotify {
 public:
  // The states' places in the frame's list.
  enum Index {
    kNormal = 0,
    kRoad = 1,
    kCanal = 2,
    kFarm = 3,
    kMine = 4,
    kLumbermill = 5,
    kRemoveTransport = 6,
    kRemove = 7,
    kBorder = 8,
    kInvasionRoute = 9,
    kTradeRoute = 10,
    kVein = 11,
  };
  // The tool buttons: 3001-3008 of the build-tool dialog, 2003-2006 of the minimap's.
  static const int kToolButtons[12];

  // Controls and windows the states address.
  static constexpr int kMapSurface = 1;
  static constexpr int kMiniMapDialog = 2000;
  static constexpr int kBuildToolDialog = 3000;
  static constexpr int kInfoToolDialog = 4000;
  static constexpr int kBalanceSheet = 5000;
  static constexpr int kProfitAndLoss = 5100;
  static constexpr int kInvasionWindow = 5400;
  static constexpr int kGameMenu = 7000;
  static constexpr int kStartMenu = 7100;
  static constexpr int kColonyWindow = 25200;
  static constexpr int kFacilityWindow = 25300;
  static constexpr int kBriefing = 26000;
  static constexpr int kNewMap = 30000;
  static constexpr int kSaveLoad = 31000;
  static constexpr int kTutorial = 91000;
  static constexpr int kTutorialCentre = 91002;

  // DirectInput key codes of the arrow keys.
  static constexpr int kKeyUp = 200;
  static constexpr int kKeyLeft = 203;
  static constexpr int kKeyRight = 205;
  static constexpr int kKeyDown = 208;

  CZVState() = default;
  CZVState(const CZVState&) = delete;
  CZVState& operator=(const CZVState&) = delete;
  ~CZVState() override = default;

  // Binds the state to its host under its index and switches the tool buttons to the
  // default tool's. 0.
  int Bind(CZVToolHost* host, int index);

  // The defaults: presses, the wheel and the control notifications concern no state.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnRButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnMouseWheel(CUI_Control* sender, int x, int y, int buttons, int wheel) override;
  int OnScroll(CUI_Control* sender, int unused, int position) override;
  int OnEditNotify(CUI_Control* sender, int code) override;
  int OnToggle(CUI_Control* sender, bool on) override;
  int OnClick(CUI_Control* sender, int index) override;
  int OnColumnResize(CUI_Control* sender, int column, int next) override;
  int OnListSelect(CUI_Control* sender, int rowKey, bool isDouble) override;
  int OnListColumnClick(CUI_Control* sender, int column) override;
  int OnDialogClosed(CUI_DialogBox* dialog, int result) override;
  // The normal hover. -1.
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // The command dispatcher. 0.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Stops the title ticker, or (through the tutorial's gate) returns a right click on
  // the map to the default tool. -1; 0 when it only stopped the ticker or the tutorial
  // swallowed it.
  int OnRButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

  // A left release outside the window, where no control hears it: a drag under way ends
  // there as its release on the map would. The default tool has none. -1.
  virtual int OnLButtonUpOutside();

  virtual int OnEnter();
  virtual int OnLeave();
  // Arrow keys pressed or repeating scroll the view by the zoom index + 1 cells. 0.
  virtual int OnKeyInput(const CZVInputState& keys);

  // Switches the tool buttons off and the one of the id on (-1: the default tool's
  // 3001); the canal button stays hidden, the buttons below it closed up. 0.
  int HighlightToolButton(int id);
  // Closes the statement and invasion windows, the menus and the save/load dialog. 0.
  int HideInfoWindows();

  int GetIndex() const { return m_index; }

 protected:
  // The tool of the index made current, with its button switched on.
  void SelectTool(int index);
  // The tile under a screen point at the view's zoom and scroll (it may lie off the
  // map).
  void TileUnder(int x, int y, int* column, int* row) const;
  bool IsMapSurface(const CUI_Control* sender) const;
  bool IsOnMap(int column, int row) const;
  // The tile under the point, and whether it lies on the map.
  bool TileOnMapUnder(int x, int y, int* column, int* row) const;
  // A preview off the map: no hover mark, empty guide lines.
  void ClearPreview();
  // The hover of the default tool: guide texts for the controls under the pointer, the
  // tile's contents on the map, dragging over the minimap. -1.
  int NormalHover(CUI_Control* sender, int x, int y, int buttons, bool moved);
  // Whether the control under the pointer has a guide text of its own (a button, the
  // minimap), which the hover of every tool leaves in the guide line.
  bool HasOwnGuide(const CUI_Control* sender, int x, int y) const;
  // The default tool's leave: the game menu closed, no hover mark, no overlay.
  int LeaveNormal();

  // The tutorial's gate for a release of a button (0 left, 1 right). True when the
  // release goes on to be handled; false when the tutorial swallowed it.
  bool PassTutorialGate(int button, CUI_Control* sender, int x, int y, bool isDouble);

  CZVToolHost& Host() const { return *m_host; }
  CZVMapView& View() const;
  CZVGameSession& Session() const;
  CZVGameModel& Model() const;
  CZVGameWindows& Windows() const;
  // A dialog of the frame's control manager by id, or null.
  CUI_DialogBox* Dialog(int id) const;
  // Hides a dialog (closing it) when it is there.
  void HideDialog(int id) const;

 private:
  // The dispatcher's parts.
  void DispatchCommonCommand(int id, bool* handled, bool* ends);
  void DispatchGameCommand(int id, int x, int y, bool isDouble);
  void StartNewGame();
  // False when a load had no file chosen (the release then ends at once).
  bool FinishSaveOrLoad();
  // What follows a new game or a load: the markers, the minimap and the view rebuilt
  // for the new map, the game screen, the view centred on the first colony.
  void StartGame(bool newGame);
  void OpenWindow(int id);

  CZVToolHost* m_host = nullptr;
  int m_index = -1;
};
