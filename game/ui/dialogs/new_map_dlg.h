// The new-game dialog (dialog 30000, layout "newmapdlg"): the maps of the folder "maps"
// in map-number order with the best result reached on each, the chosen map's
// description and a small picture of its land, and the player's and the firm's names
// (preset with the last ones used). Its start button makes the command dispatcher begin
// a new game on the chosen map.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/toolkit/dialog_box.h"

class CZVMapFile;
class CZVResultFile;
class CZVSettings;

class CZVNewMapDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 30000;
  static constexpr int kStartButton = 30001;
  static constexpr int kHeading = 30002;
  static constexpr int kMapList = 30010;
  static constexpr int kFileName = 30011;
  static constexpr int kPreview = 30020;
  static constexpr int kDescription = 30021;
  static constexpr int kPlayerCaption = 30030;
  static constexpr int kPlayerEdit = 30031;
  static constexpr int kFirmCaption = 30032;
  static constexpr int kFirmEdit = 30033;

  CZVNewMapDlg();
  ~CZVNewMapDlg() override;

  // Lists the maps with their results, presets the names from the settings, forgets the
  // chosen map and shows the dialog. 0.
  int Open(const CZVSettings& settings, CZVResultFile* results);
  // The texts of the two edits now.
  std::string GetPlayerName() const;
  std::string GetFirmName() const;
  // The file name of listed map i; "" for -1 or an index outside the list.
  std::string GetMapFileName(int index) const;
  // The chosen map's path ("" for none) and map number.
  const std::string& GetChosenPath() const { return m_chosenPath; }
  int GetChosenMapNumber() const { return m_chosenMapNumber; }

  int GetMapCount() const { return int(m_paths.size()); }
  // The files of the folder that did not load as maps; each is a row at the end of the
  // list, marked unreadable, with a key from kUnreadableKeys on.
  const std::vector<std::string>& GetUnreadableFiles() const { return m_unreadable; }
  static constexpr int kUnreadableKeys = 1 << 20;
  const CZVMapFile& GetMap(int index) const { return *m_maps[size_t(index)]; }
  int GetPreviewSoftImage() const { return m_previewSoft; }
  int GetPreviewImage() const { return m_previewImage; }
  int GetPreviewSize() const { return m_previewSide; }

  // The map list: a row chooses its map (its file name, description and picture); no
  // row chooses none. -1.
  int OnListSelect(CUI_Control* sender, int rowKey, bool isDouble) override;
  // The map chosen last could not start: no map is chosen and the description says why.
  // 0.
  int ShowRefusal(const std::string& reason);

 protected:
  // The start button hides the dialog; the release goes on to the dispatcher. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // The chosen map's picture stretched over the preview area.
  void OnDraw() override;

 private:
  void SetupList();
  void FillMapList();
  // The picture of a map's land: one pixel a tile in the land's minimap colour, centred
  // in a black square.
  void BuildPreview(const CZVMapFile& map);
  void FreePreview();
  // Whether a map is the tutorial's while the tutorial has no steps (its table missing
  // or empty): the tutorial cannot start on it.
  bool IsTutorialWithoutSteps(const CZVMapFile& map) const;

  std::vector<std::string> m_paths;
  std::vector<std::unique_ptr<CZVMapFile>> m_maps;
  std::vector<std::string> m_unreadable;
  int m_previewSoft = -1;
  int m_previewImage = -1;
  int m_previewSide = 0;
  CZVResultFile* m_results = nullptr;
  std::string m_chosenPath;
  int m_chosenMapNumber = -1;
  bool m_controlsBound = false;
};
