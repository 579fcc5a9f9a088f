#include "game/ui/tools/transport_tools.h"

#include "game/model/game_model.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_view.h"
#include "game/ui/tools/tool_host.h"
#include "game/ui/tools/tool_line.h"

namespace {

// Overlay codes of a preview.

}  // namespace

int CZVState_Road::OnEnter() {
  ForgetDrag();
  return 0;
}

int CZVState_Road::OnLButtonDown(CUI_Control* sender, int x, int y, int, bool) {
  if (!IsMapSurface(sender)) return -1;
  int column = 0, row = 0;
  if (TileOnMapUnder(x, y, &column, &row)) {
    m_dragColumn = m_endColumn = column;
    m_dragRow = m_endRow = row;
  }
  return -1;
}

int CZVState_Road::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  if (!IsMapSurface(sender)) return NormalHover(sender, x, y, buttons, moved);
  // Shown again in every pass, moved or not: the hover of the windows over the map empties
  // the guide line first in each pass.
  CZVMapView& view = View();
  int column = 0, row = 0;
  if (!TileOnMapUnder(x, y, &column, &row)) {
    ClearPreview();
    return -1;
  }
  if (HasDragStart() && (buttons & 1)) {
    m_endColumn = column;
    m_endRow = row;
  }
  if (!HasDragStart() || (column == m_dragColumn && row == m_dragRow)) {
    view.ClearOverlay();
    const bool ok = CanAt(column, row);
    view.SetHover(column, row, ok ? CZVMapView::kPossibleMark : CZVMapView::kImpossibleMark);
    view.SetSubGuideKey(ok ? PossibleKey() : ImpossibleKey());
    ShowCost(CostAt(column, row));
    return -1;
  }
  if (!(buttons & 1)) return -1;
  CZVTilePath path;
  BuildToolLine(path, m_dragColumn, m_dragRow, column, row);
  view.SetHover(0, 0, -1);
  view.ClearOverlay();
  const bool ok = CanPath(path);
  view.SetSubGuideKey(ok ? PossibleKey() : ImpossibleKey());
  ShowCost(CostPath(path));
  for (int i = 0; i < path.GetCount(); ++i)
    view.SetOverlayCell(path.columns[size_t(i)], path.rows[size_t(i)],
                        ok ? CZVMapView::kPossibleMark : CZVMapView::kImpossibleMark);
  return 0;
}

int CZVState_Road::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  CZVMapView& view = View();
  view.ClearOverlay();
  if (!IsMapSurface(sender)) {
    ForgetDrag();
    return CZVState::OnLButtonUp(sender, x, y, buttons, isDouble);
  }
  int column = 0, row = 0;
  if (!TileOnMapUnder(x, y, &column, &row)) {
    ForgetDrag();
    return -1;
  }
  FinishAt(column, row);
  return -1;
}

int CZVState_Road::OnLButtonUpOutside() {
  if (!HasDragStart()) return -1;
  View().ClearOverlay();
  FinishAt(m_endColumn, m_endRow);
  return -1;
}

void CZVState_Road::FinishAt(int column, int row) {
  CZVMapView& view = View();
  if (!HasDragStart() || (column == m_dragColumn && row == m_dragRow)) {
    const bool done = DoAt(column, row) == 0;
    view.Rebuild();
    ForgetDrag();
    view.RefreshCash();
    PlayResult(done);
    return;
  }
  CZVTilePath path;
  BuildToolLine(path, m_dragColumn, m_dragRow, column, row);
  const bool done = CanPath(path) && DoPath(path) == 0;
  if (done) view.Rebuild();
  PlayResult(done);
  ForgetDrag();
  view.RefreshCash();
}

int CZVState_Road::OnLeave() {
  CZVMapView& view = View();
  view.SetHover(0, 0, -1);
  view.ClearOverlay();
  // The armies' route lengths follow the roads.
  Model().UpdateInvasionDistances();
  Host().GetArmyMarkers().Rebuild(Model());
  view.UpdateArmyMarkers();
  return 0;
}

bool CZVState_Road::CanAt(int column, int row) const { return Model().CanBuildRoadAt(column, row, false); }
bool CZVState_Road::CanPath(const CZVTilePath& path) const { return Model().CanBuildRoadPath(path); }
int CZVState_Road::DoAt(int column, int row) { return Model().BuildRoadAt(column, row); }
int CZVState_Road::DoPath(const CZVTilePath& path) { return Model().BuildRoadPath(path); }
int64_t CZVState_Road::CostAt(int column, int row) const { return Model().GetTileMap().GetRoadCostAt(column, row); }
int64_t CZVState_Road::CostPath(const CZVTilePath& path) const { return Model().GetTileMap().GetRoadPathCost(path); }
void CZVState_Road::ShowCost(int64_t amount) const { View().ShowConstructionCost(amount); }

void CZVState_Road::PlayResult(bool done) {
  if (done)
    Host().PlayBuildSe();
  else
    Host().PlayErrorSe();
}

bool CZVState_Canal::CanAt(int column, int row) const { return Model().CanBuildCanalAt(column, row, false); }
bool CZVState_Canal::CanPath(const CZVTilePath& path) const { return Model().CanBuildCanalPath(path); }
int CZVState_Canal::DoAt(int column, int row) { return Model().BuildCanalAt(column, row); }
int CZVState_Canal::DoPath(const CZVTilePath& path) { return Model().BuildCanalPath(path); }
int64_t CZVState_Canal::CostAt(int column, int row) const { return Model().GetTileMap().GetCanalCostAt(column, row); }
int64_t CZVState_Canal::CostPath(const CZVTilePath& path) const { return Model().GetTileMap().GetCanalPathCost(path); }

bool CZVState_RemoveTransport::CanAt(int column, int row) const { return Model().CanRemoveTransportAt(column, row); }
bool CZVState_RemoveTransport::CanPath(const CZVTilePath& path) const { return Model().CanRemoveTransportPath(path); }
int CZVState_RemoveTransport::DoAt(int column, int row) { return Model().RemoveTransportAt(column, row); }
int CZVState_RemoveTransport::DoPath(const CZVTilePath& path) { return Model().RemoveTransportPath(path); }
int64_t CZVState_RemoveTransport::CostAt(int column, int row) const {
  return Model().GetTileMap().GetRemoveTransportCostAt(column, row);
}
int64_t CZVState_RemoveTransport::CostPath(const CZVTilePath& path) const {
  return Model().GetTileMap().GetRemoveTransportPathCost(path);
}
void CZVState_RemoveTransport::ShowCost(int64_t amount) const { View().ShowDemolitionCost(amount); }

void CZVState_RemoveTransport::PlayResult(bool done) {
  if (done)
    Host().PlayRemoveSe();
  else
    Host().PlayErrorSe();
}
