// What the map tools and the command dispatcher ask of the main frame: the parts of the
// game screen they work on (the session and its model, the map view with its minimap
// and army markers, the game's windows, the top-level dialogs), the choice of the
// current tool, the game speed, the title screen, the modal stack and the sound effects.
// The main frame implements it and binds every tool state to itself.
#pragma once

class CUI_DialogBox;
class CZVArmyMarkers;
class CZVDlg_MiniMap;
class CZVGameModel;
class CZVGameSession;
class CZVGameWindows;
class CZVMapView;
class CZVMusicPlayer;

class CZVToolHost {
 public:
  // Game speeds: the interval between game days in milliseconds, or paused.
  static constexpr int kSpeedPause = -1;
  static constexpr int kSpeedPlay = 5000;
  static constexpr int kSpeedFast = 200;

  virtual ~CZVToolHost() = default;

  virtual CZVGameSession& GetSession() = 0;
  // The session's model: a new game or a load replaces it, so it is asked each time.
  virtual CZVGameModel& GetModel() = 0;
  virtual CZVMapView& GetMapView() = 0;
  virtual CZVArmyMarkers& GetArmyMarkers() = 0;
  // The minimap's dialog, or null before it is made.
  virtual CZVDlg_MiniMap* GetMiniMap() const = 0;
  virtual CZVGameWindows& GetWindows() = 0;
  virtual CZVMusicPlayer& GetMusicPlayer() = 0;
  // The dialog of the top-level control manager with the id, or null.
  virtual CUI_DialogBox* FindDialog(int id) const = 0;

  // Makes the tool state of the index current: the old one's leave, then the new one's
  // enter; nothing when it is current already. 0, -1 for an index without a state.
  virtual int SelectState(int index) = 0;
  // The id of the control the left press now held (or last made) went down on: the first
  // control that heard it, a window's button before the window; 0 for none.
  virtual int GetLeftPressId() const = 0;
  // Whether the normal hover has emptied the guide line in this frame already.
  virtual bool IsHoverHandled() const = 0;
  virtual void SetHoverHandled() = 0;

  // The interval between game days (kSpeed...) and the info box's speed icon. 0.
  virtual int SetGameSpeed(int interval) = 0;

  // The title screen, and its ticker while it scrolls.
  virtual bool IsTitleMode() const = 0;
  virtual bool IsTitleTickerRunning() const = 0;
  // The ticker hidden and stopped for good; the title controls shown. 0.
  virtual int StopTitleTicker() = 0;
  // Leaves title mode (a game was started or loaded).
  virtual void EnterGameMode() = 0;

  // The modal stack. A dialog is pushed right before it opens; the first push disables
  // the tools. A closed dialog is popped when it is on top (with the empty entries
  // below it), else its entry is emptied; an empty stack enables the tools again.
  // Dialogs compare by id. 0.
  virtual int PushModal(CUI_DialogBox* dialog) = 0;
  virtual int PopModal(CUI_DialogBox* dialog) = 0;
  // Opens a modal window: pushed, then opened; when the window refuses to open it is
  // taken off the stack again, so the tools are not left disabled. The open's answer;
  // -1 (nothing pushed) for a window that is not there.
  template <class Open>
  int OpenModal(CUI_DialogBox* dialog, Open open);

  // The effects of a refused action, a build and a removal.
  virtual int PlayErrorSe() = 0;
  virtual int PlayBuildSe() = 0;
  virtual int PlayRemoveSe() = 0;
  // The help file at a topic, or the player told why not (as the windows ask it). 0, or -1.
  virtual int OpenHelp(const char* topic) = 0;
};

template <class Open>
int CZVToolHost::OpenModal(CUI_DialogBox* dialog, Open open) {
  if (!dialog) return -1;
  PushModal(dialog);
  const int result = open();
  if (result != 0) PopModal(dialog);
  return result;
}
