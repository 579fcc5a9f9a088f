// A playable map from a seed: land shaped by noise (seas along the chosen coasts, rivers
// running down from the hills, forests and hills with ragged edges, dry country, ore
// veins in the hills), nations side by side, each with a capital, towns, a fort and a
// tower on the way and a castle at the far end, colony levels rising along the invasion
// route, and ground under and between the colonies that takes a road.
//
// The hero sets out from a camp beside the first capital, so that the capital shows on
// the first screen beside the hero, not under him; the camp lies far enough from the
// map's edges for the first screen to be land all over.
//
// The terrain kinds come from the land registry and the road from the transport registry,
// so the registries must be loaded first. The same options give the same map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZVMapFile;

// One goal of the scenario: a condition id with its value and extra, and whether only a
// perfect victory asks for it.
struct MapGenGoal {
  int id = -1;
  int value = 0;
  int extra = 0;
  bool perfectOnly = false;
};

struct MapGenRange {
  int low = 0;
  int high = 0;
};

// Map edges, as bits.
enum MapGenEdge { kEdgeNorth = 1, kEdgeEast = 2, kEdgeSouth = 4, kEdgeWest = 8 };

struct MapGenOptions {
  uint32_t seed = 1;
  int width = 48;
  int height = 36;
  int nations = 2;
  int listPosition = 1;
  std::string title = "map";
  // Hero-side towns of each nation besides its capital, evil-side towers of each nation,
  // and whether each nation has a fort (a small outpost on the route just before its
  // tower; in the last nation between the tower and the castle).
  MapGenRange towns = {1, 2};
  int towers = 1;
  bool forts = false;
  MapGenRange capitalPopulation = {400, 600};
  MapGenRange townPopulation = {100, 300};
  MapGenRange fortPopulation = {100, 300};
  // The castle's and the towers' people: the customers of a market built there.
  int castlePopulation = 0;
  int towerPopulation = 0;
  // The evil army marches from the first day.
  bool evilReleased = false;
  // Level value of each stop of the route over the one before (at least 100): the
  // garrisons' level is the level value / 100, so a larger step makes the towers and the
  // castle (and the evil army, which comes from the castle) stronger against a hero who
  // rises one level a stop.
  int levelStep = 100;
  // Goals in slot order; none means a scenario decided by the weeks alone.
  std::vector<MapGenGoal> goals = {{100, 30000, 0, false}, {300, 0, 0, true}};
  int limitWeek = 52;
  int targetWeek = 26;
  // Texts as the game shows them (the program's code page); empty ones get a default.
  std::string description, briefing, perfectText, victoryText, failureText;

  // The land. Edges (MapGenEdge bits) along which the sea lies; rivers running from the
  // hills to the sea or a lake; how much of the land is forest, hills and mountains, and
  // dry country (desert and wasteland), each 0-100.
  int coasts = kEdgeSouth;
  int rivers = 2;
  int forests = 35;
  int highlands = 30;
  int dryness = 10;
  // Ore veins: clusters of vein tiles (mithril, silver, coal, iron) within a few tiles of
  // every hero-side colony, so that mines can feed a chain; and a few more in the hills.
  int veinsNearTowns = 0;
  // Canals already dug (the player cannot dig them): from each hero-side town of the first
  // nation out to the nearest good farmland beyond its fields, this many tiles long at most.
  int canalLength = 0;
  // The first screen in tiles at the default zoom: the camp where the view starts keeps
  // half of it from every edge, so that the screen shows land to its borders (0: no
  // such bound).
  int startViewColumns = 0;
  int startViewRows = 0;
};

// 0, or -1 with the reason (no registries, a size the game cannot hold, too many nations
// for the width, no room for the colonies or the first screen).
int GenerateMap(const MapGenOptions& options, CZVMapFile* map, std::string* error);

// The parts of a generated map that the map file does not keep, for tests and tools.
struct MapGenReport {
  // The tiles of the colonies in route order (the camp first).
  std::vector<int> routeColumns, routeRows;
  // Water tiles made by rivers, and tiles turned into fords or dry ground so that the
  // colonies reach each other.
  int riverTiles = 0;
  int crossings = 0;
};
int GenerateMap(const MapGenOptions& options, CZVMapFile* map, std::string* error, MapGenReport* report);
