// The save and load dialog (dialog 31000, layout "saveloaddlg"): the saved games of the
// folder "sav" beside the program, with their scenario and date. In save mode the player
// types a file name (or picks a save to overwrite); in load mode picks a save. The
// dialog only chooses the file: the command dispatcher closes it and has the session
// write or read the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/files/save_header.h"
#include "game/ui/toolkit/dialog_box.h"

class CUI_Edit;
class CUI_ListView;

// The name with ".zvs" appended unless its extension (from the last "." of its last
// path component) is exactly ".zvs"; case counts.
std::string AppendSaveExtension(const std::string& name);
// A save date yyyymmdd as year/month/day without leading zeros ("2024/1/5").
std::string FormatSaveDate(int dateCode);
// Whether a typed save name names a file of the save folder itself: not empty nor only
// blanks (half- or full-width spaces, tabs), no path separator ("/" or "\", not counting
// the second byte of a double-byte character), no drive or stream (":") and no "..".
bool IsSafeSaveName(const std::string& name);
// The name offered for a new save: the text of "save_default_name" with the first number
// from 1 that names none of the taken files (with or without ".zvs").
std::string DefaultSaveName(const std::vector<std::string>& taken);

class CZVSaveLoadDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 31000;
  static constexpr int kCloseButton = 31001;
  static constexpr int kOkButton = 31002;
  static constexpr int kCaption = 31003;
  // Why the last save or load was refused, and how many files of the folder are no
  // readable saves.
  static constexpr int kNotice = 31004;
  static constexpr int kList = 31010;
  static constexpr int kNameEdit = 31011;

  struct Entry {
    std::array<uint8_t, kSaveHeaderSize> header;
    std::string path;
    std::string name;
  };

  CZVSaveLoadDlg();
  ~CZVSaveLoadDlg() override;

  // Sets the mode, forgets the selection, lists the saves and shows the dialog. 0.
  int Open(bool saveMode);
  // The save or load of the file was refused: the dialog stays open (it is shown again
  // when the command hid it) and says why in the game's words: the save could not be
  // written, the file could not be opened, or it is damaged. 0.
  int ShowRefusal(const std::string& path);
  // The notice in the given words, the dialog shown. 0.
  int ShowReason(const std::string& reason);
  // The text the notice shows ("" for none).
  std::string GetNotice() const;
  // Save mode: the path composed on OK ("" before, or when the typed name was refused).
  // Load mode: the selected save's path, "" for none.
  std::string GetSelectedFile() const;
  bool IsSaveMode() const { return m_saveMode; }
  // Whether the last OK in save mode refused the typed name.
  bool WasNameRefused() const { return m_nameRefused; }
  const std::string& GetSaveFolder() const { return m_saveFolder; }
  const std::vector<Entry>& GetEntries() const { return m_entries; }
  int GetSelection() const { return m_selection; }

  // The list: the selected row's key; a row also puts its file name into the name edit.
  // 0 for the list, -1 for any other sender.
  int OnListSelect(CUI_Control* sender, int rowKey, bool isDouble) override;

 protected:
  // OK in save mode composes the save path from the typed name; a refused name leaves the
  // name edit being edited, so that the player's next keys type a new one. 0.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  // Once: the list's columns.
  void SetupColumns();
  void SetSaveFolder();
  // Every entry of the save folder whose header passes, in the order the system lists
  // them, into the list.
  void FillList();
  CUI_ListView* List() const;
  CUI_Edit* NameEdit() const;

  std::vector<Entry> m_entries;
  int m_unreadable = 0;  // files of the folder that are no readable saves
  std::string m_saveFolder;
  std::string m_savePath;
  int m_selection = -1;
  bool m_columnsMade = false;
  bool m_saveMode = false;
  bool m_nameRefused = false;
};
