// Saved games (".zvs"): the 276-byte header of save_header.h followed by the model's
// serialised save tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZVGameModel;

// The whole file image of a game: header (with the given date code) and body. -1 when
// the tree cannot be built or serialised.
int BuildSaveImage(const CZVGameModel& model, int dateCode, std::vector<uint8_t>* out);

// Writes a save through a temporary file that replaces the old one only once complete.
// -1 (old file intact) when anything fails.
int WriteSaveFile(const std::string& path, const CZVGameModel& model, int dateCode);

// Reads a save into a model. -1 (with a message saying why) for a file that cannot be
// read, a refused header or body, a tree the model refuses (see LoadFromNode), or a
// header whose scenario state or title disagrees with the body; the model may then be
// partly replaced, so callers load into a model they can throw away (the session does).
// The program's day changes only when the save is taken. A file is read header first,
// and then only as far as the body the header states.
int ReadSaveFileInto(const std::string& path, CZVGameModel& model);
int ReadSaveImageInto(const uint8_t* data, size_t size, CZVGameModel& model);
