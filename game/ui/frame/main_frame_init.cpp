// The main frame's initialisation, once the library has started: the toolkit's
// resources, every dialog, the tool states, the title screen and the music; then, as
// steps of their own that may wait until the first screen is up, the title picture, the
// map's pictures and the sound effects.
#include <string>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/sound_effects.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/map/army_sprites.h"
#include "game/ui/map/map_pictures.h"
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
  if (InitFirstScreen() != 0) return -1;
  FinishStartup();
  return RunStartupStep();
}

int CMainFrame::InitFirstScreen() {
  // Data the game cannot run with ends the start before anything is built.
  m_startupProblems = m_session.GetDataProblems();
  if (!m_startupProblems.empty()) return -1;
  g_UILibrary.CreateNativeEditBox();
  if (m_windowWidth != LogicalScreenWidth || m_windowHeight != LogicalScreenHeight)
    m_offscreenTarget = g_UILibrary.CreateBlankImage(LogicalScreenWidth, LogicalScreenHeight, 0);
  g_UILibrary.SetRenderScreen(-2);

  auto minimap = std::make_unique<CZVDlg_MiniMap>();
  m_minimap = minimap.get();
  m_keys.Init(KeyRepeatFirstInterval, KeyRepeatInterval);
  // The armies are drawn from these sprites: a table their reader refuses ends the start
  // with its reason, as a refused layout table does (LoadUiResources answers -1 then).
  CheckStartupStep("invasion", [] { return LoadArmySprites(); });
  m_mapView.Create(m_session.GetSettings().GetFiles(), &m_minimap->GetImage(), &m_markers, this, &m_controls,
                   &m_session, true);
  QueueStartupSteps();
  // Dialogs built from tables that were refused would only add their own complaints.
  if (LoadUiResources() != 0) {
    g_UILibrary.DestroyNativeEditBox();
    return -1;
  }

  // The minimap first: it is the map view's picture.
  CheckStartupStep("dialogs", [&] {
    if (m_controls.AddDialog(std::move(minimap), kDialogStyle, kMiniMapId) < 0) m_minimap = nullptr;
    if (m_minimap) ApplyNamedLayout(*m_minimap, m_layouts, "minimap");
    return CreateDialogs();
  });
  if (!m_startupProblems.empty()) {
    g_UILibrary.DestroyNativeEditBox();
    return -1;
  }
  // Outside the checked steps: a tutorial table that is refused costs only the tutorial.
  m_windows->SetupTutorial();

  CreateToolStates();
  SelectState(0);
  m_markers.Bind(&m_mapView);
  SetGameSpeed(kSpeedPlay);
  m_mapView.SetGameMode(false);
  StartTitleTicker();

  LoadBgmList();
  SetBgmVolume(m_session.GetSettings().GetBgmVolume(), true);
  m_musicChoice.SetChoice(CZVMusicChoice::kNone);
  if (CUI_ScrollBar* slider = FindSlider(kEffectSliderId))
    slider->SetRange(0, kSliderMax, kSliderPage, kSliderLine, kSliderPageStep);
  SetSeVolume(m_session.GetSettings().GetSeVolume(), true);
  return 0;
}

void CMainFrame::QueueStartupSteps() {
  // The prologue shows only its text: the title picture is wanted when it ends, the map's
  // sheets and the colony pictures when a game starts, the effects at the first click.
  m_startupSteps.Clear();
  m_titleStep = m_startupSteps.Add([this] {
    if (LoadMapPicture(m_session.GetSettings().GetFiles(), kPicTitle) == -1) AddPictureProblem("title");
  });
  m_startupSteps.Add([this] {
    LoadMapPictures(m_session.GetSettings().GetFiles(), kPicTitle);
    m_mapView.BindPictures();
    // The map is drawn from its sheets: without the land the player would see black,
    // without the others no roads, no buildings or no armies.
    for (int sheet : {kPicLand, kPicTransport, kPicBuildings, kPicPictgraph})
      if (MapPictures[sheet] == -1) AddPictureProblem(kMapPictureKeys[sheet]);
  });
  for (int i = 0; i < kEffectCount; ++i) {
    m_startupSteps.Add([this, i] {
      std::string path = kSoundEffectFiles[i];
      MakeExePath(path);
      m_effects[i] = g_UILibrary.LoadSoundFile(path.c_str(), kEffectBuffers, -1);
      g_UILibrary.SetSoundVolume(m_effectVolume, m_effects[i]);
    });
  }
}

int CMainFrame::RunStartupStep() {
  m_startupSteps.RunNext();
  if (m_startupProblems.empty()) return 0;
  // As when InitFirstScreen refuses: nothing is left but the report and the library's end.
  g_UILibrary.DestroyNativeEditBox();
  return -1;
}

void CMainFrame::FinishStartup() { m_startupSteps.RunAll(); }

template <class Step>
void CMainFrame::CheckStartupStep(const char* tableKey, Step step) {
  CZVModelMessageCapture capture;
  const int result = step();
  const std::vector<std::string>& messages = capture.GetMessages();
  m_startupProblems.insert(m_startupProblems.end(), messages.begin(), messages.end());
  if (result != 0 && messages.empty()) {
    const std::string problem = std::string(DataTableDisplayName(tableKey)) + ": 読み込めない行があります";
    ReportModelMessage("%s", problem.c_str());
    m_startupProblems.push_back(problem);
  }
}

void CMainFrame::AddPictureProblem(const char* key) {
  std::string file;
  m_session.GetSettings().GetFiles().GetValue("pic", key, file);
  const std::string problem = "files.ini: [pic] " + std::string(key) + " の絵 " + file + " を読み込めません";
  ReportModelMessage("%s", problem.c_str());
  m_startupProblems.push_back(problem);
}

int CMainFrame::LoadUiResources() {
  m_cursors.Load();
  std::string skin;
  int picture = -1;
  if (m_session.GetSettings().GetFiles().GetValue("pic", "graphbox", skin) == 0) {
    MakeExePath(skin);
    picture = g_UILibrary.LoadImageFile(skin.c_str(), 0);
  }
  // Without the skin no window has a frame or a button.
  if (picture == -1) AddPictureProblem("graphbox");
  CheckStartupStep("controls", [&] { return m_resources.Load(picture); });
  m_controls.DestroyAll();
  m_controls.Bind(&m_resources, this, &m_cursors);
  m_controls.ResetMouseState();
  CheckStartupStep("controlgroup", [&] {
    if (m_controls.CreateControlGroups() != 0) return -1;
    // The map surface hears every click on the map and on the title screen.
    if (m_controls.GetControlByID(kMapSurfaceId)) return 0;
    ReportModelMessage("%s: 地図の面 (id %d) のコントロールがありません", DataTableDisplayName("controlgroup"),
                       kMapSurfaceId);
    return -1;
  });
  CheckStartupStep("dialogs", [&] { return m_layouts.Load(m_resources); });
  return m_startupProblems.empty() ? 0 : -1;
}

int CMainFrame::CreateDialogs() {
  // The tool dialogs are plain toolkit dialogs; their buttons reach the tools.
  for (const auto& tool : {std::make_pair(kBuildToolId, "buildtool"), std::make_pair(kInfoToolId, "infotool")}) {
    const int handle = m_controls.CreateControl(kDialogStyle, tool.first, 0, 0, 0, 0, nullptr);
    if (handle < 0) continue;
    if (auto* dialog = dynamic_cast<CUI_DialogBox*>(m_controls.GetControlAt(m_controls.FindIndexByHandle(handle))))
      ApplyNamedLayout(*dialog, m_layouts, tool.second);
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
