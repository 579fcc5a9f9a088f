// The colony window (dialog 25200, layout "colonywnd"): one colony's picture, its name
// with its population (a town of the hero's side) or its garrison's level, the firm's
// facilities in it with yesterday's profit, the facility types that can be built there
// with their price, the firm's cash and the goods the colony asks for. From it the player
// builds and removes facilities, opens a facility's window, and at the colony where the
// evil army waits sealed breaks the seal.
//
// The colony picture is drawn at a fixed place of the screen inside the window, so the
// window is not meant to be dragged.
#pragma once

#include "game/ui/toolkit/dialog_box.h"

class CZVColony;
class CZVFacilityInfoDlg;
class CZVFacilityType;
class CZVGameModel;
class CZVWindowHost;

class CZVColonyInfoDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 25200;
  static constexpr int kClose = 25201;
  static constexpr int kColonyLabel = 25202;
  static constexpr int kOwnedHeading = 25211;
  static constexpr int kOwnedList = 25212;
  static constexpr int kRemove = 25213;
  static constexpr int kBuildableHeading = 25221;
  static constexpr int kBuildableList = 25222;
  static constexpr int kBuild = 25223;
  static constexpr int kCash = 25224;
  static constexpr int kDemand = 25231;
  static constexpr int kBreakSeal = 25241;
  static constexpr int kPictureX = 460;
  static constexpr int kPictureY = 120;

  CZVColonyInfoDlg() = default;

  // The frame's sound effects, the game and the facility window opened from the list of
  // owned facilities (any may be null).
  void Bind(CZVWindowHost* host, CZVGameModel* model, CZVFacilityInfoDlg* facilityWindow);
  // Fills the window for the colony and shows it. 0; -1 (nothing shown) when no colony
  // has the id.
  int Open(int colonyId);
  // Whether the type may be built in the shown colony: a secondary, market or warehouse
  // type not standing there yet, on a free colony of the hero's side, or (a type of the
  // evil side) on the free tower where the evil army's route ends.
  bool CanBuildHere(const CZVFacilityType& type) const;

  CZVColony* GetColony() const;
  int GetColonyId() const { return m_colonyId; }
  // The picture drawn for the colony, -1 for none.
  int GetPicture() const { return m_picture; }

 protected:
  // While the tutorial runs, a release it does not expect does nothing. Otherwise the
  // close button, the two lists, building, removing and breaking the seal, each action
  // followed by a refill. 0.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  void OnDraw() override;

 private:
  void FillOwnedFacilities(const CZVColony& colony);
  void FillBuildableFacilities(const CZVColony& colony);
  void ShowCash();
  void FillDemand(const CZVColony& colony);
  void RemoveSelected();
  void BuildSelected();
  // Opens the window again for the same colony after an action, each list scrolled as
  // it was and its chosen row still chosen while it is listed: the rows under the
  // pointer stay where the player saw them.
  void Refill();
  int SelectedKey(int listId) const;

  CZVWindowHost* m_host = nullptr;
  CZVGameModel* m_model = nullptr;
  CZVFacilityInfoDlg* m_facilityWindow = nullptr;
  int m_colonyId = -1;
  int m_picture = -1;
  bool m_columnsAdded = false;
};

// The picture of section "pic" for a colony's flags: the first of capital (4), town (1),
// castle (0x10) and tower (2) that is set, in its peace or held form (0x20); -1 for none.
int ChooseColonyPicture(int flags);
