#pragma once
// A check of a whole data set: loads the settings files, every data table and
// the text table from a folder, builds the type registries and verifies that
// every id the game's rules name exists and every cross-reference resolves.
// Each problem is one line naming the file (and the row, where there is one).
// CheckDataSet also holds the rows that the program's frame reads itself at its start to
// what their readers take: the tutorial's steps, to their ranges and to the layouts'
// controls (ParseTutorialTable), the music list's rows (ReadMusicTable) and the skins'
// blocks (ReadSkinBlock). CheckDataSet replaces the program-wide tables, registries and
// settings values, so it is meant for tools and tests.
#include <string>
#include <vector>

class CZVSettings;

// 0 when the data set is sound, else -1 with the problems listed.
int CheckDataSet(const std::string& folder, std::vector<std::string>& problems);

// The same check of what a start of the program has already loaded (the settings, the
// program-wide tables, the type registries), loading nothing again, in two steps around
// the building of the registries, so that a file's fault is told before what the
// registries could not build without it: CheckLoadedFiles before them (the settings
// files, every table "files.ini" names and the text table, each there, read and not
// empty), CheckLoadedDataSet after them (the rest). Every problem is reported as a model
// message, and those the game cannot run with (a table missing or refused, a constant out
// of range, no text table, a broken land, skin or title picture, a map sheet missing,
// rules that name missing ids) are appended to fatal as well; a file its reader refused is
// named with the reader's reason. What it can run without (a sound, a colony picture, a
// text key, the music or the tutorial table) is only reported. A refusal of a file's
// reader, which the reader told as it refused the file, is not reported again, and comes
// first among a step's fatal lines, as the log has it before them. 0 when nothing is fatal.
int CheckLoadedFiles(const CZVSettings& settings, std::vector<std::string>& fatal);
int CheckLoadedDataSet(const CZVSettings& settings, std::vector<std::string>& fatal);
