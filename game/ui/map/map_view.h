// The game's map display. It keeps a display copy of the game state's tile map in its
// layers (terrain quarters, transport pictures, a building grid and the tool states'
// overlay grid), draws the visible part every frame at one of four zoom steps (index 0 the
// largest tiles, 3 the smallest), scrolls by screen edge, keys, buttons and the minimap,
// paints the minimap's picture, and owns the text lines of the game screen that describe
// the map: cell position, guide, sub-guide and cash.
//
// Scroll column and row name the cell drawn at the screen's top-left corner; the view may
// show up to five cells beyond each edge of the map, and a map more than ten cells smaller
// than the screen stays centred (the scroll position is then negative).
//
// Its functions are in map_view.cpp and, by concern, in map_view_draw.cpp (a frame's
// drawing and the facility window's excerpt), map_view_scroll.cpp (scrolling, zoom and the
// army sprites that move with them) and map_view_text.cpp (the text lines, the title and
// game screens, the tools' marks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/map/cell_grid.h"
#include "game/ui/map/map_draw.h"
#include "game/ui/map/map_layer_cache.h"
#include "game/ui/map/tile_layer.h"
#include "game/ui/map/transport_layer.h"
#include "game/ui/toolkit/auto_repeat.h"

class CUI_Control;
class CUI_ControlManager;
class CZVArmyMarkers;
class CZVGameModel;
class CZVGameSession;
class CZVIniFile;
class CZVMiniMapImage;
class CZVTileMap;

// What the view asks of the main frame.
class CZVMapViewHost {
 public:
  virtual ~CZVMapViewHost() = default;
  // The title screen: the view draws the title picture alone.
  virtual bool IsTitleMode() const = 0;
  // The title ticker scrolls: the view draws nothing.
  virtual bool IsTitleTickerRunning() const = 0;
};

class CZVMapView {
 public:
  // Text lines and controls of the top-level control manager.
  static constexpr int kGuideLine = 1101;
  static constexpr int kPositionLine = 1102;
  static constexpr int kCashLine = 1103;
  static constexpr int kSubGuideLine = 1104;
  static constexpr int kMaxZoom = 3;
  // The zoom a view starts at, and every new game or load with it: 50 % of the sheet tile.
  static constexpr int kDefaultZoom = 2;
  // How far the view may scroll beyond each edge of the map, in cells.
  static constexpr int kScrollMargin = 5;

  // The order of a frame's part draws. Every draw is clipped to its own cell and a cell's
  // pictures come terrain, transport, building, overlay in both orders, so both give the
  // same pixels. Layer by layer keeps one sheet in use for long runs of draws (the device
  // gets a few draw calls instead of one for nearly every part), and a cell whose four
  // quarters are the quarters of one tile picture (inside an area of one terrain) gets
  // that picture in one draw instead of four, wherever the tile sizes halve evenly. Cell
  // by cell draws every quarter on its own.
  enum DrawOrder { kCellByCell, kLayerByLayer };

  CZVMapView() = default;
  CZVMapView(const CZVMapView&) = delete;
  CZVMapView& operator=(const CZVMapView&) = delete;

  // Binds the view, loads the pictures of section "pic" (none with picturesLater: the
  // caller loads them and calls BindPictures), builds the terrain sets and the
  // transport lists from the registries, hands the pictogram sheet to the army sprites,
  // sets the edge-scroll repeat and centres on cell (0, 0) at zoom index 2. 0.
  int Create(const CZVIniFile& files, CZVMiniMapImage* minimap, CZVArmyMarkers* markers, CZVMapViewHost* frame,
             CUI_ControlManager* controls, CZVGameSession* session, bool picturesLater = false);
  // Hands the pictogram sheet, once loaded, to the army sprites.
  void BindPictures();
  void BindMiniMap(CZVMiniMapImage* minimap) { m_minimap = minimap; }
  // Sizes the layers and both grids to a new map (after a new game or a load). The army
  // markers let go of the old game until they are rebuilt.
  void ResizeLayers(int width, int height);
  // Copies the game state's map into the layers, repaints the minimap and clears the
  // overlay. Does nothing without a minimap. 0.
  int Rebuild();

  // One frame: nothing while the title ticker runs, the title picture in title mode,
  // otherwise the visible cells, the hover pictogram and the army sprites. 0.
  int Draw();
  // The part draws of the visible cells and the hover pictogram, in the order asked.
  void BuildDrawList(std::vector<CZVMapDraw>& list, DrawOrder order) const;
  void SetDrawOrder(DrawOrder order) { m_drawOrder = order; }
  DrawOrder GetDrawOrder() const { return m_drawOrder; }
  // Layer by layer, the terrain, transport and buildings come from region images drawn
  // when the map changes (map_layer_cache.h); the overlay, the hover pictogram and the
  // army sprites are drawn every frame. Off, or where the library makes no render
  // targets, every cell is drawn every frame.
  void SetLayerCacheEnabled(bool enabled);
  const CZVMapLayerCache& GetLayerCache() const { return m_layerCache; }

  // The cursor in this frame: edge scrolling (zoom index + 1 cells, at once and then
  // every "keyhit_interval" frames; not while blocked) and the cell position line. 0.
  int UpdateMouse(int x, int y, bool blocked);
  // By a step of columns and rows, or (absolute) centred on a cell, then clamped. 0.
  int Scroll(int a, int b, bool relative);
  // The scroll position a view at the zoom centred on the cell has (what Scroll, absolute,
  // gives at that zoom). 0; -1 (both unchanged) for a zoom of no tile size.
  int CentredScroll(int column, int row, int zoom, int* scrollColumn, int* scrollRow) const;
  // One zoom step (+1 smaller tiles, -1 larger) keeping the cell under (x, y) in place
  // unless the clamp moves the view.
  void Zoom(int step, int x, int y);
  // Back to the default zoom (before a new game or a load centres the view).
  void ResetZoom() { m_zoom = kDefaultZoom; }
  // Places the army sprites for the view: hidden at zoom index 3, else centred on their
  // tiles (side by side facing each other while the armies meet). 0; -1 when the army
  // markers refuse.
  int UpdateArmyMarkers();

  // Shows the game screen's controls (game) or the title screen's. Missing controls are
  // skipped. 0.
  int SetGameMode(bool game);
  // The cash line: the cash balance with " G". -1 (nothing changed) in title mode.
  int RefreshCash();
  // The guide and sub-guide lines, from a text key or a text, each kept to one line (a
  // longer text is cut). -1 when the line is missing. While a message holds the guide
  // line, the guide line keeps it (0).
  int SetGuideKey(const char* key);
  int SetSubGuideKey(const char* key);
  int SetGuideText(const char* text);
  int SetSubGuideText(const char* text);
  // What the player's last action came to (a refusal, a failure, a save), in the guide
  // line for kMessageMilliseconds: the hover texts of the next frames would wipe it before
  // it could be read. -1 when the line is missing.
  int ShowGuideMessage(const std::string& text);
  // A message naming something (a saved file): the format's "%s" filled with the name,
  // cut as far as needed for the whole message to stay on the guide line.
  int ShowGuideMessage(const std::string& format, const std::string& name);
  static constexpr int kMessageMilliseconds = 4000;
  // What stands on a cell, in the sub-guide line. -1 (line emptied) off the map.
  int ShowTileContents(int column, int row);
  // The guide line for a cell: the hint to double-click a colony or facility building,
  // nothing for another building, else the name of the nation owning the cell. The
  // hint's result; -1 otherwise.
  int ShowTileGuide(int column, int row);
  // The guide line with a cost; a negative amount empties it. The write's result.
  int ShowConstructionCost(int64_t amount);
  int ShowDemolitionCost(int64_t amount);

  // The marks the tools put on cells where what they build can go, and where it cannot.
  static constexpr int kPossibleMark = 0;
  static constexpr int kImpossibleMark = 3;
  // Tool states' marks: an overlay pictogram (picture-graph index, -1 none) per cell and
  // one hover pictogram anywhere.
  int SetOverlayCell(int column, int row, int value);
  int ClearOverlay();
  void SetHover(int column, int row, int code);

  // The 7 x 5 cells around a cell at the smallest tile size for the facility window: the
  // lower half of row - 2, rows row - 1 to row + 1 whole, the upper half of row + 2. 0.
  int DrawExcerpt(int x, int y, int column, int row) const;
  // One excerpt cell: whole, its upper half or its lower half (both at half height). -1
  // (nothing drawn) off the map.
  int DrawTile(int column, int row, int x, int y, bool upper, bool lower) const;

  // The rules that fit transport pictures to their surroundings. A water cell carries a
  // canal when a land neighbour does; a canal or fixed road between two roads shows a
  // crossing; water beside the fixed road shows its landing. -1 where a rule does not
  // apply.
  int LinkWaterTile(int column, int row);
  int FixCrossingTile(int column, int row);
  int FixWaterEdgeTile(int column, int row);
  void FixTransportPictures();

  int GetZoom() const { return m_zoom; }
  int GetScrollColumn() const { return m_scrollColumn; }
  int GetScrollRow() const { return m_scrollRow; }
  int GetHoverColumn() const { return m_hoverColumn; }
  int GetHoverRow() const { return m_hoverRow; }
  int GetHoverCode() const { return m_hoverCode; }
  const CZVTileLayer& GetTileLayer() const { return m_terrain; }
  const CZVTransportLayer& GetTransportLayer() const { return m_transport; }
  const CZVCellGrid& GetBuildingGrid() const { return m_buildings; }
  const CZVCellGrid& GetOverlayGrid() const { return m_overlay; }
  const CUI_AutoRepeat& GetEdgeRepeat() const { return m_edgeRepeat; }

 private:
  CZVGameModel* Model() const;
  // The game model when the cell lies on its map, else null.
  CZVGameModel* ModelOnMap(int column, int row) const;
  // The model for a tile text of a cell on the map; off it the sub-guide line is emptied
  // and the answer is null.
  CZVGameModel* ModelForTileText(int column, int row);
  CUI_Control* Line(int id) const;
  int SetLine(int id, const std::string& text) const;
  bool IsWaterCell(int column, int row) const;
  // A cell's draws of one layer (0 terrain, 1 transport, 2 building, 3 overlay) into the
  // tile at (x, y).
  // wholeTiles: a cell whose quarters make one tile picture is drawn as that picture.
  void AppendLayer(std::vector<CZVMapDraw>& list, int layer, int column, int row, int x, int y, bool wholeTiles) const;
  // Whether the four quarters (upper-left, upper-right, lower-left, lower-right) are the
  // quarters of one tile picture of the sheet, at a zoom whose tile size halves evenly.
  bool IsWholeTile(const CZVQuarter* const* quarters) const;
  // The layers of the cells in a rectangle, layer by layer, the cell (originColumn,
  // originRow) at (originX, originY).
  void AppendCells(std::vector<CZVMapDraw>& list, int firstLayer, int lastLayer, int firstColumn, int firstRow,
                   int lastColumn, int lastRow, int originColumn, int originRow, int originX, int originY) const;
  // The cells in view: one partly visible column and row more than fit, clipped to the map.
  void VisibleCells(int& firstColumn, int& firstRow, int& lastColumn, int& lastRow) const;
  // The layers of the cells in view, layer by layer, then the hover pictogram.
  void AppendVisible(std::vector<CZVMapDraw>& list, int firstLayer, int lastLayer) const;
  void AppendHover(std::vector<CZVMapDraw>& list) const;
  // What a cell shows of the layers the cache keeps; a change marks its region.
  struct CellLook {
    const CZVQuarter* quarters[4];
    const CZVTransportPicture* transport;
    int building;
    bool operator==(const CellLook& other) const;
  };
  CellLook LookOf(int column, int row) const;
  // After a rebuild: the regions of the cells whose look changed are drawn again.
  void MarkChangedCells();

  CZVArmyMarkers* m_markers = nullptr;
  CZVMapViewHost* m_frame = nullptr;
  CZVGameSession* m_session = nullptr;
  CUI_ControlManager* m_controls = nullptr;
  CZVMiniMapImage* m_minimap = nullptr;
  CUI_AutoRepeat m_edgeRepeat;
  CZVTileLayer m_terrain;
  CZVTransportLayer m_transport;
  CZVCellGrid m_buildings;
  CZVCellGrid m_overlay;
  int m_hoverColumn = 0;
  int m_hoverRow = 0;
  int m_hoverCode = -1;
  int m_scrollColumn = 0;
  int m_scrollRow = 0;
  int m_zoom = 2;
  int m_excerptHalfWidth = 0, m_excerptHalfHeight = 0, m_excerptWidth = 0, m_excerptHeight = 0;
  int m_sheetHalfWidth = 0, m_sheetHalfHeight = 0, m_sheetWidth = 0, m_sheetHeight = 0;
  DrawOrder m_drawOrder = kLayerByLayer;
  std::vector<CZVMapDraw> m_drawList;  // kept between frames for its capacity only
  CZVMapLayerCache m_layerCache;
  bool m_layerCacheEnabled = true;
  bool m_messageShown = false;
  int m_messageTime = 0;  // when the guide message was shown
  std::vector<CellLook> m_looks;
};

// Whether the cell of the game state's map is water.
bool IsWaterTile(const CZVTileMap& map, int column, int row);
