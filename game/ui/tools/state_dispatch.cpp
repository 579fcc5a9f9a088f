// The command dispatcher: what a left release on a control does, by the control's id.
#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/config_names.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/transaction_code.h"
#include "game/ui/dialogs/game_windows.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_dialog.h"
#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/music_player.h"
#include "game/ui/tools/state.h"
#include "game/ui/tools/tool_host.h"

namespace {

// Ids of the dispatcher's commands.
enum Command {
  kStartNewMap = 30001,
  kStartMenuNewGame = 7101,
  kStartMenuLoad = 7102,
  kStartMenuWebSite = 7104,
  kSaveLoadClose = 31001,
  kSaveLoadOk = 31002,
  kZoomIn = 2001,
  kZoomOut = 2002,
  kPauseButton = 2011,
  kPlayButton = 2012,
  kFastButton = 2013,
  kSelectCursor = 3001,
  kShowBalanceSheet = 4001,
  kShowProfitAndLoss = 4002,
  kShowInvasion = 4003,
  kShowGameMenu = 4004,
  kMenuBriefing = 7001,
  kMenuNewGame = 7002,
  kMenuSave = 7003,
  kMenuLoad = 7004,
  kMenuCancel = 7007,
  kMenuHelp = 7008,
};

// The view tools' buttons in the minimap and their states.
struct ViewButton {
  int id;
  int state;
};
const ViewButton kViewButtons[] = {
    {2003, CZVState::kBorder},
    {2005, CZVState::kInvasionRoute},
    {2004, CZVState::kTradeRoute},
    {2006, CZVState::kVein},
};

// The tile one step outside the map's top-left corner, where a double click books the
// opening capital (the view can scroll that far).
const int kCapitalTile = -1;
const int64_t kCapitalAmount = 100000;

const int kFirstColonyId = 0;
const char kHelpFile[] = "zvhelp.chm";

}  // namespace

int CZVState::OnLButtonUp(CUI_Control* sender, int x, int y, int, bool isDouble) {
  CZVToolHost& host = Host();
  const int id = sender ? sender->GetID() : 0;
  // The speed buttons work whatever the tool, the ticker or the tutorial.
  if (id == kPauseButton || id == kPlayButton || id == kFastButton) {
    if (id != kPauseButton && Model().IsGameOver()) return 0;
    HideDialog(kGameMenu);
    host.SetGameSpeed(id == kPauseButton  ? CZVToolHost::kSpeedPause
                      : id == kPlayButton ? CZVToolHost::kSpeedPlay
                                          : CZVToolHost::kSpeedFast);
    return 0;
  }
  if (host.IsTitleTickerRunning()) {
    host.StopTitleTicker();
    return 0;
  }
  if (!PassTutorialGate(0, sender, x, y, isDouble)) return 0;

  bool handled = false, ends = false;
  DispatchCommonCommand(id, &handled, &ends);
  if (!handled) {
    if (host.IsTitleMode()) {
      // The start menu comes back on any other click of the title screen.
      Windows().OpenStartMenu();
    } else {
      DispatchGameCommand(id, x, y, isDouble);
    }
  }
  if (!ends) View().RefreshCash();
  return 0;
}

void CZVState::DispatchCommonCommand(int id, bool* handled, bool* ends) {
  *handled = true;
  switch (id) {
    case kStartNewMap:
      if (Windows().GetNewMapPath().empty()) {
        *ends = true;
        return;
      }
      StartNewGame();
      return;
    case kStartMenuNewGame: {
      CUI_DialogBox* newMap = Dialog(kNewMap);
      if (newMap && newMap->IsVisible()) return;
      SelectTool(kNormal);
      HideInfoWindows();
      Host().OpenModal(newMap, [&] { return Windows().OpenNewMap(Session().GetSettings(), Session().GetResults()); });
      return;
    }
    case kStartMenuLoad:
      Windows().OpenSaveLoad(false);
      return;
    case kSaveLoadClose:
      HideDialog(kSaveLoad);
      if (Host().IsTitleMode()) Windows().OpenStartMenu();
      return;
    case kSaveLoadOk:
      *ends = !FinishSaveOrLoad();
      return;
    case kStartMenuWebSite:
      g_UILibrary.OpenWebAddress(GetText("website_url").c_str());
      return;
    default:
      *handled = false;
  }
}

void CZVState::StartNewGame() {
  CZVGameWindows& windows = Windows();
  CZVToolHost& host = Host();
  const std::string path = windows.GetNewMapPath();
  const std::string firm = windows.GetFirmName(), player = windows.GetPlayerName();
  CZVIniFile& config = Session().GetSettings().GetConfig();
  config.SetSettingValue(firm, kConfigKeyFirmName);
  config.SetSettingValue(player, kConfigKeyPlayerName);
  config.Save();
  if (Session().NewGame(path.c_str(), firm.c_str(), player.c_str()) != 0) {
    // The game that was there goes on (or the title stays); the player hears and reads
    // why nothing started.
    host.PlayErrorSe();
    View().ShowGuideMessage(GetText("newgame_failed"));
    const std::string reason = Session().GetTableIdRefusal();
    if (!reason.empty()) {
      // The map is there but names what the tables lack: the list comes back saying so,
      // for another map to be chosen.
      host.OpenModal(Dialog(kNewMap),
                     [&] { return windows.OpenNewMap(Session().GetSettings(), Session().GetResults()); });
      windows.ShowRefusalReason(kNewMap, reason);
      return;
    }
    if (host.IsTitleMode()) windows.OpenStartMenu();
    return;
  }
  StartGame(true);
  windows.ClearLog();
  host.SetGameSpeed(CZVToolHost::kSpeedPlay);
  const int tutorialMap = windows.GetTutorialMapNumber();
  if (tutorialMap != -1 && windows.GetNewMapNumber() == tutorialMap) {
    host.SetGameSpeed(CZVToolHost::kSpeedPause);
    windows.StartTutorial();
  }
  if (host.GetMusicPlayer().GetVolume() != 0) host.GetMusicPlayer().PlayRandom();
}

bool CZVState::FinishSaveOrLoad() {
  CZVGameWindows& windows = Windows();
  CZVToolHost& host = Host();
  const bool save = windows.IsSaveMode();
  const std::string file = windows.GetSelectedFile();
  // An empty name, or one that would leave the save folder, gives no file: the dialog
  // stays open for another name.
  if (save && file.empty()) {
    host.PlayErrorSe();
    View().ShowGuideMessage(GetText("save_name_refused"));
    return true;
  }
  HideDialog(kSaveLoad);
  if (save) {
    if (Session().Save(file.c_str(), Model()) != 0) {
      // The dialog comes back saying why, with the name the player typed.
      host.PlayErrorSe();
      windows.ShowSaveLoadRefusal(file);
      return true;
    }
    std::string name;
    GetFileNamePart(name, file);
    View().ShowGuideMessage(GetText("save_done"), name);
    return true;
  }
  SelectTool(kNormal);
  HideInfoWindows();
  // A load without a chosen file ends here, without the cash line.
  if (file.empty()) return false;
  if (Session().Load(file.c_str()) != 0) {
    // The game (or the title) goes on; the dialog comes back saying why.
    host.PlayErrorSe();
    windows.ShowSaveLoadRefusal(file);
    if (!Session().GetTableIdRefusal().empty()) windows.ShowRefusalReason(kSaveLoad, Session().GetTableIdRefusal());
    return true;
  }
  StartGame(false);
  windows.ClearLog();
  std::string name;
  GetFileNamePart(name, file);
  windows.LogGameLoaded(Model().GetDay(), name);
  host.SetGameSpeed(CZVToolHost::kSpeedPlay);
  return true;
}

void CZVState::StartGame(bool newGame) {
  CZVToolHost& host = Host();
  CZVGameModel& model = Model();
  CZVMapView& view = View();
  host.GetArmyMarkers().Rebuild(model);
  if (CZVDlg_MiniMap* minimap = host.GetMiniMap()) {
    minimap->ResizeSoftImage(model.GetTileMap().GetWidth(), model.GetTileMap().GetHeight());
    view.BindMiniMap(&minimap->GetImage());
  }
  view.Rebuild();
  if (CZVDlg_MiniMap* minimap = host.GetMiniMap()) minimap->RebuildImage();
  view.SetGameMode(true);
  host.EnterGameMode();
  if (newGame) {
    HideInfoWindows();
    host.OpenModal(Dialog(kBriefing), [&] { return Windows().OpenBriefing(model); });
  }
  // Every game starts at the default zoom, whatever the last one was left at; a map
  // without colonies has nothing to centre on and is shown from its corner.
  view.ResetZoom();
  if (const CZVColony* first = model.GetColonyList().FindById(kFirstColonyId))
    view.Scroll(first->column, first->row, false);
  else
    view.Scroll(0, 0, true);
}

void CZVState::OpenWindow(int id) {
  SelectTool(kNormal);
  HideInfoWindows();
  CZVGameModel& model = Model();
  CZVGameWindows& windows = Windows();
  switch (id) {
    case kBalanceSheet:
      Host().OpenModal(Dialog(id), [&] { return windows.OpenBalanceSheet(model); });
      return;
    case kProfitAndLoss:
      Host().OpenModal(Dialog(id), [&] { return windows.OpenProfitAndLoss(model); });
      return;
    case kInvasionWindow:
      Host().OpenModal(Dialog(id), [&] { return windows.OpenInvasion(model); });
      return;
    case kBriefing:
      Host().OpenModal(Dialog(id), [&] { return windows.OpenBriefing(model); });
      return;
    case kNewMap:
      Host().OpenModal(Dialog(id), [&] { return windows.OpenNewMap(Session().GetSettings(), Session().GetResults()); });
      return;
  }
}

void CZVState::DispatchGameCommand(int id, int x, int y, bool isDouble) {
  CZVToolHost& host = Host();
  switch (id) {
    case kMapSurface: {
      if (!isDouble) return;
      HideDialog(kGameMenu);
      int column = 0, row = 0;
      TileUnder(x, y, &column, &row);
      CZVGameModel& model = Model();
      if (column == kCapitalTile && row == kCapitalTile) {
        CZVLedger& ledger = model.GetFirm().GetLedger();
        ledger.PostEntry(ledger.CreateEntry(kTransactionOpeningCapital, kCapitalAmount));
      }
      if (const CZVColony* colony = model.GetColonyList().FindAt(column, row)) {
        const int colonyId = colony->id;
        host.OpenModal(Dialog(kColonyWindow), [&] { return Windows().OpenColony(colonyId); });
      } else {
        const int facility = model.GetFacilityList().FindAt(column, row);
        if (facility >= 0)
          host.OpenModal(Dialog(kFacilityWindow), [&] { return Windows().OpenFacility(facility, model); });
      }
      return;
    }
    case kZoomIn:
    case kZoomOut:
      HideDialog(kGameMenu);
      View().Zoom(id == kZoomIn ? -1 : 1, LogicalScreenWidth / 2, LogicalScreenHeight / 2);
      return;
    case kShowBalanceSheet:
    case 4101:
      OpenWindow(kBalanceSheet);
      return;
    case kShowProfitAndLoss:
    case 4102:
      OpenWindow(kProfitAndLoss);
      return;
    case kShowInvasion:
    case 4103:
      OpenWindow(kInvasionWindow);
      return;
    case kShowGameMenu: {
      SelectTool(kNormal);
      CUI_DialogBox* menu = Dialog(kGameMenu);
      const bool wasVisible = menu && menu->IsVisible();
      HideInfoWindows();
      if (!wasVisible) Windows().OpenGameMenu();
      return;
    }
    case kMenuBriefing:
      OpenWindow(kBriefing);
      return;
    case kMenuNewGame:
      OpenWindow(kNewMap);
      return;
    case kMenuSave:
    case kMenuLoad:
      SelectTool(kNormal);
      HideInfoWindows();
      Windows().OpenSaveLoad(id == kMenuSave);
      return;
    case kMenuCancel:
      SelectTool(kNormal);
      HideInfoWindows();
      return;
    case kMenuHelp:
      Host().OpenHelp(kHelpFile);
      return;
  }
  for (const ViewButton& button : kViewButtons) {
    if (button.id != id) continue;
    SelectTool(button.state);
    return;
  }
  if (id >= kSelectCursor && id <= kSelectCursor + kRemove) SelectTool(id - kSelectCursor);
}
