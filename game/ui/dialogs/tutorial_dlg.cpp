#include "game/ui/dialogs/tutorial_dlg.h"

#include <algorithm>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/table_rows.h"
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

int Cell(const CZVCsvTable& table, int column, int row) { return TextToInt(table.GetCell(column, row)); }

}  // namespace

int ReadTutorialTable(const CZVCsvTable& table, int* mapNumber, std::vector<CZVTutorialStep>* steps) {
  steps->clear();
  // The first row that is not empty names the map; each later one that is not empty is
  // the next step.
  const int first = table.NextFilledRow(0);
  *mapNumber = first >= 0 ? Cell(table, 0, first) : -1;
  // A step the player could not see or finish would hold the whole tutorial: none of it
  // is used, as without the table.
  if (!CheckTutorialSteps(table, FindLayoutControlIds())) {
    ReportModelMessage("%s: 手順に使えない値があります (チュートリアルは始められません)",
                       TableDisplayName(table, "tutorialdata"));
    return -1;
  }
  int result = 0;
  for (int row = first + 1; first >= 0 && row < table.GetRowCount(); ++row) {
    if (table.IsRowEmpty(row)) continue;
    if (table.GetColumnCount(row) < CZVTutorialDlg::kStepCells) {
      ReportModelMessage("%s(%d): チュートリアルの行の項目が足りません (%d列必要です)",
                         TableDisplayName(table, "tutorialdata"), row + 1, CZVTutorialDlg::kStepCells);
      result = -1;
      continue;
    }
    CZVTutorialStep step;
    step.dialogX = Cell(table, 0, row);
    step.dialogY = Cell(table, 1, row);
    step.viewColumn = Cell(table, 2, row);
    step.viewRow = Cell(table, 3, row);
    step.flags = Cell(table, 4, row);
    step.markerX = Cell(table, 5, row);
    step.markerY = Cell(table, 6, row);
    step.control = Cell(table, 7, row);
    step.valueA = Cell(table, 8, row);
    step.valueB = Cell(table, 9, row);
    step.clickCode = Cell(table, 10, row);
    step.text = table.GetCell(11, row);
    if (step.text.size() >= CZVTutorialDlg::kTextSize) {
      ReportModelMessage("%s(%d): チュートリアルの文 (12列目) が長すぎます", TableDisplayName(table, "tutorialdata"),
                         row + 1);
      result = -1;
      continue;
    }
    steps->push_back(std::move(step));
  }
  return result;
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
  return ReadTutorialTable(table, &m_mapNumber, &m_steps);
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
