// The main frame's music and sound effects, and the game menu's volume sliders.
#include <string>

#include "game/ui/frame/main_frame.h"
#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/scroll_bar.h"

namespace {

// The library's volume scale for sound effects.
const int kLibraryVolumeMax = 255;

}  // namespace

void CMainFrame::ShowVolume(int labelId, int volume) {
  CUI_DialogBox* menu = FindDialog(kGameMenuId);
  if (CUI_Control* label = menu ? menu->GetChildByID(labelId) : nullptr)
    label->SetText(std::to_string(volume).c_str(), -1, -1);
}

int CMainFrame::SetBgmVolume(int volume, bool setSlider) {
  if (setSlider) {
    if (CUI_ScrollBar* slider = FindSlider(kMusicSliderId)) slider->SetPos(volume);
  }
  if (volume == 0) {
    m_music.SetVolume(0);
    m_music.Stop();
    m_musicChoice.SetChoice(CZVMusicChoice::kRotation);
  } else {
    m_music.SetVolume(volume);
  }
  ShowVolume(kMusicLabelId, volume);
  return 0;
}

int CMainFrame::RestartBgm() {
  if (m_music.GetVolume() == 0) return -1;
  m_music.PlayRandom();
  return 0;
}

int CMainFrame::SetSeVolume(int volume, bool setSlider) {
  if (setSlider) {
    if (CUI_ScrollBar* slider = FindSlider(kEffectSliderId)) slider->SetPos(volume);
  }
  ShowVolume(kEffectLabelId, volume);
  m_seVolume = volume;
  m_effectVolume = volume * kLibraryVolumeMax / 100;
  for (int effect : m_effects) g_UILibrary.SetSoundVolume(m_effectVolume, effect);
  return 0;
}

int CMainFrame::PlayEffect(int effect) {
  // The effects are the start's last steps: the first click may come before they ran.
  FinishStartup();
  if (effect < 0 || effect >= kEffectCount || m_effects[effect] == -1) return -1;
  return g_UILibrary.PlaySoundHandle(m_effects[effect], 1, 1);
}

int CMainFrame::OnScroll(CUI_Control* sender, int, int position) {
  if (!sender) return 0;
  if (sender->GetID() == kMusicSliderId) {
    const int before = m_music.GetVolume();
    SetBgmVolume(position, false);
    if (before == 0 && position > 0 && !m_titleMode) RestartBgm();
  } else if (sender->GetID() == kEffectSliderId) {
    auto* slider = dynamic_cast<CUI_ScrollBar*>(sender);
    SetSeVolume(slider ? slider->GetPos() : position, false);
  }
  return 0;
}
