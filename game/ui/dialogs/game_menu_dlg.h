// The game menu (dialog 7000, layout "gamemenubox"): briefing, new game, save, load, help
// and close, and the music and effect volume sliders with their numbers. The buttons
// only show: their releases go on to the frame's command dispatcher. The main frame keeps
// the sliders and the numbers up to date.
#pragma once

#include "game/ui/toolkit/dialog_box.h"

class CZVGameMenuBoxDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 7000;
  static constexpr int kBriefing = 7001;
  static constexpr int kNewGame = 7002;
  static constexpr int kSave = 7003;
  static constexpr int kLoad = 7004;
  static constexpr int kClose = 7007;
  static constexpr int kHelp = 7008;
  static constexpr int kMusicCaption = 7011;
  static constexpr int kMusicNumber = 7012;
  static constexpr int kMusicSlider = 7013;
  static constexpr int kEffectCaption = 7021;
  static constexpr int kEffectNumber = 7022;
  static constexpr int kEffectSlider = 7023;

  // The texts of the buttons and captions, save and load enabled, the menu shown. 0.
  int Open();

  // A slider's move goes to the main frame, which applies the volume. 0.
  int OnScroll(CUI_Control* sender, int unused, int position) override;
};
