#include "game/ui/frame/main_frame.h"

#include <algorithm>
#include <iterator>

#include "game/model/base/day_counter.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/ui/dialogs/game_dialogs.h"
#include "game/ui/map/minimap_dialog.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "game/ui/tools/state.h"

namespace {

const int kColorBits = 16;
const int kRefreshRate = 60;
// The speed icons' places in the pictogram sheet.
const int kSpeedIconY = 160;
const int kPauseIconX = 320;
const int kPlayIconX = 360;
const int kFastIconX = 400;

// The report of broken data, in the game's words; the text table may be what is broken,
// so the texts stand here too.
const char kDataErrorText[] = "ゲームのデータに問題があるため、ゲームを始められません。";
const char kDataErrorMoreText[] = "ほかに %d 件の問題があります。";
const char kDataErrorLogText[] = "問題はすべて Log.txt に書き出しました。";
const int kShownStartupProblems = 6;
const int kStartupProblemBytes = 160;

// What the player is told of a file the game did not read as written, by its kind; the
// reader's reason and where the file will be kept follow.
// The results' texts hold the number of records read as "%d".
const char* const kKeptFileTexts[][2] = {
    {"notice_settings_reset", "設定ファイルを読めなかったため、設定をすべて既定の値に戻しました。"},
    {"notice_settings_lines", "設定ファイルに読めない行があったため、その行は使っていません。"},
    {"notice_results_unread", "成績ファイルに読めないところがあったため、読めた %d 件の記録だけを使います。"},
    {"notice_results_none", "成績ファイルから記録を 1 件も読めなかったため、成績は記録のない状態から始めます。"},
    {"notice_results_empty", "成績ファイルが空 (0 バイト) だったため、成績は記録のない状態から始めます。"},
    {"notice_settings_values", "設定ファイルに使えない値があったため、その設定は既定の値にしました。"},
    {"notice_settings_comments", "設定ファイルのコメントの行は、ゲームが設定を書き込むときには残りません。"},
};
const char kFileKeptText[] = "元のファイルは、ゲームが新しく書き込む前に次の名前に移して残します：";
const char kFileMovedText[] = "元のファイルは次の名前に移して残しました：";
const char kFileNotKeptText[] = "元のファイルを移して残す名前がないため、ゲームはこのファイルに書き込みません。";
const char kFileNotMovedText[] = "元のファイルを移せなかったため、ゲームはこのファイルに書き込みません。";

// The text of a key, or the given text when the table has none for it.
std::string TextOr(const char* key, const char* fallback) {
  std::string text = GetText(key);
  return text == key ? fallback : text;
}

// At most the given bytes of a text, never ending inside a double-byte character, with
// "..." when it was cut.
std::string ShortenText(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  return text.substr(0, SjisPrefixLength(text.data(), text.size(), bytes)) + "...";
}

}  // namespace

CMainFrame::CMainFrame() : m_windows(std::make_unique<CZVGameDialogs>()) { ResetToolStates(); }

CMainFrame::~CMainFrame() {
  // The states point into the frame; none is current while the members go.
  m_state = nullptr;
}

void CMainFrame::SetGameWindows(std::unique_ptr<CZVGameWindows> windows) {
  m_windows = windows ? std::move(windows) : std::make_unique<CZVGameWindows>();
}

int CMainFrame::PreInit(void*, void*, const char*, int) {
  g_UILibrary.SetRunWhileInactive(1);
  m_session.Init(this);
  g_UILibrary.SetMainWindowTitle(kTitle);
  g_UILibrary.SetMainWindowIcon(0);
  const CZVSettings& settings = m_session.GetSettings();
  if (settings.IsWindowed()) g_UILibrary.ChangeWindowMode(1);
  // The settings hold a usable size; a window larger than the screen would show no
  // title bar and no frame, so it is shrunk to fit (the settings keep the size asked).
  m_windowWidth = settings.GetScreenWidth();
  m_windowHeight = settings.GetScreenHeight();
  int desktopWidth = 0, desktopHeight = 0;
  if (g_UILibrary.GetDesktopSize && g_UILibrary.GetDesktopSize(&desktopWidth, &desktopHeight) == 0)
    FitWindowToDesktop(desktopWidth, desktopHeight, &m_windowWidth, &m_windowHeight);
  g_UILibrary.SetScreenMode(m_windowWidth, m_windowHeight, kColorBits, kRefreshRate);
  return 0;
}

int CMainFrame::ReportInitError() {
  // When the library did not start there is no window to own the box. A report of broken
  // data comes while the game's window is up: owned by it, the box stays in front of it
  // (a click on the window would otherwise raise the black window over the box).
  const bool libraryFailed = m_startupProblems.empty();
  const std::string text = libraryFailed ? GetText("error_libinit") : FormatStartupProblems();
  g_UILibrary.ShowMessageBox(text.c_str(), TextOr("msgbox_title", kTitle).c_str(), 0, libraryFailed ? 0 : 1);
  return 0;
}

std::string CMainFrame::FormatStartupProblems() const {
  // The paths relative to the program's folder, as the player finds the files; a few
  // lines, each short enough for a message box; the log has them all.
  std::string folder;
  MakeExePath(folder);
  folder = EscapeNonSjisBytes(folder);
  std::string text = TextOr("error_data", kDataErrorText) + "\n";
  const size_t shown = std::min(m_startupProblems.size(), size_t(kShownStartupProblems));
  for (size_t i = 0; i < shown; ++i) {
    // Bytes of damaged data that are no Shift-JIS are shown as \xNN, so that the name
    // around them stays readable.
    std::string line = EscapeNonSjisBytes(m_startupProblems[i]);
    if (!folder.empty()) ReplaceAll(line, folder, "");
    text += "\n" + ShortenText(line, kStartupProblemBytes);
  }
  if (m_startupProblems.size() > shown) {
    // The count replaces "%d" as text: a format taken from the data is never handed to printf.
    std::string more = TextOr("error_data_more", kDataErrorMoreText);
    ReplaceAll(more, "%d", std::to_string(m_startupProblems.size() - shown));
    text += "\n" + more;
  }
  return text + "\n\n" + TextOr("error_data_log", kDataErrorLogText);
}

int CMainFrame::ShowKeptFileNotices() {
  if (m_keptFileNoticesShown) return -1;
  m_keptFileNoticesShown = true;
  // The start goes on: a results file not read as written is moved aside now, and what was
  // read written in its place, so that the next start has nothing to tell of it.
  m_session.KeepUnreadResults();
  const std::vector<ZVKeptFileNotice> notices = m_session.GetKeptFileNotices();
  if (notices.empty()) return -1;
  // As over the quit question, the tools wait while the box is up.
  const bool toolsEnabled = AreToolsEnabled();
  EnableTools(false);
  g_UILibrary.ShowMessageBox(FormatKeptFileNotices(notices).c_str(), TextOr("msgbox_title", kTitle).c_str(), 0, 1);
  EnableTools(toolsEnabled);
  return 0;
}

std::string CMainFrame::FormatKeptFileNotices(const std::vector<ZVKeptFileNotice>& notices) const {
  // Paths relative to the program's folder, as the player finds the files.
  std::string folder;
  MakeExePath(folder);
  auto relative = [&](const std::string& path) {
    std::string text = EscapeNonSjisBytes(path);
    if (!folder.empty()) ReplaceAll(text, EscapeNonSjisBytes(folder), "");
    return text;
  };
  // Notices of one file come together: each kind's words once above its reasons, and
  // where the file will be once below them all.
  std::string text;
  for (size_t i = 0; i < notices.size(); ++i) {
    const ZVKeptFileNotice& notice = notices[i];
    const bool sameFile = i > 0 && notices[i - 1].file == notice.file;
    if (!sameFile || notices[i - 1].kind != notice.kind) {
      if (!text.empty()) text += sameFile ? "\n\n" : "\n\n\n";
      // The count replaces "%d" as text: a format taken from the data is never handed to printf.
      std::string heading = TextOr(kKeptFileTexts[notice.kind][0], kKeptFileTexts[notice.kind][1]);
      ReplaceAll(heading, "%d", std::to_string(notice.records));
      text += heading + "\n";
    }
    text += "\n" + ShortenText(relative(notice.reason), kStartupProblemBytes);
    if (i + 1 < notices.size() && notices[i + 1].file == notice.file) continue;
    if (notice.moved) {
      if (!notice.keptAs.empty())
        text += "\n\n" + TextOr("notice_file_moved", kFileMovedText) + relative(notice.keptAs);
    } else if (!notice.keptAs.empty()) {
      text += "\n\n" + TextOr("notice_file_kept", kFileKeptText) + relative(notice.keptAs);
    } else if (notice.moveFailed) {
      text += "\n\n" + TextOr("notice_file_not_moved", kFileNotMovedText);
    } else {
      text += "\n\n" + TextOr("notice_file_not_kept", kFileNotKeptText);
    }
  }
  return text;
}

int CMainFrame::Exit() {
  CUI_ScrollBar* music = FindSlider(kMusicSliderId);
  CUI_ScrollBar* effects = FindSlider(kEffectSliderId);
  CZVSettings& settings = m_session.GetSettings();
  // Without the game menu's sliders the volumes are the ones the frame applied.
  settings.SaveVolumes(music ? music->GetPos() : m_music.GetVolume(), effects ? effects->GetPos() : m_seVolume);
  settings.GetConfig().Save();
  g_UILibrary.DestroyNativeEditBox();
  return 0;
}

CUI_DialogBox* CMainFrame::FindDialog(int id) const {
  return dynamic_cast<CUI_DialogBox*>(m_controls.GetControlByID(id));
}

bool CMainFrame::CloseTopWindow() {
  // Always on the game screen, or closed only by playing on.
  static const int kKept[] = {kMiniMapId, kBuildToolId, kInfoToolId, kInfoBoxId, kLogBoxId, kTutorialId};
  for (int i = m_controls.GetControlCount() - 1; i >= 0; --i) {
    auto* dialog = dynamic_cast<CUI_DialogBox*>(m_controls.GetControlAt(i));
    if (!dialog || !dialog->IsVisible()) continue;
    if (std::find(std::begin(kKept), std::end(kKept), dialog->GetID()) != std::end(kKept)) continue;
    CUI_Control* close = dialog->GetChildByID(CUI_DialogBox::kCloseButtonId);
    if (!close || !close->IsVisible()) continue;
    return dialog->Close(CUI_DialogBox::kResultCloseButton) == 0;
  }
  return false;
}

int CMainFrame::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  // A pass hears the move before the press: a press new in this pass has no control of its
  // own yet, and the control of the press before it (a minimap button) must not decide
  // what this one does while it is held.
  if ((buttons & 1) && !(m_lastButtons & 1) && m_leftPressPass != m_mousePass) m_leftPressId = 0;
  return m_state ? m_state->OnMouseMove(sender, x, y, buttons, moved) : -1;
}

int CMainFrame::OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  // The last press the frame hears in a pass comes from the top-level control under the
  // pointer.
  m_pressOnMap = sender && sender->GetID() == kMapSurfaceId;
  // The first press heard in a pass is the innermost control's: a window's button reaches
  // the frame before the window itself.
  if (m_leftPressPass != m_mousePass) {
    m_leftPressPass = m_mousePass;
    m_leftPressId = sender ? sender->GetID() : 0;
  }
  return m_state ? m_state->OnLButtonDown(sender, x, y, buttons, isDouble) : -1;
}

int CMainFrame::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  if (!m_state) return -1;
  if (sender && sender->GetID() == kMapSurfaceId && !m_pressOnMap) return 0;
  if (sender == m_releaseSender && m_releasePass == m_mousePass) return 0;
  m_releaseSender = sender;
  m_releasePass = m_mousePass;
  return m_state->OnLButtonUp(sender, x, y, buttons, isDouble);
}

int CMainFrame::OnRButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  return m_state ? m_state->OnRButtonUp(sender, x, y, buttons, isDouble) : -1;
}

int CMainFrame::OnDialogClosed(CUI_DialogBox* dialog, int result) {
  if (!m_state) return -1;
  PopModal(dialog);
  return m_state->OnDialogClosed(dialog, result);
}

uint32_t CMainFrame::GetMilliseconds() {
  const uint32_t now = uint32_t(g_UILibrary.GetNowMilliseconds(0)) & 0x7FFFFFFFu;
  // The library's clock wraps at 2^31; the session's timer expects a wrap at 2^32.
  if (now < m_lastClock) m_clockHigh ^= 0x80000000u;
  m_lastClock = now;
  return now | m_clockHigh;
}

void CMainFrame::LogEvent(int code, int first, int second) {
  m_windows->AddLogEvent(*GetDayCounter(), code, first, second);
}

void CMainFrame::SizeMapView(int width, int height) {
  // A game's map is drawn from the sheets the start may still be loading.
  FinishStartup();
  m_mapView.ResizeLayers(width, height);
}

void CMainFrame::RebuildMapView() {
  FinishStartup();
  m_mapView.Rebuild();
}

void CMainFrame::RefreshCash() {
  m_cashShown = m_mapView.RefreshCash() == 0;
  if (m_cashShown) m_shownCash = GetModel().GetCash();
}

void CMainFrame::ShowScenarioResult(int result) {
  // The dialog is closed with a click and play goes on: the log keeps the outcome.
  m_windows->LogScenarioResult(*GetDayCounter(), result);
  OpenModal(FindDialog(kScenarioResultId), [&] { return m_windows->OpenScenarioResult(GetModel(), result); });
}

void CMainFrame::OpenGameOver(bool heroWon, bool bankrupt) {
  OpenModal(FindDialog(kGameOverId), [&] { return m_windows->OpenGameOver(GetModel(), heroWon, bankrupt); });
}

int CMainFrame::SelectState(int index) {
  CZVState* next = GetState(index);
  if (!next) return -1;
  if (m_state == next) return 0;
  if (m_state) m_state->OnLeave();
  m_state = next;
  m_state->OnEnter();
  return 0;
}

CZVState* CMainFrame::GetState(int index) const {
  return index >= 0 && index < int(m_states.size()) ? m_states[size_t(index)].get() : nullptr;
}

int CMainFrame::GetCurrentStateIndex() const { return m_state ? m_state->GetIndex() : -1; }

int CMainFrame::PushModal(CUI_DialogBox* dialog) {
  if (m_modal.empty()) EnableTools(false);
  m_modal.push_back(dialog);
  return 0;
}

int CMainFrame::PopModal(CUI_DialogBox* dialog) {
  if (m_modal.empty() || !dialog) return 0;
  const int id = dialog->GetID();
  if (m_modal.back() && m_modal.back()->GetID() == id) {
    m_modal.pop_back();
    while (!m_modal.empty() && !m_modal.back()) m_modal.pop_back();
  } else {
    for (CUI_DialogBox*& entry : m_modal) {
      if (entry && entry->GetID() == id) {
        entry = nullptr;
        break;
      }
    }
  }
  if (m_modal.empty()) EnableTools(true);
  return 0;
}

int CMainFrame::EnableTools(bool enable) {
  m_toolsEnabled = enable;
  for (int id : {kBuildToolId, kMiniMapId, kInfoToolId})
    if (CUI_Control* dialog = m_controls.GetControlByID(id)) dialog->SetEnabled(enable);
  return 0;
}

int CMainFrame::SetGameSpeed(int interval) {
  m_tickInterval = interval;
  int iconX = -1;
  if (interval == kSpeedPause) iconX = kPauseIconX;
  if (interval == kSpeedPlay) iconX = kPlayIconX;
  if (interval == kSpeedFast) iconX = kFastIconX;
  if (iconX != -1) {
    m_speedIconX = iconX;
    m_windows->SetSpeedIcon(iconX, kSpeedIconY);
  }
  return 0;
}

int CMainFrame::StopTitleTicker() {
  // The title screen shows its picture from its first frame.
  m_startupSteps.RunThrough(m_titleStep);
  if (m_ticker) m_ticker->SetVisible(false);
  m_tickerOffset = -1;
  for (CUI_Control* control : m_titleControls)
    if (control) control->SetVisible(true);
  return 0;
}
