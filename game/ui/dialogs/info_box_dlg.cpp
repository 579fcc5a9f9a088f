#include "game/ui/dialogs/info_box_dlg.h"

#include "game/model/base/day_counter.h"
#include "game/model/files/text_table.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

// One place for the whole program: the anchor is read once.
int g_iconScreenX = -1;
int g_iconScreenY = -1;

}  // namespace

std::string FormatInfoBoxDate(int day) {
  return std::to_string(WeekOfDay(day)) + ::GetText("week") + " " + std::to_string(DayOfWeek(day) + 1) +
         ::GetText("day");
}

int CZVInfoBoxDlg::SetSpeedIcon(int sourceX, int sourceY) {
  m_iconX = sourceX;
  m_iconY = sourceY;
  return 0;
}

int CZVInfoBoxDlg::GetIconScreenX() { return g_iconScreenX; }
int CZVInfoBoxDlg::GetIconScreenY() { return g_iconScreenY; }
void CZVInfoBoxDlg::ResetIconPosition() { g_iconScreenX = g_iconScreenY = -1; }

void CZVInfoBoxDlg::OnDraw() {
  SetChildText(*this, kDateText, FormatInfoBoxDate(*GetDayCounter()));
  if (g_iconScreenX == -1) {
    if (const CUI_Control* anchor = GetChildByID(kIconAnchor)) {
      g_iconScreenX = anchor->GetX();
      g_iconScreenY = anchor->GetY();
    }
  }
  if (g_iconScreenX == -1) return;
  g_UILibrary.DrawImagePart(g_iconScreenX, g_iconScreenY, m_iconX, m_iconY, kIconSize, kIconSize,
                            MapPictures[kPicPictgraph], 1, 0);
}
