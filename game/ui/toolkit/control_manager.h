// The owner of a set of controls: makes them from style names, hands out handles (never
// reused), keeps them in z-order (a control's z-order is its id, so a higher id is drawn
// over and hears the mouse before a lower one), draws them, and once per frame turns the
// mouse into notifications, from the top control down. The main frame has one; every
// dialog box and list view has one inside.
//
// A control answering 0 to a mouse event ends the walk at itself, so usually exactly one
// control and the manager's owner (with that control as sender) hear each event; when no
// control is under the pointer the owner hears nothing. While a control is captured (a
// dialog being dragged by its bare area) it alone hears the mouse.
//
// The mouse pass is in control_manager_dispatch.cpp and the "controlgroup" table
// (CreateControlGroups) in control_groups.cpp; the rest is in control_manager.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/toolkit/control.h"

class CUI_CursorTable;
class CUI_DialogBox;
class CUI_DialogLayoutTable;
class CUI_MessageNotify;
class CUI_ResourceManager;

class CUI_ControlManager {
 public:
  CUI_ControlManager() = default;
  CUI_ControlManager(const CUI_ControlManager&) = delete;
  CUI_ControlManager& operator=(const CUI_ControlManager&) = delete;
  // Deletes every control.
  virtual ~CUI_ControlManager();

  // What the manager's owner binds before use: the styles it creates from, the owner of
  // its controls (who also hears the mouse of the control under the pointer) and the
  // cursors handed to each control.
  void Bind(CUI_ResourceManager* resources, CUI_MessageNotify* owner, CUI_CursorTable* cursors);
  // No previous pointer (-1, -1), no buttons, no releases yet, no capture.
  void ResetMouseState();
  // The manager inside a container (a dialog box, a list view) made anew: no controls,
  // bound to the container as owner, no layout table, no mouse state. The parent stays.
  void ResetInner(CUI_ResourceManager* resources, CUI_MessageNotify* container, CUI_CursorTable* cursors);

  // A new control of the type code, or null for a code it cannot make.
  static std::unique_ptr<CUI_Control> NewControl(int type);
  // Makes a control of the named style. Its handle, or -1 (nothing stored) when the style
  // is unknown or its type cannot be made.
  int CreateControl(const std::string& styleName, int id, int x, int y, int width, int height, const char* text);
  // Takes over a control the caller made (a dialog class of the game) and creates it with
  // the style. Its handle, or -1 when the style is unknown (the control is then deleted).
  int AdoptControl(std::unique_ptr<CUI_Control> control, const std::string& styleName, int id, int x, int y, int width,
                   int height, const char* text);
  // Takes over a game dialog with an empty rectangle and no text; its layout comes later
  // (CUI_DialogBox::ApplyLayout). Its handle, or -1 when the style is unknown.
  int AddDialog(std::unique_ptr<CUI_DialogBox> dialog, const std::string& styleName, int id);
  // Makes the controls of the "controlgroup" table: groups of rows, each group a name
  // row followed by one row a control (id, style, x, y, width, height, alignment,
  // text); a dialog box's text names the layout it gets from the layout table. Groups
  // are separated by a row whose first cell is empty. 0, or -1 when a row was refused
  // (with a message naming it); the other rows are made.
  int CreateControlGroups();

  // The list index of the first control with the handle or id, or -1.
  int FindIndexByHandle(int handle) const;
  int FindIndexByID(int id) const;
  CUI_Control* GetControlByID(int id) const;
  // The control at a list index (lowest z-order first), or null.
  CUI_Control* GetControlAt(int index) const;
  int GetControlCount() const { return int(m_controls.size()); }

  // Deletes every control and releases the capture; handles stay used. 0.
  int DestroyAll();
  // Moves every control by (dx, dy). 0.
  int MoveAll(int dx, int dy);
  // One pass of mouse dispatch with the frame's pointer, button bits and wheel notches. 0.
  int DispatchMouse(int x, int y, int buttons, int wheel);
  // Draws every control in list order. 0.
  virtual int DrawAll();

  // The capture: set by a dialog pressed on its bare area, released by the next left
  // release or its closing.
  void SetCapture(CUI_Control* control) { m_captured = control; }
  void ReleaseCapture() { m_captured = nullptr; }
  CUI_Control* GetCapture() const { return m_captured; }

  void SetParent(CUI_ControlManager* parent) { m_parent = parent; }
  CUI_ControlManager* GetParent() const { return m_parent; }
  void SetLayoutTable(CUI_DialogLayoutTable* table) { m_layoutTable = table; }
  CUI_DialogLayoutTable* GetLayoutTable() const { return m_layoutTable; }
  CUI_ResourceManager* GetResources() const { return m_resources; }
  CUI_MessageNotify* GetOwner() const { return m_owner; }
  CUI_CursorTable* GetCursors() const { return m_cursors; }

 private:
  static const int kLeft = 0;
  static const int kRight = 1;

  // Visits the active controls from the top of the list down until the visit answers
  // true (stop) or a notification changed the list.
  template <class Visit>
  void WalkDown(Visit visit);
  // The pass while a control is captured.
  int DispatchCaptured(int x, int y, int buttons, int wheel, bool moved);
  // Whether the last release of the button lies within the double-click time of now.
  bool IsDoubleClick(int button, int now) const;
  void RecordPass(int x, int y, int buttons);

  CUI_ResourceManager* m_resources = nullptr;
  CUI_DialogLayoutTable* m_layoutTable = nullptr;
  CUI_MessageNotify* m_owner = nullptr;
  CUI_CursorTable* m_cursors = nullptr;
  CUI_ControlManager* m_parent = nullptr;
  CUI_Control* m_captured = nullptr;
  std::vector<std::unique_ptr<CUI_Control>> m_controls;
  std::vector<uint8_t> m_handleUsed;
  int m_previousX = -1, m_previousY = -1, m_previousButtons = 0;
  int m_lastRelease[2] = {0, 0};
  bool m_released[2] = {false, false};
  // Counts creations and destructions, so a walk that a notification changed the list
  // under stops instead of running on over moved or deleted entries.
  unsigned m_listChanges = 0;
};
