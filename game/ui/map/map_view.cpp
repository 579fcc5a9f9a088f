#include "game/ui/map/map_view.h"

#include <algorithm>

#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/army_sprites.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/map/minimap_image.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

// The land connect value's low bits are the terrain's connect group; the high bits are
// shared with the transport and building masks.
const int kConnectGroupBits = 127;

}  // namespace

void CZVMapView::BindPictures() { GetArmySpriteTable().sheet = MapPictures[kPicPictgraph]; }

int CZVMapView::Create(const CZVIniFile& files, CZVMiniMapImage* minimap, CZVArmyMarkers* markers,
                       CZVMapViewHost* frame, CUI_ControlManager* controls, CZVGameSession* session,
                       bool picturesLater) {
  m_markers = markers;
  m_frame = frame;
  m_controls = controls;
  m_minimap = minimap;
  m_session = session;
  m_zoom = kDefaultZoom;

  if (!picturesLater) LoadMapPictures(files);

  m_terrain.DestroySets();
  m_terrain.SetSheetTileSize(ZoomTileWidth[0], ZoomTileHeight[0]);
  const auto& lands = CZVLandType::GetRegistry();
  for (int i = 0; i < lands.GetCount(); ++i) {
    const CZVLandType* land = lands.GetAt(i);
    for (const CZVLandType::Pattern& p : land->patterns)
      m_terrain.AddPattern(land->id, p.number, p.x, p.y, land->classMask & kConnectGroupBits);
  }

  m_transport.DestroyKinds();
  const auto& transports = CZVTransportType::GetRegistry();
  for (int i = 0; i < transports.GetCount(); ++i) {
    const CZVTransportType* transport = transports.GetAt(i);
    for (const CZVTransportType::Picture& p : transport->pictures)
      m_transport.AddPicture(transport->id, p.connectBits, p.variant, p.x, p.y);
  }

  BindPictures();
  m_edgeRepeat.Reset(KeyRepeatInterval, KeyRepeatInterval);
  SetHover(0, 0, -1);
  Scroll(0, 0, false);

  m_excerptWidth = ZoomTileWidth[kMaxZoom];
  m_excerptHeight = ZoomTileHeight[kMaxZoom];
  m_excerptHalfWidth = m_excerptWidth / 2;
  m_excerptHalfHeight = m_excerptHeight / 2;
  m_sheetWidth = ZoomTileWidth[0];
  m_sheetHeight = ZoomTileHeight[0];
  m_sheetHalfWidth = m_sheetWidth / 2;
  m_sheetHalfHeight = m_sheetHeight / 2;
  // The region images of the map are render targets: a rebuilt device leaves them empty.
  if (g_UILibrary.SetRestoreCallback) g_UILibrary.SetRestoreCallback(CZVMapLayerCache::RestoreImages);
  m_layerCache.Clear();
  return 0;
}

CZVGameModel* CZVMapView::Model() const { return m_session ? &m_session->GetModel() : nullptr; }

CZVGameModel* CZVMapView::ModelOnMap(int column, int row) const {
  CZVGameModel* model = Model();
  return model && !model->IsOffMap(column, row) ? model : nullptr;
}

void CZVMapView::ResizeLayers(int width, int height) {
  m_terrain.Resize(width, height);
  m_transport.Resize(width, height);
  m_buildings.Resize(width, height);
  m_overlay.Resize(width, height);
  m_layerCache.Resize(width, height);
  m_looks.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), CellLook{});
  if (m_markers) m_markers->Unbind();
}

void CZVMapView::SetLayerCacheEnabled(bool enabled) { m_layerCacheEnabled = enabled; }

bool CZVMapView::CellLook::operator==(const CellLook& other) const {
  return std::equal(quarters, quarters + 4, other.quarters) && transport == other.transport &&
         building == other.building;
}

CZVMapView::CellLook CZVMapView::LookOf(int column, int row) const {
  CellLook look{};
  for (int q = 0; q < 4; ++q) look.quarters[q] = m_terrain.GetQuarter(column, row, q);
  look.transport = m_transport.GetPicture(column, row);
  look.building = m_buildings.Get(column, row);
  return look;
}

void CZVMapView::MarkChangedCells() {
  const int width = m_terrain.GetWidth(), height = m_terrain.GetHeight();
  if (m_looks.size() != size_t(width) * size_t(height)) return;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const CellLook look = LookOf(column, row);
      CellLook& kept = m_looks[size_t(column + row * width)];
      if (look == kept) continue;
      kept = look;
      m_layerCache.InvalidateCell(column, row);
    }
  }
}

int CZVMapView::Rebuild() {
  CZVGameModel* model = Model();
  if (!m_minimap || !model) return 0;
  const CZVTileMap& map = model->GetTileMap();
  m_minimap->ClearImage();
  const int width = m_terrain.GetWidth(), height = m_terrain.GetHeight();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // A terrain kind the land table lacks keeps its id, which no picture set has: the
      // cell draws no terrain and its minimap pixel stays black.
      const CZVLandType* land = map.GetLandTypeAt(column, row);
      m_terrain.SetTerrain(column, row, land ? land->id : map.GetTerrainAt(column, row), false);
      if (land) m_minimap->PutCell(column, row, land->red, land->green, land->blue);

      const CZVTransportType* transport = map.GetTransportTypeAt(column, row);
      m_transport.SetTransport(column, row, transport ? transport->id : -1, false);
      LinkWaterTile(column - 1, row);
      LinkWaterTile(column + 1, row);
      LinkWaterTile(column, row - 1);
      LinkWaterTile(column, row + 1);
      if (transport) m_minimap->PutCell(column, row, transport->red, transport->green, transport->blue);

      const CZVBuildingType* building =
          CZVBuildingType::GetAt(CZVBuildingType::FindIndex(map.GetBuildingAt(column, row)));
      m_buildings.Set(column, row, building ? building->index : -1);
      if (building) m_minimap->PutCell(column, row, building->red, building->green, building->blue);
    }
  }
  // A water cell is linked when a neighbour's turn comes after its own; the last cell has
  // no such neighbour.
  LinkWaterTile(width - 1, height - 1);
  FixTransportPictures();
  MarkChangedCells();
  ClearOverlay();
  m_minimap->RebuildImage();
  return 0;
}

bool CZVMapView::IsWaterCell(int column, int row) const { return m_terrain.GetKind(column, row) == kWaterTerrainId; }

int CZVMapView::LinkWaterTile(int column, int row) {
  if (!ModelOnMap(column, row) || !IsWaterCell(column, row)) return -1;
  static const int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, up, down
  for (const auto& side : kSides) {
    const int c = column + side[0], r = row + side[1];
    if (m_transport.IsInside(c, r) && m_transport.GetKind(c, r) == kCanalTransportId && !IsWaterCell(c, r))
      return m_transport.SetTransport(column, row, kCanalTransportId, false);
  }
  return m_transport.SetTransport(column, row, -1, false);
}

int CZVMapView::FixCrossingTile(int column, int row) {
  const CZVTransportLayer& t = m_transport;
  if (!t.IsInside(column - 1, row) || !t.IsInside(column + 1, row) || !t.IsInside(column, row - 1) ||
      !t.IsInside(column, row + 1))
    return -1;
  const int self = t.GetKind(column, row);
  const int up = t.GetKind(column, row - 1), down = t.GetKind(column, row + 1);
  const int left = t.GetKind(column - 1, row), right = t.GetKind(column + 1, row);
  for (int kind : {kCanalTransportId, kFixedRoadTransportId}) {
    if (self != kind) continue;
    if (up == kRoadTransportId && down == kRoadTransportId && left == kind && right == kind)
      return m_transport.SetTransportVariant(column, row, kind, 121);
    if (left == kRoadTransportId && right == kRoadTransportId && up == kind && down == kind)
      return m_transport.SetTransportVariant(column, row, kind, 122);
  }
  if (!IsWaterCell(column, row)) m_transport.ClearTransportVariant(column, row);
  return 0;
}

int CZVMapView::FixWaterEdgeTile(int column, int row) {
  if (!m_transport.IsInside(column, row) || !IsWaterCell(column, row)) return -1;
  // Left, right, up, down; the last side that qualifies decides.
  static const int kSides[4][3] = {{-1, 0, 101}, {1, 0, 103}, {0, -1, 102}, {0, 1, 104}};
  for (const auto& side : kSides) {
    const int c = column + side[0], r = row + side[1];
    if (m_transport.IsInside(c, r) && m_transport.GetKind(c, r) == kFixedRoadTransportId && !IsWaterCell(c, r))
      m_transport.SetTransportVariant(column, row, kCanalTransportId, side[2]);
  }
  return 0;
}

void CZVMapView::FixTransportPictures() {
  for (int row = 0; row < m_transport.GetHeight(); ++row) {
    for (int column = 0; column < m_transport.GetWidth(); ++column) {
      FixCrossingTile(column, row);
      FixWaterEdgeTile(column, row);
    }
  }
}

bool IsWaterTile(const CZVTileMap& map, int column, int row) {
  return map.GetTerrainAt(column, row) == kWaterTerrainId;
}
