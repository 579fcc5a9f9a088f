#pragma once
// Checks of the data set's sound files: the five effects exist and are MP3 streams, every
// file of the music table ("bgm") that exists is an Ogg Vorbis stream, and the table has
// a normal track (kind 1), a final-phase track (kind 2) and at least two rotation tracks
// (kind 0). Only the start of each file is read: enough to tell a sound file of the
// right kind from a damaged or misnamed one, not a full decode. Each problem is one line
// naming the file (and the table row); the function only adds lines.
#include <string>
#include <vector>

class CZVCsvTable;

void CheckSoundFiles(const CZVCsvTable& music, std::vector<std::string>& problems);
