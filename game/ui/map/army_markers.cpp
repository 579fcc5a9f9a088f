#include "game/ui/map/army_markers.h"

#include "game/model/base/nan_safe.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/game_model.h"
#include "game/model/invasion/invasion.h"
#include "game/model/map/path_tree.h"
#include "game/model/map/tile_map.h"
#include "game/model/tables/settings.h"
#include "game/ui/map/map_view.h"

const int CZVArmyMarkers::kHeroSpriteIds[4] = {53, 50, 51, 52};
const int CZVArmyMarkers::kEvilSpriteIds[4] = {73, 70, 71, 72};

CZVArmyMarkers::~CZVArmyMarkers() {
  m_route.clear();
  m_player.Reset();
}

int CZVArmyMarkers::DirectionOfTravel(int columnA, int rowA, int columnB, int rowB) {
  if (columnA == columnB) return rowA < rowB ? kDown : kUp;
  if (rowA == rowB) return columnA > columnB ? kLeft : kRight;
  return kUp;
}

int CZVArmyMarkers::Bind(CZVMapView* view) {
  m_view = view;
  m_hero = Army();
  m_evil = Army();
  m_player.Reset();
  m_player.Bind(GetArmySpriteTable());
  for (int d = 0; d < 4; ++d) {
    m_hero.sprites[d] = m_player.Add(kHeroSpriteIds[d]);
    m_player.GetAt(m_hero.sprites[d])->visible = false;
  }
  for (int d = 0; d < 4; ++d) {
    m_evil.sprites[d] = m_player.Add(kEvilSpriteIds[d]);
    m_player.GetAt(m_evil.sprites[d])->visible = false;
  }
  return 0;
}

int CZVArmyMarkers::Rebuild(CZVGameModel& model) {
  m_tileMap = &model.GetTileMap();
  m_colonies = &model.GetColonyList();
  m_invasion = &model.GetInvasion();
  m_route.clear();
  SetHeroPlacement(0, 0, -1);
  SetEvilPlacement(0, 0, -1);
  const int stops = m_invasion->GetStopCount();
  // The final step and the back direction of the step before it come from the last leg:
  // a route needs two stops.
  if (stops >= 2) {
    for (int i = 1; i < stops; ++i) {
      const CZVColony* a = m_colonies->FindById(m_invasion->GetStop(i - 1)->colonyId);
      const CZVColony* b = m_colonies->FindById(m_invasion->GetStop(i)->colonyId);
      if (a && b) BuildRoute(m_tileMap->GetInvasionPathTree(a->column, a->row), b->column, b->row);
    }
    const CZVColony* last = m_colonies->FindById(m_invasion->GetStop(stops - 1)->colonyId);
    const int tile = last ? TileIndex(last->column, last->row) : -1;
    if (tile != -1) {
      CZVRouteStep step = MakeStep(tile, last->id);
      step.direction = kDown;
      step.backDirection = kDown;
      m_route.push_back(step);
      if (m_route.size() >= 2) {
        CZVRouteStep& before = m_route[m_route.size() - 2];
        before.backDirection = DirectionOfTravel(step.column, step.row, before.column, before.row);
      }
    }
  }
  Update();
  return 0;
}

void CZVArmyMarkers::Unbind() {
  m_tileMap = nullptr;
  m_colonies = nullptr;
  m_invasion = nullptr;
  m_route.clear();
  HideAll();
}

int CZVArmyMarkers::TileIndex(int column, int row) const {
  if (!m_tileMap || !m_tileMap->IsInside(column, row)) return -1;
  return column + row * m_tileMap->GetWidth();
}

CZVRouteStep CZVArmyMarkers::MakeStep(int tile, int key) const {
  const int width = m_tileMap->GetWidth();
  CZVRouteStep step{};
  step.column = tile % width;
  step.row = tile / width;
  step.direction = kDown;
  step.backDirection = kDown;
  step.duration = TruncToInt(m_tileMap->GetInvasionCostAt(step.column, step.row));
  step.key = key;
  return step;
}

void CZVArmyMarkers::AppendStep(const CZVRouteStep& step) {
  CZVRouteStep added = step;
  if (m_route.empty()) {
    added.direction = kDown;
  } else {
    const CZVRouteStep& last = m_route.back();
    added.direction = DirectionOfTravel(last.column, last.row, added.column, added.row);
  }
  added.backDirection = kDown;
  m_route.push_back(added);
  if (m_route.size() >= 2) {
    CZVRouteStep& before = m_route[m_route.size() - 2];
    before.backDirection = DirectionOfTravel(added.column, added.row, before.column, before.row);
  }
}

int CZVArmyMarkers::BuildRoute(const CZVPathTree* tree, int column, int row) {
  if (!tree || !m_tileMap) return -1;
  const int tiles = m_tileMap->GetWidth() * m_tileMap->GetHeight();
  const int root = tree->GetSource();
  if (root < 0 || root >= tiles) return -1;
  // From the target back to the root. A tile the tree did not reach has no predecessor,
  // and the walk stops there rather than reading before the tree; a chain longer than the
  // map is no tree at all.
  std::vector<int> chain;
  bool reached = false;
  int index = TileIndex(column, row);
  for (int guard = 0; index != -1 && guard < tiles; ++guard) {
    index = tree->GetPredecessor(index);
    if (index < 0 || index >= tiles) break;
    chain.push_back(index);
    if (index == root) {
      reached = true;
      break;
    }
  }
  // Without a way to the target the leg is the root alone: the stop keeps its step and
  // the army goes on from there to the next stop.
  if (!reached) chain.assign(1, root);
  const int width = m_tileMap->GetWidth();
  const CZVColony* colony = m_colonies ? m_colonies->FindAt(root % width, root / width) : nullptr;
  for (size_t k = chain.size(); k-- > 0;)
    AppendStep(MakeStep(chain[k], k + 1 == chain.size() && colony ? colony->id : -1));
  return 0;
}

int CZVArmyMarkers::FindStep(int key) const {
  for (size_t i = 0; i < m_route.size(); ++i)
    if (m_route[i].key == key) return int(i);
  return -1;
}

int CZVArmyMarkers::Walk(int start, long long distance) const {
  long long sum = 0;
  for (size_t i = size_t(start); i < m_route.size(); ++i) {
    sum += m_route[i].duration;
    if (distance < sum) return int(i);
  }
  return int(m_route.size()) - 1;
}

int CZVArmyMarkers::Update() {
  if (!m_invasion) return -1;
  const CZVInvasion& war = *m_invasion;

  const CZVInvasionStop* heroStop = war.GetStop(war.GetHeroStop());
  int start = FindStep(heroStop ? heroStop->colonyId : -1);
  Hide(m_hero);
  if (start != -1) {
    const CZVRouteStep& step = m_route[size_t(Walk(start, war.GetHeroLegProgress()))];
    PlaceArmy(step.direction, step.row, step.column);
  }

  const int evil = war.GetEvilStop();
  Hide(m_evil);
  if (evil == -1 || war.IsSealed()) return 0;
  const CZVInvasionStop* from = war.GetStop(evil - 1);
  start = FindStep(from ? from->colonyId : -1);
  long long length = -1, covered = -1;
  if (!war.IsFinished()) {
    const CZVInvasionStop* leg = war.GetStop(evil);
    length = leg ? leg->legLength : 0;
    covered = TruncToInt(double(length) * war.GetEvilProgress());
  }
  // The evil army marches from its stop back towards the one before, so it stands the
  // uncovered part of the leg away from that earlier stop.
  if (start != -1) {
    const CZVRouteStep& step = m_route[size_t(Walk(start, length - covered))];
    PlaceOpponent(step.backDirection, step.row, step.column);
  }
  return 0;
}

void CZVArmyMarkers::Hide(const Army& army) {
  for (int slot : army.sprites)
    if (CZVArmySpriteInstance* sprite = m_player.GetAt(slot)) sprite->visible = false;
}

void CZVArmyMarkers::HideAll() {
  Hide(m_hero);
  Hide(m_evil);
}

int CZVArmyMarkers::Place(Army& army, int direction, int row, int column) {
  int d = army.forcedDirection != -1 ? army.forcedDirection : direction;
  if (d < 0 || d > 3) d = kUp;
  Hide(army);
  CZVArmySpriteInstance* sprite = m_player.GetAt(army.sprites[d]);
  if (!sprite) return 0;
  const int zoom = m_view ? m_view->GetZoom() : 0;
  const int scrollColumn = m_view ? m_view->GetScrollColumn() : 0;
  const int scrollRow = m_view ? m_view->GetScrollRow() : 0;
  sprite->visible = true;
  sprite->x = (column - scrollColumn) * ZoomTileWidth[zoom] + army.offsetX;
  sprite->y = (row - scrollRow) * ZoomTileHeight[zoom] + army.offsetY;
  return 0;
}

int CZVArmyMarkers::PlaceArmy(int direction, int row, int column) { return Place(m_hero, direction, row, column); }

int CZVArmyMarkers::PlaceOpponent(int direction, int row, int column) { return Place(m_evil, direction, row, column); }

void CZVArmyMarkers::SetHeroPlacement(int offsetX, int offsetY, int forcedDirection) {
  m_hero.offsetX = offsetX;
  m_hero.offsetY = offsetY;
  m_hero.forcedDirection = forcedDirection;
}

void CZVArmyMarkers::SetEvilPlacement(int offsetX, int offsetY, int forcedDirection) {
  m_evil.offsetX = offsetX;
  m_evil.offsetY = offsetY;
  m_evil.forcedDirection = forcedDirection;
}
