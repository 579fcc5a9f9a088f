// The briefing (dialog 26000, layout "briefingdlg"): the scenario's title and briefing
// text, shown at the start of every new game and from the game menu. During the
// tutorial it closes only when the tutorial expects it to.
#pragma once

#include <string>

#include "game/ui/toolkit/dialog_box.h"

class CZVBriefingDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 26000;
  static constexpr int kCloseButton = 26001;
  static constexpr int kText = 26011;

  // The title as the dialog's title, the text in 26011; the dialog shown. 0.
  int Open(const std::string& title, const std::string& text);

 protected:
  // The close button hides the briefing; while the tutorial runs only when its step
  // expects that button (and a close by the title bar's button moves it on). 0.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
};
