// A playable map from a seed: terrain regions, nations side by side, each with a capital,
// towns, a fort and a tower on the way and a castle at the far end, colony levels rising
// along the invasion route, and ground under and between the colonies that takes a road.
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
  // Goals in slot order; none means a scenario decided by the weeks alone.
  std::vector<MapGenGoal> goals = {{100, 30000, 0, false}, {300, 0, 0, true}};
  int limitWeek = 52;
  int targetWeek = 26;
  // Texts as the game shows them (the program's code page); empty ones get a default.
  std::string description, briefing, perfectText, victoryText, failureText;
};

// 0, or -1 with the reason (no registries, a size the game cannot hold, too many nations
// for the width).
int GenerateMap(const MapGenOptions& options, CZVMapFile* map, std::string* error);
