// The game's one main frame. It owns every long-lived part of the interface and the game
// session: the toolkit's resources, the control manager with every dialog, the tool
// states, the map view with the minimap and the army markers, the key state, the music
// and the sound effects. The program entry drives it through the frame interface; as
// the owner of the top-level control manager it hears the mouse of every control and
// hands it to the current tool state; the session asks it for the clock, the log and
// the map redraws of a game day; the game's windows and the tool states reach it through
// their hosts (dialogs/game_windows_host.h, tools/tool_host.h).
//
// Per frame it scales the mouse to the logical screen, zooms on the wheel, dispatches
// the mouse, scrolls the map, runs the title ticker, draws the map and the controls,
// chooses the music and runs the game clock. A modal window disables the map tools (and
// stops the clock) until it closes.
//
// Its functions are in main_frame.cpp and, by concern, in main_frame_init.cpp (Init and
// its steps), main_frame_update.cpp (one frame), main_frame_sound.cpp (the music, the
// effects and the volume sliders) and main_frame_states.cpp (the list of tool states).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/model/game_session.h"
#include "game/model/session_host.h"
#include "game/ui/dialogs/game_windows.h"
#include "game/ui/dialogs/game_windows_host.h"
#include "game/ui/frame/main_frame_interface.h"
#include "game/ui/frame/startup_steps.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_view.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/cursor_table.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/input_state.h"
#include "game/ui/toolkit/message_notify.h"
#include "game/ui/toolkit/music_choice.h"
#include "game/ui/toolkit/music_player.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/tools/tool_host.h"

class CUI_DialogBox;
class CUI_ScrollBar;
class CZVDlg_MiniMap;
class CZVState;

class CMainFrame : public CUI_MainFrame,
                   public CUI_MessageNotify,
                   public CZVMapViewHost,
                   public CZVSessionHost,
                   public CZVGameWindowsHost,
                   public CZVToolHost {
 public:
  // The window title; with the quit question the only text not from the text table.
  static constexpr const char* kTitle = "港町の富を行商人に託そう";
  static constexpr const char* kQuitQuestion = "ゲームを終了します。よろしいですか？";

  // The sound effects, in the order of their files.
  enum Effect { kEffectClick = 0, kEffectError = 1, kEffectBuild = 2, kEffectRemove = 3, kEffectResult = 4 };
  static constexpr int kEffectCount = 5;

  static constexpr int kStateCount = 12;

  // Controls and dialogs the frame itself reaches.
  static constexpr int kMapSurfaceId = 1;
  static constexpr int kTitleTickerId = 1301;
  // The hint to click, the version and the game's name on the crest's ribbon.
  static constexpr int kTitleControlCount = 3;
  static constexpr int kTitleControlIds[kTitleControlCount] = {1201, 1202, 1203};
  static constexpr int kTitleHintId = 1201;
  // The windows of the title screen, over which the hint to click would only be in the way.
  static constexpr int kTitleWindowIds[3] = {7100, 30000, 31000};
  static constexpr int kMiniMapId = 2000;
  static constexpr int kBuildToolId = 3000;
  static constexpr int kInfoToolId = 4000;
  static constexpr int kLogBoxId = 6000;
  static constexpr int kInfoBoxId = 15000;
  static constexpr int kTutorialId = 91000;
  static constexpr int kMusicSliderId = 7013;
  static constexpr int kMusicLabelId = 7012;
  static constexpr int kEffectSliderId = 7023;
  static constexpr int kEffectLabelId = 7022;
  static constexpr int kGameMenuId = 7000;
  static constexpr int kScenarioResultId = 25600;
  static constexpr int kGameOverId = 25500;

  // Members only: nothing reaches the library before PreInit.
  CMainFrame();
  ~CMainFrame() override;

  // The frame interface.
  int PreInit(void* instance, void* previousInstance, const char* commandLine, int showCommand) override;
  // A message box without owner under "msgbox_title": "error_libinit" when the library
  // did not start; when Init refused the data, what is wrong with it, naming the files
  // and rows. 0.
  int ReportInitError() override;
  // -1 when the data the game cannot run with is broken (a table, a layout, the skin,
  // the land or title picture; GetStartupProblems says what): nothing is usable then
  // but ReportInitError and the library's end.
  int Init() override;
  // Init without the steps the first screen does not need: those wait for RunStartupStep,
  // or run at once when their results are first needed (the title picture when the
  // prologue ends, the rest when a game starts or an effect plays). -1 as Init.
  int InitFirstScreen();
  // One waiting step of the start: 0, or -1 when it found broken data (then, as after
  // Init's -1, only ReportInitError and the library's end are left).
  int RunStartupStep();
  // Every waiting step of the start.
  void FinishStartup();
  bool IsStartupFinished() const { return m_startupSteps.IsDone(); }
  // Once, when the start has finished: the files the game did not read as they were
  // written and keeps aside when it writes its own (the settings, the results; the
  // session's GetKeptFileNotices), told in a message box under "msgbox_title" owned by the
  // game's window, with what it cost and where the file will be. A results file is moved
  // aside first, and what was read written in its place (the session's
  // KeepUnreadResults), so the box says where it is. 0 when it was shown, -1 when there
  // was nothing to tell or it was told already.
  int ShowKeptFileNotices();
  // Saves the volumes in "config.ini" and destroys the native edit box. 0.
  int Exit() override;
  // Always 0.
  int UpdateFrame() override;

  // The mouse of the top-level controls, passed to the current tool state (its answer
  // is returned); the volume sliders; a closed dialog leaves the modal stack.
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnRButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnScroll(CUI_Control* sender, int unused, int position) override;
  // -1 without a current state; else the state's answer.
  int OnDialogClosed(CUI_DialogBox* dialog, int result) override;

  // What the map view and the tools ask.
  bool IsTitleMode() const override { return m_titleMode; }
  bool IsTitleTickerRunning() const override { return m_tickerOffset >= 0; }

  // What the game session asks around a game day.
  uint32_t GetMilliseconds() override;
  void LogEvent(int code, int first, int second) override;
  void SizeMapView(int width, int height) override;
  void RebuildMapView() override;
  void RefreshCash() override;
  void ShowScenarioResult(int result) override;
  void OpenGameOver(bool heroWon, bool bankrupt) override;

  // What the tools ask (tool_host.h).
  int SelectState(int index) override;
  // The twelve tool states made anew, in index order, each bound to the frame.
  int CreateToolStates();
  // Deletes the states and leaves exactly twelve empty entries.
  void ResetToolStates();

  // The modal stack (tool_host.h).
  int PushModal(CUI_DialogBox* dialog) override;
  int PopModal(CUI_DialogBox* dialog) override;
  // The tools and their dialogs (3000, 2000, 4000) enabled or disabled. 0.
  int EnableTools(bool enable);
  int DisableTools() override { return EnableTools(false); }

  int SetGameSpeed(int interval) override;

  // Volumes 0-100; with setSlider the game menu's slider is moved too (which tells the
  // frame once more). 0.
  int SetBgmVolume(int volume, bool setSlider);
  int SetSeVolume(int volume, bool setSlider);
  // The random rotation started again: 0, or -1 when the music volume is 0.
  int RestartBgm();
  int PlayEffect(int effect);
  // The effects; the game windows play the click, build, removal and result effects too.
  int PlayClickSe() override { return PlayEffect(kEffectClick); }
  int PlayErrorSe() override { return PlayEffect(kEffectError); }
  int PlayBuildSe() override { return PlayEffect(kEffectBuild); }
  int PlayRemoveSe() override { return PlayEffect(kEffectRemove); }
  int PlayResultSe() override { return PlayEffect(kEffectResult); }
  // The help from the game menu and the tutorial (main_frame_help.cpp).
  int OpenHelp(const char* topic) override;

  int StopTitleTicker() override;
  void EnterGameMode() override {
    FinishStartup();
    m_titleMode = false;
  }

  CUI_DialogBox* FindDialog(int id) const override;

  CUI_ControlManager& GetControls() override { return m_controls; }
  CUI_ResourceManager& GetResources() { return m_resources; }
  CUI_DialogLayoutTable& GetLayouts() override { return m_layouts; }
  CUI_CursorTable& GetCursors() { return m_cursors; }
  CZVMapView& GetMapView() override { return m_mapView; }
  CZVArmyMarkers& GetArmyMarkers() override { return m_markers; }
  CZVGameSession& GetSession() override { return m_session; }
  CZVGameModel& GetModel() override { return m_session.GetModel(); }
  CZVMusicPlayer& GetMusicPlayer() override { return m_music; }
  CZVMusicChoice& GetMusicChoice() { return m_musicChoice; }
  CZVInputState& GetKeyState() { return m_keys; }
  CZVDlg_MiniMap* GetMiniMap() const override { return m_minimap; }
  CZVGameWindows& GetWindows() override { return *m_windows; }
  const std::vector<std::string>& GetStartupProblems() const { return m_startupProblems; }
  // Replaces the game's windows (before Init, which makes them).
  void SetGameWindows(std::unique_ptr<CZVGameWindows> windows);

  CZVState* GetCurrentState() const { return m_state; }
  int GetCurrentStateIndex() const;
  CZVState* GetState(int index) const;
  const std::vector<CUI_DialogBox*>& GetModalStack() const { return m_modal; }
  bool AreToolsEnabled() const { return m_toolsEnabled; }
  int GetTickInterval() const { return m_tickInterval; }
  int GetSpeedIconX() const { return m_speedIconX; }
  int GetOffscreenTarget() const { return m_offscreenTarget; }
  int GetWindowWidth() const { return m_windowWidth; }
  int GetWindowHeight() const { return m_windowHeight; }
  int GetTickerOffset() const { return m_tickerOffset; }
  int GetEffect(int effect) const { return m_effects[effect]; }
  int GetEffectVolume() const { return m_effectVolume; }
  int GetSeVolume() const { return m_seVolume; }

  // Escape: the topmost shown window that its close button closes (not the game screen's
  // own tool, info and log windows, nor the tutorial) is closed as that button would.
  // Whether one was.
  bool CloseTopWindow();
  // Whether Escape was down at the last frame pass (a held key closes one window).
  bool IsEscapeHeld() const { return m_escapeHeld; }
  void SetEscapeHeld(bool held) { m_escapeHeld = held; }
  // True the first time a start-up milestone (frame_loop.h) is taken, so that each is
  // logged once.
  bool TakeMilestone(int milestone) {
    const unsigned bit = 1u << milestone;
    if (m_milestonesTaken & bit) return false;
    m_milestonesTaken |= bit;
    return true;
  }

  int GetLeftPressId() const override { return m_leftPressId; }
  bool IsHoverHandled() const override { return m_hoverHandled; }
  void SetHoverHandled() override { m_hoverHandled = true; }

 private:
  // Init's steps.
  int LoadUiResources();
  // Runs a step that reads a table (tableKey names it when the step fails without a
  // word): what it reports, and its failure, are problems of the start.
  template <class Step>
  void CheckStartupStep(const char* tableKey, Step step);
  // The steps of the start that the first screen does not need (the title picture, the
  // map's pictures, the sound effects), queued by InitFirstScreen.
  void QueueStartupSteps();
  // The message of ReportInitError for the problems of the data.
  std::string FormatStartupProblems() const;
  // The message of ShowKeptFileNotices.
  std::string FormatKeptFileNotices(const std::vector<ZVKeptFileNotice>& notices) const;
  // A picture of section "pic" did not load: a problem of the start, also logged.
  void AddPictureProblem(const char* key);
  int CreateDialogs();
  int StartTitleTicker();
  int LoadBgmList();
  // One frame's parts.
  // The mouse passes of the frame (toolkit/button_passes.h): every press and release
  // since the last frame once, the wheel with the first.
  void DispatchMousePasses(int x, int y, int wheel);
  void ScrollTitleTicker();
  void ChooseMusic();
  // The cash line written again when the cash is not what it last showed: a window or a
  // tool may spend money without telling the frame, and the line must show it in the
  // frame that spent it.
  void RefreshCashLine();
  // The title's hint to click shown while no window of the title is open.
  void ShowTitleHint();
  // The game menu's slider of the id, or null.
  CUI_ScrollBar* FindSlider(int id) const;
  void ShowVolume(int labelId, int volume);

  CUI_ResourceManager m_resources;
  CUI_DialogLayoutTable m_layouts;
  CUI_ControlManager m_controls;
  CUI_CursorTable m_cursors;
  CZVArmyMarkers m_markers;
  std::vector<std::unique_ptr<CZVState>> m_states;
  CZVState* m_state = nullptr;
  CZVDlg_MiniMap* m_minimap = nullptr;
  CZVInputState m_keys;
  CZVGameSession m_session;
  CZVMapView m_mapView;
  std::vector<CUI_DialogBox*> m_modal;  // oldest first; null: an entry emptied
  int m_tickInterval = kSpeedPause;
  int m_offscreenTarget = 0;
  bool m_toolsEnabled = true;
  bool m_titleMode = true;
  bool m_hoverHandled = false;
  bool m_escapeHeld = false;
  unsigned m_milestonesTaken = 0;
  CUI_Control* m_ticker = nullptr;
  int m_tickerOffset = -1;
  int m_tickerStartY = 0;
  CUI_Control* m_titleControls[kTitleControlCount] = {};
  CZVMusicPlayer m_music;
  CZVMusicChoice m_musicChoice;
  int m_effects[kEffectCount] = {-1, -1, -1, -1, -1};
  CZVStartupSteps m_startupSteps;
  size_t m_titleStep = 0;
  int m_effectVolume = 0;
  int m_seVolume = 0;  // 0-100, as last set
  int m_speedIconX = 360;
  int64_t m_shownCash = 0;
  bool m_cashShown = false;
  std::unique_ptr<CZVGameWindows> m_windows;
  std::vector<std::string> m_startupProblems;
  bool m_keptFileNoticesShown = false;
  int m_windowWidth = 1024;
  int m_windowHeight = 768;

  // A left release is handed to the tools once per mouse pass for each sender: a window
  // that passes a button's release on to the frame besides its own forwarding would
  // otherwise run the command twice.
  unsigned m_mousePass = 0;
  // The buttons of the last pass dispatched.
  int m_lastButtons = 0;
  unsigned m_releasePass = 0;
  CUI_Control* m_releaseSender = nullptr;
  // Whether the left press of the click now ending went down on the map surface: a
  // release on the map whose press was on a window (its close button, which hides it)
  // is no click on the map.
  bool m_pressOnMap = false;
  // The control the left press went down on, and the pass that heard it first.
  int m_leftPressId = 0;
  unsigned m_leftPressPass = 0;
  // The millisecond clock is 31 bits wide; the session's timer takes a 32-bit one.
  uint32_t m_lastClock = 0;
  uint32_t m_clockHigh = 0;
};
