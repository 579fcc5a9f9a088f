#include "game/ui/toolkit/control_manager.h"

#include <algorithm>

#include "game/ui/toolkit/button.h"
#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/edit.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/on_off_button.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "game/ui/toolkit/static_control.h"

CUI_ControlManager::~CUI_ControlManager() { DestroyAll(); }

void CUI_ControlManager::Bind(CUI_ResourceManager* resources, CUI_MessageNotify* owner, CUI_CursorTable* cursors) {
  m_resources = resources;
  m_owner = owner;
  m_cursors = cursors;
}

void CUI_ControlManager::ResetMouseState() {
  m_previousX = m_previousY = -1;
  m_previousButtons = 0;
  m_lastRelease[kLeft] = m_lastRelease[kRight] = 0;
  m_released[kLeft] = m_released[kRight] = false;
  m_captured = nullptr;
}

void CUI_ControlManager::ResetInner(CUI_ResourceManager* resources, CUI_MessageNotify* container,
                                    CUI_CursorTable* cursors) {
  DestroyAll();
  Bind(resources, container, cursors);
  m_layoutTable = nullptr;
  ResetMouseState();
}

std::unique_ptr<CUI_Control> CUI_ControlManager::NewControl(int type) {
  switch (type) {
    case kControlStatic:
      return std::make_unique<CUI_Static>();
    case kControlButton:
      return std::make_unique<CUI_Button>();
    case kControlHScrollBar:
      return std::make_unique<CUI_HScrollBar>();
    case kControlVScrollBar:
      return std::make_unique<CUI_VScrollBar>();
    case kControlEdit:
      return std::make_unique<CUI_Edit>();
    case kControlOnOffButton:
      return std::make_unique<CUI_OnOffButton>();
    case kControlColumnButton:
      return std::make_unique<CUI_ColumnButton>();
    case kControlListView:
      return std::make_unique<CUI_ListView>();
    case kControlDialogBox:
      return std::make_unique<CUI_DialogBox>();
    default:
      return nullptr;
  }
}

int CUI_ControlManager::CreateControl(const std::string& styleName, int id, int x, int y, int width, int height,
                                      const char* text) {
  const CUI_ControlStyle* style = m_resources ? m_resources->FindStyle(styleName) : nullptr;
  if (!style) return -1;
  std::unique_ptr<CUI_Control> control = NewControl(style->type);
  if (!control) return -1;
  return AdoptControl(std::move(control), styleName, id, x, y, width, height, text);
}

int CUI_ControlManager::AdoptControl(std::unique_ptr<CUI_Control> control, const std::string& styleName, int id, int x,
                                     int y, int width, int height, const char* text) {
  const CUI_ControlStyle* style = m_resources ? m_resources->FindStyle(styleName) : nullptr;
  if (!style || !control) return -1;
  auto unused = std::find(m_handleUsed.begin(), m_handleUsed.end(), 0);
  const int handle = int(unused - m_handleUsed.begin());
  if (unused == m_handleUsed.end()) m_handleUsed.push_back(0);
  auto slot = std::find(m_controls.begin(), m_controls.end(), nullptr);
  if (slot == m_controls.end()) slot = m_controls.insert(m_controls.end(), nullptr);
  // A dialog knows the manager that holds it before it is created: it captures this
  // manager and forwards what it hears to this manager's owner.
  if (auto* dialog = dynamic_cast<CUI_DialogBox*>(control.get())) dialog->GetInnerManager().SetParent(this);
  control->Create(m_owner, handle, id, x, y, width, height, style, m_cursors, text);
  *slot = std::move(control);
  m_handleUsed[handle] = 1;
  std::stable_sort(m_controls.begin(), m_controls.end(),
                   [](const std::unique_ptr<CUI_Control>& a, const std::unique_ptr<CUI_Control>& b) {
                     if (!a || !b) return a && !b;  // empty entries last
                     return a->GetZOrder() < b->GetZOrder();
                   });
  ++m_listChanges;
  return handle;
}

int CUI_ControlManager::AddDialog(std::unique_ptr<CUI_DialogBox> dialog, const std::string& styleName, int id) {
  return AdoptControl(std::move(dialog), styleName, id, 0, 0, 0, 0, nullptr);
}

int CUI_ControlManager::FindIndexByHandle(int handle) const {
  for (int i = 0; i < int(m_controls.size()); ++i)
    if (m_controls[i] && m_controls[i]->GetHandle() == handle) return i;
  return -1;
}

int CUI_ControlManager::FindIndexByID(int id) const {
  for (int i = 0; i < int(m_controls.size()); ++i)
    if (m_controls[i] && m_controls[i]->GetID() == id) return i;
  return -1;
}

CUI_Control* CUI_ControlManager::GetControlByID(int id) const { return GetControlAt(FindIndexByID(id)); }

CUI_Control* CUI_ControlManager::GetControlAt(int index) const {
  return index >= 0 && index < int(m_controls.size()) ? m_controls[index].get() : nullptr;
}

int CUI_ControlManager::DestroyAll() {
  m_captured = nullptr;
  // Moved out first: a control's destructor may reach back into this manager.
  std::vector<std::unique_ptr<CUI_Control>> controls;
  controls.swap(m_controls);
  ++m_listChanges;
  controls.clear();
  return 0;
}

int CUI_ControlManager::MoveAll(int dx, int dy) {
  for (const auto& control : m_controls)
    if (control)
      control->SetRect(control->GetX() + dx, control->GetY() + dy, control->GetWidth(), control->GetHeight());
  return 0;
}

int CUI_ControlManager::DrawAll() {
  for (const auto& control : m_controls)
    if (control) control->Draw();
  return 0;
}
