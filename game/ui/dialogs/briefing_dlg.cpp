#include "game/ui/dialogs/briefing_dlg.h"

#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/dialogs/window_controls.h"

int CZVBriefingDlg::Open(const std::string& title, const std::string& text) {
  SetText(title.c_str(), -1, -1);
  SetChildText(*this, kText, text);
  return SetVisible(true);
}

int CZVBriefingDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool isDouble) {
  if (!sender) return 0;
  const int id = sender->GetID();
  CZVTutorialDlg* tutorial = FindTutorialDlg(*this);
  const bool running = tutorial && tutorial->IsTutorialRunning();
  if (running) {
    if (id == kCloseButtonId) {
      // The toolkit has closed the dialog already; the tutorial moves on only when its
      // step waits for the briefing's own button, clicked as the step says.
      const CZVTutorialStep* step = tutorial->GetStep();
      const int click = isDouble ? CZVTutorialDlg::kClickDouble : 0;
      if (!step || step->control != kCloseButton || step->clickCode != click) return 0;
    } else if (!tutorial->MatchesStep(CZVTutorialGate::kLeftButton, id, -1, -1, isDouble)) {
      return 0;
    }
  }
  if (id == kCloseButton) SetVisible(false);
  if (running && id == kCloseButtonId) tutorial->AdvanceStep();
  return 0;
}
