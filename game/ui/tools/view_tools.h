// The four map views, which paint the map view's overlay: territory borders, resource
// veins, the invasion route leg by leg and the trade routes from a colony. Their other
// operations are the default tool's hover and the dispatcher.
#pragma once

#include "game/ui/tools/state.h"

class CZVPathTree;

// Overlay codes of the views.
enum CZVOverlayCode {
  kOverlayNone = -1,
  // Cost classes of a route, cheapest first (also the vein classes).
  kOverlayClass0 = 0,
  kOverlayClass3 = 3,
  kOverlayBorderRight = 4,
  kOverlayBorderBelow = 5,
  kOverlayBorderBoth = 6,
  // The marker of invasion stop i is kOverlayStopMarker + i.
  kOverlayStopMarker = 7,
  kOverlayLastStopMarker = 36,
};

class CZVState_Border : public CZVState {
 public:
  int OnEnter() override;
  int OnLeave() override;
  // The border code of a tile: -1 off the map or on water; bit 0 when the right
  // neighbour, bit 1 when the neighbour below lies on the map, is land and belongs to
  // another nation (bits 1, 2, 3 give codes 4, 5, 6).
  static int BorderCode(const CZVGameModel& model, int column, int row);
};

class CZVState_Vein : public CZVState {
 public:
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  int OnEnter() override;
  int OnLeave() override;
  // The vein class of a tile's terrain; -1 for water, other terrain or off the map.
  static int VeinCode(const CZVGameModel& model, int column, int row);
};

class CZVState_InvasionRoute : public CZVState {
 public:
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // A release on a colony shows the leg to the next stop (0); any other release shows
  // the whole route again and goes to the dispatcher.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnEnter() override;
  int OnLeave() override;
  // The whole route: every leg and every stop's marker. 0.
  int PaintAllRoutes();
  // One leg, from a tile back along the army graph's tree rooted at another; cells that
  // hold a stop marker keep it. 0; -1 when the tree cannot be had.
  int PaintRoute(int column, int row, int rootColumn, int rootRow);
  // The cost class of entering a tile for an army.
  static int CostClass(double cost);
};

class CZVState_TradeRoute : public CZVState {
 public:
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // A release on a colony shows the goods routes to it from every other hero-side
  // colony (0); without a colony the release goes to the dispatcher.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnEnter() override;
  int OnLeave() override;
  int PaintRoute(int column, int row, int rootColumn, int rootRow);
  static int CostClass(double cost);
};
