#include "game/ui/tools/facility_tools.h"

#include <cstdint>

#include "game/model/game_model.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/land_type.h"
#include "game/ui/map/map_view.h"
#include "game/ui/tools/tool_host.h"

int CZVState_Farm::OnEnter() {
  m_kind = kFarm;
  return 0;
}

int CZVState_Mine::OnEnter() {
  m_kind = kMine;
  return 0;
}

int CZVState_Lumbermill::OnEnter() {
  m_kind = kLumbermill;
  return 0;
}

int CZVState_Facility::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  if (!IsMapSurface(sender)) return NormalHover(sender, x, y, buttons, moved);
  // Shown again in every pass, moved or not, as the road tools do.
  CZVMapView& view = View();
  int column = 0, row = 0;
  if (!TileOnMapUnder(x, y, &column, &row)) {
    ClearPreview();
    return -1;
  }
  const CZVGameModel& model = Model();
  const bool ok = model.CanBuildFacilityAt(column, row, m_kind);
  view.SetHover(column, row, ok ? CZVMapView::kPossibleMark : CZVMapView::kImpossibleMark);
  view.SetSubGuideKey(ok ? "possible_to_build" : "impossible_to_build");
  const CZVFacilityType* type = CZVFacilityType::Find(m_kind);
  const CZVLandType* land = model.GetTileMap().GetLandTypeAt(column, row);
  view.ShowConstructionCost(int64_t(type ? type->price : 0) + (land ? land->landPrice : 0));
  return -1;
}

int CZVState_Facility::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  // Other controls go to the dispatcher, which runs the tutorial's gate itself: a
  // release must pass the gate once, or a step it matches would be taken twice.
  if (!IsMapSurface(sender)) return CZVState::OnLButtonUp(sender, x, y, buttons, isDouble);
  if (!PassTutorialGate(0, sender, x, y, isDouble)) return 0;
  int column = 0, row = 0;
  if (!TileOnMapUnder(x, y, &column, &row)) return -1;
  const int result = Model().BuildFacilityAt(column, row, m_kind);
  View().Rebuild();
  View().RefreshCash();
  if (result == -1)
    Host().PlayErrorSe();
  else
    Host().PlayBuildSe();
  return -1;
}

int CZVState_Remove::OnEnter() {
  View().RefreshCash();
  return 0;
}

int CZVState_Remove::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  if (!IsMapSurface(sender)) return NormalHover(sender, x, y, buttons, moved);
  if (!moved) return -1;
  int column = 0, row = 0;
  if (!TileOnMapUnder(x, y, &column, &row)) {
    View().SetHover(0, 0, -1);
    return -1;
  }
  View().SetHover(column, row,
                  Model().CanRemoveFacilityAt(column, row) ? CZVMapView::kPossibleMark : CZVMapView::kImpossibleMark);
  return -1;
}

int CZVState_Remove::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  if (!IsMapSurface(sender)) return CZVState::OnLButtonUp(sender, x, y, buttons, isDouble);
  int column = 0, row = 0;
  if (!TileOnMapUnder(x, y, &column, &row)) return -1;
  const int result = Model().RemoveFacilityAt(column, row);
  View().Rebuild();
  View().RefreshCash();
  if (result == -1)
    Host().PlayErrorSe();
  else
    Host().PlayRemoveSe();
  return -1;
}
