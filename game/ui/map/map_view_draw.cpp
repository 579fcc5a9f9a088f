// Drawing the map: a frame of the visible cells and the facility window's excerpt.
#include <algorithm>

#include "game/model/tables/building_type.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/settings.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/map/map_view.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

enum Layer { kTerrain, kTransport, kBuilding, kOverlay, kLayerCount };

void Issue(const CZVMapDraw& d) {
  g_UILibrary.DrawImagePartStretched(d.x1, d.y1, d.x2, d.y2, d.sourceX, d.sourceY, d.sourceWidth, d.sourceHeight,
                                     d.image, d.transparent);
}

}  // namespace

int CZVMapView::Draw() {
  if (m_frame && m_frame->IsTitleTickerRunning()) return 0;
  if (m_frame && m_frame->IsTitleMode()) {
    const int title = MapPictures[kPicTitle];
    int width = 0, height = 0;
    if (g_UILibrary.GetImageSize(title, &width, &height) == 0)
      g_UILibrary.DrawImage((LogicalScreenWidth - width) / 2, (LogicalScreenHeight - height) / 2, title, 1);
    return 0;
  }
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  const auto paint = [this](std::vector<CZVMapDraw>& list, int column, int row, int lastColumn, int lastRow) {
    AppendCells(list, kTerrain, kBuilding, column, row, lastColumn, lastRow, column, row, 0, 0);
  };
  if (m_drawOrder == kLayerByLayer && m_layerCacheEnabled &&
      m_layerCache.Draw(m_zoom, tw, th, m_scrollColumn, m_scrollRow, LogicalScreenWidth, LogicalScreenHeight, paint)) {
    // The cached layers are on the screen: the overlay and the hover pictogram remain.
    m_drawList.clear();
    AppendVisible(m_drawList, kOverlay, kOverlay);
  } else {
    BuildDrawList(m_drawList, m_drawOrder);
  }
  for (const CZVMapDraw& d : m_drawList) Issue(d);
  if (m_markers) m_markers->GetPlayer().DrawAll();
  return 0;
}

void CZVMapView::AppendCells(std::vector<CZVMapDraw>& list, int firstLayer, int lastLayer, int firstColumn,
                             int firstRow, int lastColumn, int lastRow, int originColumn, int originRow, int originX,
                             int originY) const {
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  for (int layer = firstLayer; layer <= lastLayer; ++layer) {
    for (int row = firstRow; row <= lastRow; ++row) {
      const int y = originY + (row - originRow) * th;
      for (int column = firstColumn; column <= lastColumn; ++column)
        AppendLayer(list, layer, column, row, originX + (column - originColumn) * tw, y, true);
    }
  }
}

void CZVMapView::AppendLayer(std::vector<CZVMapDraw>& list, int layer, int column, int row, int x, int y,
                             bool wholeTiles) const {
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  switch (layer) {
    case kTerrain: {
      const int hw = tw / 2, hh = th / 2;
      const int image = MapPictures[kPicLand];
      const CZVQuarter* quarters[4];
      for (int q = 0; q < 4; ++q) quarters[q] = m_terrain.GetQuarter(column, row, q);
      if (wholeTiles && IsWholeTile(quarters)) {
        list.push_back({x, y, x + tw, y + th, quarters[0]->x, quarters[0]->y, m_sheetWidth, m_sheetHeight, image, 0});
        break;
      }
      const int rects[4][4] = {{x, y, x + hw, y + hh},
                               {x + hw, y, x + tw, y + hh},
                               {x, y + hh, x + hw, y + th},
                               {x + hw, y + hh, x + tw, y + th}};
      for (int q = 0; q < 4; ++q) {
        const CZVQuarter* quarter = quarters[q];
        if (!quarter) continue;
        list.push_back({rects[q][0], rects[q][1], rects[q][2], rects[q][3], quarter->x, quarter->y, m_sheetHalfWidth,
                        m_sheetHalfHeight, image, 0});
      }
      break;
    }
    case kTransport:
      if (const CZVTransportPicture* picture = m_transport.GetPicture(column, row))
        list.push_back(
            {x, y, x + tw, y + th, picture->x, picture->y, m_sheetWidth, m_sheetHeight, MapPictures[kPicTransport], 1});
      break;
    case kBuilding:
      if (const CZVBuildingType* building = CZVBuildingType::GetAt(m_buildings.Get(column, row)))
        list.push_back({x, y, x + tw, y + th, building->x, building->y, m_sheetWidth, m_sheetHeight,
                        MapPictures[kPicBuildings], 1});
      break;
    case kOverlay:
      if (const CZVPictGraph* mark = CZVPictGraph::GetAt(m_overlay.Get(column, row)))
        list.push_back(
            {x, y, x + tw, y + th, mark->x, mark->y, m_sheetWidth, m_sheetHeight, MapPictures[kPicPictgraph], 1});
      break;
  }
}

bool CZVMapView::IsWholeTile(const CZVQuarter* const* quarters) const {
  // Halves that add up on both sides scale each quarter exactly as the whole tile, so
  // each pixel takes the same texel from either draw.
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  if (tw % 2 != 0 || th % 2 != 0 || m_sheetWidth != 2 * m_sheetHalfWidth || m_sheetHeight != 2 * m_sheetHalfHeight)
    return false;
  for (int q = 0; q < 4; ++q)
    if (!quarters[q]) return false;
  const int x = quarters[0]->x, y = quarters[0]->y;
  return quarters[1]->x == x + m_sheetHalfWidth && quarters[1]->y == y && quarters[2]->x == x &&
         quarters[2]->y == y + m_sheetHalfHeight && quarters[3]->x == x + m_sheetHalfWidth &&
         quarters[3]->y == y + m_sheetHalfHeight;
}

void CZVMapView::BuildDrawList(std::vector<CZVMapDraw>& list, DrawOrder order) const {
  list.clear();
  if (order == kLayerByLayer) {
    AppendVisible(list, kTerrain, kOverlay);
    return;
  }
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  if (tw <= 0 || th <= 0) return;
  int firstColumn, firstRow, lastColumn, lastRow;
  VisibleCells(firstColumn, firstRow, lastColumn, lastRow);
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = (row - m_scrollRow) * th;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int x = (column - m_scrollColumn) * tw;
      for (int layer = 0; layer < kLayerCount; ++layer) AppendLayer(list, layer, column, row, x, y, false);
    }
  }
  AppendHover(list);
}

void CZVMapView::VisibleCells(int& firstColumn, int& firstRow, int& lastColumn, int& lastRow) const {
  // One partly visible column and row more than fit, clipped to the map.
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  firstColumn = std::max(m_scrollColumn, 0);
  lastColumn = std::min(m_scrollColumn + LogicalScreenWidth / tw, m_terrain.GetWidth() - 1);
  firstRow = std::max(m_scrollRow, 0);
  lastRow = std::min(m_scrollRow + LogicalScreenHeight / th, m_terrain.GetHeight() - 1);
}

void CZVMapView::AppendVisible(std::vector<CZVMapDraw>& list, int firstLayer, int lastLayer) const {
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  if (tw <= 0 || th <= 0) return;
  int firstColumn, firstRow, lastColumn, lastRow;
  VisibleCells(firstColumn, firstRow, lastColumn, lastRow);
  AppendCells(list, firstLayer, lastLayer, firstColumn, firstRow, lastColumn, lastRow, m_scrollColumn, m_scrollRow, 0,
              0);
  AppendHover(list);
}

void CZVMapView::AppendHover(std::vector<CZVMapDraw>& list) const {
  const int tw = ZoomTileWidth[m_zoom], th = ZoomTileHeight[m_zoom];
  if (m_hoverCode != -1) {
    if (const CZVPictGraph* mark = CZVPictGraph::GetAt(m_hoverCode)) {
      const int x = (m_hoverColumn - m_scrollColumn) * tw, y = (m_hoverRow - m_scrollRow) * th;
      list.push_back(
          {x, y, x + tw, y + th, mark->x, mark->y, m_sheetWidth, m_sheetHeight, MapPictures[kPicPictgraph], 1});
    }
  }
}

int CZVMapView::DrawTile(int column, int row, int x, int y, bool upper, bool lower) const {
  if (!ModelOnMap(column, row)) return -1;
  const int ew = m_excerptWidth, hw = m_excerptHalfWidth, hh = m_excerptHalfHeight;
  const int land = MapPictures[kPicLand];
  // The transport and the building, drawn over the whole cell or half of it.
  struct Whole {
    int x, y, image;
  } wholes[2];
  int count = 0;
  if (const CZVTransportPicture* transport = m_transport.GetPicture(column, row))
    wholes[count++] = {transport->x, transport->y, MapPictures[kPicTransport]};
  if (const CZVBuildingType* building = CZVBuildingType::GetAt(m_buildings.Get(column, row)))
    wholes[count++] = {building->x, building->y, MapPictures[kPicBuildings]};
  auto quarter = [&](int q, int x1, int y1, int x2, int y2) {
    if (const CZVQuarter* part = m_terrain.GetQuarter(column, row, q))
      g_UILibrary.DrawImagePartStretched(x1, y1, x2, y2, part->x, part->y, m_sheetHalfWidth, m_sheetHalfHeight, land,
                                         0);
  };
  if (upper && lower) {
    const int eh = m_excerptHeight;
    quarter(CZVPictureSet::kUpLeft, x, y, x + hw, y + hh);
    quarter(CZVPictureSet::kUpRight, x + hw, y, x + ew, y + hh);
    quarter(CZVPictureSet::kDownLeft, x, y + hh, x + hw, y + eh);
    quarter(CZVPictureSet::kDownRight, x + hw, y + hh, x + ew, y + eh);
    for (int i = 0; i < count; ++i)
      g_UILibrary.DrawImagePartStretched(x, y, x + ew, y + eh, wholes[i].x, wholes[i].y, m_sheetWidth, m_sheetHeight,
                                         wholes[i].image, 1);
    return 0;
  }
  // Half a cell at half height: the upper half unless only the lower one is asked.
  const bool upperHalf = !lower;
  quarter(upperHalf ? CZVPictureSet::kUpLeft : CZVPictureSet::kDownLeft, x, y, x + hw, y + hh);
  quarter(upperHalf ? CZVPictureSet::kUpRight : CZVPictureSet::kDownRight, x + hw, y, x + ew, y + hh);
  const int sourceOffset = upperHalf ? 0 : m_sheetHalfHeight;
  for (int i = 0; i < count; ++i)
    g_UILibrary.DrawImagePartStretched(x, y, x + ew, y + hh, wholes[i].x, wholes[i].y + sourceOffset, m_sheetWidth,
                                       m_sheetHalfHeight, wholes[i].image, 1);
  return 0;
}

int CZVMapView::DrawExcerpt(int x, int y, int column, int row) const {
  const int ew = m_excerptWidth, eh = m_excerptHeight, hh = m_excerptHalfHeight;
  for (int k = 0; k < 7; ++k) {
    const int c = column - 3 + k, cx = x + k * ew;
    DrawTile(c, row - 2, cx, y, false, true);
    DrawTile(c, row - 1, cx, y + hh, true, true);
    DrawTile(c, row, cx, y + hh + eh, true, true);
    DrawTile(c, row + 1, cx, y + hh + 2 * eh, true, true);
    DrawTile(c, row + 2, cx, y + hh + 3 * eh, true, false);
  }
  return 0;
}
