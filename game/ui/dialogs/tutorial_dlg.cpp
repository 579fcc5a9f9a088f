#include "game/ui/dialogs/tutorial_dlg.h"

#include <algorithm>
#include <set>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/layout_rows.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/tutorial_table.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/dialogs/window_host.h"
#include "game/ui/map/map_view.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

// Step flags: what a step shows.
const int kShowNext = 1;
const int kShowHelp = 0x20;

// How much of a reason the new-game dialog's description shows: a few lines of it.
const size_t kRefusalBytes = 240;

// A problem line as a player reads it: the paths relative to the program's folder, as the
// player finds the files, bytes of damaged data that are no Shift-JIS as \xNN, and no
// longer than a few lines (the log has it whole).
std::string PlayerLine(const std::string& problem) {
  std::string folder;
  MakeExePath(folder);
  folder = EscapeNonSjisBytes(folder);
  std::string line = EscapeNonSjisBytes(problem);
  if (!folder.empty()) ReplaceAll(line, folder, "");
  if (line.size() <= kRefusalBytes) return line;
  return line.substr(0, SjisPrefixLength(line.data(), line.size(), kRefusalBytes)) + "...";
}

}  // namespace

int ReadTutorialTable(const CZVCsvTable& table, int* mapNumber, std::vector<CZVTutorialStep>* steps,
                      std::vector<std::string>* reasons) {
  const std::set<int> controls = FindLayoutControlIds();
  std::vector<std::string> problems;
  if (ParseTutorialTable(table, &controls, mapNumber, steps, &problems)) return 0;
  // A step the player could not see, finish or read whole would hold the whole tutorial:
  // none of it is used, as without the table.
  for (const std::string& problem : problems)
    ReportModelMessage("%s (チュートリアルは始められません)", problem.c_str());
  if (reasons) reasons->insert(reasons->end(), problems.begin(), problems.end());
  return -1;
}

namespace {

// The way each marker's arrow points, in the order of kMarkers (the layout's glyphs: down,
// up, left, right).
const int kMarkerDirections[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// value * numerator / denominator rounded down (places left of or above a tile stay so).
int ScaledDown(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  long long quotient = product / denominator;
  if (product % denominator != 0 && product < 0) --quotient;
  return static_cast<int>(quotient);
}

}  // namespace

CZVTutorialDlg::CZVTutorialDlg() = default;
CZVTutorialDlg::~CZVTutorialDlg() = default;

int CZVTutorialDlg::Setup() {
  const CZVCsvTable* table = FindDataTable("tutorialdata");
  if (!table) return -1;
  return SetupFrom(*table);
}

int CZVTutorialDlg::SetupFrom(const CZVCsvTable& table) {
  m_index = 0;
  m_running = false;
  m_refusal.clear();
  std::vector<std::string> reasons;
  const int result = ReadTutorialTable(table, &m_mapNumber, &m_steps, &reasons);
  if (!reasons.empty()) m_refusal = PlayerLine(reasons.front());
  return result;
}

const CZVTutorialStep* CZVTutorialDlg::GetStep() const {
  return m_index >= 0 && m_index < int(m_steps.size()) ? &m_steps[size_t(m_index)] : nullptr;
}

int CZVTutorialDlg::Start() {
  if (m_steps.empty()) return -1;
  m_running = true;
  m_index = 0;
  NextStep();
  return SetVisible(true);
}

int CZVTutorialDlg::Stop() {
  m_index = 0;
  m_running = false;
  SetVisible(false);
  return 0;
}

int CZVTutorialDlg::NextStep() {
  const CZVTutorialStep* step = GetStep();
  if (!step) return Stop();
  SetChildText(*this, kText, step->text);
  SetRect(step->dialogX, step->dialogY, GetWidth(), GetHeight());
  ShowStep(step->flags, step->markerX, step->markerY);
  return 0;
}

void CZVTutorialDlg::ShowStep(int flags, int markerX, int markerY) {
  for (int id : {kNextButton, kMarkers[0], kMarkers[2], kMarkers[1], kMarkers[3], kHelpButton})
    ShowChild(*this, id, false);
  if (flags & kShowNext) ShowChild(*this, kNextButton, true);
  for (int i = 0; i < 4; ++i) {
    if (!(flags & (2 << i))) continue;
    CUI_Control* marker = GetChildByID(kMarkers[i]);
    if (!marker) continue;
    marker->SetRect(markerX, markerY, marker->GetWidth(), marker->GetHeight());
    marker->SetVisible(true);
  }
  if (flags & kShowHelp) ShowChild(*this, kHelpButton, true);
}

bool CZVTutorialDlg::PointsAtTile(const CZVTutorialStep& step) {
  return (step.control == kMapSurface || step.control == 0) && step.valueA >= 0 && step.valueB >= 0;
}

int CZVTutorialDlg::FollowMapView(const CZVMapView& view) {
  const CZVTutorialStep* step = GetStep();
  if (!m_running || !step || !PointsAtTile(*step)) return 0;
  const int zoom = view.GetZoom(), written = CZVMapView::kDefaultZoom;
  int writtenColumn = 0, writtenRow = 0;
  if (zoom < 0 || zoom > CZVMapView::kMaxZoom ||
      view.CentredScroll(step->viewColumn, step->viewRow, written, &writtenColumn, &writtenRow) != 0)
    return 0;
  const int ww = ZoomTileWidth[written], wh = ZoomTileHeight[written];
  const int tw = ZoomTileWidth[zoom], th = ZoomTileHeight[zoom];
  if (tw <= 0 || th <= 0) return 0;
  // The tile's top-left corner on the screen the table was written for, and now.
  const int writtenLeft = (step->valueA - writtenColumn) * ww, writtenTop = (step->valueB - writtenRow) * wh;
  const int left = (step->valueA - view.GetScrollColumn()) * tw, top = (step->valueB - view.GetScrollRow()) * th;
  for (int i = 0; i < 4; ++i) {
    if (!(step->flags & (2 << i))) continue;
    CUI_Control* marker = GetChildByID(kMarkers[i]);
    if (!marker) continue;
    const int w = marker->GetWidth(), h = marker->GetHeight();
    // From the marker's corner to the place it points at, whatever the zoom.
    const int reachX = w / 2 + kMarkerDirections[i][0] * (w / 2 + kArrowReach);
    const int reachY = h / 2 + kMarkerDirections[i][1] * (h / 2 + kArrowReach);
    const int pointX = left + ScaledDown(step->markerX + reachX - writtenLeft, tw, ww);
    const int pointY = top + ScaledDown(step->markerY + reachY - writtenTop, th, wh);
    marker->SetRect(pointX - reachX, pointY - reachY, w, h);
  }
  return 0;
}

int CZVTutorialDlg::AdvanceStep() {
  if (m_steps.empty()) return -1;
  ++m_index;
  return NextStep();
}

bool CZVTutorialDlg::Matches(int button, int id, int a, int b, bool isDouble) const {
  const CZVTutorialStep* step = GetStep();
  if (!m_running || !step) return true;
  if (step->control != id) return false;
  const int click = (button == 1 ? kClickRight : 0) + (isDouble ? kClickDouble : 0);
  if (click != step->clickCode) return false;
  if (id == kMapSurface) return (a == step->valueA && b == step->valueB) || step->valueA == -1 || step->valueB == -1;
  if (std::find(std::begin(kRowLists), std::end(kRowLists), id) != std::end(kRowLists)) return a == step->valueA;
  return true;
}

int CZVTutorialDlg::GetStepCol() const {
  if (m_steps.empty()) return -1;
  const CZVTutorialStep* step = GetStep();
  return step ? step->viewColumn : -1;
}

int CZVTutorialDlg::GetStepRow() const {
  if (m_steps.empty()) return -1;
  const CZVTutorialStep* step = GetStep();
  return step ? step->viewRow : -1;
}

int CZVTutorialDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (!sender) return 0;
  switch (sender->GetID()) {
    case kNextButton:
      if (!m_steps.empty()) {
        ++m_index;
        NextStep();
      }
      break;
    case kEndButton:
      Stop();
      break;
    case kHelpButton:
      if (m_host) m_host->OpenHelp(kHelpTopic);
      break;
  }
  return 0;
}

CZVTutorialDlg* FindTutorialDlg(const CUI_DialogBox& dialog) {
  return dynamic_cast<CZVTutorialDlg*>(FindTutorialGate(dialog));
}
