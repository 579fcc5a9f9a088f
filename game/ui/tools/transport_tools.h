// The tools that lay or remove transport on a tile or along a dragged line: the road
// tool, the canal tool and the transport-removal tool. A press on the map marks the
// drag's start; while the button is held the line from there to the pointer is shown
// in the overlay (possible or not) with its cost in the guide line; the release builds
// it (or the single tile under the pointer when no drag started or it ends where it
// began) and plays the build, removal or refusal effect. A release outside the window
// ends the drag at the last tile it showed, as a release there would. Leaving the tool
// recomputes the armies' routes, which follow the roads.
#pragma once

#include <cstdint>

#include "game/model/map/tile_path.h"
#include "game/ui/tools/state.h"

class CZVState_Road : public CZVState {
 public:
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // On the map, a tile on the map becomes the drag's start. -1.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // -1 for a release on the map; the dispatcher's answer for other controls.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnLButtonUpOutside() override;
  int OnEnter() override;
  int OnLeave() override;

  bool HasDragStart() const { return m_dragColumn != -1; }
  int GetDragColumn() const { return m_dragColumn; }
  int GetDragRow() const { return m_dragRow; }

 protected:
  // What the tool does to a tile and to a line; the road's by default.
  virtual bool CanAt(int column, int row) const;
  virtual bool CanPath(const CZVTilePath& path) const;
  virtual int DoAt(int column, int row);
  virtual int DoPath(const CZVTilePath& path);
  virtual int64_t CostAt(int column, int row) const;
  virtual int64_t CostPath(const CZVTilePath& path) const;
  virtual const char* PossibleKey() const { return "possible_to_build"; }
  virtual const char* ImpossibleKey() const { return "impossible_to_build"; }
  virtual void ShowCost(int64_t amount) const;
  // The effect of a release that did its work (done) or was refused.
  virtual void PlayResult(bool done);

 private:
  void ForgetDrag() { m_dragColumn = m_dragRow = m_endColumn = m_endRow = -1; }
  // The release on a tile of the map: the line from the drag's start, or the tile alone.
  void FinishAt(int column, int row);

  int m_dragColumn = -1;
  int m_dragRow = -1;
  // The tile the drag showed last (its start until it moves).
  int m_endColumn = -1;
  int m_endRow = -1;
};

// The canal tool: silent, and its button stays hidden.
class CZVState_Canal : public CZVState_Road {
 protected:
  bool CanAt(int column, int row) const override;
  bool CanPath(const CZVTilePath& path) const override;
  int DoAt(int column, int row) override;
  int DoPath(const CZVTilePath& path) override;
  int64_t CostAt(int column, int row) const override;
  int64_t CostPath(const CZVTilePath& path) const override;
  void PlayResult(bool) override {}
};

class CZVState_RemoveTransport : public CZVState_Road {
 protected:
  bool CanAt(int column, int row) const override;
  bool CanPath(const CZVTilePath& path) const override;
  int DoAt(int column, int row) override;
  int DoPath(const CZVTilePath& path) override;
  int64_t CostAt(int column, int row) const override;
  int64_t CostPath(const CZVTilePath& path) const override;
  const char* PossibleKey() const override { return "possible_to_remove"; }
  const char* ImpossibleKey() const override { return "impossible_to_remove"; }
  void ShowCost(int64_t amount) const override;
  void PlayResult(bool done) override;
};
