#include "game/ui/toolkit/message_notify.h"

int CUI_MessageNotify::OnMouseMove(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_MessageNotify::OnLButtonDown(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_MessageNotify::OnLButtonUp(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_MessageNotify::OnRButtonDown(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_MessageNotify::OnRButtonUp(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_MessageNotify::OnMouseWheel(CUI_Control*, int, int, int, int) { return 0; }
int CUI_MessageNotify::OnScroll(CUI_Control*, int, int) { return 0; }
int CUI_MessageNotify::OnEditNotify(CUI_Control*, int) { return 0; }
int CUI_MessageNotify::OnToggle(CUI_Control*, bool) { return 0; }
int CUI_MessageNotify::OnClick(CUI_Control*, int) { return 0; }
int CUI_MessageNotify::OnColumnResize(CUI_Control*, int, int) { return 0; }
int CUI_MessageNotify::OnListSelect(CUI_Control*, int, bool) { return 0; }
int CUI_MessageNotify::OnListColumnClick(CUI_Control*, int) { return 0; }
int CUI_MessageNotify::OnDialogClosed(CUI_DialogBox*, int) { return 0; }
