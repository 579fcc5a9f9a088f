// Scroll bars (types 2 and 3): a back arrow, a track with a proportional thumb and a
// forward arrow, laid out from the normal skin's slices 0, 1 and 2 (the thumb is drawn
// from slices 3, 4 and 5). Holding the left button on an arrow moves one line step, on
// the track beside the thumb one page step, at once, again 30 frames later and then
// every 6 frames; the thumb can be dragged, and the wheel moves one position a notch.
// Every position set, also to the same value, is told to the owner (OnScroll).
//
// The enabled word keeps two flags: bit 0 enabled, bit 1 scrollable (the page is smaller
// than the range). The manager takes a bar with either as active; it draws as a working
// bar only with both.
#pragma once

#include "game/ui/toolkit/auto_repeat.h"
#include "game/ui/toolkit/control.h"

class CUI_ScrollBar : public CUI_Control {
 public:
  static const int kRepeatDelay = 30;
  static const int kRepeatInterval = 6;

  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // Over the thumb a drag starts. -1 when not over the bar.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Ends any drag; 0 over the bar, else -1.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnMouseWheel(CUI_Control* sender, int x, int y, int buttons, int wheel) override;
  // Lays out the arrows, track and thumb and ends any drag.
  int SetRect(int x, int y, int width, int height) override;
  int SetEnabled(bool enabled) override;
  int Draw() override;

  // The position change for a drag from its start to (x, y); 0 when the track is not
  // longer than the thumb (there is nothing to drag along).
  virtual int PosFromDrag(int x, int y) const;
  // Between the track's start and the thumb's start / the thumb's end and the track's
  // end, across the track's thickness; all edges included.
  virtual bool HitTestPageBack(int x, int y) const;
  virtual bool HitTestPageForward(int x, int y) const;
  virtual int UpdateThumb();
  // Page becomes the smaller of page and max - min (and not below 0); the position goes
  // to min (and the owner is told). 0.
  virtual int SetRange(int min, int max, int page, int lineStep, int pageStep);
  virtual int GetMin() const { return m_min; }
  virtual int GetMax() const { return m_max; }
  virtual int GetPage() const { return m_page; }
  virtual int GetLineStep() const { return m_lineStep; }
  virtual int GetPageStep() const { return m_pageStep; }
  // Clamps to min .. max - page, stores, moves the thumb and tells the owner. 0.
  virtual int SetPos(int position);
  virtual int GetPos() const { return m_pos; }

  bool HitTestThumb(int x, int y) const;
  bool HitTestForwardArrow(int x, int y) const;
  bool HitTestBackArrow(int x, int y) const;
  bool IsScrollable() const { return (m_enabled & kScrollable) != 0; }
  bool IsDragging() const { return m_dragX != -1; }

  // The layout, for drawing and tests: x, y, width and height of each part.
  struct Part {
    int x = 0, y = 0, width = 0, height = 0;
  };
  const Part& GetBackArrow() const { return m_back; }
  const Part& GetForwardArrow() const { return m_forward; }
  const Part& GetTrack() const { return m_track; }
  const Part& GetThumb() const { return m_thumb; }
  int GetTrackLength() const { return m_vertical ? m_track.height : m_track.width; }
  int GetThumbLength() const { return m_vertical ? m_thumb.height : m_thumb.width; }

 protected:
  explicit CUI_ScrollBar(bool vertical) : m_vertical(vertical) {}
  // The bars' common creation: reset, a range of nothing (which tells the owner position
  // 0), then the base creation with the bar's thickness from the normal skin.
  int CreateBar(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text);

 private:
  static const int kEnabled = 1;
  static const int kScrollable = 2;

  // A press held on a part: its state 2 and, when the repeat fires, the step.
  void HoldPart(int* state, bool held, int step);

  const bool m_vertical;
  CUI_AutoRepeat m_repeat{kRepeatDelay, kRepeatInterval};
  int m_forwardState = 0, m_backState = 0, m_trackState = 0, m_thumbState = 0;
  Part m_back, m_track, m_forward, m_thumb;
  int m_min = 0, m_max = 0, m_page = 0, m_lineStep = 0, m_pageStep = 0, m_pos = 0;
  int m_dragX = -1, m_dragY = -1, m_dragPos = 0;
};

class CUI_HScrollBar : public CUI_ScrollBar {
 public:
  CUI_HScrollBar() : CUI_ScrollBar(false) {}
  // Created as given, but as high as the normal skin's back arrow.
  int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) override;
};

class CUI_VScrollBar : public CUI_ScrollBar {
 public:
  CUI_VScrollBar() : CUI_ScrollBar(true) {}
  // Created as given, but as wide as the normal skin's back arrow.
  int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) override;
};
