// A playable map from a seed: terrain regions, nations side by side, each with a capital
// and towns, towers on the way and a castle at the far end, colony levels rising along
// the invasion route, and ground under and between the colonies that takes a road.
//
// The terrain kinds come from the land registry and the road from the transport registry,
// so the registries must be loaded first. The same options give the same map.
#pragma once

#include <cstdint>
#include <string>

class CZVMapFile;

struct MapGenOptions {
  uint32_t seed = 1;
  int width = 48;
  int height = 36;
  int nations = 2;
  int listPosition = 1;
  std::string title = "map";
  // Goals: a cash target for a victory and the hero's win for a perfect one; without
  // goals the scenario is decided by the weeks alone.
  bool goals = true;
  int cashGoal = 30000;
  int limitWeek = 52;
  int targetWeek = 26;
};

// 0, or -1 with the reason (no registries, a size the game cannot hold, too many nations
// for the width).
int GenerateMap(const MapGenOptions& options, CZVMapFile* map, std::string* error);
