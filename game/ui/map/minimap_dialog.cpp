#include "game/ui/map/minimap_dialog.h"

CZVDlg_MiniMap::~CZVDlg_MiniMap() { m_image.ReleaseImages(); }

int CZVDlg_MiniMap::OnCreate() { return m_image.Create(); }

void CZVDlg_MiniMap::OnDraw() { m_image.Draw(GetClientX(), GetClientY(), GetClientWidth(), GetClientHeight()); }

int CZVDlg_MiniMap::ScreenToCell(int x, int y, int* column, int* row) const {
  return m_image.ScreenToCell(x, y, GetClientX(), GetClientY(), GetClientWidth(), GetClientHeight(), column, row);
}
