// A scenario description: the parameters of one map of the default data set, kept as a
// small text file beside the generator so that the maps can be made again and changed by
// editing words, not code. The file is an INI file in UTF-8:
//
//   [map]    position, seed, size (WxH), nations, towns (N or LOW-HIGH), towers, forts (0/1),
//            capital_population, town_population, fort_population (N or LOW-HIGH),
//            castle_population, tower_population, released (0/1), limit_week, target_week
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
