// Moving the view: edge scrolling, scroll steps and centring, zoom, and the army sprites
// that move with it.
#include <algorithm>

#include "game/model/base/string_utils.h"
#include "game/model/invasion/invasion.h"
#include "game/model/tables/settings.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_view.h"

namespace {

// One axis of the scroll position, kept so that at most kScrollMargin cells beyond each
// edge show; a map too small for that stays centred.
int ClampScroll(int value, int mapSize, int visible) {
  const int margin = CZVMapView::kScrollMargin;
  const int highest = mapSize - visible + margin;
  bool clamped = true;
  if (value < -margin)
    value = -margin;
  else if (value > highest)
    value = highest;
  else
    clamped = false;
  if (clamped && highest < -margin) value = (mapSize - visible) / 2;
  return value;
}

}  // namespace

int CZVMapView::UpdateMouse(int x, int y, bool blocked) {
  // The repeat counts frames: this call ends the previous one.
  m_edgeRepeat.EndFrame();
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  const int step = m_zoom + 1;
  // Only the screen's own edge scrolls. In a window the pointer can leave the client
  // area (to another program, or while the window moves under it): the view stays.
  if (x < 0 || y < 0 || x >= LogicalScreenWidth || y >= LogicalScreenHeight) {
    SetLine(kPositionLine, "");
    SetLine(kSubGuideLine, "");
    return 0;
  }
  const int dx = x == 0 ? -step : (x == LogicalScreenWidth - 1 ? step : 0);
  const int dy = y == 0 ? -step : (y == LogicalScreenHeight - 1 ? step : 0);
  if (dx == 0 && dy == 0) {
    const int column = tw > 0 ? x / tw + m_scrollColumn : -1;
    const int row = th > 0 ? y / th + m_scrollRow : -1;
    if (ModelOnMap(column, row)) {
      std::string position;
      FormatString(position, "(%3d,%3d)", column, row);
      SetLine(kPositionLine, position);
    } else {
      SetLine(kPositionLine, "");
      SetLine(kSubGuideLine, "");
    }
    return 0;
  }
  SetLine(kPositionLine, "");
  if (!blocked && m_edgeRepeat.Check()) Scroll(dx, dy, true);
  return 0;
}

int CZVMapView::CentredScroll(int column, int row, int zoom, int* scrollColumn, int* scrollRow) const {
  if (zoom < 0 || zoom > kMaxZoom) return -1;
  const int tw = ZoomTileWidth[zoom], th = ZoomTileHeight[zoom];
  if (tw <= 0 || th <= 0) return -1;
  *scrollColumn = ClampScroll(column - (LogicalScreenWidth / 2) / tw, m_terrain.GetWidth(), LogicalScreenWidth / tw);
  *scrollRow = ClampScroll(row - (LogicalScreenHeight / 2) / th, m_terrain.GetHeight(), LogicalScreenHeight / th);
  return 0;
}

int CZVMapView::Scroll(int a, int b, bool relative) {
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  if (tw <= 0 || th <= 0) return 0;
  if (relative) {
    m_scrollColumn = ClampScroll(m_scrollColumn + a, m_terrain.GetWidth(), LogicalScreenWidth / tw);
    m_scrollRow = ClampScroll(m_scrollRow + b, m_terrain.GetHeight(), LogicalScreenHeight / th);
  } else {
    CentredScroll(a, b, m_zoom, &m_scrollColumn, &m_scrollRow);
  }
  UpdateArmyMarkers();
  return 0;
}

void CZVMapView::Zoom(int step, int x, int y) {
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  if (tw <= 0 || th <= 0) return;
  const int column = x / tw + m_scrollColumn, row = y / th + m_scrollRow;
  m_zoom = std::min(std::max(m_zoom + step, 0), kMaxZoom);
  const int nw = ZoomTileWidth[m_zoom], nh = ZoomTileHeight[m_zoom];
  if (nw <= 0 || nh <= 0) return;
  Scroll(column - x / nw - m_scrollColumn, row - y / nh - m_scrollRow, true);
  UpdateArmyMarkers();
}

int CZVMapView::UpdateArmyMarkers() {
  if (!m_markers || m_markers->Update() == -1) return -1;
  if (m_zoom == kMaxZoom) {
    m_markers->HideAll();
    return 0;
  }
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  const CZVArmySpriteInstance* first = m_markers->GetPlayer().GetAt(0);
  const int w = first && first->definition ? first->definition->width : 0;
  const int h = first && first->definition ? first->definition->height : 0;
  const CZVInvasion* war = m_markers->GetInvasion();
  if (war && war->ArmiesMeet(0)) {
    // Side by side, facing each other.
    m_markers->SetHeroPlacement((tw - w) / 2 - w / 2, (th - h) / 2, CZVArmyMarkers::kRight);
    m_markers->SetEvilPlacement((tw - w) / 2 + w / 2, (th - h) / 2, CZVArmyMarkers::kLeft);
  } else {
    m_markers->SetHeroPlacement((tw - w) / 2, (th - h) / 2, -1);
    m_markers->SetEvilPlacement((tw - w) / 2, (th - h) / 2, -1);
  }
  return 0;
}
