// The main frame with the game's own dialogs (no stand-in), over the recording fake and a
// copy of the shipped data: the menus, the info and log boxes, save and load, the new-game,
// briefing, result and game-over dialogs and the tutorial, driven through the frame as the
// player drives them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/model/files/text_table.h"
#include "game/ui/dialogs/briefing_dlg.h"
#include "game/ui/dialogs/game_dialogs.h"
#include "game/ui/dialogs/new_map_dlg.h"
#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/list_view.h"
#include "tests/ui/frame_fixture.h"

namespace ui_test {

class MenusTest : public FrameTest {
 protected:
  void SetUp() override {
    BindFakeImages();
    BindFakeMouse();
    previousFolder_ = GetProgramFolderOverride();
    SetProgramFolderOverride(folder_);
    std::filesystem::remove_all(folder_ + "sav");
    frame_ = std::make_unique<CMainFrame>();
    frame_->PreInit(nullptr, nullptr, "", 0);
    ASSERT_EQ(frame_->Init(), 0);
    ASSERT_TRUE(Fake().messages.empty()) << Fake().messages[0];
    dialogs_ = dynamic_cast<CZVGameDialogs*>(&frame_->GetWindows());
    ASSERT_NE(dialogs_, nullptr);
  }

  CUI_DialogBox* Dialog(int id) { return frame_->FindDialog(id); }
  std::string Text(int dialog, int id) {
    const CUI_DialogBox* box = Dialog(dialog);
    const CUI_Control* child = box ? box->GetChildByID(id) : nullptr;
    return child ? child->GetText() : "<none>";
  }
  bool Shown(int dialog, int id) {
    const CUI_DialogBox* box = Dialog(dialog);
    const CUI_Control* child = box ? box->GetChildByID(id) : nullptr;
    return child && child->IsVisible();
  }
  CUI_ListView* List(int dialog, int id) {
    const CUI_DialogBox* box = Dialog(dialog);
    return box ? dynamic_cast<CUI_ListView*>(box->GetChildByID(id)) : nullptr;
  }
  // A list's rows: cells joined by "|".
  std::vector<std::string> Rows(int dialog, int id) {
    std::vector<std::string> rows;
    const CUI_ListView* list = List(dialog, id);
    if (!list) return {"<no list>"};
    for (int i = 0; i < list->GetRowCount(); ++i) {
      std::string line;
      for (const CUI_FittedText& cell : list->GetRowAt(i).cells) line += (line.empty() ? "" : "|") + cell.GetFullText();
      rows.push_back(line);
    }
    return rows;
  }

  // A click on a dialog's child through the frame's mouse, as the player clicks it; a
  // double click follows a click at once.
  void ClickChild(int dialog, int id, bool isDouble = false) {
    const CUI_DialogBox* box = Dialog(dialog);
    ASSERT_NE(box, nullptr) << dialog;
    const CUI_Control* child = box->GetChildByID(id);
    ASSERT_NE(child, nullptr) << "no control " << id << " in " << dialog;
    ASSERT_TRUE(child->IsVisible()) << "control " << id << " of " << dialog << " is hidden";
    const int x = child->GetX() + child->GetWidth() / 2, y = child->GetY() + child->GetHeight() / 2;
    if (!isDouble) Wait();
    Click(x, y);
    if (isDouble) Click(x, y);
  }
  // A click on the row of the key, with the list scrolled to its top.
  void ClickRow(int dialog, int id, int key, bool isDouble = false) {
    const CUI_ListView* list = List(dialog, id);
    ASSERT_NE(list, nullptr);
    const int position = list->FindRow(key);
    ASSERT_GE(position, 0) << "no row " << key;
    const CUI_ColumnButton* header = list->GetHeader();
    ASSERT_NE(header, nullptr);
    const int x = header->GetX() + 10;
    const int y = header->GetY() + header->GetHeight() + position * list->GetRowHeight() + list->GetRowHeight() / 2;
    Wait();
    Click(x, y);
    if (isDouble) Click(x, y);
  }

  // A new game on a shipped map, chosen in the new-game dialog; the briefing closed.
  void StartShippedGame(const std::string& fileName) {
    StopTicker();
    Release(7101);
    CZVNewMapDlg* newMap = dialogs_->GetNewMap();
    ASSERT_TRUE(newMap->IsVisible());
    int key = -1;
    for (int i = 0; i < newMap->GetMapCount(); ++i)
      if (newMap->GetMapFileName(i) == fileName) key = i;
    ASSERT_GE(key, 0) << fileName;
    ClickRow(CZVNewMapDlg::kDialogId, CZVNewMapDlg::kMapList, key);
    ASSERT_EQ(newMap->GetMapFileName(key), fileName);
    ClickChild(CZVNewMapDlg::kDialogId, CZVNewMapDlg::kStartButton);
    ASSERT_FALSE(frame_->IsTitleMode());
    ClickChild(CZVBriefingDlg::kDialogId, CZVBriefingDlg::kCloseButton);
    ASSERT_TRUE(frame_->AreToolsEnabled());
  }

  CZVGameDialogs* dialogs_ = nullptr;
};

}  // namespace ui_test
