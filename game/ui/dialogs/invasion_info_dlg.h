// The invasion window (dialog 5400, layout "invwnd"). The upper part compares two forces:
// in the hero view the hero and whom the hero fights (the evil army when they meet, else
// the garrison of the next stop while the hero is in battle); in the evil-army view the
// evil army alone, or both armies when they meet. The heading tells how far along the
// route the army of the view has come (the window's title on a route without stops). The lower part draws one nation as
// a route of its stops, left to right, with the colony names and the two armies' sprites where they stand; the player
// steps through the nations of the route and switches the view. The window only reads the game.
//
// The diagram is drawn from the position the anchor control had at the first opening, so
// the window is not meant to be dragged. The anchor's width is the room the stops share:
// they stand a full step apart when they fit, closer together when the nation has more.
#pragma once

#include <string>

#include "game/ui/map/army_sprites.h"
#include "game/ui/toolkit/dialog_box.h"

class CZVGameModel;
class CZVInvasion;
class CZVNation;
struct CZVForce;

// The text of an invasion state (0 marching, 1 staying, 2 capturing, 3 in battle, 4
// withdrawing); empty for any other state.
std::string GetInvasionStateText(int state);
// How far the war has come, for the hero's view (the hero's stop among the route's) or the
// evil army's (its stop, or that it is still sealed); that it is over once it is. The stop
// is the one the diagram shows the army at, or the last it left: an army that has come a
// whole leg counts at the stop it reached. Empty for a route without stops.
std::string WarPositionText(const CZVInvasion& war, bool heroView);
// A force's lines: its name with " (Lv:level)"; the strength right-aligned in three
// places with the maximum; attack and defence with their base and bonus.
std::string ForceNameText(const std::string& name, int level);
std::string ForceStrengthText(const CZVForce& force);
std::string ForceAttackText(const CZVForce& force);
std::string ForceDefenceText(const CZVForce& force);

class CZVInvasionInfoDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 5400;
  static constexpr int kClose = 5401;
  static constexpr int kHeading = 5402;
  static constexpr int kChangeForces = 5403;
  // The first control of each force: name, state, three labels, three values.
  static constexpr int kLeftForce = 5410;
  static constexpr int kRightForce = 5420;
  static constexpr int kPreviousNation = 5431;
  static constexpr int kShownNation = 5432;
  static constexpr int kNextNation = 5433;
  static constexpr int kDiagramAnchor = 5499;
  // The army sprites and the pieces of the route diagram.
  static constexpr int kHeroSprite = 51;
  static constexpr int kEvilSprite = 72;
  static constexpr int kConnectorPiece = 0;
  // The stop pieces, one for each kind of colony: a town, a fortress, a walled capital,
  // the evil army's castle and one of its towers.
  static constexpr int kStopPieceCount = 5;
  static constexpr int kStopPieces[kStopPieceCount] = {10, 11, 12, 13, 14};
  // Stops lie this far apart at most; a route of five stops (the castle last) fills a
  // diagram at that spacing.
  static constexpr int kStopSpacing = 160;
  static constexpr int kFullStops = 5;

  CZVInvasionInfoDlg() = default;
  ~CZVInvasionInfoDlg() override;

  // Fills the window for the view from the game and shows it. 0; -1 (nothing shown)
  // without a model.
  int Open(bool heroView, CZVGameModel* model);
  // The lower part for a nation (null: no nation, nothing placed). 0.
  int FillKingdom(const CZVNation* nation);
  // Once, at the first opening: the sprite player over the army sprites, the hero and
  // evil sprites, the diagram's pieces, its origin (the anchor's client position) and the
  // font and colour of the stop names. 0.
  int SetupSprites();

  const CZVArmySpritePlayer& GetSpritePlayer() const { return m_sprites; }
  const CZVArmySpriteInstance* GetHeroSprite() const { return m_sprites.GetAt(m_heroSlot); }
  const CZVArmySpriteInstance* GetEvilSprite() const { return m_sprites.GetAt(m_evilSlot); }
  const CZVNation* GetShownNation() const { return m_nation; }
  bool IsHeroView() const { return m_heroView; }
  int GetOriginX() const { return m_originX; }
  int GetOriginY() const { return m_originY; }
  // The distance between two stops of the shown nation.
  int GetSpacing() const { return m_spacing; }
  int GetPreviousNationId() const { return m_previousNation; }
  int GetNextNationId() const { return m_nextNation; }

 protected:
  // Close, previous and next nation, change of view; every other release is left to the
  // frame. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Hides both army sprites.
  int OnClosing(bool& cancel) override;
  // The route diagram of the shown nation, then the sprites.
  void OnDraw() override;

 private:
  // One side's eight controls, from its first id.
  void FillForce(int first, const std::string& name, const CZVForce& force);
  void ClearForce(int first);
  // The spacing for a nation of the given stops: a full step, or what the room allows
  // (never closer than a stop's width).
  int StopSpacing(int stops) const;
  void PlaceHeroSprite(int nationId);
  void PlaceEvilSprite(int nationId, int stops);
  // The part of the pictogram sheet a diagram piece shows, at (x, y). Nothing for a
  // missing piece.
  void DrawPiece(const CZVArmySprite* piece, int x, int y) const;
  // The connector's two pieces after a stop at x of the given width.
  void DrawConnectors(int x, int stopWidth, bool bothPlain) const;
  CZVArmySpriteInstance* Sprite(int slot) { return m_sprites.GetAt(slot); }

  CZVArmySpritePlayer m_sprites;
  CZVGameModel* m_model = nullptr;
  const CZVNation* m_nation = nullptr;
  int m_heroSlot = -1;
  int m_evilSlot = -1;
  const CZVArmySprite* m_connector = nullptr;
  const CZVArmySprite* m_stopPieces[kStopPieceCount] = {};
  int m_originX = 0, m_originY = 0;
  int m_diagramWidth = 0;
  int m_spacing = kStopSpacing;
  int m_labelFont = -1;
  int m_labelColor = 0;
  int m_labelEdgeColor = 0;
  int m_previousNation = -1;
  int m_nextNation = -1;
  bool m_spritesSetUp = false;
  bool m_heroView = true;
};
