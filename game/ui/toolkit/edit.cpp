#include "game/ui/toolkit/edit.h"

#include "game/ui/toolkit/native_edit_box.h"

namespace {

CUI_NativeEditBox* g_nativeBox = nullptr;
CUI_Edit* g_activeEdit = nullptr;

}  // namespace

CUI_NativeEditBox* SetNativeEditBox(CUI_NativeEditBox* box) {
  CUI_NativeEditBox* previous = g_nativeBox;
  if (g_activeEdit) g_activeEdit->EndEdit();
  g_nativeBox = box;
  return previous;
}

CUI_NativeEditBox* GetNativeEditBox() { return g_nativeBox; }

CUI_Edit* CUI_Edit::GetActiveEdit() { return g_activeEdit; }

CUI_Edit::~CUI_Edit() {
  if (g_activeEdit == this) EndEdit();
}

int CUI_Edit::OnLButtonDown(CUI_Control*, int x, int y, int, bool) {
  if (!HitTest(x, y)) {
    if (IsActiveEdit()) EndEdit();
    return -1;
  }
  if (g_nativeBox && g_nativeBox->ContainsPoint(x, y)) return -1;
  if (IsActiveEdit()) {
    EndEdit();
    return -1;
  }
  BeginEdit();
  return 0;
}

int CUI_Edit::BeginEdit() {
  if (!g_nativeBox) return -1;
  if (IsActiveEdit()) return 0;
  if (g_activeEdit) g_activeEdit->EndEdit();
  // The box gets its text before this edit is active, so the change that setting it
  // reports reaches no one.
  const int spacing = GetLineSpacing();
  g_nativeBox->Open(GetClientX(), GetClientY() + (GetClientHeight() - spacing) / 2, GetClientWidth(),
                    spacing + m_text.GetLineCount(), m_text.Join());
  g_activeEdit = this;
  return 0;
}

int CUI_Edit::OnEditNotify(CUI_Control* sender, int code) {
  if (m_owner) m_owner->OnEditNotify(sender, code);
  return 0;
}

int CUI_Edit::SetText(const char* text, int hAlign, int vAlign) {
  const int tens = hAlign / 10;
  if (tens > 0 && vAlign == -1) vAlign = tens - 1;
  return CUI_Control::SetText(text, hAlign, vAlign);
}

int CUI_Edit::GetEditText(std::string& out) const {
  out = IsActiveEdit() && g_nativeBox ? g_nativeBox->GetText() : m_text.Join();
  return 0;
}

int CUI_Edit::EndEdit() {
  if (!IsActiveEdit()) return -1;
  const std::string typed = g_nativeBox ? g_nativeBox->GetText() : m_text.Join();
  g_activeEdit = nullptr;
  SetText(typed.c_str(), -1, -1);
  if (g_nativeBox) g_nativeBox->Close();
  return 0;
}
