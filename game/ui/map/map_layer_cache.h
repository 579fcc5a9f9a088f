// The map's layers that change only when the map does (terrain, transport, buildings),
// drawn once into images of square regions of cells at the zoom shown and copied to the
// screen every frame: one copy for each visible region instead of a part draw for every
// quarter, road and building of thousands of cells. A region is about the same size in
// points at every zoom (more cells when the tiles are small): each copy changes the
// device's texture, which under Wine costs far more than the points copied.
//
// A region is drawn again when a cell in it changed (the view tells after each rebuild),
// when the zoom or the map changes, and after the graphics device was rebuilt: images made
// as render targets come back empty then, and the library's restore callback
// (RestoreImages) lets every cache know. Images of regions out of view are let go when
// more than twice the view's regions are held.
#pragma once

#include <functional>
#include <vector>

#include "game/ui/map/map_draw.h"

class CZVMapLayerCache {
 public:
  // The side of a region: at least this many cells, and as many more as fill this many
  // points.
  static constexpr int kMinRegionCells = 16;
  static constexpr int kRegionPoints = 512;
  static int RegionCellsFor(int tileWidth, int tileHeight);

  // The part draws of the cells from (column, row) to (lastColumn, lastRow), placed for a
  // region image whose top-left cell is (column, row).
  using Painter = std::function<void(std::vector<CZVMapDraw>& list, int column, int row, int lastColumn, int lastRow)>;

  CZVMapLayerCache() = default;
  CZVMapLayerCache(const CZVMapLayerCache&) = delete;
  CZVMapLayerCache& operator=(const CZVMapLayerCache&) = delete;
  ~CZVMapLayerCache() { Clear(); }

  // A map of a new size: every image let go.
  void Resize(int columns, int rows);
  // The region of a cell (on the map) is drawn again before its next copy.
  void InvalidateCell(int column, int row);
  // Every region is drawn again.
  void InvalidateAll();
  // Copies the regions in view (scroll column and row at the screen's top-left corner,
  // tiles of the size given, a screen of the size given) onto the current render screen,
  // drawing those that are missing or stale first. False, with nothing drawn, when a
  // region image cannot be made (no render targets): the caller then draws the cells.
  bool Draw(int zoom, int tileWidth, int tileHeight, int scrollColumn, int scrollRow, int screenWidth, int screenHeight,
            const Painter& paint);
  // Every image let go (they are made again when needed).
  void Clear();

  int GetImageCount() const;
  // The side of a region in cells at the zoom drawn last.
  int GetRegionCells() const { return m_span; }
  // Regions drawn into their images so far.
  int GetRegionDraws() const { return m_regionDraws; }

  // The library's restore callback: the images from files loaded again, and every cache's
  // regions marked for drawing again. 0.
  static int RestoreImages();

 private:
  struct Region {
    int image = -1;
    bool valid = false;
  };
  // Draws the region into its image, made first. False when the image cannot be made.
  bool DrawRegion(int index, int tileWidth, int tileHeight, const Painter& paint);
  // Regions of the side given over the map, none drawn (their images let go first).
  void LayOut(int span);

  std::vector<Region> m_regions;
  std::vector<CZVMapDraw> m_list;  // kept for its capacity
  int m_columns = 0, m_rows = 0;
  int m_regionColumns = 0, m_regionRows = 0;
  int m_span = kMinRegionCells;
  int m_zoom = -1;
  int m_generation = 0;
  bool m_unavailable = false;  // render targets refused: not tried again until the map changes
  int m_regionDraws = 0;
};
