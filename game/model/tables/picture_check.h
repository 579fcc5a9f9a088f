#pragma once
// A check of the pictures of a data set: every picture of "files.ini" section
// "pic" exists, and every table row that points into a picture lies inside
// it (land, transport, buildings and pictogram rows at the tile size, the
// army sprite frames and the route diagram pieces of the "invasion" table,
// the info box's speed icons, the skin slices of the "graphbox" table), and the title
// is as large as the screen. Sizes come from the PNG or BMP header; other formats are
// only checked to exist.
// Expects the settings, data tables and type registries to be loaded.
#include <string>
#include <vector>

class CZVIniFile;

// Appends one line per problem, naming the file (and the row where there is one); those
// of the pictures the game cannot run without (the land sheet, the title and the skin),
// and the map's other sheets missing, go to required.
void CheckPictures(const CZVIniFile& files, std::vector<std::string>& problems, std::vector<std::string>& required);
void CheckPictures(const CZVIniFile& files, std::vector<std::string>& problems);

// Width and height from a PNG or BMP file's header: 0, or -1 when the bytes are
// neither (or too short).
int ReadPictureSize(const std::string& bytes, int& width, int& height);
