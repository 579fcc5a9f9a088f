#pragma once
// A check of a whole data set: loads the settings files, every data table and
// the text table from a folder, builds the type registries and verifies that
// every id the game's rules name exists and every cross-reference resolves.
// Each problem is one line naming the file (and the row, where there is one).
// It replaces the program-wide tables, registries and settings values, so it
// is meant for tools and tests.
#include <string>
#include <vector>

// 0 when the data set is sound, else -1 with the problems listed.
int CheckDataSet(const std::string& folder, std::vector<std::string>& problems);
