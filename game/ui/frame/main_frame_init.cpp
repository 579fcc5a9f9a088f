// The main frame's initialisation, once the library has started: the toolkit's
// resources, every dialog, the tool states, the title screen, the music and the sound
// effects.
#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/sound_effects.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/map/army_sprites.h"
#include "game/ui/map/minimap_dialog.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/scroll_bar.h"

namespace {

const char kDialogStyle[] = "frame_asdialog";
const int kEffectBuffers = 3;
// The volume sliders run 0-130 with a page of 30, so their positions are 0-100.
const int kSliderMax = 130;
const int kSliderPage = 30;
const int kSliderLine = 1;
const int kSliderPageStep = 10;

}  // namespace

int CMainFrame::Init() {
  g_UILibrary.CreateNativeEditBox();
  if (m_windowWidth != LogicalScreenWidth || m_windowHeight != LogicalScreenHeight)
    m_offscreenTarget = g_UILibrary.CreateBlankImage(LogicalScreenWidth, LogicalScreenHeight, 0);
  g_UILibrary.SetRenderScreen(-2);

  auto minimap = std::make_unique<CZVDlg_MiniMap>();
  m_minimap = minimap.get();
  m_keys.Init(KeyRepeatFirstInterval, KeyRepeatInterval);
  LoadArmySprites();
  m_mapView.Create(m_session.GetSettings().GetFiles(), &m_minimap->GetImage(), &m_markers, this, &m_controls,
                   &m_session);
  LoadUiResources();

  // The minimap first: it is the map view's picture.
  if (m_controls.AddDialog(std::move(minimap), kDialogStyle, kMiniMapId) < 0) m_minimap = nullptr;
  if (m_minimap) m_minimap->ApplyLayout(m_layouts.Find("minimap"));
  CreateDialogs();

  CreateToolStates();
  SelectState(0);
  m_markers.Bind(&m_mapView);
  SetGameSpeed(kSpeedPlay);
  m_mapView.SetGameMode(false);
  StartTitleTicker();

  LoadBgmList();
  SetBgmVolume(m_session.GetSettings().GetBgmVolume(), true);
  m_musicChoice.SetChoice(CZVMusicChoice::kNone);
  for (int i = 0; i < kEffectCount; ++i) {
    std::string path = kSoundEffectFiles[i];
    MakeExePath(path);
    m_effects[i] = g_UILibrary.LoadSoundFile(path.c_str(), kEffectBuffers, -1);
  }
  if (CUI_ScrollBar* slider = FindSlider(kEffectSliderId))
    slider->SetRange(0, kSliderMax, kSliderPage, kSliderLine, kSliderPageStep);
  SetSeVolume(m_session.GetSettings().GetSeVolume(), true);
  return 0;
}

int CMainFrame::LoadUiResources() {
  m_cursors.Load();
  std::string skin;
  int picture = -1;
  if (m_session.GetSettings().GetFiles().GetValue("pic", "graphbox", skin) == 0) {
    MakeExePath(skin);
    picture = g_UILibrary.LoadImageFile(skin.c_str(), 0);
  }
  m_resources.Load(picture);
  m_controls.DestroyAll();
  m_controls.Bind(&m_resources, this, &m_cursors);
  m_controls.ResetMouseState();
  m_controls.CreateControlGroups();
  m_layouts.Load(m_resources);
  return 0;
}

int CMainFrame::CreateDialogs() {
  // The tool dialogs are plain toolkit dialogs; their buttons reach the tools.
  for (const auto& tool : {std::make_pair(kBuildToolId, "buildtool"), std::make_pair(kInfoToolId, "infotool")}) {
    const int handle = m_controls.CreateControl(kDialogStyle, tool.first, 0, 0, 0, 0, nullptr);
    if (handle < 0) continue;
    if (auto* dialog = dynamic_cast<CUI_DialogBox*>(m_controls.GetControlAt(m_controls.FindIndexByHandle(handle))))
      dialog->ApplyLayout(m_layouts.Find(tool.second));
  }
  // The game's own windows, in their order: the menus, the save/load dialog, the info
  // and log boxes, the statements, the invasion, facility and colony windows, the
  // game-over, result, briefing and new-map dialogs and the tutorial.
  return m_windows->CreateWindows(*this);
}

int CMainFrame::StartTitleTicker() {
  m_ticker = m_controls.GetControlByID(kTitleTickerId);
  if (m_ticker) {
    m_ticker->SetText(GetText("title_warning").c_str(), -1, -1);
    m_tickerStartY = m_ticker->GetY();
    m_tickerOffset = 0;
  }
  for (int i = 0; i < kTitleControlCount; ++i) {
    m_titleControls[i] = m_controls.GetControlByID(kTitleControlIds[i]);
    if (m_titleControls[i]) m_titleControls[i]->SetVisible(false);
  }
  // Without a ticker the title screen shows its controls at once.
  if (!m_ticker) StopTitleTicker();
  return 0;
}

int CMainFrame::LoadBgmList() {
  std::string folder;
  MakeExePath(folder);
  m_musicChoice.LoadBgmList(m_music, folder);
  if (CUI_ScrollBar* slider = FindSlider(kMusicSliderId))
    slider->SetRange(0, kSliderMax, kSliderPage, kSliderLine, kSliderPageStep);
  return 0;
}

CUI_ScrollBar* CMainFrame::FindSlider(int id) const {
  CUI_DialogBox* menu = FindDialog(kGameMenuId);
  return menu ? dynamic_cast<CUI_ScrollBar*>(menu->GetChildByID(id)) : nullptr;
}
