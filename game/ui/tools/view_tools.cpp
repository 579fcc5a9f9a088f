#include "game/ui/tools/view_tools.h"

#include <string>

#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/map/map_view.h"

namespace {

const int kBorderRightBit = 1;
const int kBorderBelowBit = 2;

// Terrain kinds of the veins and their overlay codes.
struct Vein {
  int terrain;
  int code;
};
const Vein kVeins[] = {{108, 3}, {109, 2}, {110, 0}, {112, 1}};
// The buffer a guide text is formatted into.
const size_t kGuideTextSize = 1024;

bool IsLand(const CZVTileMap& map, int column, int row) {
  return map.IsInside(column, row) && map.GetTerrainAt(column, row) != kWaterTerrainId;
}

// Paints the cells of a route from a tile back along a shortest-path tree to its root
// (included) with the cost class of each cell; cells holding a stop marker keep it when
// asked. A tile the tree did not reach paints only itself.
template <class Cost, class Class>
int PaintTreeRoute(CZVMapView& view, const CZVTileMap& map, const CZVPathTree* tree, int column, int row, Cost cost,
                   Class costClass, bool keepMarkers) {
  if (!tree || !map.IsInside(column, row)) return -1;
  const int width = map.GetWidth();
  const CZVCellGrid& overlay = view.GetOverlayGrid();
  // A tree has no cycles; the bound only keeps a damaged one from looping.
  for (int tile = column + row * width, steps = 0; tile >= 0 && steps < tree->GetSlotCount() + 1;
       tile = tree->GetPredecessor(tile), ++steps) {
    const int c = tile % width, r = tile / width;
    const int held = overlay.Get(c, r);
    if (keepMarkers && held >= kOverlayStopMarker && held <= kOverlayLastStopMarker) continue;
    view.SetOverlayCell(c, r, costClass(cost(c, r)));
  }
  return 0;
}

}  // namespace

int CZVState_Border::BorderCode(const CZVGameModel& model, int column, int row) {
  const CZVTileMap& map = model.GetTileMap();
  if (!IsLand(map, column, row)) return kOverlayNone;
  const int nation = map.GetNationAt(column, row);
  int bits = 0;
  if (IsLand(map, column + 1, row) && map.GetNationAt(column + 1, row) != nation) bits |= kBorderRightBit;
  if (IsLand(map, column, row + 1) && map.GetNationAt(column, row + 1) != nation) bits |= kBorderBelowBit;
  return bits ? kOverlayBorderRight + bits - 1 : kOverlayNone;
}

int CZVState_Border::OnEnter() {
  const CZVGameModel& model = Model();
  const CZVTileMap& map = model.GetTileMap();
  for (int row = 0; row < map.GetHeight(); ++row)
    for (int column = 0; column < map.GetWidth(); ++column)
      View().SetOverlayCell(column, row, BorderCode(model, column, row));
  return 0;
}

int CZVState_Border::OnLeave() { return View().ClearOverlay(); }

int CZVState_Vein::VeinCode(const CZVGameModel& model, int column, int row) {
  const CZVTileMap& map = model.GetTileMap();
  if (!IsLand(map, column, row)) return kOverlayNone;
  const int terrain = map.GetTerrainAt(column, row);
  for (const Vein& vein : kVeins)
    if (vein.terrain == terrain) return vein.code;
  return kOverlayNone;
}

int CZVState_Vein::OnEnter() {
  const CZVGameModel& model = Model();
  const CZVTileMap& map = model.GetTileMap();
  for (int row = 0; row < map.GetHeight(); ++row)
    for (int column = 0; column < map.GetWidth(); ++column)
      View().SetOverlayCell(column, row, VeinCode(model, column, row));
  return 0;
}

int CZVState_Vein::OnLeave() { return View().ClearOverlay(); }

int CZVState_Vein::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  NormalHover(sender, x, y, buttons, moved);
  if (HasOwnGuide(sender, x, y)) return -1;
  // The overlay tells the veins apart by colour only: the vein under the pointer is named.
  int column = 0, row = 0;
  const CZVLandType* vein = nullptr;
  if (IsMapSurface(sender) && TileOnMapUnder(x, y, &column, &row) && VeinCode(Model(), column, row) != kOverlayNone)
    vein = Model().GetTileMap().GetLandTypeAt(column, row);
  if (!vein) {
    View().SetGuideKey("explanation_vein");
    return -1;
  }
  std::string text;
  FormatTableText(text, kGuideTextSize, GetText("explanation_vein_at").c_str(), "s", vein->name.c_str());
  View().SetGuideText(text.c_str());
  return -1;
}

int CZVState_InvasionRoute::CostClass(double cost) {
  if (cost <= 1) return 0;
  if (cost <= 3) return 1;
  if (cost <= 7) return 2;
  return 3;
}

int CZVState_InvasionRoute::PaintRoute(int column, int row, int rootColumn, int rootRow) {
  CZVTileMap& map = Model().GetTileMap();
  return PaintTreeRoute(
      View(), map, map.GetInvasionPathTree(rootColumn, rootRow), column, row,
      [&](int c, int r) { return map.GetInvasionCostAt(c, r); }, CostClass, true);
}

int CZVState_InvasionRoute::PaintAllRoutes() {
  CZVGameModel& model = Model();
  const CZVInvasion& invasion = model.GetInvasion();
  const CZVColonyList& colonies = model.GetColonyList();
  CZVMapView& view = View();
  view.ClearOverlay();
  const CZVColony* previous = nullptr;
  for (int i = 0; i < invasion.GetStopCount(); ++i) {
    const CZVColony* colony = colonies.FindById(invasion.GetStopColonyId(i));
    if (!colony) continue;
    if (previous) PaintRoute(colony->column, colony->row, previous->column, previous->row);
    // The marker stands above its colony, or below one in the top row.
    const int markerRow = colony->row > 0 ? colony->row - 1 : colony->row + 1;
    view.SetOverlayCell(colony->column, markerRow, kOverlayStopMarker + i);
    previous = colony;
  }
  return 0;
}

int CZVState_InvasionRoute::OnEnter() { return PaintAllRoutes(); }

int CZVState_InvasionRoute::OnLeave() { return View().ClearOverlay(); }

int CZVState_InvasionRoute::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  NormalHover(sender, x, y, buttons, moved);
  // A button keeps its own help; elsewhere the line explains the view.
  if (!HasOwnGuide(sender, x, y)) View().SetGuideKey("explanation_invasionroute");
  return -1;
}

int CZVState_InvasionRoute::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  CZVGameModel& model = Model();
  View().ClearOverlay();
  if (IsMapSurface(sender)) {
    int column = 0, row = 0;
    TileUnder(x, y, &column, &row);
    if (const CZVColony* colony = model.GetColonyList().FindAt(column, row)) {
      const CZVInvasion& invasion = model.GetInvasion();
      // The stop after the colony's; a colony off the route leads to the first stop.
      const int next = invasion.FindStopIndex(colony->id) + 1;
      const CZVColony* target =
          next < invasion.GetStopCount() ? model.GetColonyList().FindById(invasion.GetStopColonyId(next)) : nullptr;
      if (target) {
        PaintRoute(target->column, target->row, colony->column, colony->row);
        return 0;
      }
    }
  }
  PaintAllRoutes();
  return CZVState::OnLButtonUp(sender, x, y, buttons, isDouble);
}

int CZVState_TradeRoute::CostClass(double cost) {
  if (cost <= 0.1) return 0;
  if (cost <= 0.5) return 1;
  if (cost <= 3) return 2;
  return 3;
}

int CZVState_TradeRoute::PaintRoute(int column, int row, int rootColumn, int rootRow) {
  CZVTileMap& map = Model().GetTileMap();
  return PaintTreeRoute(
      View(), map, map.GetTransportPathTree(rootColumn, rootRow), column, row,
      [&](int c, int r) { return map.GetTransportCostAt(c, r); }, CostClass, false);
}

int CZVState_TradeRoute::OnEnter() { return View().ClearOverlay(); }

int CZVState_TradeRoute::OnLeave() { return View().ClearOverlay(); }

int CZVState_TradeRoute::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  NormalHover(sender, x, y, buttons, moved);
  if (!HasOwnGuide(sender, x, y)) View().SetGuideKey("explanation_traderoute");
  return -1;
}

int CZVState_TradeRoute::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  CZVGameModel& model = Model();
  View().ClearOverlay();
  if (IsMapSurface(sender)) {
    int column = 0, row = 0;
    TileUnder(x, y, &column, &row);
    const CZVColonyList& colonies = model.GetColonyList();
    if (const CZVColony* target = colonies.FindAt(column, row)) {
      for (int n = 0; n < colonies.GetNationCount(); ++n) {
        const CZVNation* nation = colonies.GetNationAt(n);
        if (!nation) continue;
        for (const auto& colony : nation->GetColonies()) {
          if (!colony || colony.get() == target || !(colony->flags & kColonyFlagHeroSide)) continue;
          PaintRoute(colony->column, colony->row, target->column, target->row);
        }
      }
      return 0;
    }
  }
  return CZVState::OnLButtonUp(sender, x, y, buttons, isDouble);
}
