// The info box of the game screen (dialog 15000, layout "infobox"): the game date and the
// game speed as an icon of the pictogram sheet, drawn over the anchor control 15002.
#pragma once

#include <string>

#include "game/ui/toolkit/dialog_box.h"

// The info box's date text of a 0-based game day: the week, the text of "week", a
// blank, the day of the week and the text of "day".
std::string FormatInfoBoxDate(int day);

class CZVInfoBoxDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 15000;
  static constexpr int kDateText = 15001;
  static constexpr int kIconAnchor = 15002;
  static constexpr int kIconSize = 28;

  CZVInfoBoxDlg() = default;

  // The icon's top-left corner in the pictogram sheet. 0.
  int SetSpeedIcon(int sourceX, int sourceY);
  int GetSpeedIconX() const { return m_iconX; }
  int GetSpeedIconY() const { return m_iconY; }

  // Where the icon is drawn: the anchor's place at the first draw of the program, kept
  // from then on (-1, -1 before).
  static int GetIconScreenX();
  static int GetIconScreenY();
  static void ResetIconPosition();

 protected:
  // The date of the game day counter, then the speed icon.
  void OnDraw() override;

 private:
  int m_iconX = 360;
  int m_iconY = 160;
};
