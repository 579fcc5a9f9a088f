#include "game/ui/map/map_layer_cache.h"

#include <algorithm>

#include "game/ui/toolkit/library_calls.h"

namespace {

// Counts the device rebuilds: a cache that saw another count holds empty images.
int g_restoreGeneration = 0;

}  // namespace

int CZVMapLayerCache::RestoreImages() {
  // The callback takes the place of the library's own restore, which loads the images
  // from files again.
  if (g_UILibrary.ReloadAllImages) g_UILibrary.ReloadAllImages();
  ++g_restoreGeneration;
  return 0;
}

int CZVMapLayerCache::RegionCellsFor(int tileWidth, int tileHeight) {
  const int side = std::max(tileWidth, tileHeight);
  return side > 0 ? std::max(kMinRegionCells, kRegionPoints / side) : kMinRegionCells;
}

void CZVMapLayerCache::Resize(int columns, int rows) {
  m_columns = std::max(columns, 0);
  m_rows = std::max(rows, 0);
  LayOut(m_span);
  m_unavailable = false;
}

void CZVMapLayerCache::LayOut(int span) {
  Clear();
  m_span = span;
  m_regionColumns = (m_columns + span - 1) / span;
  m_regionRows = (m_rows + span - 1) / span;
  m_regions.assign(size_t(m_regionColumns) * size_t(m_regionRows), Region{});
}

void CZVMapLayerCache::InvalidateCell(int column, int row) {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return;
  m_regions[size_t(column / m_span + row / m_span * m_regionColumns)].valid = false;
}

void CZVMapLayerCache::InvalidateAll() {
  for (Region& region : m_regions) region.valid = false;
}

void CZVMapLayerCache::Clear() {
  for (Region& region : m_regions) {
    if (region.image != -1 && g_UILibrary.DeleteHandle) g_UILibrary.DeleteHandle(region.image, 0);
    region = Region{};
  }
  m_zoom = -1;
}

int CZVMapLayerCache::GetImageCount() const {
  return int(std::count_if(m_regions.begin(), m_regions.end(), [](const Region& r) { return r.image != -1; }));
}

bool CZVMapLayerCache::DrawRegion(int index, int tileWidth, int tileHeight, const Painter& paint) {
  Region& region = m_regions[size_t(index)];
  const int column = index % m_regionColumns * m_span, row = index / m_regionColumns * m_span;
  const int lastColumn = std::min(column + m_span, m_columns) - 1;
  const int lastRow = std::min(row + m_span, m_rows) - 1;
  if (region.image == -1) {
    region.image =
        g_UILibrary.CreateBlankImage((lastColumn - column + 1) * tileWidth, (lastRow - row + 1) * tileHeight, 0);
    if (region.image < 0) {
      region.image = -1;
      return false;
    }
  }
  const int previous = g_UILibrary.GetRenderScreen();
  if (g_UILibrary.SetRenderScreen(region.image) != 0) return false;
  g_UILibrary.ClearRenderScreen(nullptr);
  m_list.clear();
  paint(m_list, column, row, lastColumn, lastRow);
  for (const CZVMapDraw& d : m_list)
    g_UILibrary.DrawImagePartStretched(d.x1, d.y1, d.x2, d.y2, d.sourceX, d.sourceY, d.sourceWidth, d.sourceHeight,
                                       d.image, d.transparent);
  g_UILibrary.SetRenderScreen(previous);
  region.valid = true;
  ++m_regionDraws;
  return true;
}

bool CZVMapLayerCache::Draw(int zoom, int tileWidth, int tileHeight, int scrollColumn, int scrollRow, int screenWidth,
                            int screenHeight, const Painter& paint) {
  if (m_unavailable || m_regions.empty() || tileWidth <= 0 || tileHeight <= 0 || !g_UILibrary.CreateBlankImage ||
      !g_UILibrary.GetRenderScreen)
    return false;
  if (zoom != m_zoom) {
    LayOut(RegionCellsFor(tileWidth, tileHeight));
    m_zoom = zoom;
  }
  if (m_generation != g_restoreGeneration) {
    m_generation = g_restoreGeneration;
    InvalidateAll();
  }
  const int span = m_span;
  // The regions that hold the cells in view: one partly visible column and row more than
  // fit, clipped to the map.
  const int firstColumn = std::max(scrollColumn, 0), firstRow = std::max(scrollRow, 0);
  const int lastColumn = std::min(scrollColumn + screenWidth / tileWidth, m_columns - 1);
  const int lastRow = std::min(scrollRow + screenHeight / tileHeight, m_rows - 1);
  if (lastColumn < firstColumn || lastRow < firstRow) return true;
  const int left = firstColumn / span, right = lastColumn / span, top = firstRow / span, bottom = lastRow / span;
  for (int ry = top; ry <= bottom; ++ry) {
    for (int rx = left; rx <= right; ++rx) {
      const int index = rx + ry * m_regionColumns;
      if (!m_regions[size_t(index)].valid && !DrawRegion(index, tileWidth, tileHeight, paint)) {
        m_unavailable = true;
        Clear();
        return false;
      }
    }
  }
  for (int ry = top; ry <= bottom; ++ry)
    for (int rx = left; rx <= right; ++rx)
      g_UILibrary.DrawImage((rx * span - scrollColumn) * tileWidth, (ry * span - scrollRow) * tileHeight,
                            m_regions[size_t(rx + ry * m_regionColumns)].image, 0);
  // Images far from the view let go when many are held: at the largest tiles a region is
  // a large image, and the whole map of them would be a great deal of memory.
  const int visible = (right - left + 1) * (bottom - top + 1);
  if (GetImageCount() > 2 * visible) {
    for (int index = 0; index < int(m_regions.size()); ++index) {
      const int rx = index % m_regionColumns, ry = index / m_regionColumns;
      Region& region = m_regions[size_t(index)];
      if (region.image == -1 || (rx >= left && rx <= right && ry >= top && ry <= bottom)) continue;
      g_UILibrary.DeleteHandle(region.image, 0);
      region = Region{};
    }
  }
  return true;
}
