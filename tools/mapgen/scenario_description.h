// A scenario description: the parameters of one map of the default data set, kept as a
// small text file beside the generator so that the maps can be made again and changed by
// editing words, not code. The file is an INI file in UTF-8:
//
//   [map]    position, seed, size (WxH), start_view (WxH: the first screen in tiles at the
//            default zoom), nations, towns (N or LOW-HIGH), towers, forts (0/1),
//            capital_population, town_population, fort_population (N or LOW-HIGH),
//            castle_population, tower_population, released (0/1), level_step (the level
//            value from one stop of the route to the next, 100 or more), limit_week, target_week
//   [land]   coasts (none, or edges out of north, east, south, west), rivers, forests,
//            highlands, dryness (0-100 each), veins_near_towns (clusters by every
//            hero-side colony), canal_length (canals already dug from the first towns)
//   [goals]  goal1 .. goal16 = id,value[,extra[,perfect]]  ("perfect": only a perfect
//            victory asks for it); no goals: decided by the weeks alone
//   [text]   title, description, briefing, victory, perfect, failure; "\n" starts a line
//
// Keys left out keep the generator's defaults.
#pragma once

#include <string>

struct MapGenOptions;

// Reads the description into the options (texts converted to the game's code page).
// 0, or -1 with the reason in `error` (a file that cannot be read, a value that is not
// a number or out of range, text that cannot be converted); the options may then be
// partly changed.
int ReadScenarioDescription(const std::string& path, MapGenOptions* options, std::string* error);
// The same over the text of a description.
int ParseScenarioDescription(const std::string& text, MapGenOptions* options, std::string* error);
