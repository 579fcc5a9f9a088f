// The invasion's two armies on the map: the hero's army marching forward along the route
// of colony stops and the released evil army marching back along it, each one sprite that
// faces its direction of travel and stands on the tile matching its progress on its leg.
//
// The route is one list of tile steps: each leg is the shortest path on the army graph
// from one stop's colony to the next, the last stop's colony being the final step. Each
// step knows the direction it is entered from the step before (0 up, 1 down, 2 right,
// 3 left), the direction back into it from the step after, how long an army takes to
// cross it (its army cost, truncated) and, for a stop's colony tile, the colony id.
#pragma once

#include <vector>

#include "game/ui/map/army_sprites.h"

class CZVColonyList;
class CZVGameModel;
class CZVInvasion;
class CZVMapView;
class CZVPathTree;
class CZVTileMap;

struct CZVRouteStep {
  int column;
  int row;
  int direction;
  int backDirection;
  int duration;
  int key;  // the colony id on a stop's tile, else -1
};

class CZVArmyMarkers {
 public:
  enum Direction { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };
  // The sprite ids of the hero's and the evil army's four directions.
  static const int kHeroSpriteIds[4];
  static const int kEvilSpriteIds[4];

  CZVArmyMarkers() = default;
  CZVArmyMarkers(const CZVArmyMarkers&) = delete;
  CZVArmyMarkers& operator=(const CZVArmyMarkers&) = delete;
  ~CZVArmyMarkers();

  // The direction of travel from tile A into tile B: along a column down (1) or up (0),
  // along a row left (3) or right (2); 0 for tiles on neither.
  static int DirectionOfTravel(int columnA, int rowA, int columnB, int rowB);

  // Resets the markers and their player (bound to the program-wide sprites) and makes the
  // eight sprites, all hidden: slots 0-3 the hero's directions, 4-7 the evil army's. 0.
  int Bind(CZVMapView* view);
  // Binds the model's invasion, tile map and colonies, builds the route afresh and places
  // the armies. With fewer than two stops the route is empty and both armies hidden. 0.
  int Rebuild(CZVGameModel& model);
  // Lets go of the model (its parts are about to be replaced): the route is emptied, the
  // sprites hidden, and Update refuses until the next Rebuild.
  void Unbind();
  // Appends one leg: the tiles from the tree's root (keyed with the colony standing there)
  // towards the target, without the target. A target the tree does not reach gives a leg
  // of the root alone. 0; -1 without a tree or a tile map.
  int BuildRoute(const CZVPathTree* tree, int column, int row);
  // The first step with the key; -1 when none has it.
  int FindStep(int key) const;
  // Places both armies from the invasion's state. 0; -1 (nothing changed) when no
  // invasion is bound.
  int Update();
  // Shows the hero's sprite for the direction (the forced one when set) on a tile, hiding
  // the other three. 0.
  int PlaceArmy(int direction, int row, int column);
  // The same for the evil army.
  int PlaceOpponent(int direction, int row, int column);
  // Hides all eight sprites.
  void HideAll();

  // Where the sprites stand within a tile, and a direction that overrides the step's
  // (-1 none); they take effect at the next Update.
  void SetHeroPlacement(int offsetX, int offsetY, int forcedDirection);
  void SetEvilPlacement(int offsetX, int offsetY, int forcedDirection);

  CZVArmySpritePlayer& GetPlayer() { return m_player; }
  const CZVArmySpritePlayer& GetPlayer() const { return m_player; }
  const std::vector<CZVRouteStep>& GetRoute() const { return m_route; }
  const CZVInvasion* GetInvasion() const { return m_invasion; }

 private:
  struct Army {
    int sprites[4] = {-1, -1, -1, -1};  // player slots by direction
    int offsetX = 0;
    int offsetY = 0;
    int forcedDirection = -1;
  };

  // The step a walk from step `start` over `distance` ends at: the first step at which
  // the distance is below the durations summed so far, else the route's last step.
  int Walk(int start, long long distance) const;
  void Hide(const Army& army);
  int Place(Army& army, int direction, int row, int column);
  int TileIndex(int column, int row) const;
  CZVRouteStep MakeStep(int tile, int key) const;
  void AppendStep(const CZVRouteStep& step);

  CZVArmySpritePlayer m_player;
  CZVMapView* m_view = nullptr;
  CZVTileMap* m_tileMap = nullptr;
  const CZVInvasion* m_invasion = nullptr;
  const CZVColonyList* m_colonies = nullptr;
  Army m_hero;
  Army m_evil;
  std::vector<CZVRouteStep> m_route;
};
