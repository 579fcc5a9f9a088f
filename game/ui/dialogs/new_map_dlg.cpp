#include "game/ui/dialogs/new_map_dlg.h"

#include <algorithm>
#include <climits>

#include "game/model/base/string_utils.h"
#include "game/model/files/config_names.h"
#include "game/model/files/file_list.h"
#include "game/model/files/map_file.h"
#include "game/model/files/results_file.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/settings.h"
#include "game/ui/dialogs/dialog_texts.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/edit.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/list_view.h"

namespace {

const char kMapPattern[] = "maps/*.*";

struct MapColumn {
  const char* key;
  int width;
};
const MapColumn kMapColumns[] = {{"map_name", 480}, {"result", 140}, {"clear_date", 140}, {"map_size", 120}};

const CZVChildTextKey kNewMapTexts[] = {
    {CZVNewMapDlg::kHeading, "newmap"},
    {CZVNewMapDlg::kPlayerCaption, "player_name"},
    {CZVNewMapDlg::kFirmCaption, "firm_name"},
};

// The best results the list names.
const int kVictory = 1;
const int kPerfectVictory = 2;

std::string EditText(const CUI_DialogBox& dialog, int id) {
  std::string text;
  if (const auto* edit = dynamic_cast<const CUI_Edit*>(dialog.GetChildByID(id)))
    edit->GetEditText(text);
  else if (const CUI_Control* child = dialog.GetChildByID(id))
    text = child->GetText();
  return text;
}

std::string ConfigValue(const CZVSettings& settings, const char* encodedKey) {
  std::string value;
  if (settings.GetConfig().GetValueRaw(kConfigSection, encodedKey, value) != 0) value.clear();
  return value;
}

}  // namespace

CZVNewMapDlg::CZVNewMapDlg() = default;

CZVNewMapDlg::~CZVNewMapDlg() { FreePreview(); }

int CZVNewMapDlg::Open(const CZVSettings& settings, CZVResultFile* results) {
  SetupList();
  m_results = results;
  FillMapList();
  SetChildText(*this, kPlayerEdit, ConfigValue(settings, kConfigKeyPlayerName));
  SetChildText(*this, kFirmEdit, ConfigValue(settings, kConfigKeyFirmName));
  SetChildText(*this, kFileName, "");
  SetChildText(*this, kDescription, "");
  return SetVisible(true);
}

void CZVNewMapDlg::SetupList() {
  m_chosenPath.clear();
  m_maps.clear();
  m_paths.clear();
  m_unreadable.clear();
  if (m_controlsBound) return;
  m_controlsBound = true;
  SetChildTextKeys(*this, kNewMapTexts);
  if (CUI_ListView* list = FindChildList(*this, kMapList))
    for (const MapColumn& column : kMapColumns) list->AddColumn(::GetText(column.key).c_str(), column.width);
}

void CZVNewMapDlg::FillMapList() {
  CZVFileList files;
  files.Scan(kMapPattern, true);
  CUI_ListView* list = FindChildList(*this, kMapList);
  if (list) list->Clear();
  const std::string perfect = ::GetText("perfect_victory"), victory = ::GetText("victory");
  for (int i = 0; i < files.GetCount(); ++i) {
    std::string path;
    files.GetPath(i, path);
    // Folders (and "." and "..") are no maps, as the listing itself tells (a Japanese
    // name does not survive being asked about again in another encoding); a file that
    // does not load is kept apart, to be listed last as unreadable.
    if (files.IsFolder(i)) continue;
    auto map = std::make_unique<CZVMapFile>();
    if (map->Load(path.c_str()) != 0) {
      m_unreadable.push_back(path);
      continue;
    }
    const int key = int(m_maps.size());
    const CZVMapFile& record = *map;
    m_paths.push_back(path);
    m_maps.push_back(std::move(map));
    if (!list) continue;
    list->AddRow(key, record.GetTitle());
    list->SetRowSortValue(key, record.GetListPosition());
    std::string size;
    FormatTableText(size, 256, ::GetText("map_size_value").c_str(), "dd", record.GetWidth(), record.GetHeight());
    list->SetCellText(key, 3, size.c_str());
    // The tutorial's map without the tutorial's steps: listed, but it cannot start.
    if (IsTutorialWithoutSteps(record)) {
      list->SetCellText(key, 1, ::GetText("tutorial_unavailable").c_str());
      continue;
    }
    const int found = m_results ? m_results->FindRecord(record.GetTitle()) : -1;
    const int best = found >= 0 ? m_results->GetResult(found) : 0;
    if (best != kVictory && best != kPerfectVictory) continue;
    list->SetCellText(key, 1, (best == kPerfectVictory ? perfect : victory).c_str());
    std::string week;
    FormatMoney(week, m_results->GetDateCode(found) / 10);
    list->SetCellText(key, 2, week.c_str());
  }
  if (!list) return;
  // A file that is no readable map stays in the list, after the maps, so the player sees
  // it is there and why it cannot be played.
  const std::string unreadable = ::GetText("map_unreadable");
  for (size_t i = 0; i < m_unreadable.size(); ++i) {
    const int key = kUnreadableKeys + int(i);
    std::string name;
    GetFileNamePart(name, m_unreadable[i]);
    list->AddRow(key, name.c_str());
    list->SetRowSortValue(key, INT_MAX);
    list->SetCellText(key, 1, unreadable.c_str());
  }
  list->SortRows();
}

// A name longer than the settings and the statements keep is cut (the settings would
// refuse it the next time).
std::string CZVNewMapDlg::GetPlayerName() const { return LimitNameLength(EditText(*this, kPlayerEdit)); }

std::string CZVNewMapDlg::GetFirmName() const { return LimitNameLength(EditText(*this, kFirmEdit)); }

std::string CZVNewMapDlg::GetMapFileName(int index) const {
  if (index < 0 || index >= int(m_paths.size())) return "";
  std::string name;
  GetFileNamePart(name, m_paths[size_t(index)]);
  return name;
}

int CZVNewMapDlg::OnListSelect(CUI_Control* sender, int rowKey, bool) {
  if (!sender || sender->GetID() != kMapList) return -1;
  if (rowKey < 0 || rowKey >= int(m_maps.size())) {
    m_chosenPath.clear();
    FreePreview();
    const size_t unreadable = size_t(rowKey) - size_t(kUnreadableKeys);
    if (rowKey >= kUnreadableKeys && unreadable < m_unreadable.size()) {
      std::string name;
      GetFileNamePart(name, m_unreadable[unreadable]);
      SetChildText(*this, kFileName, name);
      SetChildText(*this, kDescription, ::GetText("map_unreadable_note"));
      return -1;
    }
    SetChildText(*this, kDescription, "");
    SetChildText(*this, kFileName, "");
    return -1;
  }
  const CZVMapFile& map = *m_maps[size_t(rowKey)];
  if (IsTutorialWithoutSteps(map)) {
    // Chooses nothing, so the start button starts nothing; the description says why, by
    // the first fault of the tutorial's table (the log has them all).
    m_chosenPath.clear();
    FreePreview();
    SetChildText(*this, kFileName, map.GetTitle());
    std::string note = ::GetText("tutorial_unavailable_note");
    const CZVTutorialDlg* tutorial = FindTutorialDlg(*this);
    if (tutorial && !tutorial->GetRefusal().empty()) note += "\n\n" + tutorial->GetRefusal();
    SetChildText(*this, kDescription, note);
    return -1;
  }
  m_chosenPath = m_paths[size_t(rowKey)];
  m_chosenMapNumber = map.GetListPosition();
  // The chosen map by its title, as the list names it; its file is no name for a player.
  SetChildText(*this, kFileName, map.GetTitle());
  std::string description = map.GetText(0);
  const CZVTutorialDlg* tutorial = FindTutorialDlg(*this);
  if (tutorial && tutorial->GetMapNumber() == m_chosenMapNumber)
    description = "<" + ::GetText("tutorial") + ">\n\n" + description;
  SetChildText(*this, kDescription, description);
  BuildPreview(map);
  return -1;
}

int CZVNewMapDlg::ShowRefusal(const std::string& reason) {
  m_chosenPath.clear();
  FreePreview();
  SetChildText(*this, kFileName, "");
  SetChildText(*this, kDescription, reason);
  return 0;
}

bool CZVNewMapDlg::IsTutorialWithoutSteps(const CZVMapFile& map) const {
  const CZVTutorialDlg* tutorial = FindTutorialDlg(*this);
  if (!tutorial || tutorial->GetStepCount() > 0) return false;
  if (tutorial->GetMapNumber() != -1) return map.GetListPosition() == tutorial->GetMapNumber();
  // Without its table the tutorial names no map: its map is the one titled as the tutorial.
  const std::string word = ::GetText("tutorial"), title = map.GetTitle();
  return !word.empty() && title.compare(0, word.size(), word) == 0;
}

void CZVNewMapDlg::FreePreview() {
  if (m_previewSoft != -1 && g_UILibrary.FreeSoftImage) g_UILibrary.FreeSoftImage(m_previewSoft);
  if (m_previewImage != -1 && g_UILibrary.DeleteHandle) g_UILibrary.DeleteHandle(m_previewImage, 0);
  m_previewSoft = m_previewImage = -1;
  m_previewSide = 0;
}

void CZVNewMapDlg::BuildPreview(const CZVMapFile& map) {
  FreePreview();
  const int width = map.GetWidth(), height = map.GetHeight();
  const int side = std::max(width, height);
  if (side <= 0) return;
  m_previewSoft = g_UILibrary.CreateSoftImage(side, side);
  if (m_previewSoft == -1) return;
  m_previewSide = side;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) g_UILibrary.PutSoftImagePixel(m_previewSoft, x, y, 0, 0, 0, 255);
  const int left = (side - width) / 2, top = (side - height) / 2;
  const std::vector<int32_t>& terrain = map.GetTerrainGrid();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const size_t cell = size_t(column) + size_t(row) * size_t(width);
      if (cell >= terrain.size()) continue;
      // A terrain the land table lacks stays black.
      const CZVLandType* land = CZVLandType::GetAt(CZVLandType::FindIndex(terrain[cell]));
      if (!land) continue;
      g_UILibrary.PutSoftImagePixel(m_previewSoft, left + column, top + row, land->red, land->green, land->blue, 255);
    }
  }
  m_previewImage = g_UILibrary.ConvertSoftImageToImage(m_previewSoft);
}

int CZVNewMapDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (sender && sender->GetID() == kStartButton) SetVisible(false);
  return -1;
}

void CZVNewMapDlg::OnDraw() {
  if (m_chosenPath.empty() || m_previewImage == -1) return;
  const CUI_Control* area = GetChildByID(kPreview);
  if (!area) return;
  const int x = area->GetClientX(), y = area->GetClientY();
  g_UILibrary.DrawImageStretched(x, y, x + area->GetClientWidth(), y + area->GetClientHeight(), m_previewImage, 0);
}
