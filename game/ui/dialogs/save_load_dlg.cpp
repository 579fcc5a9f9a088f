#include "game/ui/dialogs/save_load_dlg.h"

#include <algorithm>
#include <cstdio>

#include "game/model/base/os_seam.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/file_list.h"
#include "game/model/files/text_table.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/edit.h"
#include "game/ui/toolkit/list_view.h"

namespace {

const char kExtension[] = ".zvs";
const char kFolderName[] = "sav";

struct SaveColumn {
  const char* key;
  int width;
};
const SaveColumn kSaveColumns[] = {{"file_name", 300}, {"map_name", 360}, {"save_date", 180}};

}  // namespace

std::string AppendSaveExtension(const std::string& name) {
  std::string extension;
  GetExtensionPart(extension, name);
  return extension == kExtension ? name : name + kExtension;
}

std::string FormatSaveDate(int dateCode) {
  return std::to_string(dateCode / 10000) + "/" + std::to_string(dateCode / 100 % 100) + "/" +
         std::to_string(dateCode % 100);
}

bool IsSafeSaveName(const std::string& name) {
  if (name.find("..") != std::string::npos) return false;
  bool blank = true;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsSjisLeadByte(c)) {
      // The full-width space is blank too; the trail byte may be "\"'s code.
      if (!(c == 0x81 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x40)) blank = false;
      ++i;
      continue;
    }
    if (c == '/' || c == '\\' || c == ':') return false;
    if (c != ' ' && c != '\t') blank = false;
  }
  return !blank;
}

std::string DefaultSaveName(const std::vector<std::string>& taken) {
  // A text without a number names one file only: it is offered once all are taken.
  const std::string format = ::GetText("save_default_name");
  std::string name;
  for (int number = 1; number <= int(taken.size()) + 1; ++number) {
    FormatTableText(name, 256, format.c_str(), "d", number);
    const std::string file = AppendSaveExtension(name);
    if (std::find(taken.begin(), taken.end(), file) == taken.end() &&
        std::find(taken.begin(), taken.end(), name) == taken.end())
      return name;
  }
  return name;
}

CZVSaveLoadDlg::CZVSaveLoadDlg() = default;
CZVSaveLoadDlg::~CZVSaveLoadDlg() = default;

CUI_ListView* CZVSaveLoadDlg::List() const { return FindChildList(*this, kList); }
CUI_Edit* CZVSaveLoadDlg::NameEdit() const { return dynamic_cast<CUI_Edit*>(GetChildByID(kNameEdit)); }

int CZVSaveLoadDlg::Open(bool saveMode) {
  m_saveMode = saveMode;
  m_selection = -1;
  m_nameRefused = false;
  SetupColumns();
  SetSaveFolder();
  const std::string close = ::GetText("close");
  const std::string action = ::GetText(saveMode ? "save" : "load");
  SetChildText(*this, kCaption, action);
  SetChildText(*this, kOkButton, action);
  SetChildText(*this, kCloseButton, close);
  ShowChild(*this, kOkButton, true);
  FillList();
  if (saveMode) {
    // A name of no save yet, so that saving at once keeps every earlier save.
    std::vector<std::string> taken;
    for (const Entry& entry : m_entries) taken.push_back(entry.name);
    SetChildText(*this, kNameEdit, DefaultSaveName(taken));
  }
  ShowChild(*this, kNameEdit, saveMode);
  // A damaged save is no row of the list; the player still learns it is there.
  std::string notice;
  if (m_unreadable > 0) {
    notice = ::GetText("save_unreadable_count");
    ReplaceAll(notice, "%d", std::to_string(m_unreadable));
  }
  SetChildText(*this, kNotice, notice);
  return SetVisible(true);
}

int CZVSaveLoadDlg::ShowRefusal(const std::string& path) {
  const char* key = "save_refused";
  if (!m_saveMode) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    key = file ? "load_damaged" : "load_unreadable";
    if (file) std::fclose(file);
  }
  if (!IsVisible()) SetVisible(true);
  SetChildText(*this, kNotice, ::GetText(key));
  return 0;
}

int CZVSaveLoadDlg::ShowReason(const std::string& reason) {
  if (!IsVisible()) SetVisible(true);
  SetChildText(*this, kNotice, reason);
  return 0;
}

std::string CZVSaveLoadDlg::GetNotice() const {
  const CUI_Control* notice = GetChildByID(kNotice);
  return notice ? notice->GetText() : "";
}

void CZVSaveLoadDlg::SetupColumns() {
  m_entries.clear();
  if (m_columnsMade) return;
  m_columnsMade = true;
  if (CUI_ListView* list = List())
    for (const SaveColumn& column : kSaveColumns) list->AddColumn(::GetText(column.key).c_str(), column.width);
}

void CZVSaveLoadDlg::SetSaveFolder() {
  std::string folder;
  MakeExePath(folder);
  folder += kFolderName;
  if (folder.back() != '/' && folder.back() != '\\') folder += "/";
  m_saveFolder = folder;
}

void CZVSaveLoadDlg::FillList() {
  CZVFileList files;
  files.Scan(m_saveFolder + "*.*", false);
  m_entries.clear();
  m_unreadable = 0;
  for (int i = 0; i < files.GetCount(); ++i) {
    Entry entry;
    files.GetPath(i, entry.path);
    files.GetName(i, entry.name);
    // The listing holds the folder's folders too ("." and ".." among them): they are no
    // saves, and reading them would log an error each time the dialog opens. The listing
    // itself tells them: a path asked about again would have to pass through another
    // encoding than the game's, which a Japanese name does not survive.
    if (files.IsFolder(i)) continue;
    if (ReadSaveHeader(entry.path.c_str(), entry.header.data()) != 0 ||
        GetSaveHeaderVersion(entry.header.data()) > kSaveVersion) {
      // Files named as saves count as unreadable ones; anything else is not the game's.
      std::string extension;
      GetExtensionPart(extension, entry.name);
      if (extension == kExtension) ++m_unreadable;
      continue;
    }
    m_entries.push_back(std::move(entry));
  }
  CUI_ListView* list = List();
  if (!list) return;
  list->Clear();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    const int key = int(i);
    list->AddRow(key, entry.name.c_str());
    list->SetCellText(key, 1, GetSaveHeaderTitle(entry.header.data()));
    list->SetCellText(key, 2, FormatSaveDate(GetSaveHeaderDate(entry.header.data())).c_str());
  }
}

std::string CZVSaveLoadDlg::GetSelectedFile() const {
  if (m_saveMode) return m_savePath;
  if (m_selection < 0 || m_selection >= int(m_entries.size())) return "";
  return m_entries[size_t(m_selection)].path;
}

int CZVSaveLoadDlg::OnListSelect(CUI_Control* sender, int rowKey, bool) {
  if (!sender || sender->GetID() != kList) return -1;
  m_selection = rowKey;
  if (rowKey != -1) {
    const CUI_ListView* list = List();
    const CUI_ListRow* row = list ? list->GetRow(rowKey) : nullptr;
    if (row && !row->cells.empty()) SetChildText(*this, kNameEdit, row->cells[0].GetFullText());
  }
  return 0;
}

int CZVSaveLoadDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (!sender || sender->GetID() != kOkButton || !m_saveMode) return 0;
  std::string name;
  CUI_Edit* edit = NameEdit();
  if (edit) edit->GetEditText(name);
  // An empty or blank name, or one that would leave the save folder, is refused: the
  // dispatcher then saves nothing and tells the player. The press on OK ended the typing;
  // the name edit takes it up again, its text selected, so that typing replaces it.
  m_nameRefused = !IsSafeSaveName(name);
  if (m_nameRefused) {
    m_savePath.clear();
    if (edit) edit->BeginEdit();
    return 0;
  }
  m_savePath = m_saveFolder + AppendSaveExtension(name);
  // A fresh installation has no save folder yet. Made through the system's narrow call,
  // as the save is written, so that a game in a folder with a Japanese name gets it too.
  OsMakeFolder(m_saveFolder);
  return 0;
}
